// The category list: cache, server refresh, layout by pairs, choice and
// refresh as an overlay.

#include "Core/Screens/BaseTypeViewController.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "../Hub/FakeMainModule.h"

#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Database/datastorage/db/QVRRecordClass.h"

#include "ui/ScreenTestHelpers.h"
#include "ui/TableViewCell.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <memory>

#include <QUuid>

// A record class of its own gives these tests their own table, while clId, name and the owner
// fields come from TypeData. Its Q_GADGET is the reason the moc output is included near the end.
class NoticeTypeTestData : public TypeData {
    Q_GADGET
    QVR_MODEL(NoticeTypeTestData)
};

namespace {

// Keeps the last request and answers it when the test says so.
class FakeNetwork : public QVRNetworkProtocol {
public:
    // Stores both callbacks instead of calling them, so a test can look at the screen between
    // request and reply. A newer request overwrites the older callbacks, and answer() and fail()
    // therefore serve the latest one.
    QVRHttpRequestPtr baseNetworkTask(const QVRJsonModelPtr &param, QVRCompleteBlock completeBlock,
                                      QVRFailedBlock failedBlock) override
    {
        ++requests;
        // Becomes null if the screen sends any other parameter type.
        lastParam = std::dynamic_pointer_cast<ServiceParam>(param);
        complete = std::move(completeBlock);
        failed = std::move(failedBlock);
        return nullptr;
    }
    // Needs a request first, because the callback comes from it. Which callback runs is decided
    // here by the method called, with ret set to match: 0 here, -1 in fail().
    void answer(const QVariantList &list)
    {
        auto response = QVRJsonModel::objectFromDictionary<PelmoResponseModel>(
            {{QStringLiteral("ret"), 0}, {QStringLiteral("list"), list}});
        complete(response);
    }
    void fail(const QString &message)
    {
        auto response = QVRJsonModel::objectFromDictionary<PelmoResponseModel>(
            {{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), message}});
        failed(response);
    }
    int requests = 0;
    std::shared_ptr<ServiceParam> lastParam;
    QVRCompleteBlock complete;
    QVRFailedBlock failed;
};

// The mask is 1, so kinds 1 or 3 ask for a refresh and 64 does not.
class NoticeTypeList : public BaseTypeViewController {
public:
    const QMetaObject *getEntityClass() const override { return &NoticeTypeTestData::staticMetaObject; }
    qint64 getTypeListTag() const override { return 1140; }
    bool shouldUpdateForPushData(qint64 kinds) override { return (kinds & 1) != 0; }
};

QVariantMap category(int id, const QString &name)
{
    return {{QStringLiteral("clId"), QString::number(id)}, {QStringLiteral("name"), name}};
}

class TypeList : public ::testing::Test {
protected:
    // A fresh UUID in the file name keeps the rows of one test away from the next. The table is
    // created before any test calls store() or open().
    void SetUp() override
    {
        mapper = std::make_unique<QVRDBMapper>(QStringLiteral("typelist-%1.db").arg(QUuid::createUuid().toString(QUuid::Id128)));
        hub.setDbModule(mapper.get());
        hub.login(QStringLiteral("100"), QStringLiteral("5"), QStringLiteral("key"));
        recordClass = &QVRRecordClass::of<NoticeTypeTestData>();
        mapper->createTableWithModelClass(*recordClass);
        network = std::make_shared<FakeNetwork>();
    }
    // The screen is deleted here, while the mapper and the network of the fixture still exist.
    // Deleting null is harmless when a test never opened a screen.
    void TearDown() override
    {
        delete screen;
        ScreenTestHelpers::settle();
    }
    // Returns void because the ASSERT macros need that. A failed assertion leaves only this
    // helper, and the calling test carries on.
    void store(const QString &member, const QString &company, int id)
    {
        ASSERT_NE(recordClass, nullptr);
        auto record = std::make_shared<NoticeTypeTestData>();
        record->setUserMid(member);
        record->setCoId(company);
        record->clId = QString::number(id);
        record->name = QStringLiteral("c%1").arg(id);
        ASSERT_TRUE(record->inserToStorage());
    }
    // Network and company are set before the view loads, since loading already reads the cache and
    // sends the first request with that company.
    NoticeTypeList *open()
    {
        screen = new NoticeTypeList();
        screen->setNetworkModule(network);
        UIViewControllerPelmo::setCoId(screen, QStringLiteral("5"));
        screen->resize(375, 600);
        screen->loadViewIfNeeded();
        return screen;
    }
    // Keeps the order in which the screen holds its records, so comparisons cover sorting as well
    // as content.
    QStringList ids() const
    {
        QStringList out;
        for (const auto &record : screen->datas())
            out << record->clId;
        return out;
    }
    QStringList storedIds(const QString &member, const QString &company)
    {
        QStringList out;
        // clId is a string, and adding 0 makes the database sort it as a number. Sorted as text,
        // "10" would come before "2".
        for (const auto &row : mapper->search(*recordClass, QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {member, company}),
                                              QStringLiteral("clId+0 asc")))
            if (auto record = std::dynamic_pointer_cast<TypeData>(row))
                out << record->clId;
        return out;
    }

    FakeMainModule hub;
    std::unique_ptr<QVRDBMapper> mapper;
    std::shared_ptr<FakeNetwork> network;
    // Created by open() and deleted in TearDown, so tests must not delete it themselves.
    NoticeTypeList *screen = nullptr;
    const QVRRecordClass *recordClass = nullptr;
};

}  // namespace

// Eleven rows go in out of order and ten come out. Id 11 is cut off only if sorting is numeric and
// happens before the limit. The limit equals the page size of 10 sent to the server.
TEST_F(TypeList, OpeningShowsTheFirstTenStoredByIdThenAsksTheServer)
{
    for (int id : {11, 3, 10, 1, 2, 9, 4, 8, 5, 7, 6})
        store(QStringLiteral("100"), QStringLiteral("5"), id);
    open();
    EXPECT_EQ(ids(), QString("1 2 3 4 5 6 7 8 9 10").split(' '));
    ASSERT_EQ(network->requests, 1);
    EXPECT_EQ(network->lastParam->itype(), 1140);
    EXPECT_EQ(network->lastParam->mCoId(), QStringLiteral("5"));
    EXPECT_EQ(network->lastParam->size(), QVariant(10));
}

// The answer holds 2 and 3, so row 1 goes, row 2 stays and row 3 is added. The two foreign rows
// use the same clId 1, which would expose a delete that looked at the id alone, or at just one of
// member and company.
TEST_F(TypeList, AFirstPageReplacesOnlyThisMembersRowsOfThisCompany)
{
    store(QStringLiteral("100"), QStringLiteral("5"), 1);
    store(QStringLiteral("100"), QStringLiteral("5"), 2);
    store(QStringLiteral("100"), QStringLiteral("6"), 1);   // another company
    store(QStringLiteral("200"), QStringLiteral("5"), 1);   // another member
    open();
    network->answer({category(2, QStringLiteral("b")), category(3, QStringLiteral("c"))});
    EXPECT_EQ(ids(), QStringList({"2", "3"}));
    EXPECT_EQ(storedIds(QStringLiteral("100"), QStringLiteral("5")), QStringList({"2", "3"}));
    EXPECT_EQ(storedIds(QStringLiteral("100"), QStringLiteral("6")), QStringList({"1"}));
    EXPECT_EQ(storedIds(QStringLiteral("200"), QStringLiteral("5")), QStringList({"1"}));
}

// An empty list arrives as a success with ret 0, yet it must not be taken as "delete everything".
// Both the screen and, at the end, the table are checked.
TEST_F(TypeList, AnEmptyAnswerOrAFailureKeepsTheCachedList)
{
    store(QStringLiteral("100"), QStringLiteral("5"), 4);
    open();
    network->answer({});
    EXPECT_EQ(ids(), QStringList({"4"}));
    screen->update();
    network->fail(QStringLiteral("服务器忙"));
    EXPECT_EQ(ids(), QStringList({"4"}));
    EXPECT_EQ(storedIds(QStringLiteral("100"), QStringLiteral("5")), QStringList({"4"}));
}

// Row r of section s is record 2 * s + r. Five records therefore need three sections, the last
// with a single row, and a tap on section 2, row 0 picks record 4, whose id is "5".
TEST_F(TypeList, TwoCategoriesASectionAndAChoiceGoesToTheCallback)
{
    open();
    network->answer({category(1, "a"), category(2, "b"), category(3, "c"), category(4, "d"), category(5, "e")});
    TableView *table = screen->tableView();
    ASSERT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(table->numberOfRowsInSection(2), 1);
    QVariant chosen;
    screen->setFinishActionCallback([&](const QVariant &value) { chosen = value; });
    table->tapRow(IndexPath{2, 0});
    ASSERT_TRUE(chosen.isValid());
    // The callback's QVariant holds a shared pointer to the base type TypeData. Asking for
    // NoticeTypeTestData here would be a different metatype.
    EXPECT_EQ(chosen.value<std::shared_ptr<TypeData>>()->clId, QStringLiteral("5"));
}

// Ids 3, 7 and 9 lie at (0,0), (0,1) and (1,0). In select mode exactly one of the first two
// carries the mark at each step.
TEST_F(TypeList, TheCheckMarkFollowsTheChosenIdAsANumber)
{
    open();
    screen->setSelect(true);
    network->answer({category(3, "a"), category(7, "b"), category(9, "c")});
    auto accessory = [this](int section, int row) {
        // Taken from the data source directly, the cell is the test's to delete.
        std::unique_ptr<TableViewCell> cell(screen->cellForRow(screen->tableView(), IndexPath{section, row}));
        return cell->accessoryType();
    };
    EXPECT_EQ(accessory(0, 0), TableViewCell::AccessoryType::Checkmark);  // no id: the first
    EXPECT_EQ(accessory(0, 1), TableViewCell::AccessoryType::None);
    // As text "07" differs from "7", so the mark reaches the second row only through a numeric
    // comparison.
    screen->setClId(QStringLiteral("07"));
    EXPECT_EQ(accessory(0, 0), TableViewCell::AccessoryType::None);
    EXPECT_EQ(accessory(0, 1), TableViewCell::AccessoryType::Checkmark);
    // Without a select value the rows go back to the arrow that leads onward.
    screen->setSelect(std::nullopt);
    EXPECT_EQ(accessory(1, 0), TableViewCell::AccessoryType::DisclosureIndicator);
}

TEST_F(TypeList, AnOverlayOutsideAnyStackRefreshesOnItsKinds)
{
    open();
    network->answer({category(1, "a")});
    QWidget host;
    screen->showInView(&host, QRect(0, 0, 375, 300), nullptr);
    EXPECT_TRUE(screen->showing());
    // Counted after showInView, so that a request caused by showing the overlay would not spoil
    // the comparison.
    const int before = network->requests;
    // 64 & 1 is 0, so no request follows. The push with kinds 1 below shares the bit and causes
    // exactly one.
    UIViewControllerPelmo::receivePushMsg(screen, 64);
    EXPECT_EQ(network->requests, before);
    UIViewControllerPelmo::receivePushMsg(screen, 1);
    EXPECT_EQ(network->requests, before + 1);
    screen->hide(nullptr);
    EXPECT_FALSE(screen->showing());
}

#include "TypeListTest.moc"

QVR_MODEL_DEFINE(NoticeTypeTestData)
