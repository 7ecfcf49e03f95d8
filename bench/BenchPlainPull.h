#pragma once

// The plain side of the message-pull benchmarks: the rows a handler stored,
// captured once as column texts of the raw schema by table and key, and a
// plain program's prepared statements on a raw file of the same tables that
// write those rows and make keyed reads.

#include "BenchOfflineHub.h"
#include "BenchRawInsert.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "foundation/AppFolders.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// A pull answer being built: each message as the server sends it, numbered
// on from `sendNo` and made at `createdFrom` plus its number.
struct BenchPullAnswer {
    BenchPullAnswer(int firstSendNo, qint64 created, const QString &company)
        : sendNo(firstSendNo), createdFrom(created), coId(company)
    {
    }

    int sendNo;
    qint64 createdFrom;
    QString coId;
    QJsonArray list;

    // `category` < 0 leaves the message's category to the handler.
    void add(int btype, const QJsonObject &content, const QString &warn, int category = -1)
    {
        QJsonObject message{{"send_no", QString::number(sendNo++)},
                            {"btype", QString::number(btype)},
                            {"content", QString::fromUtf8(QJsonDocument(content).toJson(QJsonDocument::Compact))},
                            {"warn_type", 1},
                            {"warn_content", warn},
                            {"voiceType", 1},
                            {"gmtCreate", QString::number(createdFrom + sendNo)},
                            {"coId", coId}};
        if (category >= 0)
            message.insert("msgType", category);
        list.append(message);
    }
    QString text() const { return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)); }
};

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

// The handler side of a pull benchmark: a database of the tables the
// handler writes, the offline hub with the feature's module, the receive
// engine with its handler, and the rows one handling of the answer stored,
// captured for the plain side (a raw file of the same tables).
struct BenchHandlerPull {
    // Sets the feature's module up on the hub and gives its handler.
    using Install = std::function<std::shared_ptr<PelmoMessageHandleProtocol>(PelmoMainModule &)>;
    // Stores what must be there before each handling (rows the answer
    // refers to), after the tables were emptied.
    using Refill = std::function<void(QVRDBHelper &)>;

    QTemporaryDir root;
    std::unique_ptr<QVRDBHelper> helper;
    PelmoMainModule &hub = *PelmoMainModule::mainModule();
    std::unique_ptr<PelmoMsgReceiveModule> engine;
    QStringList tables;
    QString list;
    QString rawPath;
    BenchStoredRows stored;
    Refill refill;

    BenchHandlerPull(const QString &me, const QStringList &tableNames, const QString &answer, const Install &install,
                     Refill refillTables = {})
        : tables(tableNames), list(answer), refill(std::move(refillTables))
    {
        AppFolders::setDataRoot(root.path());
        helper = std::make_unique<QVRDBHelper>(QStringLiteral("bench"));
        QVRDBMapper rawSchema(QStringLiteral("raw"));
        for (const QString &table : std::as_const(tables)) {
            helper->createTableWithModelClass(*QVRRecordClass::forName(table));
            rawSchema.createTableWithModelClass(*QVRRecordClass::forName(table));
        }
        useOfflineHub(hub, helper.get(), me);
        const auto handle = install(hub);
        engine = std::make_unique<PelmoMsgReceiveModule>(&hub, PelmoMsgReceiveModule::Effects{});
        engine->addHandle(handle);
        rawPath = rawSchema.databasePath();
        clear();
        engine->handleMessages(*PelmoMsgReceiveModule::messagesFromList(list));
        QCoreApplication::processEvents();
        stored.capture(*helper, rawPath, tables);
    }

    void clear() const
    {
        for (const QString &table : tables)
            helper->deleteWithClass(*QVRRecordClass::forName(table), QVRDBWhere());
        if (refill)
            refill(*helper);
    }

    // The timed loop: each round handles the whole answer over emptied
    // tables and checks that every message was acknowledged; at the end,
    // `storedAll` (when given) says whether the records are all there.
    void run(benchmark::State &state, int messages, const std::function<bool(QVRDBHelper &)> &storedAll = {},
             const char *error = "not every record stored")
    {
        for (auto _ : state) {
            state.PauseTiming();
            clear();
            state.ResumeTiming();
            const auto batch = PelmoMsgReceiveModule::messagesFromList(list);
            const QString ack = engine->handleMessages(*batch);
            QCoreApplication::processEvents();
            if (ack.count(QLatin1Char(',')) != messages - 1)
                state.SkipWithError("not every message acknowledged");
        }
        state.SetItemsProcessed(state.iterations() * messages);
        if (storedAll && !storedAll(*helper))
            state.SkipWithError(error);
    }
};

// The plain program of a pull over the rows the handler stored: the writer
// on the raw file, and the read and row of the conversation entry every
// message touches.
struct BenchPlainPull {
    BenchPlainWriter writer;
    sqlite3_stmt *entryRead;
    QString entryKey;

    BenchPlainPull(const BenchHandlerPull &handler)
        : writer(handler.rawPath, handler.stored, handler.tables)
        , entryRead(writer.prepare("select rowid from PelmoMsgGroupData where userMid=? and dataType=?"))
        , entryKey(handler.stored.rows.value(QStringLiteral("PelmoMsgGroupData")).keys().value(0))
    {
    }

    // False, the run skipped, when the handler stored other than `count`
    // rows of `table`.
    static bool stored(benchmark::State &state, const BenchHandlerPull &handler, const QString &table, qsizetype count,
                       const char *error)
    {
        if (handler.stored.rows.value(table).size() == count)
            return true;
        state.SkipWithError(error);
        return false;
    }
    void readEntry(const QString &me, const QString &dataType) { BenchPlainWriter::read(entryRead, {me, dataType}); }
    // The entry's row and the message's received row, which every message
    // writes after its own.
    void writeEntryAndReceived(const QJsonObject &message)
    {
        writer.write(QStringLiteral("PelmoMsgGroupData"), entryKey);
        writer.write(QStringLiteral("PelmoMsgReceivedModel"), message.value(QStringLiteral("send_no")).toString() + QStringLiteral("+0"));
    }

    // The timed loop: each round over emptied tables parses the answer
    // afresh and hands each message with its content and type to `each`,
    // all in one transaction.
    template <class Each>
    void run(benchmark::State &state, const QString &list, int messages, Each &&each)
    {
        for (auto _ : state) {
            state.PauseTiming();
            writer.clear();
            state.ResumeTiming();
            const QJsonArray parsed = QJsonDocument::fromJson(list.toUtf8()).array();
            writer.begin();
            for (const QJsonValue &value : parsed) {
                const QJsonObject message = value.toObject();
                const QJsonObject content =
                    QJsonDocument::fromJson(message.value(QStringLiteral("content")).toString().toUtf8()).object();
                each(message, content, message.value(QStringLiteral("btype")).toString().toInt());
            }
            writer.commit();
        }
        state.SetItemsProcessed(state.iterations() * messages);
    }
};
