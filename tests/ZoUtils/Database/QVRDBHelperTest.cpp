/*
 * Exercises the database helper on tables of its own: counters for local ids, their calibration
 * against stored keys, the refusal of keys in use, and the map of live records that makes one row
 * one shared object. Each fixture test opens a database under a fresh name, so its rows and
 * counters start empty. The map does not keep records alive. Tests therefore hold shared pointers
 * for as long as an entry should exist and release them to see it vanish. The object context is
 * also tested alone, without a database.
 */
#include "DatabaseTestSupport.h"
#include "TestRecords.h"

#include "Database/datastorage/db/NewIdData.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRObjectContext.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {

class HelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A new name per test keeps counters from running on between tests. A failed ASSERT in
        // SetUp also keeps the test body from running, so no test works on a missing table.
        helper = std::make_unique<QVRDBHelper>(freshDatabaseName(QStringLiteral("helper")));
        ASSERT_TRUE(helper->isOpen());
        ASSERT_TRUE(helper->createTableWithModelClass<DbEntity>());
        ASSERT_TRUE(helper->createTableWithModelClass<DbRefreshingEntity>());
        ASSERT_TRUE(helper->createTableWithModelClass<DbIntKey>());
    }

    static std::shared_ptr<DbEntity> entity(const QString &key, const QString &name, int value = 0)
    {
        auto e = std::make_shared<DbEntity>();
        e->primaryKey = key;
        e->name = name;
        e->value = value;
        return e;
    }

    std::unique_ptr<QVRDBHelper> helper;
};

TEST_F(HelperTest, LocalIdsCountPerNameAndPersist)
{
    EXPECT_EQ(helper->newIdforTable(QStringLiteral("TalkData")), 1);
    EXPECT_EQ(helper->newIdforTable(QStringLiteral("TalkData")), 2);
    EXPECT_EQ(helper->newIdforTable(QStringLiteral("Other")), 1);
    // The counter row holds the last id handed out, not the next one: after 1 and 2 it reads 2.
    EXPECT_EQ(helper->executeScalarWithSQL(QStringLiteral("select tableId from NewIdData where tableName=?"),
                                           {QStringLiteral("TalkData")}, QString()),
              QStringLiteral("2"));
    // Another helper on the same file goes on from the stored counter.
    QVRDBHelper again(helper->dbname());
    EXPECT_EQ(again.bindingQueue(), helper->bindingQueue()) << "one queue, one writer per file";
    EXPECT_EQ(again.newIdforTable(QStringLiteral("TalkData")), 3);

    // Two threads never get the same id.
    std::vector<int> ids(200);
    // Each thread fills its own half of the vector, so the vector needs no lock. The threads use
    // different helpers on one file, so the ids stay apart only if both helpers go through the
    // shared queue.
    std::thread a([&] { for (int i = 0; i < 100; ++i) ids[i] = helper->newIdforTable(QStringLiteral("Race")); });
    std::thread b([&] { for (int i = 100; i < 200; ++i) ids[i] = again.newIdforTable(QStringLiteral("Race")); });
    a.join();
    b.join();
    // A set drops duplicates, so 200 entries mean that no id was given twice.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 200u);

    LogCapture log;
    // Starting at -1 makes sure that the 0 checked below was returned by the call and is not a
    // leftover.
    int inside = -1;
    // The block already occupies the queue that a new id has to wait for, so waiting inside it
    // would never end. The call gives up with 0, which is no valid id because counting starts at
    // 1.
    helper->executeDB([&](QVRDatabase *) { inside = helper->newIdforTable(QStringLiteral("TalkData")); }, QString());
    EXPECT_EQ(inside, 0) << "refused inside a block, not deadlocked";
}

TEST_F(HelperTest, Calibration)
{
    const QVRRecordClass &cls = QVRRecordClass::of<DbIntKey>();
    // Before any id was handed out there is no counter row: nothing stored.
    helper->calibrationId(cls, QStringLiteral("taskId"));
    EXPECT_EQ(helper->newIdforTable(QStringLiteral("DbIntKey")), 1);

    // The largest key, 57, is neither first nor last, so the next id 58 shows that calibration
    // looks for the maximum and not for the latest row.
    for (int key : {3, 57, 12}) {
        auto r = std::make_shared<DbIntKey>();
        r->taskId = key;
        ASSERT_TRUE(helper->insertToDB(r));
    }
    helper->calibrationId(cls, QStringLiteral("taskId"));
    EXPECT_EQ(helper->newIdforTable(QStringLiteral("DbIntKey")), 58);

    // A counter never goes down: an id handed out may live on after its row.
    helper->deleteWithClass(cls, QVRDBWhere());
    // The table is empty now and its largest key would be nothing, but the counter already stands
    // at 58. Calibration leaves it there, so the next id is 59.
    helper->calibrationId(cls, QStringLiteral("taskId"));
    EXPECT_EQ(helper->newIdforTable(QStringLiteral("DbIntKey")), 59);

    // A table not created yet (a fresh data root) holds no keys: quiet, no counter.
    LogCapture log;
    // SetUp creates no table for DbNote. The capture starts just before this call, so any line in
    // it would come from calibrating a table that is not there.
    helper->calibrationId(QVRRecordClass::of<DbNote>(), QStringLiteral("title"));
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(helper->newIdforTable(QStringLiteral("DbNote")), 1);
}

// Keys kept as text ("9" sorts above "10") calibrate to their numeric
// largest, and a table with rows but no counter gets one.
TEST_F(HelperTest, CalibrationOfTextKeys)
{
    const QVRRecordClass &cls = QVRRecordClass::of<DbEntity>();
    struct Case {
        int rows;
        int next;
    };
    // The counter carries over between the cases, so their order matters. With 12 rows the largest
    // number is 12 and the next id 13; as text the largest would be "9", which would give 10. With
    // 100 rows the next id is 101. With 9 rows the counter already stands at 101 and does not
    // fall, so 102 follows.
    for (const Case &c : {Case{12, 13}, Case{100, 101}, Case{9, 102}}) {
        helper->deleteWithClass(cls, QVRDBWhere());
        for (int key = 1; key <= c.rows; ++key)
            ASSERT_TRUE(helper->insertToDB(entity(QString::number(key), QStringLiteral("row"))));
        helper->calibrationId(cls, QStringLiteral("primaryKey"));
        EXPECT_EQ(helper->newIdforTable(QStringLiteral("DbEntity")), c.next) << c.rows << " rows";
    }
    // Another helper on the file sees the stored counter.
    QVRDBHelper again(helper->dbname());
    EXPECT_EQ(again.newIdforTable(QStringLiteral("DbEntity")), 103);
}

TEST_F(HelperTest, AKeyInUseIsRefusedNotReplaced)
{
    ASSERT_TRUE(helper->insertToDB(entity(QStringLiteral("7"), QStringLiteral("first"))));
    LogCapture log;
    // The second argument names the property whose values must be new to the table. A used value
    // makes the call fail and leaves the stored row untouched.
    EXPECT_FALSE(helper->insertNewKeyed({entity(QStringLiteral("7"), QStringLiteral("second"))},
                                        QStringLiteral("primaryKey")));
    EXPECT_TRUE(log.contains(QStringLiteral("key 7 of DbEntity is in use")));
    // All or nothing: a fresh key beside a used one stores neither.
    EXPECT_FALSE(helper->insertNewKeyed({entity(QStringLiteral("8"), QStringLiteral("fresh")),
                                         entity(QStringLiteral("7"), QStringLiteral("third"))},
                                        QStringLiteral("primaryKey")));
    // One row means that key 8 was not left behind by the refused pair, and its name shows that
    // neither "second" nor "third" overwrote it.
    const auto rows = helper->search(QVRRecordClass::of<DbEntity>());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(std::static_pointer_cast<DbEntity>(rows.first())->name, QStringLiteral("first"));

    EXPECT_TRUE(helper->insertNewKeyed({entity(QStringLiteral("8"), QStringLiteral("fresh"))},
                                       QStringLiteral("primaryKey")));
    EXPECT_FALSE(helper->insertNewKeyed({entity(QStringLiteral("9"), QStringLiteral("x"))}, QStringLiteral("nothing")))
        << "a key that is no stored property";
    // The rows are 7 and 8; the insert with an unknown key property stored nothing.
    EXPECT_EQ(helper->rowCount<DbEntity>(), 2);
}

TEST_F(HelperTest, IdentityMapKeepsOneLiveInstance)
{
    ASSERT_TRUE(helper->insertToDB(entity(QStringLiteral("k1"), QStringLiteral("first"))));
    const QVRRecordClass &cls = QVRRecordClass::of<DbEntity>();
    const QVRDBWhere byKey(QStringLiteral("primaryKey=?"), {QStringLiteral("k1")});

    // The last argument sends the read through the map of live records. The first such read builds
    // the object and registers it, and the second finds it by key.
    auto one = helper->searchSingle(cls, byKey, QString(), true);
    ASSERT_TRUE(one);
    auto two = helper->searchSingle(cls, byKey, QString(), true);
    EXPECT_EQ(one, two) << "the same row gives the same live object";

    // The live record comes back unchanged even when the row changed.
    helper->executeSQL(QStringLiteral("update DbEntity set name='changed'"), {}, QString());
    // Plain SQL goes past the map, so the live record is not told of the change. A cached read
    // finds the key alive and hands the object back without filling it again, which protects
    // changes not yet saved but can show old values.
    auto three = std::dynamic_pointer_cast<DbEntity>(helper->searchSingle(cls, byKey, QString(), true));
    EXPECT_EQ(three, one);
    EXPECT_EQ(three->name, QStringLiteral("first"));
    // Without the cache flag a new object is read.
    auto plain = helper->searchSingle<DbEntity>(byKey);
    // The plain read makes a separate object with the current values and leaves the live one as it
    // was.
    EXPECT_NE(plain, three);
    EXPECT_EQ(plain->name, QStringLiteral("changed"));

    // Once the last owner lets go, a fresh instance is made.
    const DbEntity *address = three.get();
    // All three pointers own the same record, and the map does not count as an owner. Every one of
    // them has to let go before the next cached read builds a new object from the row.
    one.reset();
    two.reset();
    three.reset();
    auto fresh = std::dynamic_pointer_cast<DbEntity>(helper->searchSingle(cls, byKey, QString(), true));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->name, QStringLiteral("changed"));
    (void)address;
}

TEST_F(HelperTest, RefreshingClassIsRefilledWhenLive)
{
    QVRRecordClass::of<DbRefreshingEntity>();
    auto e = std::make_shared<DbRefreshingEntity>();
    e->primaryKey = QStringLiteral("r");
    e->name = QStringLiteral("old");
    // The flag registers this very object as the live one, so the cached search below has
    // something to meet.
    ASSERT_TRUE(helper->insertToDBUserCache(e, true));
    helper->executeSQL(QStringLiteral("update DbRefreshingEntity set name='new'"), {}, QString());
    auto back = helper->search<DbRefreshingEntity>(QVRDBWhere(), QString(), 0, 0, true);
    ASSERT_EQ(back.size(), 1);
    // The pointer is the same, yet the name is the new one: a live record of this class is filled
    // again from the row on a cached read. DbEntity keeps its old values in the same situation, so
    // the behaviour depends on the record class.
    EXPECT_EQ(back.first(), e);
    EXPECT_EQ(e->name, QStringLiteral("new"));
}

TEST_F(HelperTest, UpdateRefreshesTheLiveInstanceAndDeleteForgetsIt)
{
    auto live = entity(QStringLiteral("k"), QStringLiteral("shown"), 1);
    ASSERT_TRUE(helper->insertToDBUserCache(live, true));

    auto incoming = entity(QStringLiteral("k"), QStringLiteral("fresh"), 2);
    // The update writes the row and then copies the values into the live record with the same key.
    // Incoming remains a separate object, and the map goes on pointing at the old one, so holders
    // need not fetch it again.
    ASSERT_TRUE(helper->updateToDB(incoming, QVRDBWhere(QVariantMap{{QStringLiteral("primaryKey"), QStringLiteral("k")}})));
    EXPECT_EQ(live->name, QStringLiteral("fresh")) << "screens holding the live record see the update";
    EXPECT_EQ(live->value, 2);
    EXPECT_EQ(helper->context()->liveObject(QStringLiteral("DbEntity"), QStringLiteral("k")), live)
        << "the incoming record is not registered";

    // The record to delete is found by its key, not by its address, so passing incoming also ends
    // the entry of live. That entry goes although live is still owned here, so it was removed and
    // did not just expire.
    ASSERT_TRUE(helper->deleteToDB(incoming));
    EXPECT_FALSE(helper->context()->liveObject(QStringLiteral("DbEntity"), QStringLiteral("k")));

    // The flag NO keeps the context as it was.
    auto unregistered = entity(QStringLiteral("u"), QStringLiteral("x"));
    ASSERT_TRUE(helper->insertToDBUserCache(unregistered, false));
    EXPECT_FALSE(helper->context()->liveObject(QStringLiteral("DbEntity"), QStringLiteral("u")));

    // Batches of one call, and an array through insertToDB.
    const QVRDBMapper::Records batch = {entity(QStringLiteral("b1"), QStringLiteral("1")),
                                        entity(QStringLiteral("b2"), QStringLiteral("2"))};
    ASSERT_TRUE(helper->insertArrayToDBUserCache(batch, true));
    // The pointer in the batch itself is registered, not a copy of it.
    EXPECT_EQ(helper->context()->liveObject(QStringLiteral("DbEntity"), QStringLiteral("b2")), batch[1]);
    ASSERT_TRUE(helper->insertToDB(QVRDBMapper::Records{entity(QStringLiteral("b3"), QStringLiteral("3"))}));
    // The four rows are u, b1, b2 and b3; k was deleted above.
    EXPECT_EQ(helper->rowCount<DbEntity>(), 4);

    // Partial search fills only the listed columns.
    const auto partial = helper->searchBasePropertys(QVRRecordClass::of<DbEntity>(), QVRDBWhere(QStringLiteral("primaryKey='b3'")),
                                                     QString(), 0, 0, {QStringLiteral("name")});
    ASSERT_EQ(partial.size(), 1);
    auto p = std::dynamic_pointer_cast<DbEntity>(partial.first());
    EXPECT_EQ(p->name, QStringLiteral("3"));
    // The key stays empty although the condition names it, because only the listed properties are
    // filled. Such a record has no identity and must not be saved as if it were complete.
    EXPECT_TRUE(p->primaryKey.isEmpty());

    // A listed name that is no stored column reads every column, and so does
    // a table that lacks a listed column: the columns there still arrive.
    const auto withUnknown = helper->searchBasePropertys(QVRRecordClass::of<DbEntity>(),
                                                         QVRDBWhere(QStringLiteral("primaryKey='b2'")), QString(), 0, 0,
                                                         {QStringLiteral("value"), QStringLiteral("nothing")}, false);
    ASSERT_EQ(withUnknown.size(), 1);
    // The row b2 was stored with the name "2", but name is not in the list, so it stays empty in
    // the record.
    EXPECT_TRUE(std::dynamic_pointer_cast<DbEntity>(withUnknown.first())->name.isEmpty());
    // From here on the table lacks a column that the class still has. The next search lists that
    // column as well, and the name must arrive all the same.
    ASSERT_TRUE(helper->executeSQL(QStringLiteral("alter table DbEntity drop column value"), {}, QStringLiteral("DbEntity")));
    const auto short_ = helper->searchBasePropertys(QVRRecordClass::of<DbEntity>(),
                                                    QVRDBWhere(QStringLiteral("primaryKey='b3'")), QString(), 0, 0,
                                                    {QStringLiteral("name"), QStringLiteral("value")}, false);
    ASSERT_EQ(short_.size(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<DbEntity>(short_.first())->name, QStringLiteral("3"));
}

TEST(ObjectContextTest, EdgeCases)
{
    QVRObjectContext context;
    QVRRecordClass::of<DbEntity>();

    // No identity: not registered.
    auto plain = std::make_shared<DbNote>();
    plain->title = QStringLiteral("t");
    context.insertObject(plain);
    EXPECT_FALSE(context.liveObject(QStringLiteral("DbNote"), QStringLiteral("t")));
    auto keyless = std::make_shared<DbEntity>();
    QString key;
    // Despite the name, true means that the record has a usable key, which is then written to the
    // second argument. A key that was never set gives false.
    EXPECT_FALSE(QVRObjectContext::objectIsInvalid(*keyless, &key)) << "a null key value";
    keyless->primaryKey = QStringLiteral("a");
    EXPECT_TRUE(QVRObjectContext::objectIsInvalid(*keyless, &key));
    EXPECT_EQ(key, QStringLiteral("a"));

    // Updating what was never inserted registers nothing.
    context.updateObject(keyless);
    // An update only refreshes an entry that is already live. Adding one here would register
    // objects whose owner never asked for it.
    EXPECT_FALSE(context.liveObject(QStringLiteral("DbEntity"), QStringLiteral("a")));

    // Updating with the registered instance itself copies nothing.
    context.insertObject(keyless);
    context.updateObject(keyless);
    EXPECT_EQ(context.liveObject(QStringLiteral("DbEntity"), QStringLiteral("a")), keyless);

    // Loads: fresh with flag NO, then the same with flag YES; gone when dropped.
    bool hasCache = true;
    // The flag starts as true, so the false below must have been set by the call. It tells that
    // the record was made just now and is not yet known to hold any row's values.
    auto loaded = context.objectForKey(QStringLiteral("z"), QStringLiteral("DbEntity"), QVRRecordClass::of<DbEntity>(), &hasCache);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(hasCache);
    auto again = context.objectForKey(QStringLiteral("z"), QStringLiteral("DbEntity"), QVRRecordClass::of<DbEntity>(), &hasCache);
    EXPECT_EQ(again, loaded);
    EXPECT_TRUE(hasCache);
    // Both pointers own the same record, so the entry ends only after the second reset.
    loaded.reset();
    again.reset();
    EXPECT_FALSE(context.liveObject(QStringLiteral("DbEntity"), QStringLiteral("z")));
    // Without a key there is nothing to file a record under, so no object is made.
    EXPECT_FALSE(context.objectForKey(QString(), QStringLiteral("DbEntity"), QVRRecordClass::of<DbEntity>(), &hasCache));

    // A list of records is filed under the class of the last one.
    context.insertObjects({});
    auto first = std::make_shared<DbEntity>();
    first->primaryKey = QStringLiteral("m1");
    QVRRecordClass::of<DbRefreshingEntity>();
    auto last = std::make_shared<DbRefreshingEntity>();
    last->primaryKey = QStringLiteral("m2");
    // The first record is a DbEntity and the last a DbRefreshingEntity, so both are filed under
    // DbRefreshingEntity and a look-up of m1 under its own class finds nothing. A caller who wants
    // each record under its own class has to pass one list per class.
    context.insertObjects({first, last});
    EXPECT_EQ(context.liveObject(QStringLiteral("DbRefreshingEntity"), QStringLiteral("m1")), first);
    EXPECT_FALSE(context.liveObject(QStringLiteral("DbEntity"), QStringLiteral("m1")));

    context.deleteObject(QString(), QStringLiteral("m1"));
    // The class name must be the one the entry was filed under, not the record's own. The test
    // still owns first, so the null below comes from the deletion and not from the record's end.
    context.deleteObject(QStringLiteral("DbRefreshingEntity"), QStringLiteral("m1"));
    EXPECT_FALSE(context.liveObject(QStringLiteral("DbRefreshingEntity"), QStringLiteral("m1")));
}

TEST_F(HelperTest, ConcurrentCachedLoadsAgreeOnOneFilledInstance)
{
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(helper->insertToDB(entity(QStringLiteral("c%1").arg(i), QStringLiteral("name%1").arg(i), i)));
    constexpr int threads = 6;
    // Each thread writes only its own slot, and the vector has its full size before the first
    // thread starts, so no lock is needed. The lists also keep the records owned, so the pointers
    // compared later all belong to living objects.
    std::vector<QList<std::shared_ptr<DbEntity>>> results(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] { results[t] = helper->search<DbEntity>(QVRDBWhere(), QStringLiteral("value"), 0, 0, true); });
    // The results are read only after all threads have finished.
    for (auto &w : workers)
        w.join();
    for (int t = 0; t < threads; ++t) {
        ASSERT_EQ(results[t].size(), 20);
        // The search sorts by value, which is a number, so position i holds the row named after i.
        // Sorted by the text key, c10 would come before c2.
        for (int i = 0; i < 20; ++i) {
            // Pointers are compared, not contents: threads that load the same row at once must
            // still end up with one shared object.
            EXPECT_EQ(results[t][i], results[0][i]);
            EXPECT_EQ(results[t][i]->name, QStringLiteral("name%1").arg(i)) << "never a half-filled instance";
        }
    }
}

} // namespace
