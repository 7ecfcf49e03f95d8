/*
 * Runs inserts and keyed reads straight through SQLite's C interface, binding every value as
 * UTF-16 text. One function lists a table's columns in the form both writers take to build their
 * "replace into". The insert function opens its own connection and drives the benchmark loop
 * itself. The class leaves loop, timing and transactions to its caller, who brackets the writes
 * with begin() and commit(), and it keeps its statements prepared until it is destroyed.
 */
#pragma once

// The raw side of the storage benchmarks: a table's column names, and the
// same rows as text through one prepared "replace into" in one exclusive
// transaction per iteration (the table emptied, untimed, before each).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QHash>
#include <QList>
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
    // Field 1 of a table_info row is the column's name, and the rows come in the table's column
    // order. An unknown table gives no row, so the list stays empty.
    while (sqlite3_step(info) == SQLITE_ROW)
        columns.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info, 1))));
    sqlite3_finalize(info);
    sqlite3_close(db);
    return columns;
}

// The nth text of a row goes to the nth name in columns, so both must have the same order and
// length.
inline void rawInsertRows(benchmark::State &state, const QString &path, const QString &table,
                          const QStringList &columns, const std::vector<QStringList> &rows)
{
    sqlite3 *db = nullptr;
    // The same file settings as the mapper's connections (SQLite's defaults).
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    // Columns id and name of table t give "replace into t(id,name) values(?,?)".
    const QByteArray sql = QStringLiteral("replace into %1(%2) values(%3)")
                               .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                               .toUtf8();
    const QByteArray clear = QStringLiteral("delete from %1").arg(table).toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(db, clear.constData(), nullptr, nullptr, nullptr);
        state.ResumeTiming();
        // One transaction around all rows; without it each replace would commit by itself and the
        // commits would swamp the inserts.
        sqlite3_exec(db, "begin exclusive transaction", nullptr, nullptr, nullptr);
        sqlite3_stmt *stmt = nullptr;
        // Prepared inside the timed part, so its cost counts once per iteration, not once per row.
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        for (const QStringList &row : rows) {
            // Parameters count from 1, hence i + 1. The length is in bytes, two per UTF-16 unit:
            // "abc" passes 6.
            for (int i = 0; i < row.size(); ++i)
                sqlite3_bind_text16(stmt, i + 1, row.at(i).utf16(), int(row.at(i).size() * 2), SQLITE_TRANSIENT);
            sqlite3_step(stmt);
            // Makes the statement ready for the next row; a reset keeps the old bindings until
            // they are bound anew.
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(db, "commit transaction", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * qint64(rows.size()));
}

// The raw side of the receive-path benchmarks: the rows a handler wrote,
// kept as text by table and key, written again through one prepared
// "replace into" per table, and keyed reads of two bound texts.
class RawStoredRows {
public:
    using Rows = QHash<QString, QHash<QString, QStringList>>;

    RawStoredRows(const QString &path, const QStringList &tables, const QHash<QString, QStringList> &columns,
                  const Rows &rows)
        : m_tables(tables), m_rows(rows)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        for (const QString &table : tables) {
            QStringList marks;
            for (qsizetype i = 0; i < columns.value(table).size(); ++i)
                marks.append(QStringLiteral("?"));
            const QByteArray sql = QStringLiteral("replace into %1(%2) values(%3)")
                                       .arg(table, columns.value(table).join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                                       .toUtf8();
            m_replace.insert(table, prepare(sql));
        }
    }
    ~RawStoredRows()
    {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        for (sqlite3_stmt *stmt : std::as_const(m_statements))
            sqlite3_finalize(stmt);
        sqlite3_close(m_db);
    }
    // A copy would finalize the same statements and close the same connection a second time.
    RawStoredRows(const RawStoredRows &) = delete;
    RawStoredRows &operator=(const RawStoredRows &) = delete;

    // The object keeps ownership of the returned statement and finalizes it in its destructor, so
    // callers must not.
    sqlite3_stmt *prepare(const QByteArray &sql)
    {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(m_db, sql.constData(), -1, &stmt, nullptr);
        m_statements.append(stmt);
        return stmt;
    }
    void clear()
    {
        for (const QString &table : std::as_const(m_tables))
            sqlite3_exec(m_db, QStringLiteral("delete from %1").arg(table).toUtf8().constData(), nullptr, nullptr, nullptr);
    }
    void begin() { sqlite3_exec(m_db, "begin exclusive transaction", nullptr, nullptr, nullptr); }
    void commit() { sqlite3_exec(m_db, "commit transaction", nullptr, nullptr, nullptr); }
    // The handler's row of that key, written again; nothing for a key it did not write.
    void write(const QString &table, const QString &key)
    {
        // An unknown table and an unknown key both come out as an empty list here.
        const QStringList values = m_rows.value(table).value(key);
        if (values.isEmpty())
            return;
        sqlite3_stmt *stmt = m_replace.value(table);
        for (int i = 0; i < values.size(); ++i)
            sqlite3_bind_text16(stmt, i + 1, values.at(i).utf16(), int(values.at(i).size() * 2), SQLITE_TRANSIENT);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    // Expects a statement with two parameters, filled in the order a, b. Rows are stepped through
    // to the end but their columns are not read.
    static void keyed(sqlite3_stmt *stmt, const QString &a, const QString &b)
    {
        sqlite3_bind_text16(stmt, 1, a.utf16(), int(a.size() * 2), SQLITE_TRANSIENT);
        sqlite3_bind_text16(stmt, 2, b.utf16(), int(b.size() * 2), SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
        }
        sqlite3_reset(stmt);
    }

private:
    sqlite3 *m_db = nullptr;
    QStringList m_tables;
    // Table, then key, then the row's texts in the order of that table's columns.
    Rows m_rows;
    QHash<QString, sqlite3_stmt *> m_replace;
    // Holds the statements of m_replace too, since they also come from prepare(); the destructor
    // needs only this list.
    QList<sqlite3_stmt *> m_statements;
};
