/*
 * Runs records of several test classes through a QVRDBMapper and compares what comes back, both
 * through the mapper's typed searches and through raw SQL that shows the stored form. The fixture
 * creates a mapper and the DbNote, DbAutoRow and DbIntKey tables before a test starts; a test that
 * stores another class creates that table first. Hook counters on DbConstrained are static and
 * outlive a test, so they are set beforehand or compared as differences. The last test works
 * without the fixture, on the mapper that the record class supplies, and therefore clears its
 * table before counting.
 */
#include "DatabaseTestSupport.h"
#include "TestRecords.h"

#include "Database/datastorage/db/QVRDBMapper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>

namespace {

class MapperReadWriteTest : public ::testing::Test {
protected:
    // A fatal failure in here makes GoogleTest skip the test body, so the tests can use the mapper
    // and these three tables without checking them again.
    void SetUp() override
    {
        mapper = std::make_unique<QVRDBMapper>(freshDatabaseName(QStringLiteral("rw")));
        ASSERT_TRUE(mapper->createTableWithModelClass<DbNote>());
        ASSERT_TRUE(mapper->createTableWithModelClass<DbAutoRow>());
        ASSERT_TRUE(mapper->createTableWithModelClass<DbIntKey>());
    }

    // Sets only the title and the count; the other fields keep the defaults of the class. The
    // title is the primary key of DbNote, so two notes with one title end up as a single row.
    std::shared_ptr<DbNote> note(const QString &title, int count = 0)
    {
        auto n = std::make_shared<DbNote>();
        n->title = title;
        n->count = count;
        return n;
    }

    // Titles are padded to two digits so that text order and count order agree: n = 3 gives n00,
    // n01 and n02 with counts 0, 1 and 2. The assertion leaves only this helper when it fails; the
    // calling test goes on.
    void insertNotes(int n)
    {
        QVRDBMapper::Records records;
        for (int i = 0; i < n; ++i)
            records.append(note(QStringLiteral("n%1").arg(i, 2, 10, QLatin1Char('0')), i));
        ASSERT_TRUE(mapper->insertArrayToDB(records));
    }

    std::unique_ptr<QVRDBMapper> mapper;
};

TEST_F(MapperReadWriteTest, ValuesRoundTripWithFullPrecision)
{
    // 16777217 is 2^24 + 1, the first whole number a float can not hold. A detour through float
    // would bring back 16777216.
    auto n = note(QStringLiteral("precise"), 16777217);
    // The sum is 0.30000000000000004 and not the double nearest to 0.3, so a text form with too
    // few digits would change it.
    n->score = 0.1 + 0.2;
    n->bigValue = 9007199254740993LL;  // above 2^53: lost by any double on the way
    n->flag = true;
    // The 678 milliseconds are there to be cut off: the column keeps whole seconds, so the
    // expected stamp further down has none.
    n->stamp = QDateTime(QDate(2016, 1, 2), QTime(3, 4, 5, 678));
    // The comma inside the second tag tells a real list encoding from a plain joined text, which
    // would come back as three tags.
    n->tags = {QStringLiteral("a"), QStringLiteral("b,c")};
    ASSERT_TRUE(mapper->insertToDB(n));

    auto back = mapper->searchSingle<DbNote>(QVRDBWhere(QStringLiteral("title=?"), {QStringLiteral("precise")}));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->count, 16777217);
    EXPECT_EQ(back->score, 0.1 + 0.2) << "a double comes back as the same double";
    EXPECT_EQ(back->bigValue, 9007199254740993LL);
    EXPECT_TRUE(back->flag);
    EXPECT_EQ(back->stamp, QDateTime(QDate(2016, 1, 2), QTime(3, 4, 5))) << "to the second";
    EXPECT_EQ(back->tags, n->tags);
    EXPECT_EQ(mapper->executeScalarWithSQL(QStringLiteral("select stamp from DbNote"), {}, QString()),
              QStringLiteral("2016-01-02 03:04:05"));
    EXPECT_EQ(mapper->executeScalarWithSQL(QStringLiteral("select flag from DbNote"), {}, QString()),
              QStringLiteral("1"));

    // The title stays the same, so each insert replaces the one row and a search without a
    // condition can find no other. The values cover a fraction without a finite binary form, a
    // tiny negative exponent and more digits than a short text keeps.
    for (const double value : {1.0 / 3.0, -2.5e-300, 123456789.123456789}) {
        n->score = value;
        ASSERT_TRUE(mapper->insertToDB(n));
        EXPECT_EQ(mapper->searchSingle<DbNote>()->score, value);
    }
}

TEST_F(MapperReadWriteTest, AFloatIsStoredAsTheNumberItHolds)
{
    ASSERT_TRUE(mapper->createTableWithModelClass<DbMeasure>());
    // Whole, halves, values no float holds exactly, the smallest and largest.
    const float values[] = {0.0f, 1.5f, 0.1f, -2.7f, 1e-7f, 123456.78f, 1e30f};
    QVRDBMapper::Records records;
    for (int i = 0; i < int(std::size(values)); ++i) {
        auto m = std::make_shared<DbMeasure>();
        m->name = QStringLiteral("m%1").arg(i);
        m->seconds = values[i];
        records.append(m);
    }
    ASSERT_TRUE(mapper->insertArrayToDB(records));
    for (int i = 0; i < int(std::size(values)); ++i) {
        const QVRDBWhere where(QStringLiteral("name=?"), {QStringLiteral("m%1").arg(i)});
        // The type is checked for 0.0 too: a whole number has to be stored as real and not turn
        // into an integer.
        EXPECT_EQ(mapper->executeScalarWithSQL(QStringLiteral("select typeof(seconds) from DbMeasure where name=?"),
                                               {QStringLiteral("m%1").arg(i)}, QString()),
                  QStringLiteral("real"));
        // The column holds the float's own double, as its shortest text reads.
        EXPECT_EQ(mapper->executeScalarWithSQL(QStringLiteral("select seconds=? from DbMeasure where name=?"),
                                               {double(values[i]), QStringLiteral("m%1").arg(i)}, QString()),
                  QStringLiteral("1"))
            << values[i];
        auto back = mapper->searchSingle<DbMeasure>(where);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->seconds, values[i]);
        // An update writes it the same way.
        back->seconds = values[i] * 2;
        // Doubling only raises the exponent of floats in this range, 1e30 included, so the
        // expected value is exact and needs no tolerance. The condition names one row, which keeps
        // the others as they were for the later passes.
        ASSERT_TRUE(mapper->updateToDB(back, where));
        EXPECT_EQ(mapper->searchSingle<DbMeasure>(where)->seconds, values[i] * 2);
    }
}

TEST_F(MapperReadWriteTest, NumbersAndFlagsStoredAsTextAreRead)
{
    // Rows written by older versions or by hand hold their numbers and flags
    // as text.
    struct Case {
        const char *bigValue;
        const char *flag;
        qint64 expectedValue;
        bool expectedFlag;
    };
    // The first case shows that blanks around a number and the case of a flag word do not matter,
    // the last that an empty flag reads as false. 9007199254740993 is 2^53 + 1 and would come back
    // one lower if the text were read through a double.
    for (const Case &c : {Case{" 42 ", "TRUE", 42, true}, Case{"-7", "False", -7, false}, Case{"0", "1", 0, true},
                          Case{"9007199254740993", "", 9007199254740993LL, false}}) {
        // Raw SQL bypasses the conversions an insert of a record would make. The fixed title makes
        // each case replace the one before, so the unconditioned reads below see the current row.
        ASSERT_TRUE(mapper->executeSQL(QStringLiteral("replace into DbNote(title,bigValue,flag) values('text',?,?)"),
                                       {QString::fromLatin1(c.bigValue), QString::fromLatin1(c.flag)}, QString()));
        // Guards the premise of the case: if the column held an integer, the reading of text would
        // not be tested at all.
        ASSERT_EQ(mapper->executeScalarWithSQL(QStringLiteral("select typeof(bigValue) from DbNote"), {}, QString()),
                  QStringLiteral("text"));
        auto back = mapper->searchSingle<DbNote>();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->bigValue, c.expectedValue) << c.bigValue;
        EXPECT_EQ(back->flag, c.expectedFlag) << c.flag;
    }
}

TEST_F(MapperReadWriteTest, NullColumnsGiveEmptyValues)
{
    // The tags and the stamp are not named in the statement, so they are NULL as well, since the
    // table gives its columns no defaults.
    ASSERT_TRUE(mapper->executeSQL(QStringLiteral("insert into DbNote(title,count,score,bigValue) values(?,NULL,NULL,NULL)"),
                                   {QStringLiteral("nulls")}, QString()));
    auto back = mapper->searchSingle<DbNote>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->count, 0);
    EXPECT_EQ(back->score, 0.0);
    EXPECT_EQ(back->bigValue, 0);
    EXPECT_TRUE(back->tags.isEmpty());
    EXPECT_FALSE(back->stamp.isValid());
}

TEST_F(MapperReadWriteTest, InsertReplacesByKeyAndSetsRowid)
{
    // Both records have the same title and differ in the count, so one row with count 2 shows that
    // the later insert won.
    auto first = note(QStringLiteral("same"), 1);
    ASSERT_TRUE(mapper->insertToDB(first));
    EXPECT_GT(first->rowid(), 0);
    auto second = note(QStringLiteral("same"), 2);
    ASSERT_TRUE(mapper->insertToDB(second));
    EXPECT_EQ(mapper->rowCount<DbNote>(), 1);
    EXPECT_EQ(mapper->searchSingle<DbNote>()->count, 2);

    // Integer key 0: left out, SQLite assigns it.
    auto task = std::make_shared<DbIntKey>();
    task->name = QStringLiteral("auto");
    ASSERT_TRUE(mapper->insertToDB(task));
    EXPECT_GT(task->rowid(), 0);
    // The rowid set on the record must be the key of the stored row, because an integer primary
    // key is SQLite's other name for the rowid. The key is read from a fresh record, not from the
    // one that was inserted.
    auto stored = mapper->searchSingle<DbIntKey>();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->taskId, task->rowid());

    // Default rowid key.
    auto row = std::make_shared<DbAutoRow>();
    row->name = QStringLiteral("r");
    ASSERT_TRUE(mapper->insertToDB(row));
    // The table is empty before this, so the first row gets rowid 1. The record keeps that number,
    // and this is what makes the second insert hit the same row instead of adding one.
    EXPECT_EQ(row->rowid(), 1);
    row->amount = 5;
    ASSERT_TRUE(mapper->insertToDB(row));  // same rowid: replaced
    EXPECT_EQ(mapper->rowCount<DbAutoRow>(), 1);
    EXPECT_EQ(mapper->searchSingle<DbAutoRow>()->amount, 5);
}

TEST_F(MapperReadWriteTest, SearchClausesOrderPagingAndGrouping)
{
    insertNotes(30);
    struct Case {
        const char *name;
        QVRDBWhere where;
        QString order;
        int offset;
        int count;
        QStringList expected;  // titles, or empty to check only the size
        int size;
    };
    // The 30 rows have counts 0 to 29. In the first case descending order starts at n29, an offset
    // of 20 skips down to n10, and five rows from n09 to n05 remain. A list matches any of its
    // values, and several columns must match together: counts 1 or 2 and title n02 leave one row.
    // An empty list is dropped only while another column still restricts the search; a condition
    // made of nothing but empty lists finds no row.
    const std::vector<Case> cases = {
        {"desc paging", QVRDBWhere(QStringLiteral("count>=?"), {0}), QStringLiteral("count desc"), 20, 5,
         {QStringLiteral("n09"), QStringLiteral("n08"), QStringLiteral("n07"), QStringLiteral("n06"),
          QStringLiteral("n05")},
         5},
        {"count 0 ignores offset", QVRDBWhere(), QString(), 20, 0, {}, 30},
        {"blank condition", QVRDBWhere(QStringLiteral("   ")), QStringLiteral("  "), 0, 0, {}, 30},
        {"list value", QVRDBWhere(QVariantMap{{QStringLiteral("count"), QVariantList{1, 5, 29}}}),
         QStringLiteral("count"), 0, 0, {QStringLiteral("n01"), QStringLiteral("n05"), QStringLiteral("n29")}, 3},
        {"two columns", QVRDBWhere(QVariantMap{{QStringLiteral("count"), QVariantList{1, 2}},
                                               {QStringLiteral("title"), QStringLiteral("n02")}}),
         QString(), 0, 0, {QStringLiteral("n02")}, 1},
        {"empty list dropped", QVRDBWhere(QVariantMap{{QStringLiteral("count"), QVariantList{}},
                                                      {QStringLiteral("title"), QStringLiteral("n03")}}),
         QString(), 0, 0, {QStringLiteral("n03")}, 1},
        {"all lists empty match nothing", QVRDBWhere(QVariantMap{{QStringLiteral("count"), QVariantList{}}}),
         QString(), 0, 0, {}, 0},
        {"bad condition", QVRDBWhere(QStringLiteral("nosuchcolumn=1")), QString(), 0, 0, {}, 0},
    };
    for (const Case &c : cases) {
        // A condition SQLite can not prepare gives an empty result and a count of 0, the same
        // answer as no match.
        const auto found = mapper->search<DbNote>(c.where, c.order, c.offset, c.count);
        EXPECT_EQ(found.size(), c.size) << c.name;
        // Cases without titles are still checked by the size above, so those expecting nothing are
        // not skipped.
        if (!c.expected.isEmpty()) {
            QStringList titles;
            for (const auto &n : found)
                titles.append(n->title);
            EXPECT_EQ(titles, c.expected) << c.name;
        }
        // rowCount knows no paging: for the first case it would count 30 rows and not the page of
        // 5, so only unpaged cases are compared.
        if (c.count <= 0) {
            EXPECT_EQ(mapper->rowCount<DbNote>(c.where), c.size) << c.name;
        }
    }
    // Delete has to read this condition as search does. If the empty list merely fell away, the
    // statement would have no condition left and would empty the table. The call still answers
    // true, as deleting nothing is no failure.
    const QVRDBWhere allEmpty(QVariantMap{{QStringLiteral("count"), QVariantList{}}});
    EXPECT_TRUE(mapper->deleteWithClass(QVRRecordClass::of<DbNote>(), allEmpty));
    EXPECT_EQ(mapper->rowCount<DbNote>(), 30) << "an all-empty condition deletes nothing";

    // Group clause after the table name, without a condition.
    const auto grouped = mapper->searchBase(QVRRecordClass::of<DbNote>(), QVRDBWhere(), QString(), 0, 0,
                                            QStringLiteral("flag"), false);
    // insertNotes never sets the flag, so the 30 rows share one value and form a single group.
    EXPECT_EQ(grouped.size(), 1);

    // Without a match searchSingle gives a null pointer, so callers have to test it before use.
    EXPECT_FALSE(mapper->searchSingle<DbNote>(QVRDBWhere(QStringLiteral("title=?"), {QStringLiteral("none")})));
    EXPECT_TRUE(mapper->isExistsClass(QVRRecordClass::of<DbNote>(), QVRDBWhere(QStringLiteral("count=?"), {3})));
}

TEST_F(MapperReadWriteTest, BoundValuesHoldAnyText)
{
    // Pasted into a statement, the single quote would end the literal early and leave the rest to
    // be read as SQL. The text has to pass through insert, look-up, count and delete unchanged.
    const QString nasty = QStringLiteral("O'Brien\"; drop table DbNote; --");
    ASSERT_TRUE(mapper->insertToDB(note(nasty, 1)));
    // A second record with only the key set: it was never stored or loaded, so the existence test
    // and the delete can find the row by its title alone.
    auto n = std::make_shared<DbNote>();
    n->title = nasty;
    EXPECT_TRUE(mapper->isExistsModel(n)) << "the key is bound, quotes and all";
    EXPECT_EQ(mapper->rowCount<DbNote>(QVariantMap{{QStringLiteral("title"), nasty}}), 1);
    EXPECT_TRUE(mapper->deleteToDB(n));
    EXPECT_EQ(mapper->rowCount<DbNote>(), 0);
}

// Inserts convert their texts to UTF-8 into a buffer of the connection that
// SQLite reads in place: every text, whatever its length and however many
// long ones a row holds, arrives whole; an empty one is '' and not NULL.
TEST_F(MapperReadWriteTest, TextsOfAnyLengthArriveWhole)
{
    // Lengths in UTF-8 differ from lengths in QChars. U+4E2D takes three bytes, so this title has
    // 9003 bytes for 3003 characters; the 5000 letters of the first tag take two bytes each. A
    // buffer sized by characters would cut them.
    const QString longTitle = QString(3000, QChar(0x4E2D)) + QStringLiteral("end");
    const QStringList longTags{QString(5000, QChar(0xFC)), QStringLiteral("😀 and ascii")};
    auto big = note(longTitle, 1);
    big->tags = longTags;
    QVRDBMapper::Records rows{big};
    // A null text, an empty one, a long one and a short one with other letters follow the big note
    // in the same batch, so the array mixes two record classes.
    for (const QString &name : {QString(), QStringLiteral(""), QString(9000, QLatin1Char('x')), QStringLiteral("Grüße")}) {
        auto row = std::make_shared<DbAutoRow>();
        row->name = name;
        rows.append(row);
    }
    ASSERT_TRUE(mapper->insertArrayToDB(rows));

    auto back = mapper->searchSingle<DbNote>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title, longTitle);
    EXPECT_EQ(back->tags, longTags);
    // The table was empty and the rows went in as listed, so in rowid order index 2 is the long
    // name and index 3 the last one.
    const auto autoRows = mapper->search<DbAutoRow>({}, QStringLiteral("rowid"));
    ASSERT_EQ(autoRows.size(), 4);
    EXPECT_EQ(autoRows.at(2)->name, QString(9000, QLatin1Char('x')));
    EXPECT_EQ(autoRows.at(3)->name, QStringLiteral("Grüße"));
    // In SQL a NULL is never equal to '', so the count reaches 2 only if both the null and the
    // empty name were stored as empty text.
    EXPECT_EQ(mapper->executeScalarWithSQL(QStringLiteral("select count(*) from DbAutoRow where name=''"), {}, QString()),
              QStringLiteral("2"))
        << "a null text is stored as the empty text";
    // A look-up binds its texts the same way: found by a text that turns
    // from ASCII to other letters and by one of a pair of surrogates.
    EXPECT_EQ(mapper->rowCount<DbAutoRow>(QVRDBWhere(QStringLiteral("name=?"), {QStringLiteral("Grüße")})), 1);
    EXPECT_EQ(mapper->rowCount<DbNote>(QVRDBWhere(QStringLiteral("title=?"), {longTitle})), 1);
    // The emoji stands only in the tags, so no title equals it and the count is 0.
    EXPECT_EQ(mapper->rowCount<DbNote>(QVRDBWhere(QStringLiteral("title=?"), {QStringLiteral("😀")})), 0);

    // The statement's own form: a null text is NULL, and a count that does
    // not match the statement runs nothing.
    bool ran = false;
    // The block has finished when executeDB returns, which is why it can fill the local by
    // reference and the test can read it right after.
    mapper->executeDB(
        [&](QVRDatabase *db) {
            ran = db->executeUpdate(QStringLiteral("insert into DbAutoRow(name,amount) values(?,?)"),
                                    [](QVRDatabase::Values &values) {
                                        values.text(QString());
                                        values.integer(7);
                                    });
            // One value for two placeholders here, two values for one placeholder in the next
            // call. Both must answer false, and the row count at the end shows that neither left a
            // row.
            EXPECT_FALSE(db->executeUpdate(QStringLiteral("insert into DbAutoRow(name,amount) values(?,?)"),
                                           [](QVRDatabase::Values &values) { values.text(QStringLiteral("one")); }));
            EXPECT_FALSE(db->executeUpdate(QStringLiteral("insert into DbAutoRow(name) values(?)"),
                                           [](QVRDatabase::Values &values) {
                                               values.text(QStringLiteral("one"));
                                               values.real(2.5);
                                           }));
        },
        QString());
    EXPECT_TRUE(ran);
    EXPECT_EQ(mapper->executeScalarWithSQL(QStringLiteral("select typeof(name) from DbAutoRow where amount=7"), {}, QString()),
              QStringLiteral("null"));
    // Four names from the batch and the row with amount 7 make five.
    EXPECT_EQ(mapper->rowCount<DbAutoRow>(), 5);
}

TEST_F(MapperReadWriteTest, UpdateByConditionRowidAndKey)
{
    insertNotes(3);
    // A text condition: every matching row gets every column of the record.
    auto template_ = note(QStringLiteral("n00"), 100);
    // Only n00 has a count below 1. The title is written too, so the record carries the title of
    // the row it hits; with a condition matching several rows the same key would be written to
    // each and break the primary key.
    ASSERT_TRUE(mapper->updateToDB(template_, QVRDBWhere(QStringLiteral("count<?"), {1})));
    EXPECT_EQ(mapper->rowCount<DbNote>(QVRDBWhere(QStringLiteral("count=100"))), 1);

    // No condition: by primary key.
    auto byKey = note(QStringLiteral("n01"), 11);
    // An empty condition means every row to a search, but here it falls back to the record itself.
    // This one was never loaded and has no rowid, so its title picks n01.
    ASSERT_TRUE(mapper->updateToDB(byKey, QVRDBWhere()));
    EXPECT_EQ(mapper->searchSingle<DbNote>(QVRDBWhere(QStringLiteral("title='n01'")))->count, 11);

    // No condition, no rowid, no key: refused without a statement or hook.
    auto constrained = std::make_shared<DbConstrained>();
    ASSERT_TRUE(mapper->createTableWithModelClass<DbConstrained>());
    // The result is static and may hold a value from an earlier test. -1 is a mark that would be
    // overwritten if the hook reported anything.
    DbConstrained::lastUpdateResult = -1;
    EXPECT_FALSE(mapper->updateToDB(constrained, QVRDBWhere()));
    EXPECT_EQ(DbConstrained::lastUpdateResult.load(), -1);

    const QVRRecordClass &cls = QVRRecordClass::of<DbNote>();
    // This form takes the assignments as text and needs no record. The counts are now 100, 11 and
    // 2, so two rows pass the condition.
    EXPECT_TRUE(mapper->updateToDB(cls, QStringLiteral("flag=1"), QVRDBWhere(QStringLiteral("count>?"), {10})));
    // The flag column has type text, so the condition accepts the value in either form.
    EXPECT_EQ(mapper->rowCount(cls, QVRDBWhere(QStringLiteral("flag='1' or flag=1"))), 2);
}

TEST_F(MapperReadWriteTest, DeleteByRowidKeyAndCondition)
{
    insertNotes(4);
    // A loaded record knows its rowid, and that wins over the key: after the title is changed in
    // memory, a delete by title would find no row and n02 would stay.
    auto loaded = mapper->searchSingle<DbNote>(QVRDBWhere(QStringLiteral("title='n02'")));
    ASSERT_TRUE(loaded);
    loaded->title = QStringLiteral("renamed in memory");
    ASSERT_TRUE(mapper->deleteToDB(loaded));  // by rowid
    EXPECT_FALSE(mapper->isExistsClass(QVRRecordClass::of<DbNote>(), QVRDBWhere(QStringLiteral("title='n02'"))));
    EXPECT_EQ(mapper->rowCount<DbNote>(), 3);

    // With neither a rowid nor a key the record names no row, so the delete has to fail rather
    // than run without a condition.
    auto unsaved = std::make_shared<DbConstrained>();
    EXPECT_FALSE(mapper->deleteToDB(unsaved));

    // An empty condition deletes every row here, unlike a condition whose lists are all empty,
    // which deletes none.
    EXPECT_TRUE(mapper->deleteWithClass(QVRRecordClass::of<DbNote>(), QVRDBWhere()));
    EXPECT_EQ(mapper->rowCount<DbNote>(), 0);
}

TEST_F(MapperReadWriteTest, BatchIsAllOrNothingAndHooksSeeResults)
{
    ASSERT_TRUE(mapper->createTableWithModelClass<DbConstrained>());
    // A null label is stored as empty text, so it is the length check of the column that turns
    // such a record down.
    auto make = [](const QString &code, const QString &label) {
        auto r = std::make_shared<DbConstrained>();
        r->code = code;
        r->label = label;
        return r;
    };
    // The second breaks the CHECK constraint of its label.
    const QVRDBMapper::Records batch = {make(QStringLiteral("a"), QStringLiteral("A")),
                                        make(QStringLiteral("b"), QString()),
                                        make(QStringLiteral("c"), QStringLiteral("C"))};
    // The first record is good on its own, yet the table stays empty: the failure of the second
    // undoes the whole batch, and the hook is told 0 for failure.
    EXPECT_FALSE(mapper->insertArrayToDB(batch));
    EXPECT_EQ(mapper->rowCount<DbConstrained>(), 0);
    EXPECT_EQ(DbConstrained::lastInsertResult.load(), 0);

    // The counter is static and also counts inserts of other tests and of the batch above, so only
    // the difference means something.
    const int before = DbConstrained::willInsert;
    EXPECT_TRUE(mapper->insertToDB(make(QStringLiteral("ok"), QStringLiteral("fine"))));
    EXPECT_EQ(DbConstrained::lastInsertResult.load(), 1);
    EXPECT_EQ(DbConstrained::willInsert - before, 1);

    // Existing records are skipped by the "not exists" forms.
    auto again = make(QStringLiteral("ok"), QStringLiteral("other"));
    // The same key with another label: the label read at the end is still "fine", which proves
    // that the record was skipped and not written over the old one.
    EXPECT_FALSE(mapper->insertWhenNotExists(again));
    // Skipping an existing record does not make the batch fail. Only "new" is added, which gives
    // two rows.
    EXPECT_TRUE(mapper->insertArrayToDBNotExists({again, make(QStringLiteral("new"), QStringLiteral("N"))}));
    EXPECT_EQ(mapper->rowCount<DbConstrained>(), 2);
    EXPECT_EQ(mapper->searchSingle<DbConstrained>(QVRDBWhere(QStringLiteral("code='ok'")))->label,
              QStringLiteral("fine"));
}

// A batch on the caller's connection, long enough to be stored several
// rows a statement: each record answers for itself and knows its row.
TEST_F(MapperReadWriteTest, ABatchOnAConnectionRefusesOnlyItsBadRowsAndEachRecordKnowsItsRow)
{
    ASSERT_TRUE(mapper->createTableWithModelClass<DbConstrained>());
    QVRDBMapper::Records constrained;
    for (int i = 0; i < 45; ++i) {
        auto r = std::make_shared<DbConstrained>();
        r->code = QStringLiteral("c%1").arg(i);
        // Two break the label's CHECK constraint, one inside a long run.
        r->label = i == 7 || i == 38 ? QString() : QStringLiteral("L%1").arg(i);
        constrained.append(r);
    }
    // Integer keys given are the rows' rowids; a key of 0 is handed out.
    QVRDBMapper::Records keyed;
    for (int i = 0; i < 40; ++i) {
        auto r = std::make_shared<DbIntKey>();
        // The first 30 keys run 1000, 1003, 1006 and so on up to 1087. The gaps matter: rowids
        // worked out by counting on from one known row would be wrong for these records.
        r->taskId = i < 30 ? 1000 + 3 * i : 0;
        r->name = QStringLiteral("t%1").arg(i);
        keyed.append(r);
    }
    // A key repeated within the batch: the later record replaces the earlier.
    QVRDBMapper::Records notes;
    // Index 12 takes the title n03 with count 12, so there is no n12 and the 20 records leave 19
    // rows.
    for (int i = 0; i < 20; ++i)
        notes.append(note(i == 12 ? QStringLiteral("n03") : QStringLiteral("n%1").arg(i, 2, 10, QLatin1Char('0')), i));

    const int willBefore = DbConstrained::willInsert;
    QList<bool> constrainedStored, keyedStored, notesStored;
    // The block stores three classes on the one connection it is given. insertEachOn answers with
    // a list in the order of the records, so a refused row shows up as false at its index while
    // the transaction still succeeds.
    ASSERT_TRUE(mapper->inTransaction(
        [&](QVRDatabase *db, bool *) {
            constrainedStored = mapper->insertEachOn(db, constrained);
            keyedStored = mapper->insertEachOn(db, keyed);
            notesStored = mapper->insertEachOn(db, notes);
        },
        QStringLiteral("DbConstrained")));

    // The hook before the insert runs for the two refused records as well, so it counts 45 while
    // only 43 rows are stored.
    EXPECT_EQ(DbConstrained::willInsert - willBefore, 45);
    ASSERT_EQ(constrainedStored.size(), 45);
    for (int i = 0; i < 45; ++i)
        EXPECT_EQ(constrainedStored.at(i), i != 7 && i != 38) << i;
    EXPECT_EQ(mapper->rowCount<DbConstrained>(), 43);
    EXPECT_EQ(keyedStored, QList<bool>(40, true));
    EXPECT_EQ(notesStored, QList<bool>(20, true));
    EXPECT_EQ(mapper->rowCount<DbIntKey>(), 40);
    EXPECT_EQ(mapper->rowCount<DbNote>(), 19);
    // The count tells which of the two records with title n03 stayed: 12 is the later one, 3 would
    // be the earlier.
    EXPECT_EQ(mapper->executeScalarWithSQL(QStringLiteral("select count from DbNote where title='n03'"), {}, QString()),
              QStringLiteral("12"));

    // The key column must be unique per record. For DbNote this is the count and not the title,
    // because the records at index 3 and 12 share a title.
    const struct {
        const char *table;
        const char *key;
        const QVRDBMapper::Records *records;
    } cases[] = {{"DbConstrained", "code", &constrained}, {"DbIntKey", "name", &keyed}, {"DbNote", "count", &notes}};
    for (const auto &c : cases) {
        for (qsizetype i = 0; i < c.records->size(); ++i) {
            const auto &record = c.records->at(i);
            // A refused record has no row, so there is no rowid to compare it with.
            if (c.records == &constrained && !constrainedStored.at(i))
                continue;
            if (c.records == &notes && i == 3)
                continue;  // replaced by the record of index 12
            // The key is bound as text even for the integer column count; SQLite converts it to
            // the column's type for the comparison, so "12" finds 12.
            const QString key = record->valueForProperty(QString::fromLatin1(c.key)).toString();
            EXPECT_EQ(mapper->executeScalarWithSQL(
                          QStringLiteral("select rowid from %1 where %2=?").arg(QLatin1String(c.table), QLatin1String(c.key)),
                          {key}, QString()),
                      QString::number(record->rowid()))
                << c.table << " " << i;
        }
    }
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(keyed.at(i)->rowid(), 1000 + 3 * i);
}

TEST_F(MapperReadWriteTest, MappedAndUserCalculatedColumns)
{
    ASSERT_TRUE(mapper->createTableWithModelClass<DbMapped>());
    auto m = std::make_shared<DbMapped>();
    m->key = QStringLiteral("k");
    m->name = QStringLiteral("mixed Case");
    ASSERT_TRUE(mapper->insertToDB(m));
    // Raw SQL has to use the column names: the property name is stored as c_name, and calc holds
    // the value the class works out, here the name in capitals.
    EXPECT_EQ(mapper->executeScalarWithSQL(QStringLiteral("select c_name||'/'||calc from DbMapped"), {}, QString()),
              QStringLiteral("mixed Case/MIXED CASE"));
    auto back = mapper->searchSingle<DbMapped>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, QStringLiteral("mixed Case"));
    // The calculated column is read back into a field of its own, so the loaded record has the
    // value without working it out again.
    EXPECT_EQ(back->calculated, QStringLiteral("MIXED CASE"));
}

// An insert works a calculated key out once: the test for an empty key and
// the stored value come from the same answer.
TEST_F(MapperReadWriteTest, CalculatedKeyIsAskedOncePerInsert)
{
    ASSERT_TRUE(mapper->createTableWithModelClass<DbCalcKey>());
    auto named = std::make_shared<DbCalcKey>();
    named->name = QStringLiteral("a");
    auto other = std::make_shared<DbCalcKey>();
    other->name = QStringLiteral("b");
    ASSERT_TRUE(mapper->insertArrayToDB({named, other}));
    // Each record keeps its own counter, so a second question for either key would show as 2.
    EXPECT_EQ(named->asked, 1);
    EXPECT_EQ(other->asked, 1);
    EXPECT_EQ(mapper->executeScalarWithSQL(QStringLiteral("select group_concat(key||'='||name, ',') from DbCalcKey"),
                                           {}, QString()),
              QStringLiteral("k-a=a,k-b=b"));
}

TEST_F(MapperReadWriteTest, CallbacksRunOffTheMainThread)
{
    insertNotes(2);
    // -1 stands for "not answered yet", since 0 would be a valid number of records.
    std::atomic<int> found{-1};
    std::atomic<bool> offMain{false};
    mapper->searchCallback(QVRRecordClass::of<DbNote>(), QVRDBWhere(), QString(), 0, 0,
                           [&](QVRDBMapper::Records records) {
                               // The order of these two writes matters: the test waits for found,
                               // so offMain has to be set by the time found changes.
                               offMain = QThread::currentThread() != QCoreApplication::instance()->thread();
                               found = int(records.size());
                           });
    ASSERT_TRUE(waitUntil([&] { return found.load() >= 0; }, 60000));
    EXPECT_EQ(found.load(), 2);
    EXPECT_TRUE(offMain);

    std::atomic<int> inserted{-1};
    mapper->insertToDBCallback(note(QStringLiteral("late")), [&](bool ok) { inserted = ok ? 1 : 0; });
    // The insert must be finished before the count is started, otherwise the count could still see
    // two rows instead of three.
    ASSERT_TRUE(waitUntil([&] { return inserted.load() >= 0; }, 60000));
    EXPECT_EQ(inserted.load(), 1);
    std::atomic<int> counted{-1};
    mapper->rowCountCallback(QVRRecordClass::of<DbNote>(), QVRDBWhere(), [&](int n) { counted = n; });
    ASSERT_TRUE(waitUntil([&] { return counted.load() >= 0; }, 60000));
    EXPECT_EQ(counted.load(), 3);
}

TEST_F(MapperReadWriteTest, MapperCallInsideItsOwnBlockIsRefused)
{
    insertNotes(1);
    LogCapture log;
    // Both start with the value a refusal does not give, so 0 and false below prove that the inner
    // calls returned and answered.
    int inner = -1;
    bool innerInsert = true;
    mapper->executeDB(
        [&](QVRDatabase *) {
            inner = mapper->rowCount<DbNote>();
            innerInsert = mapper->insertToDB(note(QStringLiteral("inside")));
        },
        QString());
    EXPECT_EQ(inner, 0);
    EXPECT_FALSE(innerInsert);
    EXPECT_TRUE(log.contains(QStringLiteral("Database call refused")));
    // After the block has ended the mapper works again, and the refused insert has left nothing
    // behind.
    EXPECT_EQ(mapper->rowCount<DbNote>(), 1);
}

TEST(ClassSideTest, OperationsGoThroughTheClassesMapper)
{
    const QVRRecordClass &cls = QVRRecordClass::of<DbNote>();
    // This table belongs to the class's own mapper and not to a name made for the test, so rows
    // may be left in it. Without the clearing the count of 1 below would not hold.
    ASSERT_TRUE(cls.mapper()->createTableWithModelClass(cls));
    QVRDBMapper::clearTableData(cls);
    auto n = std::make_shared<DbNote>();
    n->title = QStringLiteral("class side");
    n->saveToDB();
    EXPECT_EQ(cls.rowCountWithWhere(QVRDBWhere()), 1);
    EXPECT_TRUE(cls.isExistsWithModel(n));
    // The addresses are compared: a look-up by name must give the very object that of() returns,
    // not an equal one.
    EXPECT_EQ(QVRRecordClass::forName(QStringLiteral("DbNote")), &cls);
    EXPECT_TRUE(QVRRecordClass::forName(QStringLiteral("DbNote"))->create());

    // A record of another class is refused by name.
    LogCapture log;
    auto other = std::make_shared<DbAutoRow>();
    // The class of the record is checked against the class object it is handed to, so a DbAutoRow
    // never reaches the DbNote table.
    EXPECT_FALSE(cls.insertToDB(other));
    EXPECT_TRUE(log.contains(QStringLiteral("DbNote can not use DbAutoRow")));
    QVRRecordClass::of<DbRefreshingEntity>();
    auto child = std::make_shared<DbRefreshingEntity>();
    EXPECT_FALSE(QVRRecordClass::of<DbEntity>().insertToDB(child));
    EXPECT_TRUE(log.contains(QStringLiteral("DbEntity can not use DbRefreshingEntity")));

    // The record deletes itself through its class, which also leaves the shared table empty.
    n->deleteToDB();
    EXPECT_EQ(cls.rowCountWithWhere(QVRDBWhere()), 0);
}

} // namespace
