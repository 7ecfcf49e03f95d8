/*
 * Checks how values travel between record objects, SQLite columns and files on disk. Records go in
 * through a mapper on a database of the test's own, the raw column text is read with plain SQL,
 * and the same rows are loaded back as records for comparison. Some rows are then damaged by
 * direct updates, or their files removed, to show what a load makes of bad input. Images and byte
 * arrays live in files whose names the row holds, so the last test checks the folder as well as
 * the table.
 */
#include "DatabaseTestSupport.h"
#include "TestRecords.h"

#include "Database/datastorage/db/QVRDBMapper.h"
#include "Database/datastorage/db/QVRDBUtils.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRResultSet.h"
#include "foundation/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

#include <limits>

namespace {

QImage sampleImage(QRgb colour)
{
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(DBUtilsTest, EmptyTextAndDates)
{
    struct Case {
        QVariant value;
        bool empty;
    };
    // A value that is not text counts as empty, so 42 gives true, and so does text of white space
    // alone.
    const Case cases[] = {
        {QVariant(QStringLiteral("  \n")), true}, {QVariant(42), true},  {QVariant(), true},
        {QVariant(QStringLiteral("a")), false},   {QVariant(QString()), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QVRDBUtils::checkStringIsEmpty(c.value), c.empty) << c.value.toString().toStdString();

    // The text form ends at whole seconds; this time has no milliseconds, so it can come back
    // equal.
    const QDateTime when(QDate(2016, 1, 2), QTime(3, 4, 5));
    EXPECT_EQ(QVRDBUtils::stringWithDate(when), QStringLiteral("2016-01-02 03:04:05"));
    EXPECT_EQ(QVRDBUtils::dateWithString(QStringLiteral("2016-01-02 03:04:05")), when);
    EXPECT_FALSE(QVRDBUtils::dateWithString(QStringLiteral("yesterday")).isValid());

    DbNote record;
    record.setUpdateHash(5);
    EXPECT_EQ(record.updateHash(), 5u);
    EXPECT_EQ(record.rowid(), 0);
}

TEST(DBValuesTest, ColoursGeometryAndMaps)
{
    QVRDBMapper mapper(freshDatabaseName(QStringLiteral("values")));
    ASSERT_TRUE(mapper.createTableWithModelClass<DbShapes>());
    auto shapes = std::make_shared<DbShapes>();
    shapes->key = QStringLiteral("s");
    // The column keeps three decimals per channel, so the comparison after loading uses rgba(),
    // with 8 bits a channel, where that rounding does not show.
    shapes->colour = QColor::fromRgbF(1, 0.5, 0, 1);
    shapes->frame = QRectF(0, 0, 10, 20);
    shapes->origin = QPointF(1.5, -2);
    shapes->size = QSizeF(3, 4);
    shapes->extra = {{QStringLiteral("n"), 1}, {QStringLiteral("t"), QStringLiteral("x")}};
    ASSERT_TRUE(mapper.insertToDB(shapes));
    // Reads the stored text itself, two columns joined by a bar, because a round trip alone would
    // also pass if writing and reading shared the same wrong format.
    EXPECT_EQ(mapper.executeScalarWithSQL(QStringLiteral("select colour||'|'||frame from DbShapes"), {}, QString()),
              QStringLiteral("1.000,0.500,0.000,1.000|{{0, 0}, {10, 20}}"));
    auto back = mapper.searchSingle<DbShapes>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->colour.rgba(), shapes->colour.rgba());
    EXPECT_EQ(back->frame, shapes->frame);
    EXPECT_EQ(back->origin, shapes->origin);
    EXPECT_EQ(back->size, shapes->size);
    EXPECT_EQ(back->extra.value(QStringLiteral("t")).toString(), QStringLiteral("x"));
    EXPECT_EQ(back->extra.value(QStringLiteral("n")).toInt(), 1);

    // Unsigned numbers are stored as their decimal text, the largest too.
    for (const quint64 serial : {quint64(42), std::numeric_limits<quint64>::max()}) {
        // The key stays "s" and the queries below have no condition, so they rely on each insert
        // replacing the row before it.
        shapes->serial = serial;
        ASSERT_TRUE(mapper.insertToDB(shapes));
        EXPECT_EQ(mapper.executeScalarWithSQL(QStringLiteral("select serial from DbShapes"), {}, QString()),
                  QString::number(serial));
        EXPECT_EQ(mapper.searchSingle<DbShapes>()->serial, serial);
    }
    // Texts another writer left: what has no unsigned value reads as 0.
    const std::pair<const char *, quint64> serialTexts[] = {{" 7 ", 7}, {"-1", 0}, {"", 0}, {"12ab", 0}};
    for (const auto &[text, expected] : serialTexts) {
        mapper.executeSQL(QStringLiteral("update DbShapes set serial=?"), {QString::fromLatin1(text)}, QString());
        EXPECT_EQ(mapper.searchSingle<DbShapes>()->serial, expected) << text;
    }

    // Malformed colour texts set no colour and raise nothing.
    for (const char *text : {"", "1,0,0"}) {
        mapper.executeSQL(QStringLiteral("update DbShapes set colour=?"), {QString::fromLatin1(text)}, QString());
        EXPECT_FALSE(mapper.searchSingle<DbShapes>()->colour.isValid()) << text;
    }
}

TEST(DBValuesTest, ImageAndDataFilesHaveNamesOfTheirOwn)
{
    const QString imageDir = QDir(AppFolders::documents()).filePath(QStringLiteral("dbimg/DbFileRecord"));
    const QString dataDir = QDir(AppFolders::documents()).filePath(QStringLiteral("dbdata/DbFileRecord"));
    QDir(imageDir).removeRecursively();  // files of an earlier repetition
    QDir(dataDir).removeRecursively();
    QVRDBMapper mapper(freshDatabaseName(QStringLiteral("files")));
    ASSERT_TRUE(mapper.createTableWithModelClass<DbFileRecord>());
    QVRDBMapper::Records records;
    constexpr int count = 60;
    for (int i = 0; i < count; ++i) {
        auto r = std::make_shared<DbFileRecord>();
        r->key = QString::number(i);
        // With i at most 59 the red channel reaches 236, which still fits in 8 bits.
        r->photo = sampleImage(qRgb(i * 4, 0, 0));
        // The content differs for each record, so two records sharing one file would show up as a
        // wrong blob on loading.
        r->blob = QByteArray::number(i);
        records.append(r);
    }
    ASSERT_TRUE(mapper.insertArrayToDB(records));

    QSet<QString> imageNames;
    QSet<QString> dataNames;
    // Keys are text, and text order puts "10" before "2". Adding 0 makes SQLite sort them as
    // numbers, so loaded[i] is the record with key i.
    const auto loaded = mapper.search<DbFileRecord>(QVRDBWhere(), QStringLiteral("key+0"));
    ASSERT_EQ(loaded.size(), count);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(loaded[i]->blob, QByteArray::number(i)) << "each record reads its own file";
        EXPECT_EQ(loaded[i]->photo.size(), QSize(16, 8));
    }
    // Loading a record turns the columns into content, so the file names are fetched with plain
    // SQL. The sets drop duplicates: their size equals count only if no two rows share a name.
    mapper.readExecuteDB(
        [&](QVRDatabase *db) {
            auto rs = db->executeQuery(QStringLiteral("select photo, blob from DbFileRecord"));
            while (rs && rs->next()) {
                imageNames.insert(rs->stringForColumnIndex(0));
                dataNames.insert(rs->stringForColumnIndex(1));
            }
        },
        QString());
    EXPECT_EQ(imageNames.size(), count);
    EXPECT_EQ(dataNames.size(), count);
    for (const QString &name : std::as_const(imageNames)) {
        EXPECT_TRUE(name.startsWith(QLatin1String("img"))) << name.toStdString();
        EXPECT_TRUE(QFile::exists(QDir(imageDir).filePath(name)));
    }
    for (const QString &name : std::as_const(dataNames))
        EXPECT_TRUE(name.startsWith(QLatin1String("data"))) << name.toStdString();

    // A missing file gives an empty value.
    const QString first = *imageNames.constBegin();
    ASSERT_TRUE(QFile::remove(QDir(imageDir).filePath(first)));
    // The row still names the removed file, so it is found by that name; only its photo comes back
    // null.
    auto missing = mapper.searchSingle<DbFileRecord>(QVRDBWhere(QStringLiteral("photo=?"), {first}));
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->photo.isNull());

    // A name that would leave the folder is never followed.
    DbFileRecord probe;
    EXPECT_TRUE(probe.getDBDataPathWithName(QStringLiteral("../../secret")).isEmpty());

    // The sweep keeps files named by a row and deletes the others.
    QFile stray(QDir(imageDir).filePath(QStringLiteral("stray.jpg")));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    const QVRRecordClass &cls = QVRRecordClass::of<DbFileRecord>();
    // The sweep is static and takes no mapper, so the record class has to lead it to this one. The
    // pointer is cleared afterwards because the mapper is local to the test and would leave it
    // dangling.
    DbFileRecord::mapperForTest = &mapper;
    // A query that fails gives -1, distinct from a sweep that found nothing to delete. Treating it
    // as an empty list of names would make every file look unused.
    EXPECT_EQ(QVRDBMapper::clearFileWithTableNow(cls, {QStringLiteral("nosuchcolumn")}, 1), -1);
    EXPECT_TRUE(stray.exists()) << "a failed query deletes nothing";
    // The answer is the number of files deleted, here the stray one alone.
    EXPECT_EQ(QVRDBMapper::clearFileWithTableNow(cls, {QStringLiteral("photo")}, 1), 1);
    DbFileRecord::mapperForTest = nullptr;
    EXPECT_FALSE(stray.exists());
    // Of the 60 images one was removed by hand above, so 59 remain and the sweep took none of
    // them.
    EXPECT_EQ(QVRDBUtils::getFilenamesWithDir(imageDir).size(), count - 1);
}

} // namespace
