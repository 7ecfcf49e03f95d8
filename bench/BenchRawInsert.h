#pragma once

// The raw side of the storage benchmarks: a table's column names, and the
// same rows as text through one prepared "replace into" in one exclusive
// transaction per iteration (the table emptied, untimed, before each).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>
#include <QStringList>

#include <vector>

inline QStringList rawTableColumns(const QString &path, const QString &table)
{
    QStringList columns;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt *info = nullptr;
    sqlite3_prepare_v2(db, QStringLiteral("pragma table_info(%1)").arg(table).toUtf8().constData(), -1, &info, nullptr);
    while (sqlite3_step(info) == SQLITE_ROW)
        columns.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info, 1))));
    sqlite3_finalize(info);
    sqlite3_close(db);
    return columns;
}

inline void rawInsertRows(benchmark::State &state, const QString &path, const QString &table,
                          const QStringList &columns, const std::vector<QStringList> &rows)
{
    sqlite3 *db = nullptr;
    // The same file settings as the mapper's connections (SQLite's defaults).
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    const QByteArray sql = QStringLiteral("replace into %1(%2) values(%3)")
                               .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                               .toUtf8();
    const QByteArray clear = QStringLiteral("delete from %1").arg(table).toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(db, clear.constData(), nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "begin exclusive transaction", nullptr, nullptr, nullptr);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        for (const QStringList &row : rows) {
            for (int i = 0; i < row.size(); ++i)
                sqlite3_bind_text16(stmt, i + 1, row.at(i).utf16(), int(row.at(i).size() * 2), SQLITE_TRANSIENT);
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(db, "commit transaction", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * qint64(rows.size()));
}
