/*
 * Checks what happens to stored tables when the app starts under a given version, and when a
 * member's or a company's rows are deleted. The fixture works on real SQLite tables through the
 * shared helper: it registers the row classes, logs a member in, drops the tables and clears the
 * stored version. A test then stores rows, sets the version of the earlier run and calls
 * baseConfiguration with the installed one, and the row counts tell which tables were dropped,
 * emptied or left. Rows and stored version must be in place before that call. The
 * DatabaseConfigurationList tests need no stored rows.
 */
#include "../Hub/FakeMainModule.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "TableRecords.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRResultSet.h"
#include "Core/Model/Account/LoginUserData.h"
#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

// Every row class declared with QVR_MODEL in TableRecords.h has its definition here, the shared
// base included; a class added there needs a line here too.
QVR_MODEL_DEFINE(TableRow)
QVR_MODEL_DEFINE(ReceivedRow)
QVR_MODEL_DEFINE(TaskGroupRow)
QVR_MODEL_DEFINE(PlugRow)
QVR_MODEL_DEFINE(TaskRow)
QVR_MODEL_DEFINE(CrmVisitRow)
QVR_MODEL_DEFINE(SignInDraftRow)
QVR_MODEL_DEFINE(CompanyContactRow)
QVR_MODEL_DEFINE(ChatRow)
QVR_MODEL_DEFINE(FriendContactRow)
QVR_MODEL_DEFINE(CachedContactRow)
QVR_MODEL_DEFINE(DiscussRow)

namespace {

// The member the fixture logs in, and the default owner of the rows built below.
const QString kMember = QStringLiteral("10001");

// The tag becomes the primary key, so it has to differ between rows of one table. The default
// owner and company are those the fixture logs in with, so the deletions by member and company
// reach these rows unless a test names others.
template <class T>
std::shared_ptr<T> row(const QString &tag, const QString &owner = kMember, const QString &company = QStringLiteral("20001"))
{
    auto r = std::make_shared<T>();
    r->setPrimaryKey(tag);
    r->setUserMid(owner);
    r->setCoId(company);
    return r;
}

// The helper is shared, so tables and rows can outlast a test. Cleaning is therefore done in
// SetUp, which also lets a test call it again in mid-course for a new start.
class DatabaseConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The table list knows its classes by name only, and recordClass() gives null for a name
        // with no registered class. Registration must come before the drop loop below, or these
        // tables would be skipped and keep old rows.
        DatabaseConfiguration::registerRecordClass<ReceivedRow>();
        DatabaseConfiguration::registerRecordClass<TaskGroupRow>();
        DatabaseConfiguration::registerRecordClass<PlugRow>();
        DatabaseConfiguration::registerRecordClass<TaskRow>();
        DatabaseConfiguration::registerRecordClass<CrmVisitRow>();
        DatabaseConfiguration::registerRecordClass<SignInDraftRow>();
        DatabaseConfiguration::registerRecordClass<CompanyContactRow>();
        DatabaseConfiguration::registerRecordClass<ChatRow>();
        DatabaseConfiguration::registerRecordClass<FriendContactRow>();
        DatabaseConfiguration::registerRecordClass<CachedContactRow>();
        DatabaseConfiguration::registerRecordClass<DiscussRow>();
        db = QVRDBHelper::shareDBHelper();
        hub.setDbModule(db);
        hub.login(kMember, QStringLiteral("20001"), QStringLiteral("k"));
        // Listed tables without a class in this program are passed over, as there is no record
        // class to drop them by. NewIdData is left out of the drop, so a test must not count on
        // finding it fresh.
        for (const auto &table : DatabaseConfiguration::tableList()) {
            if (const QVRRecordClass *cls = DatabaseConfiguration::recordClass(table.className)) {
                if (table.className != QLatin1String("NewIdData"))
                    db->dropTableWithClass(*cls);
            }
        }
        // With no stored version the next baseConfiguration sees a first start, until a test calls
        // storeVersion.
        UserDefaults::standardUserDefaults().removeObjectForKey(UserDefaultsKeyManager::getCurrentVersion());
    }

    // Writes the text as given: the tests store versions both with a leading V, as in V5.31, and
    // without one, as in 3.6.1.
    void storeVersion(const QString &text)
    {
        UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getCurrentVersion(), text);
    }

    bool tableExists(const QString &name)
    {
        // The name goes in twice, as the value bound to the placeholder and as the table argument
        // of the helper. A missing table yields no row, so the scalar differs from the name and
        // the result is false.
        return db->executeScalarWithSQL(QStringLiteral("select name from sqlite_master where type='table' and name=?"),
                                        {name}, name) == name;
    }

    // SQLite's plan for a statement, its steps joined by "|".
    std::string plan(const QString &sql, const QVariantList &values, const QString &table)
    {
        QStringList steps;
        db->readExecuteDB(
            [&](QVRDatabase *d) {
                auto rs = d->executeQuery(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values);
                // The fourth column of EXPLAIN QUERY PLAN holds the readable step, after id,
                // parent and an unused one. A null result set ends the loop at once and leaves the
                // plan empty.
                while (rs && rs->next())
                    steps << rs->stringForColumnIndex(3);
            },
            table);
        return steps.join(QLatin1Char('|')).toStdString();
    }

    // Without a condition this counts the rows of all members and companies, not just those of the
    // member logged in.
    template <class T>
    int rows(const QVRDBWhere &where = {})
    {
        return db->rowCount<T>(where);
    }

    // A database as an earlier run left it: every test table holds a row.
    void seed()
    {
        DatabaseConfiguration::createTables();
        const QList<QVRRecordPtr> seeded{row<TaskGroupRow>("g"), row<PlugRow>("p"),        row<TaskRow>("t"),
                                         row<CrmVisitRow>("v"),  row<SignInDraftRow>("d"), row<CompanyContactRow>("c"),
                                         row<ChatRow>("m")};
        for (const auto &r : seeded)
            ASSERT_TRUE(db->insertToDB(r));
        // The login record is a real model, not a test row, so it gets its member id directly
        // instead of through row().
        auto login = std::make_shared<LoginUserData>();
        login->mid = kMember;
        ASSERT_TRUE(db->insertToDB(login));
    }

    FakeMainModule hub;
    QVRDBHelper *db = nullptr;
};

}  // namespace

TEST(DatabaseConfigurationList, HasTheSixtyFourTablesWithTheirRules)
{
    int total = 0, drop = 0, empty = 0, keep = 0, upgrade = 0, user = 0, company = 0;
    for (const auto &t : DatabaseConfiguration::tableList()) {
        // The fixed list only; tables registered by features follow it.
        if (total >= 64)
            break;
        ++total;
        // A comparison or flag adds 1 when true and 0 when false, so each line counts the tables
        // to which its rule applies.
        drop += t.rule.fullReset == DatabaseConfiguration::Reset::Drop;
        empty += t.rule.fullReset == DatabaseConfiguration::Reset::Empty;
        keep += t.rule.fullReset == DatabaseConfiguration::Reset::Keep;
        upgrade += t.rule.dropFor410;
        user += t.rule.perUser;
        company += t.rule.perCompany;
    }
    EXPECT_EQ(total, 64);
    // The three resets exclude each other and cover the list: 56 + 5 + 3 = 64. The counts below
    // overlap instead: 52 per-member and 23 per-company tables make 75, so at least 11 tables are
    // both.
    EXPECT_EQ(drop, 56);
    EXPECT_EQ(empty, 5);
    EXPECT_EQ(keep, 3);
    EXPECT_EQ(upgrade, 26);
    EXPECT_EQ(user, 52);
    EXPECT_EQ(company, 23);
    EXPECT_EQ(DatabaseConfiguration::tableList().first().className, QStringLiteral("LoginUserData"));
}

TEST(DatabaseConfigurationList, MajorVersionIsTheNumberBeforeTheFirstDot)
{
    // A number of several digits is read whole, so 12.0.1 gives 12 and not 1, and text without a
    // dot is taken to its end. Where no number stands before the dot, as in .5 or abc, the result
    // is 0.
    const std::pair<const char *, int> cases[] = {
        {"5.32", 5}, {"12.0.1", 12}, {"10", 10}, {"4.1.0", 4}, {"", 0}, {"abc", 0}, {".5", 0},
    };
    for (const auto &[text, major] : cases)
        EXPECT_EQ(DatabaseConfiguration::majorVersion(QString::fromLatin1(text)), major) << text;
}

TEST_F(DatabaseConfigurationTest, FreshInstallCreatesEveryKnownTable)
{
    // The fixture has dropped the tables and cleared the stored version, so the tables found below
    // come from this call, apart from NewIdData, which may be older.
    DatabaseConfiguration::baseConfiguration(QStringLiteral("5.32"));
    for (const char *name : {"LoginUserData", "CoInfoData", "PelmoObjectMemoryModel", "NewIdData", "TaskMsgGroupData",
                             "PelmoMsgReceivedModel", "CRMVisitData", "TalkData"})
        EXPECT_TRUE(tableExists(QString::fromLatin1(name))) << name;
    // Tables of classes this build does not have are not made up.
    // Which classes a test program links varies with the build, so the
    // listed tables without a class are read from the registry.
    for (const auto &table : DatabaseConfiguration::tableList())
        if (!DatabaseConfiguration::recordClass(table.className)) {
            EXPECT_FALSE(tableExists(table.className)) << table.className.toStdString();
        }
}

TEST_F(DatabaseConfigurationTest, AStoredChatTableGainsTheIndexesOfItsPagesAndSendNumbers)
{
    // As a database stored before the indexes left it.
    ASSERT_TRUE(db->createTableWithModelClass<ChatRow>());
    // Creating the table may already have made the indexes, so they are dropped to get the older
    // state; IF EXISTS lets the statement pass either way.
    for (const char *name : {"TalkData_conversation", "TalkData_talkId", "TalkData_sendNo"})
        db->executeSQL(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(name)), {}, QStringLiteral("TalkData"));
    ASSERT_TRUE(db->insertToDB(row<ChatRow>("m")));
    const auto indexes = [this] {
        // group_concat puts all index names of the table into one string, which the checks search
        // for a single name.
        return db->executeScalarWithSQL(
            QStringLiteral("select group_concat(name) from sqlite_master where type='index' and tbl_name='TalkData'"), {},
            QStringLiteral("TalkData"));
    };
    // A page of one conversation, newest first, as the chat pages.
    const auto pagePlan = [this] {
        // SQLite does not take talkId+0 for plain talkId, so an index on the bare column could not
        // deliver this order. The offset of 490 stands for a page far back, where sorting the
        // conversation anew would cost most.
        return plan(QStringLiteral("select * from TalkData where friendId=? and userMid=? order by talkId+0 desc "
                                   "limit 10 offset 490"),
                    {QStringLiteral("f"), kMember}, QStringLiteral("TalkData"));
    };
    EXPECT_FALSE(indexes().contains(QLatin1String("TalkData_conversation")));

    // Stored and installed version are the same here, so the indexes have to appear without any
    // version change.
    storeVersion(QLatin1Char('V') + QStringLiteral("5.32"));
    DatabaseConfiguration::baseConfiguration(QStringLiteral("5.32"));

    for (const char *name : {"TalkData_conversation", "TalkData_talkId", "TalkData_sendNo"})
        EXPECT_TRUE(indexes().contains(QLatin1String(name))) << name;
    EXPECT_NE(pagePlan().find("USING INDEX TalkData_conversation"), std::string::npos) << pagePlan();
    // A temporary B-tree would mean SQLite sorts the matching rows for each page; without it the
    // index supplies the order as well as the filter.
    EXPECT_EQ(pagePlan().find("TEMP B-TREE"), std::string::npos) << pagePlan();
    // The row from before is still there, so the indexes were added to the existing table, not to
    // a recreated one.
    EXPECT_EQ(rows<ChatRow>(), 1);
}

TEST_F(DatabaseConfigurationTest, PeopleAndDiscussionsAreLookedUpByIdThroughAnIndex)
{
    // The look-ups the conversation tab's discussion rows make before its
    // first draw; without an index each walked every colleague of the member.
    DatabaseConfiguration::createTables();
    // The %1 in each select is replaced by the table's name, and the index is the one SQLite has
    // to choose for that look-up.
    const struct {
        const char *table;
        const char *select;
        const char *index;
    } cases[] = {
        {"CompanyContactData", "* from %1 where userMid=? and mid=? and coId=? limit 1", "CompanyContactData_member"},
        {"CompanyContactData", "* from %1 where userMid=? and mid=? limit 1", "CompanyContactData_member"},
        {"FriendContactData", "* from %1 where userMid=? and mid=? limit 1", "FriendContactData_member"},
        {"CachedContactData", "* from %1 where userMid=? and mid=? limit 1", "CachedContactData_member"},
        {"DiscussData", "* from %1 where userMid=? and dId=? and temp=? limit 1", "DiscussData_discussion"},
        // The contact update's newest change time keeps its own index.
        {"CompanyContactData", "max(modifyTime) from %1 where userMid=? and coId=?", "CompanyContactData_modified"},
    };
    for (const auto &c : cases) {
        const QString table = QString::fromLatin1(c.table);
        const QString sql = QStringLiteral("select ") + QString::fromLatin1(c.select).arg(table);
        // Binds one value for each question mark, three for the first case. The plan is only
        // explained, never run, so the value need not match a row.
        const std::string steps = plan(sql, QVariantList(sql.count(QLatin1Char('?')), QStringLiteral("1")), table);
        // SQLite prints the searched columns in parentheses after the index name. The trailing "
        // (" thus requires the whole name and a real search, as a scan through the entire index
        // prints no parentheses. Starting at INDEX also accepts a COVERING INDEX.
        EXPECT_NE(steps.find(std::string("INDEX ") + c.index + " ("), std::string::npos) << c.select << ": " << steps;
    }
}

TEST_F(DatabaseConfigurationTest, OldThreeInstallationIsResetButKeepsKeptTables)
{
    seed();
    // Going from major 3 to 5 brings the full reset. VersionBranches has the contrast: 3.6.1 to
    // 3.7 resets nothing.
    storeVersion(QStringLiteral("3.6.1"));
    DatabaseConfiguration::baseConfiguration(QStringLiteral("5.32"));

    EXPECT_EQ(db->rowCount<LoginUserData>(), 0);  // dropped and recreated
    EXPECT_EQ(rows<TaskRow>(), 0);
    EXPECT_EQ(rows<ChatRow>(), 0);
    EXPECT_EQ(rows<SignInDraftRow>(), 1);  // kept
    EXPECT_EQ(rows<CrmVisitRow>(), 0);     // emptied, structure kept
    EXPECT_TRUE(tableExists(QStringLiteral("CRMVisitData")));
    // The emptied table must also carry the current table version, not just the right structure.
    EXPECT_EQ(db->currentVersion(QVRRecordClass::of<CrmVisitRow>()), BaseData::kTableVersion);
}

TEST_F(DatabaseConfigurationTest, UpdateFromAnEarlierFiveCleansWarningsAndTaskGroups)
{
    seed();
    // Builds a received row whose warn_type is always 1, so that only owner, read state and
    // message type decide whether the clean-up takes it.
    const auto warning = [](const QString &tag, const QString &owner, const char *readed, const char *type) {
        auto r = row<ReceivedRow>(tag, owner);
        r->readed = QString::fromLatin1(readed);
        r->warn_type = QStringLiteral("1");
        r->msgType = QString::fromLatin1(type);
        return r;
    };
    // Only a and b meet all conditions: unread, of type 3 or 4, and owned by the member logged in.
    // The others miss one each: c is read, d has type 1, and e belongs to another member.
    const QList<QVRRecordPtr> received{warning("a", kMember, "0", "3"), warning("b", kMember, "0", "4"),
                                       warning("c", kMember, "1", "3"), warning("d", kMember, "0", "1"),
                                       warning("e", QStringLiteral("10002"), "0", "3")};
    for (const auto &r : received)
        ASSERT_TRUE(db->insertToDB(r));
    storeVersion(QStringLiteral("V5.31"));

    DatabaseConfiguration::baseConfiguration(QStringLiteral("5.32"));

    QStringList left;
    // Sorted by primary key, so the comparison with c, d, e does not depend on the order in which
    // SQLite stores the rows.
    for (const auto &r : db->search<ReceivedRow>({}, QStringLiteral("primaryKey")))
        left << r->primaryKeyValue();
    EXPECT_EQ(left, (QStringList{"c", "d", "e"}));
    EXPECT_EQ(rows<TaskGroupRow>(), 0);
    EXPECT_TRUE(tableExists(QStringLiteral("TaskMsgGroupData")));
    // An update within major 5 is no full reset, so tasks, plug entries and the login stay.
    EXPECT_EQ(rows<TaskRow>(), 1);
    EXPECT_EQ(rows<PlugRow>(), 1);
    EXPECT_EQ(db->rowCount<LoginUserData>(), 1);
}

TEST_F(DatabaseConfigurationTest, VersionBranches)
{
    // The three numbers are the rows expected after the start; every case begins with one row in
    // each of these tables, so 0 means the table was cleared.
    struct Case {
        const char *stored;  // null: nothing stored
        const char *installed;
        int taskRows, plugRows, taskGroupRows;
    };
    // In these cases the task groups go only when the version changed and the installed major is 5
    // or more. The plug entries go when the stored major is below 5: were V12.0 read as major 1,
    // its plug row would be lost.
    const Case cases[] = {
        {"V4.0", "4.1.0", 0, 0, 1},     // 4.1.0 upgrade drops its tables
        {"V4.0", "4.2", 1, 0, 1},       // below 5: the work-bench entries go
        {"V12.0", "12.0.1", 1, 1, 0},   // major 12, not 1
        {nullptr, "5.32", 1, 1, 0},     // nothing stored counts as a change
        {"V5.32", "5.32", 1, 1, 1},     // same version: nothing dropped
        {"3.6.1", "3.7", 1, 0, 1},      // no reset below 4; a version change
    };
    for (const Case &c : cases) {
        // The test framework calls SetUp once for the whole test, so each case calls it again.
        // Without that, seed() would meet the last case's rows under the same keys, and the case
        // with nothing stored would still find a version.
        SetUp();
        seed();
        if (c.stored)
            storeVersion(QString::fromLatin1(c.stored));
        DatabaseConfiguration::baseConfiguration(QString::fromLatin1(c.installed));
        EXPECT_EQ(rows<TaskRow>(), c.taskRows) << c.installed;
        EXPECT_EQ(rows<PlugRow>(), c.plugRows) << c.installed;
        EXPECT_EQ(rows<TaskGroupRow>(), c.taskGroupRows) << c.installed;
        EXPECT_EQ(rows<ChatRow>(), 1) << c.installed;
    }
}

TEST_F(DatabaseConfigurationTest, PerMemberAndPerCompanyDeletionsBindTheirValues)
{
    DatabaseConfiguration::createTables();
    // Pasted into the SQL text, the quote would end the string and the OR would make the condition
    // true for every row, so the deletion would take the other members' tasks as well.
    const QString odd = QStringLiteral("1' or '1'='1");
    const QList<QVRRecordPtr> stored{row<TaskRow>("t1"),
                                     row<TaskRow>("t2", QStringLiteral("10002")),
                                     row<CompanyContactRow>("c1"),
                                     row<CompanyContactRow>("c2", kMember, QStringLiteral("20002")),
                                     row<ChatRow>("m1"),
                                     row<SignInDraftRow>("d1"),
                                     row<TaskRow>("t3", odd)};
    for (const auto &r : stored)
        ASSERT_TRUE(db->insertToDB(r));

    // A null or blank id deletes nothing: 3 tasks, 2 company contacts, 1 chat and 1 draft are
    // still the 7 rows stored.
    DatabaseConfiguration::deleteAllDataWithMid(QString());
    DatabaseConfiguration::deleteAllDataWithCoId(QStringLiteral("  "));
    EXPECT_EQ(rows<TaskRow>() + rows<CompanyContactRow>() + rows<ChatRow>() + rows<SignInDraftRow>(), 7);

    // Per company: the member's rows of that company in per-company tables only.
    DatabaseConfiguration::deleteAllDataWithCoId(QStringLiteral("20001"));
    // c1 goes and c2 stays, as it belongs to company 20002. The tasks and the chat also carry
    // company 20001, but their tables are not per-company ones.
    EXPECT_EQ(rows<CompanyContactRow>(), 1);
    EXPECT_EQ(rows<TaskRow>(), 3);
    EXPECT_EQ(rows<ChatRow>(), 1);

    // A member id is a value, never SQL.
    DatabaseConfiguration::deleteAllDataWithMid(odd);
    // Only t3 is gone, whose owner is literally this text.
    EXPECT_EQ(rows<TaskRow>(), 2);

    DatabaseConfiguration::deleteAllDataWithMid(kMember);
    EXPECT_EQ(rows<TaskRow>(), 1);  // the other member's
    EXPECT_EQ(rows<CompanyContactRow>(), 0);
    EXPECT_EQ(rows<ChatRow>(), 0);
    EXPECT_EQ(rows<SignInDraftRow>(), 1);  // not a per-member table
}

TEST_F(DatabaseConfigurationTest, LeavingACompanyOrLoggingOutDeletesInOneCommit)
{
    DatabaseConfiguration::createTables();
    for (const auto &r : QList<QVRRecordPtr>{row<TaskRow>("t1"), row<CompanyContactRow>("c1"), row<CrmVisitRow>("v1"),
                                             row<ChatRow>("m1")})
        ASSERT_TRUE(db->insertToDB(r));
    // Every commit costs a flush to the disk: dozens of them froze the window.
    int commits = 0;
    // Makes a job that sets or removes the commit hook on the connection it is handed. The hook
    // returns 0, because any other value would turn the commit into a rollback. The plus sign
    // turns the lambda into a plain function pointer, so both branches of the conditional have one
    // type.
    const auto countCommits = [&commits](bool on) {
        return [&commits, on](QVRDatabase *database) {
            sqlite3_commit_hook(database->sqliteHandle(), on ? +[](void *count) { ++*static_cast<int *>(count); return 0; }
                                                           : nullptr,
                                on ? &commits : nullptr);
        };
    };
    // A commit hook belongs to one connection, so it is set through the write queue. This comes
    // after the inserts, whose own commits must not be counted.
    db->bindingQueue()->writeDatabase(countCommits(true));

    DatabaseConfiguration::deleteAllDataWithCoId(QStringLiteral("20001"));
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(rows<CompanyContactRow>() + rows<CrmVisitRow>(), 0);
    EXPECT_EQ(rows<TaskRow>() + rows<ChatRow>(), 2);

    DatabaseConfiguration::deleteAllDataWithMid(kMember);
    // One more commit than before, although this deletion also covers several tables.
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(rows<TaskRow>() + rows<ChatRow>(), 0);
    // The hook points at the local counter while the shared database outlives this test, so it has
    // to be removed before the counter goes out of scope.
    db->bindingQueue()->writeDatabase(countCommits(false));
}
