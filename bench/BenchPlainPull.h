#pragma once

// The plain side of the message-pull benchmarks: the rows a handler stored,
// captured once as column texts of the raw schema by table and key, and a
// plain program's prepared statements on a raw file of the same tables that
// write those rows and make keyed reads.

#include "BenchRawInsert.h"

#include "Database/datastorage/db/QVRDBMapper.h"

#include <sqlite3.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

struct BenchStoredRows {
    QHash<QString, QStringList> columns;
    QHash<QString, QHash<QString, QStringList>> rows;

    void capture(QVRDBMapper &db, const QString &rawPath, const QStringList &tables)
    {
        for (const QString &table : tables) {
            columns.insert(table, rawTableColumns(rawPath, table));
            const auto *cls = QVRRecordClass::forName(table);
            for (const auto &record : db.search(*cls)) {
                QStringList values;
                for (const QString &column : columns.value(table))
                    values.append(record->valueForProperty(column).toString());
                rows[table].insert(record->valueForProperty(QStringLiteral("primaryKey")).toString(), values);
            }
        }
    }
};

class BenchPlainWriter {
public:
    BenchPlainWriter(const QString &path, const BenchStoredRows &stored, const QStringList &tables)
        : m_stored(stored), m_tables(tables)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        for (const QString &table : tables) {
            QStringList marks;
            for (qsizetype i = 0; i < stored.columns.value(table).size(); ++i)
                marks.append(QStringLiteral("?"));
            m_replace.insert(table, prepare(QStringLiteral("replace into %1(%2) values(%3)")
                                                .arg(table, stored.columns.value(table).join(QLatin1Char(',')),
                                                     marks.join(QLatin1Char(',')))
                                                .toUtf8()));
        }
    }
    ~BenchPlainWriter()
    {
        for (sqlite3_stmt *stmt : std::as_const(m_statements))
            sqlite3_finalize(stmt);
        sqlite3_close(m_db);
    }
    BenchPlainWriter(const BenchPlainWriter &) = delete;
    BenchPlainWriter &operator=(const BenchPlainWriter &) = delete;

    sqlite3_stmt *prepare(const QByteArray &sql)
    {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(m_db, sql.constData(), -1, &stmt, nullptr);
        m_statements.append(stmt);
        return stmt;
    }
    // Writes the row the handler stored under the key; none when it stored none.
    void write(const QString &table, const QString &key)
    {
        const QStringList values = m_stored.rows.value(table).value(key);
        if (values.isEmpty())
            return;
        sqlite3_stmt *stmt = m_replace.value(table);
        bindText(stmt, values);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    // Runs a keyed read to its end.
    static void read(sqlite3_stmt *stmt, const QStringList &values)
    {
        bindText(stmt, values);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
        }
        sqlite3_reset(stmt);
    }
    void clear()
    {
        for (const QString &table : std::as_const(m_tables))
            sqlite3_exec(m_db, QStringLiteral("delete from %1").arg(table).toUtf8().constData(), nullptr, nullptr, nullptr);
    }
    void begin() { sqlite3_exec(m_db, "begin exclusive transaction", nullptr, nullptr, nullptr); }
    void commit() { sqlite3_exec(m_db, "commit transaction", nullptr, nullptr, nullptr); }

private:
    static void bindText(sqlite3_stmt *stmt, const QStringList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            sqlite3_bind_text16(stmt, i + 1, values.at(i).utf16(), int(values.at(i).size() * 2), SQLITE_TRANSIENT);
    }

    const BenchStoredRows &m_stored;
    QStringList m_tables;
    sqlite3 *m_db = nullptr;
    QHash<QString, sqlite3_stmt *> m_replace;
    QList<sqlite3_stmt *> m_statements;
};
