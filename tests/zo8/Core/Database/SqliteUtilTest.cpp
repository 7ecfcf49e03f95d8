/*
 * Runs queries on the region database through SqliteUtil, which hands result rows to a delegate
 * that turns them into maps. RegionDatabase::path() supplies the file and replaces a damaged copy,
 * so the tests ask it for the path before they open anything. A fetch has two kinds of answer that
 * must not be mixed up: no value when the query fails, and a list, perhaps an empty one, when it
 * runs. The tests share one file on disk, so its contents must be whole again after each of them.
 */
#include "Core/Database/RegionDatabase.h"
#include "Core/Database/SqliteUtil.h"
#include "foundation/AppFolders.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Reads region rows as the pickers do: "id" from column 0, "name" from 1.
class RegionRows : public SqliteUtilDelegate {
public:
    // Reads by column number, not by name, so a query must put the id first and the name second.
    // The area look-up names its two columns in that order.
    void fetchData(QVariantList &list, sqlite3_stmt *statement) override
    {
        list.append(QVariantMap{
            {QStringLiteral("id"), sqlite3_column_int(statement, 0)},
            {QStringLiteral("name"), QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 1)))},
        });
    }
};

// An index past the end gives an empty name instead of a crash, so a missing row shows up as a
// failed comparison.
QString nameAt(const QVariantList &rows, int index)
{
    return rows.value(index).toMap().value(QStringLiteral("name")).toString();
}

// Uses EXPECT because ASSERT can only stand in a function that returns void; callers that need an
// open database check isOpen() themselves.
std::unique_ptr<SqliteUtil> openRegion()
{
    const QString path = RegionDatabase::path();
    EXPECT_FALSE(path.isEmpty());
    auto util = std::make_unique<SqliteUtil>(path);
    util->setDelegate(std::make_shared<RegionRows>());
    return util;
}

}  // namespace

TEST(RegionDatabase, AnswersProvinceCityAndAreaLookUps)
{
    auto region = openRegion();
    ASSERT_TRUE(region->isOpen());

    const auto provinces = region->fetch(QStringLiteral("select * from 'province_data'"));
    ASSERT_TRUE(provinces.has_value());
    EXPECT_EQ(provinces->size(), 31);
    EXPECT_EQ(nameAt(*provinces, 0), QStringLiteral("北京市"));
    EXPECT_EQ(provinces->first().toMap().value(QStringLiteral("id")).toInt(), 1);

    const auto cities = region->fetch(QStringLiteral("select * from 'city_data' where province_i=%1").arg(1));
    ASSERT_TRUE(cities.has_value());
    ASSERT_EQ(cities->size(), 1);
    EXPECT_EQ(nameAt(*cities, 0), QStringLiteral("北京市"));

    const auto areas = region->fetch(QStringLiteral("select area_id,area_name  from 'area_data' where city_id=%1").arg(1));
    ASSERT_TRUE(areas.has_value());
    EXPECT_EQ(nameAt(*areas, 0), QStringLiteral("东城区"));

    // Guangdong's cities include Shenzhen, in the province's own order.
    const auto guangdong = region->fetch(
        QStringLiteral("select * from 'city_data' where province_i=(select id from province_data where name='广东省')"));
    ASSERT_TRUE(guangdong.has_value());
    EXPECT_TRUE(std::any_of(guangdong->begin(), guangdong->end(), [](const QVariant &row) {
        return row.toMap().value(QStringLiteral("name")) == QStringLiteral("深圳市");
    }));
}

TEST(RegionDatabase, IsOpenedReadOnly)
{
    // Even when the file itself could be written, the reader cannot change it.
    const QString path = RegionDatabase::path();
    ASSERT_FALSE(path.isEmpty());
    // Makes the file writable first, so that only the way it is opened can stop the delete below.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    auto region = openRegion();
    // The answer of the delete is ignored on purpose; the count of 31 afterwards shows whether the
    // data changed.
    region->fetch(QStringLiteral("delete from province_data"));
    const auto provinces = region->fetch(QStringLiteral("select * from province_data"));
    ASSERT_TRUE(provinces.has_value());
    EXPECT_EQ(provinces->size(), 31);
}

TEST(SqliteUtil, QueryAnswers)
{
    auto region = openRegion();
    // No row: an empty list, not a failure.
    const auto none = region->fetch(QStringLiteral("select * from 'city_data' where province_i=-1"));
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isEmpty());
    // A query that cannot be prepared fails.
    EXPECT_FALSE(region->fetch(QStringLiteral("selec * from province_data")).has_value());
    // Without a delegate, rows are skipped.
    region->setDelegate(nullptr);
    // The query still runs and gives a value, but with nobody to convert the rows the list stays
    // empty.
    const auto skipped = region->fetch(QStringLiteral("select * from province_data"));
    ASSERT_TRUE(skipped.has_value());
    EXPECT_TRUE(skipped->isEmpty());
}

TEST(SqliteUtil, MissingFileIsNeitherCreatedNorQueried)
{
    const QString path = QDir(AppFolders::temporary()).filePath(QStringLiteral("no-such-region.db"));
    // Removes a file left by an earlier run, so the last check proves that neither opening nor
    // querying made one.
    QFile::remove(path);
    SqliteUtil util(path);
    EXPECT_FALSE(util.isOpen());
    EXPECT_FALSE(util.fetch(QStringLiteral("select 1")).has_value());
    EXPECT_FALSE(QFile::exists(path));
}

TEST(RegionDatabase, ACorruptedCopyIsReplaced)
{
    const QString path = RegionDatabase::path();
    ASSERT_FALSE(path.isEmpty());
    // The owner needs write permission for the overwriting below, whatever permissions the copy
    // had.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        // The inner scope closes the file, so the damaged contents are on disk before path() looks
        // at them.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a database");
    }
    // This call does the repair: it returns the same path, and the 31 provinces can be read from
    // it again.
    EXPECT_EQ(RegionDatabase::path(), path);
    SqliteUtil util(path);
    util.setDelegate(std::make_shared<RegionRows>());
    const auto provinces = util.fetch(QStringLiteral("select * from province_data"));
    ASSERT_TRUE(provinces.has_value());
    EXPECT_EQ(provinces->size(), 31);
}
