#include "GatewayRegions.h"

#include "SourceTree.h"

#include <sqlite3.h>

QString gatewayCityText(int cityId)
{
    sqlite3 *db = nullptr;
    const QByteArray path = sourceFile(QStringLiteral("resources/region/peilmodb.db")).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return QString();
    }
    QString text;
    sqlite3_stmt *st = nullptr;
    const char *sql = "select p.name, c.name, (select count(*) from city_data where province_i = c.province_i) "
                      "from city_data c join province_data p on p.id = c.province_i where c.id = ?";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_int(st, 1, cityId);
        if (sqlite3_step(st) == SQLITE_ROW) {
            text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            if (sqlite3_column_int(st, 2) > 1)
                text += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return text;
}
