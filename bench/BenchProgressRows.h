/*
 * columnOf finds a named column's position in a table, and readRows takes such positions to turn a
 * row's id texts into numbers.
 */
#pragma once

// The plain side of the progress-feed store benchmarks: rows read with raw
// SQLite as column texts, with the entry id and its root's id picked out.

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace BenchProgressRows {

struct PlainRow {
    std::vector<QString> columns;
    qint64 rpId = 0;
    qint64 prId = 0;
    // Stays 0 for stored rows; the caller fills it for pending outbox entries, so a descending
    // sort puts those first.
    qint64 transport = 0;
    // Positions in the caller's reply rows, with -1 for a reply taken from the outbox.
    std::vector<int> replies;
};

inline std::vector<PlainRow> readRows(sqlite3 *db, const char *sql, const QStringList &binds, int idColumn, int parentColumn)
{
    std::vector<PlainRow> out;
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    for (int i = 0; i < binds.size(); ++i) {
        const QByteArray value = binds.at(i).toUtf8();
        // Parameters count from 1, and SQLite must copy the bytes because the buffer dies with
        // this pass.
        sqlite3_bind_text(stmt, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    }
    const int count = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        PlainRow row;
        row.columns.reserve(count);
        for (int c = 0; c < count; ++c)
            row.columns.push_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c))));
        // A negative position leaves the id at 0; a NULL or empty text also gives 0.
        if (idColumn >= 0)
            row.rpId = row.columns[idColumn].toLongLong();
        if (parentColumn >= 0)
            row.prId = row.columns[parentColumn].toLongLong();
        out.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    return out;
}

inline int columnOf(sqlite3 *db, const char *table, const char *name)
{
    sqlite3_stmt *stmt = nullptr;
    // Preparing alone makes the column names known, so the statement is never stepped.
    sqlite3_prepare_v2(db, QStringLiteral("select * from %1 limit 0").arg(QLatin1String(table)).toUtf8().constData(), -1,
                       &stmt, nullptr);
    int at = -1;
    for (int c = 0; c < sqlite3_column_count(stmt); ++c)
        if (qstrcmp(sqlite3_column_name(stmt, c), name) == 0)
            at = c;
    sqlite3_finalize(stmt);
    return at;
}

}  // namespace BenchProgressRows
