// Notices on their hot path: one pull of 500 notice messages through the
// receive engine and the notice handler: JSON to records, dispatch, the list
// copy, the message copy, the notice conversation and the received rows
// stored in one transaction, the acknowledgement built. Against a plain
// program that parses the same answer, makes the same keyed reads with raw
// SQLite and writes the same rows in one transaction.
// Goal: handler throughput >= 0.2x the plain program.

#include "Core/Hub/PelmoMainModule.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "Profession/Notice/Model/NoticeData.h"
#include "Profession/Notice/NoticeMessageHandle.h"
#include "Profession/Notice/NoticeModule.h"
#include "foundation/AppFolders.h"

#include "BenchOfflineHub.h"
#include "BenchMain.h"
#include "BenchRawInsert.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// The count drives the comma check, the expected number of stored notices and the item rate on
// both sides, so a change here carries through.
constexpr int kMessages = 500;
const QString kMe = QStringLiteral("10001");

QString answerList()
{
    QJsonArray list;
    for (int i = 0; i < kMessages; ++i) {
        // Notice ids run from 9000000001 upwards without repeats, while clId cycles through four
        // values, 9100000001 to 9100000004. The id becomes part of the stored notice's key, which
        // the plain program rebuilds.
        const QJsonObject notice{{"id", QString::number(9000000001LL + i)},
                                 {"title", QStringLiteral("公告 %1").arg(i)},
                                 {"summary", QStringLiteral("第 %1 条公告的摘要，请各部门知悉。").arg(i)},
                                 {"content", QStringLiteral("第 %1 条公告的正文内容。").arg(i)},
                                 {"cId", "10003"},
                                 {"coId", "20001"},
                                 {"clId", QString::number(9100000001LL + i % 4)},
                                 {"gmtCreate", QString::number(1700000000000LL + i)},
                                 {"scMans", QJsonArray{QJsonObject{{"mid", kMe}}}},
                                 {"files", QJsonArray{QJsonObject{{"id", "zo/pictures/office.jpg"}, {"type", "1"}}}}};
        // The notice travels as a JSON string inside the message. Send numbers run from 500000 to
        // 500499 and are the start of the received rows' keys.
        list.append(QJsonObject{{"send_no", QString::number(500000 + i)},
                                {"btype", "404"},
                                {"content", QString::fromUtf8(QJsonDocument(notice).toJson(QJsonDocument::Compact))},
                                {"warn_type", 1},
                                {"warn_content", QStringLiteral("公告：公告 %1").arg(i)},
                                {"voiceType", 1},
                                {"msgType", 12},
                                {"gmtCreate", QString::number(1700000000000LL + i)},
                                {"coId", "20001"}});
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// Each name is looked up with QVRRecordClass::forName and the result dereferenced, so an entry
// must be the exact name of a known record class. It is also the table name in the raw SQL.
const QStringList kTables{QStringLiteral("NoticeData"), QStringLiteral("PelmoMsgGroupData"),
                          QStringLiteral("PelmoMsgReceivedModel")};

// The handler's own output is the plain program's input: the constructor runs one pull, then keeps
// the stored rows as text. The hub is the shared main module, held by reference and not owned
// here. The directory is declared first so that it is removed after the helper and engine are
// gone.
struct Fixture {
    QTemporaryDir root;
    std::unique_ptr<QVRDBHelper> helper;
    PelmoMainModule &hub = *PelmoMainModule::mainModule();
    std::unique_ptr<PelmoMsgReceiveModule> engine;
    QString list = answerList();
    QString rawPath;
    QHash<QString, QStringList> columns;
    // Table name, then primary key, then the values in the order of that table's columns.
    QHash<QString, QHash<QString, QStringList>> rows;

    Fixture()
    {
        AppFolders::setDataRoot(root.path());
        helper = std::make_unique<QVRDBHelper>(QStringLiteral("bench"));
        QVRDBMapper rawSchema(QStringLiteral("raw"));
        for (const QString &table : kTables) {
            // Both databases get their tables from the same record classes, so a row read from one
            // fits the other.
            helper->createTableWithModelClass(*QVRRecordClass::forName(table));
            rawSchema.createTableWithModelClass(*QVRRecordClass::forName(table));
        }
        // The hub is prepared with the helper and user id before the notice module is installed
        // and the first pull runs.
        useOfflineHub(hub, helper.get(), kMe);
        hub.setNoticeModule(std::make_shared<NoticeModule>());
        engine = std::make_unique<PelmoMsgReceiveModule>(&hub, PelmoMsgReceiveModule::Effects{});
        engine->addHandle(std::make_shared<NoticeMessageHandle>());
        rawPath = rawSchema.databasePath();
        // An untimed pull that fills the tables for the snapshot below. The events are processed
        // before the rows are read, so work queued on the main thread has had its turn.
        engine->handleMessages(*PelmoMsgReceiveModule::messagesFromList(list));
        QCoreApplication::processEvents();
        for (const QString &table : kTables) {
            columns.insert(table, rawTableColumns(rawPath, table));
            for (const auto &record : helper->search(*QVRRecordClass::forName(table))) {
                QStringList values;
                // Walks the raw table's columns and not the record's own properties, so that
                // values and columns stay matched by position.
                for (const QString &column : columns.value(table))
                    values.append(record->valueForProperty(column).toString());
                // The key must equal the text that the plain program builds, for example
                // 10001+20001+9000000001+0 for the first copy of the first notice.
                rows[table].insert(record->valueForProperty(QStringLiteral("primaryKey")).toString(), values);
            }
        }
    }

    // Empties the handler's tables and leaves the snapshot in rows alone. The raw database is
    // cleared separately by the plain program.
    void clear() const
    {
        for (const QString &table : kTables)
            helper->deleteWithClass(*QVRRecordClass::forName(table), QVRDBWhere());
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_NoticePull500(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        // Done at the start of a pass and not at its end, so the rows of the last pass are still
        // there for the count after the loop.
        f.clear();
        state.ResumeTiming();
        const auto batch = PelmoMsgReceiveModule::messagesFromList(f.list);
        const QString ack = f.engine->handleMessages(*batch);
        QCoreApplication::processEvents();
        // 500 acknowledged entries have 499 commas between them.
        if (ack.count(QLatin1Char(',')) != kMessages - 1)
            state.SkipWithError("not every message acknowledged");
    }
    // A notice is stored as a list copy and a message copy, so 500 messages must leave 1,000 rows.
    if (f.helper->rowCount<NoticeData>() != 2 * kMessages)
        state.SkipWithError("not every notice stored twice");
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_NoticePull500)->Unit(benchmark::kMillisecond);

// The plain program: the same answer parsed, per message the keyed read of
// the notice conversation, then the rows the handler writes for it.
void BM_PlainNoticePull500(benchmark::State &state)
{
    Fixture &f = fixture();
    // The plain program can write just what the snapshot holds. With fewer than 1,000 notice rows
    // it would do less work than the handler is meant to do, so the run stops before anything is
    // timed.
    if (f.rows.value(QStringLiteral("NoticeData")).size() != 2 * kMessages) {
        state.SkipWithError("the handler did not store every notice");
        return;
    }
    RawStoredRows raw(f.rawPath, kTables, f.columns, f.rows);
    sqlite3_stmt *entryRead = raw.prepare("select rowid from PelmoMsgGroupData where userMid=? and dataType=?");
    // The messages share one conversation row, so its key is fetched once and reused. If the
    // snapshot had no such row, value(0) would give an empty string.
    const QString entryKey = f.rows.value(QStringLiteral("PelmoMsgGroupData")).keys().value(0);
    for (auto _ : state) {
        state.PauseTiming();
        raw.clear();
        state.ResumeTiming();
        // Parsing is timed here because the handler side parses the same text within its timed
        // part.
        const QJsonArray messages = QJsonDocument::fromJson(f.list.toUtf8()).array();
        raw.begin();
        for (const QJsonValue &value : messages) {
            const QJsonObject message = value.toObject();
            const QJsonObject content =
                QJsonDocument::fromJson(message.value(QStringLiteral("content")).toString().toUtf8()).object();
            // The company id is written out and must stay equal to the coId in answerList. For the
            // first message this gives 10001+20001+9000000001, and the endings +0 and +1 pick its
            // two stored copies.
            const QString key = kMe + QStringLiteral("+20001+") + content.value(QStringLiteral("id")).toString();
            // Binds the user id and the data type to the two question marks in that order. The
            // outcome is not used: the read is there for its cost.
            RawStoredRows::keyed(entryRead, kMe, QStringLiteral("6"));
            raw.write(QStringLiteral("NoticeData"), key + QStringLiteral("+0"));
            raw.write(QStringLiteral("NoticeData"), key + QStringLiteral("+1"));
            // The same conversation row is written again for each message, so a pull makes 500
            // writes to it and 2,000 writes in all.
            raw.write(QStringLiteral("PelmoMsgGroupData"), entryKey);
            raw.write(QStringLiteral("PelmoMsgReceivedModel"), message.value(QStringLiteral("send_no")).toString() + QStringLiteral("+0"));
        }
        // The commit stays inside the timed part, so the cost of ending the transaction counts.
        raw.commit();
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_PlainNoticePull500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Core);
    return bench.run([&](BenchRatioReporter &reporter) {
        // A throughput ratio of 0.2 allows the handler five times the plain program's time for the
        // same 500 messages.
        reporter.speedGoal("notices: 500 notice messages through the receive path, throughput / plain parse, keyed reads and inserts",
                           "BM_NoticePull500", "BM_PlainNoticePull500", 0.2);
    });
}
