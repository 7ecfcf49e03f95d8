/*
 * Checks how the mapper turns record classes into SQLite tables and keeps the two in step: the
 * column descriptions, the create statements, the stored table versions and the meeting of a newer
 * class with an older table. The ModelInfosTest cases look at the class side and create no mapper,
 * while MapperTableTest gives each test one without record tables. UpgradeTest runs one scenario
 * for several answers to the upgrade question. Results are often read from sqlite_master or from
 * the live columns, past the mapper's own view. The layout classes take their table name from a
 * static of DbLayoutV1, so a test has to set it before creating a table.
 */
#include "DatabaseTestSupport.h"
#include "TestRecords.h"

#include "Database/datastorage/db/QVRDBMapper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRModelInfos.h"
#include "Database/datastorage/db/QVRResultSet.h"
#include "Database/datastorage/db/QVRTableManager.h"
#include "foundation/AppFolders.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// SQLite keeps the text of the create statement in sqlite_master. A table that does not exist
// gives the empty default, which the drop test uses to see that it is gone.
QString tableSql(QVRDBMapper &mapper, const QString &table)
{
    return mapper.executeScalarWithSQL(QStringLiteral("select sql from sqlite_master where type='table' and name=?"),
                                       {table}, table);
}

QStringList columnsOf(QVRDBMapper &mapper, const QString &table)
{
    QStringList names;
    mapper.readExecuteDB(
        [&](QVRDatabase *db) {
            // A limit of 0 reads no rows but still names the columns. If the query fails the
            // result is null, and the loop condition leaves the list empty.
            auto rs = db->executeQuery(QStringLiteral("select * from %1 limit 0").arg(table));
            for (int i = 0; rs && i < rs->columnCount(); ++i)
                names.append(rs->columnNameForIndex(i));
        },
        table);
    return names;
}

TEST(ModelInfosTest, ColumnTypesFollowPropertyTypes)
{
    auto infos = QVRRecordClass::of<DbNote>().getModelInfos();
    struct Expected {
        const char *column;
        const char *sqlType;
        const char *propertyType;
    };
    // bigValue and flag are stored as text and not as numbers. This keeps a 64-bit value exact,
    // and it is why the mapper has to convert both when reading and writing.
    const Expected table[] = {
        {"title", "text", "NSString"},  {"count", "integer", "int"},  {"score", "double", "double"},
        {"bigValue", "text", "NSString"}, {"flag", "text", "NSString"}, {"stamp", "text", "NSDate"},
        {"tags", "text", "NSArray"},
    };
    for (const Expected &e : table) {
        auto column = infos->objectWithSqlColumeName(QString::fromLatin1(e.column));
        ASSERT_TRUE(column) << e.column;
        EXPECT_EQ(column->sqlColumeType(), QLatin1String(e.sqlType)) << e.column;
        EXPECT_EQ(column->propertyType(), QLatin1String(e.propertyType)) << e.column;
    }
    EXPECT_EQ(infos->count(), 7);
    EXPECT_EQ(infos->primaryKeys(), QStringList{QStringLiteral("title")});
    // An index one past the end gives a null pointer, so a caller can test the answer.
    EXPECT_FALSE(infos->objectWithIndex(infos->count()));

    auto shapes = QVRRecordClass::of<DbShapes>().getModelInfos();
    EXPECT_EQ(shapes->objectWithSqlColumeName(QStringLiteral("colour"))->propertyType(), QStringLiteral("UIColor"));
    EXPECT_EQ(shapes->objectWithSqlColumeName(QStringLiteral("frame"))->propertyType(), QStringLiteral("CGRect"));
    EXPECT_EQ(shapes->objectWithSqlColumeName(QStringLiteral("extra"))->propertyType(), QStringLiteral("NSDictionary"));
    EXPECT_FALSE(shapes->objectWithSqlColumeName(QStringLiteral("untyped"))) << "untyped values are not stored";
}

TEST(ModelInfosTest, InheritanceRefusalRowidAndMapping)
{
    auto infos = QVRRecordClass::of<DbChild>().getModelInfos();
    // Properties of the parent become columns of the child's table too, but "secret" is kept out
    // of the description.
    EXPECT_TRUE(infos->objectWithSqlColumeName(QStringLiteral("own")));
    EXPECT_TRUE(infos->objectWithSqlColumeName(QStringLiteral("inherited")));
    EXPECT_FALSE(infos->objectWithSqlColumeName(QStringLiteral("secret")));
    auto shared = infos->objectWithSqlColumeName(QStringLiteral("shared"));
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->propertyType(), QStringLiteral("int")) << "typed as the class declares it";
    // The property "rowid" is never a column; the default key adds one.
    auto rowid = infos->objectWithSqlColumeName(QStringLiteral("rowid"));
    ASSERT_TRUE(rowid);
    EXPECT_EQ(rowid->sqlColumeType(), QStringLiteral("integer"));
    EXPECT_EQ(rowid->propertyType(), QStringLiteral("int"));
    int columns = 0;
    // A look-up by name finds one column even if there were two, so the list itself is counted to
    // rule out a second rowid.
    for (const auto &column : infos->columns())
        columns += column->sqlColumeName() == QLatin1String("rowid") ? 1 : 0;
    EXPECT_EQ(columns, 1);

    QStringList names;
    QStringList types;
    // The switch is static and shared with other tests, so it is off just for this one call and
    // set back before anything is checked.
    DbChild::containParent = false;
    QVRRecordClass::of<DbChild>().getSelfPropertys(names, types);
    DbChild::containParent = true;
    EXPECT_FALSE(names.contains(QStringLiteral("inherited")));
    EXPECT_TRUE(names.contains(QStringLiteral("own")));

    auto mapped = QVRRecordClass::of<DbMapped>().getModelInfos();
    ASSERT_EQ(mapped->count(), 3);
    // Column and property names are separate: statements use c_name, while the value goes to and
    // from the property "name".
    EXPECT_EQ(mapped->objectWithSqlColumeName(QStringLiteral("c_name"))->propertyName(), QStringLiteral("name"));
    EXPECT_EQ(mapped->objectWithSqlColumeName(QStringLiteral("c_name"))->type(), QStringLiteral("QVRDBBinding"));
    EXPECT_TRUE(mapped->objectWithSqlColumeName(QStringLiteral("calc"))->isUserCalculate());

    auto unionKey = QVRRecordClass::of<DbUnionKey>().getModelInfos();
    // Several keys are joined with a comma, ready for a primary key clause. A class that names no
    // key falls back to rowid, as DbParent shows.
    EXPECT_EQ(unionKey->primaryKeysFormat(), QStringLiteral("mid,coId"));
    EXPECT_TRUE(QVRRecordClass::of<DbParent>().getModelInfos()->primaryKeysFormat() == QStringLiteral("rowid"));
}

TEST(ModelInfosTest, IntegerKeyEmptiness)
{
    const QVRRecordClass &cls = QVRRecordClass::of<DbIntKey>();
    DbIntKey record;
    // A key of 0 counts as empty, which lets an insert leave it out so that SQLite hands out a
    // number. Any use of 0 as a real key would be lost this way.
    EXPECT_TRUE(cls.singlePrimaryKeyValueIsEmpty(record));
    record.taskId = 7;
    EXPECT_FALSE(cls.singlePrimaryKeyValueIsEmpty(record));
    DbUnionKey twoKeys;
    // With two keys there is no single key to be empty, so the answer is false although no field
    // was filled. It must not be read as "the key has a value".
    EXPECT_FALSE(QVRRecordClass::of<DbUnionKey>().singlePrimaryKeyValueIsEmpty(twoKeys));
    EXPECT_FALSE(QVRRecordClass::of<DbUnionKey>().singlePrimaryKeyProperty());
}

class MapperTableTest : public ::testing::Test {
protected:
    // Stops a test early if the file can not be opened, because a closed mapper answers with
    // false, 0 or empty results, which some checks below would accept.
    void SetUp() override
    {
        mapper = std::make_unique<QVRDBMapper>(freshDatabaseName(QStringLiteral("tables")));
        ASSERT_TRUE(mapper->isOpen());
    }
    std::unique_ptr<QVRDBMapper> mapper;
};

TEST_F(MapperTableTest, FileNameAndVersionTable)
{
    const QString name = mapper->dbname();
    EXPECT_TRUE(name.endsWith(QLatin1String(".db")));
    EXPECT_TRUE(QFile::exists(QDir(AppFolders::documents()).filePath(QStringLiteral("db/") + name)));
    // Version 0 means that nothing is stored for the name; asking adds no row, as the count after
    // it shows.
    EXPECT_EQ(mapper->tableManager()->versionWithName(QStringLiteral("TaskData")), 0);
    EXPECT_EQ(mapper->executeScalarWithSQL(QStringLiteral("select count(*) from QVRTableManager"), {}, QString()),
              QStringLiteral("0"));

    mapper->tableManager()->setTableName(QStringLiteral("TaskData"), 4090);
    // Setting a version again replaces the row of that table, so there is one row, holding 4091.
    mapper->tableManager()->setTableName(QStringLiteral("TaskData"), 4091);
    EXPECT_EQ(mapper->executeScalarWithSQL(QStringLiteral("select count(*) from QVRTableManager"), {}, QString()),
              QStringLiteral("1"));
    EXPECT_EQ(mapper->executeScalarWithSQL(
                  QStringLiteral("select version from QVRTableManager where table_name='TaskData'"), {}, QString()),
              QStringLiteral("4091"));

    // A second mapper on the same file loads the stored versions.
    QVRDBMapper again(name);
    // The name passed in already ends in .db and must still lead to the same file; with the ending
    // added twice the version would be 0.
    EXPECT_EQ(again.tableManager()->versionWithName(QStringLiteral("TaskData")), 4091);

    // The table is dropped by plain SQL, so the manager does not hear of it. clearTableInfos has
    // to create it again and also forget the versions held in memory.
    mapper->executeSQL(QStringLiteral("drop table QVRTableManager"), {}, QString());
    mapper->tableManager()->clearTableInfos();
    EXPECT_EQ(mapper->executeScalarWithSQL(QStringLiteral("select count(*) from QVRTableManager"), {}, QString()),
              QStringLiteral("0"));
    EXPECT_EQ(mapper->tableManager()->versionWithName(QStringLiteral("TaskData")), 0);
}

TEST_F(MapperTableTest, CreateTwiceAndDrop)
{
    const QVRRecordClass &cls = QVRRecordClass::of<DbNote>();
    EXPECT_TRUE(mapper->createTableWithModelClass(cls));
    // A class that has just been given its table starts at version 1, which sets it apart from 0
    // for "no table".
    EXPECT_EQ(mapper->currentVersion(cls), 1);
    // The whole statement is compared, so the order of the columns, the spacing and the place of
    // the key clause are all fixed by this test.
    EXPECT_EQ(tableSql(*mapper, QStringLiteral("DbNote")),
              QStringLiteral("CREATE TABLE DbNote(title text,count integer,score double,bigValue text,flag text,"
                             "stamp text,tags text,primary key(title))"));
    EXPECT_TRUE(mapper->createTableWithModelClass<DbNote>());

    EXPECT_TRUE(mapper->dropTableWithClass(cls));
    // Dropping must also reset the version. If it stayed, the mapper would take the table for
    // present and the next create could leave it out.
    EXPECT_EQ(mapper->currentVersion(cls), 0);
    EXPECT_TRUE(tableSql(*mapper, QStringLiteral("DbNote")).isEmpty());
    EXPECT_TRUE(mapper->createTableWithModelClass(cls));
    EXPECT_FALSE(tableSql(*mapper, QStringLiteral("DbNote")).isEmpty());
}

TEST_F(MapperTableTest, ColumnAttributesInDefinition)
{
    ASSERT_TRUE(mapper->createTableWithModelClass<DbConstrained>());
    // Fixes the order of the parts: length, NOT NULL, UNIQUE, then CHECK. The read and write tests
    // rely on this check to make an insert fail on an empty label.
    EXPECT_TRUE(tableSql(*mapper, QStringLiteral("DbConstrained"))
                    .contains(QStringLiteral("label text(20) NOT NULL UNIQUE CHECK(length(label) > 0)")));
}

class UpgradeTest : public MapperTableTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // The mapper is made first by the base fixture. The new table name keeps the layouts of
        // one answer from meeting the table of another.
        MapperTableTest::SetUp();
        DbLayoutV1::tableNameForTest = freshDatabaseName(QStringLiteral("Layout"));
        DbLayoutV1::upgradeAnswer = GetParam();
    }
    // The answer is static, so it goes back to 4 for later tests that use the layout classes.
    void TearDown() override { DbLayoutV1::upgradeAnswer = 4; }
};

TEST_P(UpgradeTest, OlderLayoutMeetsNewerClass)
{
    const int answer = GetParam();
    const QString table = DbLayoutV1::tableNameForTest;
    // Sets the scene: a table in the old layout with rows k0 to k2, stored under version 4089.
    ASSERT_TRUE(mapper->createTableWithModelClass<DbLayoutV1>());
    for (int i = 0; i < 3; ++i) {
        auto old = std::make_shared<DbLayoutV1>();
        old->key = QStringLiteral("k%1").arg(i);
        old->a = QStringLiteral("a%1").arg(i);
        ASSERT_TRUE(mapper->insertToDB(old));
    }

    // DbLayoutV2 uses the same table name, so this call finds the older version and asks what to
    // do. Its result depends on the answer: with 1 it is false although the columns have been
    // added.
    const bool created = mapper->createTableWithModelClass<DbLayoutV2>();
    const QStringList columns = columnsOf(*mapper, table);
    const QVRRecordClass &v2 = QVRRecordClass::of<DbLayoutV2>();
    switch (answer) {
    case 4:  // add the columns, keep the rows, store the new version
    case 1:  // the same, but the version stays and the question comes again
        EXPECT_EQ(created, answer == 4);
        EXPECT_TRUE(columns.contains(QStringLiteral("b")));
        EXPECT_TRUE(columns.contains(QStringLiteral("c")));
        EXPECT_EQ(mapper->rowCount(v2), 3);
        // With answer 1 the old number 4089 stays, so the next create finds the table outdated
        // again.
        EXPECT_EQ(mapper->currentVersion(v2), answer == 4 ? 4090 : 4089);
        break;
    case 2:  // drop and recreate
        EXPECT_TRUE(created);
        EXPECT_TRUE(columns.contains(QStringLiteral("c")));
        // The three rows are lost on purpose here, as the table was dropped with them.
        EXPECT_EQ(mapper->rowCount(v2), 0);
        EXPECT_EQ(mapper->currentVersion(v2), 4090);
        break;
    default:  // table kept as it is; new version stored; columns still added
        EXPECT_TRUE(created);
        EXPECT_EQ(mapper->rowCount(v2), 3);
        EXPECT_EQ(mapper->currentVersion(v2), 4090);
        break;
    }

    // The very first write after set-up keeps every value: the new columns
    // exist before it runs.
    auto fresh = std::make_shared<DbLayoutV2>();
    fresh->key = QStringLiteral("new");
    fresh->a = QStringLiteral("A");
    fresh->b = QStringLiteral("B");
    fresh->c = 42;
    ASSERT_TRUE(mapper->insertToDB(fresh));
    auto back = mapper->searchSingle<DbLayoutV2>(QVRDBWhere(QStringLiteral("key=?"), {QStringLiteral("new")}));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->b, QStringLiteral("B"));
    EXPECT_EQ(back->c, 42);
    // Answer 2 removed the old rows, so only the others can look one up. k1 was written before
    // column c existed, so its c is NULL and reads as 0.
    if (answer != 2) {
        auto old = mapper->searchSingle<DbLayoutV2>(QVRDBWhere(QStringLiteral("key=?"), {QStringLiteral("k1")}));
        ASSERT_TRUE(old);
        EXPECT_EQ(old->a, QStringLiteral("a1"));
        EXPECT_EQ(old->c, 0);
    }
}

// 3 has no case of its own in the test and goes through the default branch.
INSTANTIATE_TEST_SUITE_P(Answers, UpgradeTest, ::testing::Values(4, 1, 2, 3));

TEST_F(MapperTableTest, WithoutAutoUpdateMissingColumnIsDropped)
{
    DbLayoutV1::tableNameForTest = freshDatabaseName(QStringLiteral("NoAuto"));
    ASSERT_TRUE(mapper->createTableWithModelClass<DbLayoutV1>());
    ASSERT_TRUE(mapper->createTableWithModelClass<DbNoAutoV2>());
    EXPECT_FALSE(columnsOf(*mapper, DbLayoutV1::tableNameForTest).contains(QStringLiteral("c")));
    // The column is taken out of the class's description and not added to the table, so later
    // statements no longer name it.
    EXPECT_FALSE(QVRRecordClass::of<DbNoAutoV2>().getModelInfos()->objectWithSqlColumeName(QStringLiteral("c")));
    // Writes and reads go on without the dropped column.
    auto record = std::make_shared<DbNoAutoV2>();
    record->key = QStringLiteral("x");
    record->a = QStringLiteral("kept");
    record->c = 9;
    EXPECT_TRUE(mapper->insertToDB(record));
    auto back = mapper->searchSingle<DbNoAutoV2>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->a, QStringLiteral("kept"));
    // The 9 set in memory was never stored, so the loaded record has the default.
    EXPECT_EQ(back->c, 0);
}

// The same search text runs on the same reader's kept statement each time;
// what it fills has to follow the class asking and the table's columns now.
TEST_F(MapperTableTest, ARepeatedSearchFollowsItsClassTableAndColumns)
{
    DbLayoutV1::tableNameForTest = freshDatabaseName(QStringLiteral("Repeat"));
    const QString table = DbLayoutV1::tableNameForTest;
    ASSERT_TRUE(mapper->createTableWithModelClass<DbLayoutV2>());
    auto row = std::make_shared<DbLayoutV2>();
    row->key = QStringLiteral("k");
    row->a = QStringLiteral("A");
    row->b = QStringLiteral("B");
    row->c = 42;
    ASSERT_TRUE(mapper->insertToDB(row));
    // The condition is shared by the searches below, so their SQL text is the same as long as the
    // table name is.
    const QVRDBWhere byKey(QStringLiteral("key=?"), {QStringLiteral("k")});

    auto wide = mapper->searchSingle<DbLayoutV2>(byKey);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->b, QStringLiteral("B"));
    EXPECT_EQ(wide->c, 42);
    // Another class of the table, with its fields in other places.
    auto reordered = mapper->searchSingle<DbLayoutReordered>(byKey);
    // Only the class differs from the search before. If the kept statement remembered which field
    // each column fills by its text alone, the values would land in the wrong members here.
    ASSERT_TRUE(reordered);
    EXPECT_EQ(reordered->key, QStringLiteral("k"));
    EXPECT_EQ(reordered->b, QStringLiteral("B"));
    EXPECT_EQ(reordered->c, 42);

    // As many columns as before, one of another name: b is no longer stored.
    ASSERT_TRUE(mapper->executeSQL(QStringLiteral("alter table %1 rename column b to zz").arg(table), {}, table));
    auto renamed = mapper->searchSingle<DbLayoutV2>(byKey);
    ASSERT_TRUE(renamed);
    // Nothing fills b while its column has another name, so it stays empty, whereas c must still
    // arrive from its place.
    EXPECT_TRUE(renamed->b.isEmpty());
    EXPECT_EQ(renamed->c, 42);
    // Renaming back shows that the value was only out of reach: the field is filled again as soon
    // as the name matches.
    ASSERT_TRUE(mapper->executeSQL(QStringLiteral("alter table %1 rename column zz to b").arg(table), {}, table));
    renamed = mapper->searchSingle<DbLayoutV2>(byKey);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->b, QStringLiteral("B"));

    // The class's table name is asked for every search.
    DbLayoutV1::tableNameForTest = freshDatabaseName(QStringLiteral("RepeatOther"));
    ASSERT_TRUE(mapper->createTableWithModelClass<DbLayoutV2>());
    row->a = QStringLiteral("other");
    ASSERT_TRUE(mapper->insertToDB(row));
    // The same class and condition must now read the second table, where a is "other".
    auto elsewhere = mapper->searchSingle<DbLayoutV2>(byKey);
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ(elsewhere->a, QStringLiteral("other"));
    // Going back to the first name has to find the first table with its own row, so nothing may be
    // kept from the search in between.
    DbLayoutV1::tableNameForTest = table;
    auto back = mapper->searchSingle<DbLayoutV2>(byKey);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->a, QStringLiteral("A"));
}

// Readers on several threads, each on a connection of its own, run the same
// text for two classes of one table over and over.
TEST_F(MapperTableTest, ParallelRepeatedSearchesOfTwoClassesFillTheirOwnFields)
{
    DbLayoutV1::tableNameForTest = freshDatabaseName(QStringLiteral("RepeatParallel"));
    ASSERT_TRUE(mapper->createTableWithModelClass<DbLayoutV2>());
    auto row = std::make_shared<DbLayoutV2>();
    row->key = QStringLiteral("k");
    row->b = QStringLiteral("B");
    row->c = 7;
    ASSERT_TRUE(mapper->insertToDB(row));
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&, t] {
            const QVRDBWhere byKey(QStringLiteral("key=?"), {QStringLiteral("k")});
            for (int i = 0; i < 200; ++i) {
                // Each thread changes class on every pass, and threads with an odd t start with
                // DbLayoutV2 while the others start with DbLayoutReordered, so both classes are
                // being filled at the same time.
                if ((i + t) % 2) {
                    auto wide = mapper->searchSingle<DbLayoutV2>(byKey);
                    // A null result is tested first, so the fields are not touched when nothing
                    // was found; the expression then adds 0 or 1.
                    wrong += !wide || wide->b != QLatin1String("B") || wide->c != 7;
                } else {
                    auto reordered = mapper->searchSingle<DbLayoutReordered>(byKey);
                    wrong += !reordered || reordered->key != QLatin1String("k") || reordered->c != 7;
                }
            }
        });
    }
    // The threads use the mapper and the counter by reference, so they have to end before the
    // counter is read and the test returns.
    for (auto &reader : readers)
        reader.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(MapperTableTest, EmptyTableNameFailsAndUnopenedFileAnswersNothing)
{
    const QVRRecordClass &nameless = QVRRecordClass::of<DbNameless>();
    // Without a table name no statement can be built, so create, drop and insert answer false and
    // a search finds nothing.
    EXPECT_FALSE(mapper->createTableWithModelClass(nameless));
    EXPECT_FALSE(mapper->dropTableWithClass(nameless));
    auto record = std::make_shared<DbNameless>();
    EXPECT_FALSE(mapper->insertToDB(record));
    EXPECT_TRUE(mapper->search(nameless).isEmpty());

    // The capture has to exist before the broken mapper is made, or a message logged while opening
    // would be missed.
    LogCapture log;
    // A name that is a folder cannot be opened as a database file.
    QDir(AppFolders::documents()).mkpath(QStringLiteral("db/folder.db"));
    QVRDBMapper broken(QStringLiteral("folder"));
    // A mapper whose file did not open can still be called: it answers false, 0 or an empty list,
    // so isOpen() is the way to tell this from an empty table.
    EXPECT_FALSE(broken.isOpen());
    EXPECT_FALSE(broken.createTableWithModelClass<DbNote>());
    EXPECT_EQ(broken.rowCount<DbNote>(), 0);
    EXPECT_TRUE(broken.search<DbNote>().isEmpty());
    auto note = std::make_shared<DbNote>();
    note->title = QStringLiteral("t");
    EXPECT_FALSE(broken.insertToDB(note));
    EXPECT_TRUE(log.contains(QStringLiteral("Could not create database queue for path")));
}

TEST_F(MapperTableTest, DropAllTables)
{
    ASSERT_TRUE(mapper->createTableWithModelClass<DbNote>());
    ASSERT_TRUE(mapper->createTableWithModelClass<DbAutoRow>());
    // The version table goes with the rest and has to be created again at once, or later creates
    // would have nowhere to store their versions.
    mapper->dropAllTable();
    EXPECT_EQ(mapper->executeScalarWithSQL(QStringLiteral("select count(*) from sqlite_master where type='table'"), {},
                                           QString()),
              QStringLiteral("1"))
        << "only the version table, created again";
    // The versions in memory must be gone as well; an old number would make the mapper believe
    // that DbNote still has its table.
    EXPECT_EQ(mapper->currentVersion(QVRRecordClass::of<DbNote>()), 0);
}

} // namespace
