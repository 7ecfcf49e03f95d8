#include "Foundation/QVRFoundationArray.h"
#include "Foundation/QVRFoundationMutableArray.h"
#include "Foundation/QVRFoundationMutableDictionary.h"
#include "Foundation/QVRKVOObject.h"
#include "Foundation/QVRPropertyObservationTable.h"
#include "TestModels.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

std::shared_ptr<TestRecord> record(const QString &name, const QVariant &any = QVariant(), int count = 0)
{
    auto r = std::make_shared<TestRecord>();
    r->name = name;
    r->any = any;
    r->count = count;
    return r;
}

QStringList names(const QList<std::shared_ptr<TestRecord>> &list)
{
    QStringList out;
    for (const auto &r : list)
        out.append(r->name);
    return out;
}

}  // namespace

TEST(QVRFoundationArray, SelectByValueAndPattern)
{
    const QList<std::shared_ptr<TestRecord>> list = {record("ann", 1, 1), record("bob", 2, 1), record("anna", 1, 2)};
    using S = QVRSelectDescriptor;
    EXPECT_FALSE(QVRFoundationArray::subarrayWithDescriptors(list, {}).has_value());
    EXPECT_EQ(QVRFoundationArray::subarrayWithDescriptors(QList<std::shared_ptr<TestRecord>>(),
                                                          {S::selectDescriptor("count", 1)})->size(), 0);
    EXPECT_EQ(names(*QVRFoundationArray::subarrayWithDescriptors(list, {S::selectDescriptor("count", 1)})),
              (QStringList{"ann", "bob"}));
    EXPECT_EQ(names(*QVRFoundationArray::subarrayWithDescriptors(
                  list, {S::selectDescriptor("name", QRegularExpression("nn")), S::selectDescriptor("any", 1)})),
              (QStringList{"ann", "anna"}));
    // A pattern over a value that is not text answers nothing at all.
    EXPECT_FALSE(QVRFoundationArray::subarrayWithDescriptors(list, {S::selectDescriptor("count", QRegularExpression("1"))})
                     .has_value());
    EXPECT_FALSE(QVRFoundationArray::subarrayWithDescriptors(list, {S::selectDescriptor("", 1)}).has_value());

    EXPECT_EQ((*QVRFoundationArray::objectWithDescriptors(list, {S::selectDescriptor("count", 2)}))->name, "anna");
    EXPECT_FALSE(QVRFoundationArray::objectWithDescriptors(list, {S::selectDescriptor("count", 5)}).has_value());
    const auto first = QVRFoundationArray::objectWithDescriptorsSortQVRDescriptors(
        list, {S::selectDescriptor("count", 1)}, {QVRSortDescriptor::sortDescriptor("name", false)});
    EXPECT_EQ((*first)->name, "bob");

    QList<std::shared_ptr<TestRecord>> mutableList = list;
    QVRFoundationMutableArray::removeObjectsWithDescriptors(mutableList, {S::selectDescriptor("count", 1)});
    EXPECT_EQ(names(mutableList), QStringList{"anna"});
}

TEST(QVRFoundationArray, SortingMixesNumbersAndTexts)
{
    using D = QVRSortDescriptor;
    QList<std::shared_ptr<TestRecord>> list = {record("item10"), record("item2"), record("item1")};
    EXPECT_EQ(names(QVRFoundationArray::sortedArrayWithQVRSortDescriptors(list, {D::sortDescriptor("name", true)})),
              (QStringList{"item1", "item2", "item10"}));
    QVRFoundationMutableArray::sortWithQVRSortDescriptors(list, {D::sortDescriptor("name", false)});
    EXPECT_EQ(names(list), (QStringList{"item10", "item2", "item1"}));

    const QList<std::shared_ptr<TestRecord>> mixed = {record("twelve", QStringLiteral("12")), record("three", 3)};
    EXPECT_EQ(names(QVRFoundationArray::sortedArrayWithQVRSortDescriptors(mixed, {D::sortDescriptor("any", true)})),
              (QStringList{"three", "twelve"}));
    // Ties on the first key fall through to the next.
    const QList<std::shared_ptr<TestRecord>> ties = {record("b", QVariant(), 1), record("a", QVariant(), 1),
                                                      record("c", QVariant(), 0)};
    EXPECT_EQ(names(QVRFoundationArray::sortedArrayWithQVRSortDescriptors(
                  ties, {D::sortDescriptor("count", true), D::sortDescriptor("name", true)})),
              (QStringList{"c", "a", "b"}));
}

TEST(QVRFoundationMutableArray, SortByKeyMakesEachKeyOnceAndKeepsTies)
{
    QList<std::shared_ptr<TestRecord>> list = {record("b", QVariant(), 2), record("a", QVariant(), 1),
                                                record("c", QVariant(), 2), record("d", QVariant(), 3)};
    int made = 0;
    QVRFoundationMutableArray::stableSortByKey(
        list,
        [&made](const std::shared_ptr<TestRecord> &r) {
            ++made;
            return r->count;
        },
        [](int a, int b) { return a > b; });
    EXPECT_EQ(names(list), (QStringList{"d", "b", "c", "a"}));
    EXPECT_EQ(made, 4);

    QList<std::shared_ptr<TestRecord>> empty;
    QVRFoundationMutableArray::stableSortByKey(
        empty, [](const std::shared_ptr<TestRecord> &r) { return r->count; }, std::less<int>());
    EXPECT_TRUE(empty.isEmpty());
}

TEST(QVRFoundationArray, JoinSkipsMissingValues)
{
    const QList<std::shared_ptr<TestRecord>> list = {record("a", 1), record("b"), record("c", 3)};
    EXPECT_EQ(QVRFoundationArray::arrayStringSeparateByDotForKey(list, "any"), "1,3");
    EXPECT_TRUE(QVRFoundationArray::arrayStringSeparateByDotForKey(QList<std::shared_ptr<TestRecord>>(), "any").isNull());
    const QString none = QVRFoundationArray::arrayStringSeparateByDotForKey(QList{record("b")}, "any");
    EXPECT_FALSE(none.isNull());
    EXPECT_TRUE(none.isEmpty());
    const QList<QVariantMap> maps = {{{"id", 5}}, {{"x", 1}}, {{"id", "7"}}};
    EXPECT_EQ(QVRFoundationArray::arrayStringSeparateByDotForKey(maps, "id"), "5,7");
}

TEST(QVRFoundationMutableDictionary, WorksFromAnyThread)
{
    QVariantMap map;
    QVRFoundationMutableDictionary::threadSafeSetObject(map, 1, "a");
    std::atomic<bool> done{false};
    std::thread worker([&] {
        QVRFoundationMutableDictionary::threadSafeSetObject(map, 2, "b");
        QVRFoundationMutableDictionary::threadSafeRemoveObjectForKey(map, "a");
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done.load(); }, 30000));
    worker.join();
    EXPECT_EQ(QVRFoundationMutableDictionary::threadSafeObjectForKey(map, "b").toInt(), 2);
    EXPECT_FALSE(map.contains("a"));
}

TEST(QVRKVOObject, RegisterChangeAndRemove)
{
    TestRecord r;
    QList<bool> calls;
    QVRKVOObject::addObservePropertForKeyPath(r, "nothing", [&](bool initial) { calls.append(initial); });
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(QVRKVOObject::propertyCallback(r, "nothing").has_value());

    QVRKVOObject::addObservePropertForKeyPath(r, "name", [&](bool initial) { calls.append(initial); });
    EXPECT_EQ(calls, QList<bool>{true});
    r.setValue("name", "changed");
    r.initWithDictionary({{"name", "again"}, {"count", 3}});
    EXPECT_EQ(calls, (QList<bool>{true, false, false}));
    EXPECT_EQ(QVRKVOObject::propertyCallback(r, "name")->propertyKeyPath, "name");
    QVRKVOObject::removeObserveForKeyPath(r, "name");
    r.setValue("name", "quiet");
    EXPECT_EQ(calls.size(), 3);

    // A second registration replaces the callback; observation happens once.
    int first = 0;
    int second = 0;
    QVRKVOObject::addPropertyCallback(r, "count", [&](bool) { ++first; });
    QVRKVOObject::addPropertyCallback(r, "count", [&](bool) { ++second; });
    r.setValue("count", 9);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    QVRKVOObject::removeAllPropertyCallbacks(r);
    r.setValue("count", 10);
    EXPECT_EQ(second, 1);
}

TEST(QVRKVOObject, DottedPathFollowsTheNestedRecord)
{
    auto parent = std::make_shared<TestRecord>();
    parent->child = std::make_shared<TestChild>();
    int changes = 0;
    EXPECT_TRUE(QVRKVOObject::hasProperty(*parent, "child.name"));
    EXPECT_FALSE(QVRKVOObject::hasProperty(*parent, "child.missing"));
    QVRKVOObject::addObservePropertForKeyPath(*parent, "child.name", [&](bool initial) {
        if (!initial)
            ++changes;
    });
    parent->child->setValue("name", "kid");
    EXPECT_EQ(changes, 1);

    auto old = parent->child;
    auto replacement = std::make_shared<TestChild>();
    parent->setValue("child", QVariant::fromValue(replacement));
    EXPECT_EQ(changes, 2);
    old->setValue("name", "stale");  // no longer followed
    EXPECT_EQ(changes, 2);
    replacement->setValue("name", "fresh");
    EXPECT_EQ(changes, 3);

    // The parent going away leaves nothing behind in the child.
    parent.reset();
    replacement->setValue("name", "orphan");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(replacement->observationTable(true)->entryCount(), 0);
    EXPECT_EQ(old->observationTable(true)->entryCount(), 0);
}

TEST(QVRKVOObject, ObservationEndsWhenTheObserverDies)
{
    TestRecord r;
    int calls = 0;
    auto observer = std::make_shared<int>(0);
    QVRKVOObject::addPropertyCallback(r, "name", [&calls](bool) { ++calls; },
                                      QVRPropertyObservationTable::Guard::of(std::weak_ptr<const void>(observer)));
    auto *context = new QObject;
    QVRKVOObject::addPropertyCallback(r, "count", [&calls](bool) { ++calls; },
                                      QVRPropertyObservationTable::Guard::of(context));
    r.setValue("name", "a");
    r.setValue("count", 1);
    EXPECT_EQ(calls, 2);
    observer.reset();
    delete context;
    r.setValue("name", "b");
    r.setValue("count", 2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(r.observationTable(false)->entryCount(), 0);
}
