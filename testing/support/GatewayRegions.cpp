#include "GatewayRegions.h"

#include "SourceTree.h"

#include <sqlite3.h>

QStringList gatewayRegionRow(const char *sql, qint64 id, int columns)
{
    sqlite3 *db = nullptr;
    const QByteArray path = sourceFile(QStringLiteral("resources/region/peilmodb.db")).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {};
    }
    QStringList row;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(st, 1, id);
        if (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < columns; ++i)
                row.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i))));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return row;
}

QString gatewayCityText(int cityId)
{
    const QStringList row = gatewayRegionRow(
        "select p.name, c.name, (select count(*) from city_data where province_i = c.province_i) "
        "from city_data c join province_data p on p.id = c.province_i where c.id = ?",
        cityId, 3);
    if (row.isEmpty())
        return QString();
    return row.at(2).toInt() > 1 ? row.at(0) + row.at(1) : row.at(0);
}
