// The work circle on its hot path: one pull of 1,000 messages through the
// receive engine and the work-circle handler: 400 new posts (both copies
// stored), then 300 replies and 300 praises on posts already stored (both
// copies read, changed and written), the received rows in the same
// transaction of each group, the acknowledgement built. Against a plain
// program that parses the same answer, makes the same keyed reads with raw
// SQLite and writes the same rows in one transaction.
// Goal: handler throughput >= 0.2x the plain program.

#include "Core/Hub/PelmoMainModule.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "Core/Model/RecordJson.h"
#include "Profession/WorkCycle/Model/WorkCycleData.h"
#include "Profession/WorkCycle/WorkCycleMessageHandle.h"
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

constexpr int kPosts = 400;
constexpr int kStored = 300;
// 400 posts, 300 replies and 300 praises: 1,000 messages. The benchmark names, the report text and
// the comma check count on this total.
constexpr int kMessages = kPosts + 2 * kStored;
const QString kMe = QStringLiteral("10001");

// Gives JSON as text, the form in which a message holds its content, so every message costs a
// second parse on both sides.
QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QJsonObject postJson(qint64 id)
{
    return QJsonObject{{"msgId", QString::number(id)},
                       {"mid", "10002"},
                       {"content", QStringLiteral("第 %1 条动态：周末去爬山，天气真好。").arg(id)},
                       {"gmtCreate", QString::number(1700000000000LL + id % 100000)},
                       {"authority", 1},
                       {"files", QJsonArray{QJsonObject{{"id", "zo/pictures/office.jpg"}, {"type", "1"}}}},
                       {"praiseList", QJsonArray{QJsonObject{{"mid", "10003"}, {"mName", "王强"}}}},
                       {"replyList", QJsonArray{QJsonObject{{"replyId", "1"}, {"mid", "10003"}, {"content", "好"}}}}};
}

QString answerList()
{
    QJsonArray list;
    // One counter serves all three groups, and add() raises it before use, so send_no runs from
    // 600001 to 601000 without repeats.
    qint64 sendNo = 600000;
    const auto add = [&](int btype, const QJsonObject &content) {
        list.append(QJsonObject{{"send_no", QString::number(++sendNo)},
                                {"btype", QString::number(btype)},
                                {"content", compact(content)},
                                {"warn_type", 1},
                                {"warn_content", QStringLiteral("工作圈")},
                                {"gmtCreate", QString::number(1700000000000LL + sendNo)}});
    };
    // New posts use ids from 7200000001, apart from the stored range at 7100000001, so they always
    // add rows and never replace stored ones.
    for (int i = 0; i < kPosts; ++i)
        add(1407, postJson(7200000001LL + i));
    // Reply i goes to stored post i, so each of the 300 posts gets exactly one reply, with replyId
    // from 900 to 1199.
    for (int i = 0; i < kStored; ++i)
        add(1409, QJsonObject{{"msgId", QString::number(7100000001LL + i)},
                              {"replyId", QString::number(900 + i)},
                              {"mid", "10002"},
                              {"content", QStringLiteral("回复 %1").arg(i)}});
    // The same 300 posts again, in the same order. Every stored post is therefore changed twice in
    // one pull, and the praise must not undo the reply that came before it.
    for (int i = 0; i < kStored; ++i)
        add(1412, QJsonObject{{"msgId", QString::number(7100000001LL + i)}, {"mid", "10002"}});
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

const QStringList kTables{QStringLiteral("WorkCycleData"), QStringLiteral("PelmoMsgReceivedModel")};

struct Fixture {
    // Declared first and so destroyed last, after the helper and engine that work while the
    // directory exists.
    QTemporaryDir root;
    std::unique_ptr<QVRDBHelper> helper;
    PelmoMainModule &hub = *PelmoMainModule::mainModule();
    std::unique_ptr<PelmoMsgReceiveModule> engine;
    QString list = answerList();
    // The 600 decoded records, two for each stored post. They are decoded once, so reset() need
    // not parse JSON before every iteration.
    QList<QVRRecordPtr> stored;
    QString rawPath;
    QHash<QString, QStringList> columns;
    // For each table, the values of every row under its primary key, in the order given by
    // columns. The plain benchmark takes its rows from here.
    QHash<QString, QHash<QString, QStringList>> rows;

    Fixture()
    {
        AppFolders::setDataRoot(root.path());
        helper = std::make_unique<QVRDBHelper>(QStringLiteral("bench"));
        // Creates the same tables in a separate database for the plain program. Only the path is
        // kept; the mapper itself ends with the constructor.
        QVRDBMapper rawSchema(QStringLiteral("raw"));
        for (const QString &table : kTables) {
            helper->createTableWithModelClass(*QVRRecordClass::forName(table));
            rawSchema.createTableWithModelClass(*QVRRecordClass::forName(table));
        }
        useOfflineHub(hub, helper.get(), kMe);
        engine = std::make_unique<PelmoMsgReceiveModule>(&hub, PelmoMsgReceiveModule::Effects{});
        engine->addHandle(std::make_shared<WorkCycleMessageHandle>());
        for (int i = 0; i < kStored; ++i) {
            for (const bool temp : {false, true}) {
                // Decoded again for each copy, so that setting temp on one record leaves the other
                // as it was.
                auto post = RecordJson::decode<WorkCycleData>(compact(postJson(7100000001LL + i)));
                post->setUserMid(kMe);
                post->temp = temp;
                stored.append(post);
            }
        }
        rawPath = rawSchema.databasePath();
        // Needs stored to be filled already. The pull that follows sends replies and praises for
        // these posts, so they have to be in the database first.
        reset();
        // Runs the handler once, untimed, so that its finished rows can be read back. They are the
        // state after replies and praises, and the plain program writes exactly that state.
        engine->handleMessages(*PelmoMsgReceiveModule::messagesFromList(list));
        QCoreApplication::processEvents();
        for (const QString &table : kTables) {
            // Column names are read from the raw database, and the values of each record are
            // listed in the same order, so the two lists match by position.
            columns.insert(table, rawTableColumns(rawPath, table));
            for (const auto &record : helper->search(*QVRRecordClass::forName(table))) {
                QStringList values;
                for (const QString &column : columns.value(table))
                    values.append(record->valueForProperty(column).toString());
                rows[table].insert(record->valueForProperty(QStringLiteral("primaryKey")).toString(), values);
            }
        }
    }

    // The posts the replies and praise are about, stored again.
    void reset() const
    {
        for (const QString &table : kTables)
            helper->deleteWithClass(*QVRRecordClass::forName(table), QVRDBWhere());
        for (const auto &record : stored) {
            // The copy is what gets stored, so fields set during storing do not end up in the kept
            // record. The cast is valid because the constructor appends nothing but WorkCycleData.
            auto copy = std::make_shared<WorkCycleData>(*std::static_pointer_cast<WorkCycleData>(record));
            copy->inserToStorage();
        }
    }
};

Fixture &fixture()
{
    // Built when the first benchmark asks for it, which is after main has set up BenchMain, and
    // shared by both benchmarks.
    static Fixture f;
    return f;
}

void BM_WorkCirclePull1000(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        // Rewriting 600 rows is preparation, not receive work, so it happens with the clock
        // stopped.
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
        const auto batch = PelmoMsgReceiveModule::messagesFromList(f.list);
        const QString ack = f.engine->handleMessages(*batch);
        // Work the handler posts to the event loop is run here, so it counts in this iteration and
        // does not spill into the next paused reset.
        QCoreApplication::processEvents();
        // 1,000 acknowledged entries are joined by 999 commas; any other number marks the run as
        // failed, so a partial pull cannot pass as a fast one.
        if (ack.count(QLatin1Char(',')) != kMessages - 1)
            state.SkipWithError("not every message acknowledged");
    }
    // 2 * (400 + 300) = 1,400 rows. Replies and praises rewrite existing copies, so a higher count
    // means they added rows and a lower one that posts were lost.
    if (f.helper->rowCount<WorkCycleData>() != 2 * (kPosts + kStored))
        state.SkipWithError("not every post stored twice");
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_WorkCirclePull1000)->Unit(benchmark::kMillisecond);

// The plain program: the same answer parsed; a new post's two rows written;
// for a reply or praise the two copies read by key and written again; the
// received row of every message.
void BM_PlainWorkCirclePull1000(benchmark::State &state)
{
    Fixture &f = fixture();
    // The loop below asks for the rows of all 700 posts by key, so the fixture's pull must have
    // saved all 1,400. Otherwise the two sides would not write the same data.
    if (f.rows.value(QStringLiteral("WorkCycleData")).size() != 2 * (kPosts + kStored)) {
        state.SkipWithError("the handler did not store every post");
        return;
    }
    RawStoredRows raw(f.rawPath, kTables, f.columns, f.rows);
    // Prepared once and used for every message, so compiling the SQL stays out of the timed loop.
    sqlite3_stmt *feedRead = raw.prepare("select * from WorkCycleData where userMid=? and msgId=? and temp=0");
    sqlite3_stmt *copyRead = raw.prepare("select * from WorkCycleData where userMid=? and msgId=? and temp=1");
    for (auto _ : state) {
        state.PauseTiming();
        raw.clear();
        raw.begin();
        for (int i = 0; i < kStored; ++i) {
            // The key joins user, post id and copy: post 0 gives 10001+7100000001+0 and
            // 10001+7100000001+1. These must be the primary keys the fixture read back.
            const QString key = kMe + QLatin1Char('+') + QString::number(7100000001LL + i);
            raw.write(QStringLiteral("WorkCycleData"), key + QStringLiteral("+0"));
            raw.write(QStringLiteral("WorkCycleData"), key + QStringLiteral("+1"));
        }
        raw.commit();
        state.ResumeTiming();
        const QJsonArray messages = QJsonDocument::fromJson(f.list.toUtf8()).array();
        raw.begin();
        for (const QJsonValue &value : messages) {
            const QJsonObject message = value.toObject();
            const QJsonObject content =
                QJsonDocument::fromJson(message.value(QStringLiteral("content")).toString().toUtf8()).object();
            const QString msgId = content.value(QStringLiteral("msgId")).toString();
            const QString key = kMe + QLatin1Char('+') + msgId;
            // Only a new post skips the reads, as there is nothing stored for it yet. The 600
            // other messages make 1,200 keyed reads, and all 1,000 write both copies, so a stored
            // post is written once for its reply and once for its praise.
            if (message.value(QStringLiteral("btype")).toString() != QLatin1String("1407")) {
                RawStoredRows::keyed(feedRead, kMe, msgId);
                RawStoredRows::keyed(copyRead, kMe, msgId);
            }
            raw.write(QStringLiteral("WorkCycleData"), key + QStringLiteral("+0"));
            raw.write(QStringLiteral("WorkCycleData"), key + QStringLiteral("+1"));
            // One received row a message, keyed by send_no with a fixed ending: 600001+0 for the
            // first.
            raw.write(QStringLiteral("PelmoMsgReceivedModel"),
                      message.value(QStringLiteral("send_no")).toString() + QStringLiteral("+0"));
        }
        // Kept inside the timed region, so the cost of committing the 3,000 writes is part of the
        // plain program's result.
        raw.commit();
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_PlainWorkCirclePull1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Core);
    return bench.run([&](BenchRatioReporter &reporter) {
        // Compares messages per second, handler over plain program. At 0.2 the goal is met as long
        // as the handler needs no more than five times the plain time.
        reporter.speedGoal("work circle: 1,000 post, reply and praise messages through the receive path, throughput / plain "
                           "parse, keyed reads and inserts",
                           "BM_WorkCirclePull1000", "BM_PlainWorkCirclePull1000", 0.2);
    });
}
