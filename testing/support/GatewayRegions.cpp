/*
 * Looks up single rows in the region database, opening it read-only and closing it again for each
 * query, so no connection is shared between calls. The public functions differ in their SQL and
 * bindings and hand both to regionRow. An empty list stands for a failed open or prepare as well
 * as for no match.
 */
#include "GatewayRegions.h"

#include "SourceTree.h"

#include <sqlite3.h>

#include <functional>

namespace {

QStringList regionRow(const char *sql, const std::function<void(sqlite3_stmt *)> &bind, int columns)
{
    sqlite3 *db = nullptr;
    const QByteArray path = sourceFile(QStringLiteral("resources/region/peilmodb.db")).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, so it is closed here too;
        // closing null does nothing.
        sqlite3_close(db);
        return {};
    }
    QStringList row;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
        bind(st);
        if (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < columns; ++i)
                row.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i))));
    }
    // The statement goes first, because sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return row;
}

}  // namespace

QStringList gatewayRegionRow(const char *sql, qint64 id, int columns)
{
    return regionRow(sql, [id](sqlite3_stmt *st) { sqlite3_bind_int64(st, 1, id); }, columns);
}

QStringList gatewayAreaNamed(const QString &province, const QString &city, const QString &county)
{
    if (county.isEmpty())
        return {};
    const QByteArray names[] = {county.toUtf8(), city.toUtf8(), province.toUtf8()};
    // A county's name repeats across the country: its city (or, for a city
    // that stands for its province, the province) tells which.
    return regionRow("select a.area_id, p.name, c.name, a.area_name from area_data a "
                     "join city_data c on c.id = a.city_id join province_data p on p.id = c.province_i "
                     "where a.area_name = ?1 and (c.name = ?2 or p.name = ?3) order by c.name = ?2 desc limit 1",
                     [&names](sqlite3_stmt *st) {
                         // SQLITE_STATIC makes SQLite keep the pointers without copying, so names
                         // must live until regionRow has stepped the statement.
                         for (int i = 0; i < 3; ++i)
                             sqlite3_bind_text(st, i + 1, names[i].constData(), int(names[i].size()), SQLITE_STATIC);
                     },
                     4);
}

QString gatewayCityText(int cityId)
{
    const QStringList row = gatewayRegionRow(
        "select p.name, c.name, (select count(*) from city_data where province_i = c.province_i) "
        "from city_data c join province_data p on p.id = c.province_i where c.id = ?",
        cityId, 3);
    if (row.isEmpty())
        return QString();
    // With a count of 1 the province stands alone; with 2 or more the city name follows it.
    return row.at(2).toInt() > 1 ? row.at(0) + row.at(1) : row.at(0);
}
