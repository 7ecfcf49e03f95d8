// The colleague circle's receive path: one pull of 1,000 mixed messages
// (new posts, replies and praise of stored posts) through the receive engine
// and the circle handler: JSON to records, dispatch, both copies of each new
// post, the replies, the praised copies and the received rows stored with
// one transaction per kind, the acknowledgement built. Against a plain
// program that parses the same answer, makes the same keyed reads with raw
// SQLite and writes the same rows in one transaction.
// Goal: handler throughput >= 0.2x the plain program.

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/RecordJson.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "Profession/Weibo/Model/WeiboData.h"
#include "Profession/Weibo/Model/WeiboReplyData.h"
#include "Profession/Weibo/ShareMessageHandle.h"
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

constexpr int kMessages = 1000;
constexpr int kStoredPosts = 50;
const QString kMe = QStringLiteral("10001");
const QString kCoId = QStringLiteral("20001");

// Folds every index onto the 50 stored posts, so 0 and 50 both give 6000000000. Each id handed to
// a reply or praise therefore belongs to a post that storePosts() wrote.
QString storedId(int i)
{
    return QString::number(6000000000LL + i % kStoredPosts);
}

QJsonObject postOf(const QString &msgId, int i)
{
    // The mid is a 1 followed by i % 200 padded to four digits: i = 7 gives 10007. Posts thus come
    // from 200 different members, and clId cycles through six values.
    return QJsonObject{{"msgId", msgId},
                       {"mid", QStringLiteral("1%1").arg(i % 200, 4, 10, QLatin1Char('0'))},
                       {"content", QStringLiteral("第 %1 条同事圈：今天的周会很高效[强] #周会#").arg(i)},
                       {"clId", QString::number(5200000001LL + i % 6)},
                       {"gmtCreate", QString::number(1700000000000LL + i)},
                       {"isPublic", "1"},
                       {"files", QJsonArray{QJsonObject{{"id", "zo/pictures/office.jpg"}, {"type", "1"}}}},
                       {"praiseList", QJsonArray{QJsonObject{{"mid", "10002"}, {"mName", QStringLiteral("李娜")}}}},
                       {"replyList", QJsonArray()}};
}

// A message carries its content as JSON text inside a string, not as a nested object, so whoever
// reads the answer has to parse twice.
QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString answerList()
{
    // The kind follows i % 3, so the kinds are interleaved: 334 new posts, 333 replies and 333
    // praises. A handler that groups its writes by kind has to collect them across the whole
    // batch.
    QJsonArray list;
    for (int i = 0; i < kMessages; ++i) {
        QJsonObject content;
        QString btype;
        switch (i % 3) {
        case 0:
            btype = QStringLiteral("502");
            // New ids start at 7000000000, clear of the stored ones at 6000000000, so a new post
            // never lands on a stored row and the row count afterwards can be predicted.
            content = postOf(QString::number(7000000000LL + i), i);
            break;
        case 1:
            btype = QStringLiteral("505");
            content = QJsonObject{{"replyId", QString::number(8000000000LL + i)}, {"msgId", storedId(i)},
                                  {"mid", "10003"}, {"content", QStringLiteral("收到，第 %1 条回复").arg(i)},
                                  {"gmtCreate", QString::number(1700000000000LL + i)}};
            break;
        default:
            btype = QStringLiteral("522");
            // The four-digit padding gives each praise message a different mid, such as 10002 for
            // i = 2 and 10998 for i = 998.
            content = QJsonObject{{"msgId", storedId(i)}, {"mid", QStringLiteral("1%1").arg(i, 4, 10, QLatin1Char('0'))}};
            break;
        }
        // send_no rises by one for each message and is unique in the batch. The plain program
        // finds the received row by it.
        list.append(QJsonObject{{"send_no", QString::number(600000 + i)}, {"btype", btype},
                                {"content", compact(content)}, {"warn_type", 1},
                                {"warn_content", QStringLiteral("同事圈消息 %1").arg(i)}, {"voiceType", 1},
                                {"mid", kMe}, {"gmtCreate", QString::number(1700000000000LL + i)}, {"coId", kCoId}});
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

const QStringList kTables{QStringLiteral("WeiboData"), QStringLiteral("WeiboReplyData"),
                          QStringLiteral("PelmoMsgReceivedModel")};

struct Fixture {
    // The first member is destroyed last, so the temporary directory outlives the helper and the
    // engine declared after it.
    QTemporaryDir root;
    std::unique_ptr<QVRDBHelper> helper;
    PelmoMainModule &hub = *PelmoMainModule::mainModule();
    std::unique_ptr<PelmoMsgReceiveModule> engine;
    QString list = answerList();
    QString rawPath;
    QHash<QString, QStringList> columns;
    // Table name, then primary key, then the values as text in the order of columns. It is filled
    // once from what the handler stored and serves as the source of the plain program's writes.
    QHash<QString, QHash<QString, QStringList>> rows;
    QStringList storedKeys;

    Fixture()
    {
        AppFolders::setDataRoot(root.path());
        helper = std::make_unique<QVRDBHelper>(QStringLiteral("bench"));
        // A second database gets the same tables, so the plain program writes to an identical
        // schema without touching the handler's rows. The mapper lasts only for this constructor;
        // its path is kept in rawPath.
        QVRDBMapper rawSchema(QStringLiteral("raw"));
        for (const QString &table : kTables) {
            helper->createTableWithModelClass(*QVRRecordClass::forName(table));
            rawSchema.createTableWithModelClass(*QVRRecordClass::forName(table));
        }
        useOfflineHub(hub, helper.get(), kMe);
        engine = std::make_unique<PelmoMsgReceiveModule>(&hub, PelmoMsgReceiveModule::Effects{});
        engine->addHandle(std::make_shared<ShareMessageHandle>());
        rawPath = rawSchema.databasePath();
        // The stored posts must be in place before the first batch, because its replies and
        // praises refer to them.
        storePosts();
        // One untimed pull whose stored result is read back below. Because the plain program
        // writes these very rows, both sides are compared on the same data.
        engine->handleMessages(*PelmoMsgReceiveModule::messagesFromList(list));
        // Runs what the handler left to the event loop before the tables are read back.
        QCoreApplication::processEvents();
        for (const QString &table : kTables) {
            // The column order comes from the raw database, and each record is flattened in that
            // order, so value n always belongs to column n.
            columns.insert(table, rawTableColumns(rawPath, table));
            for (const auto &record : helper->search(*QVRRecordClass::forName(table))) {
                QStringList values;
                for (const QString &column : columns.value(table))
                    values.append(record->valueForProperty(column).toString());
                rows[table].insert(record->valueForProperty(QStringLiteral("primaryKey")).toString(), values);
            }
        }
    }

    // The posts the replies and praise are about, both copies.
    void storePosts()
    {
        // clear() calls this before each timed pull; without emptying the list, it would gain the
        // same 100 keys every time.
        storedKeys.clear();
        for (int i = 0; i < kStoredPosts; ++i) {
            // One row with temp off and one with temp on for each post: 50 posts make 100 rows and
            // 100 keys. The content is decoded anew for each, so the two records are separate
            // objects.
            for (const bool temp : {false, true}) {
                auto post = RecordJson::decode<WeiboData>(compact(postOf(storedId(i), i)));
                post->setUserMid(kMe);
                post->setCoId(kCoId);
                post->temp = temp;
                post->inserToStorage();
                storedKeys.append(post->primaryKeyValue());
            }
        }
    }

    // Brings the database back to the state before a pull. Without it, later iterations would meet
    // posts, replies and received rows that are already there.
    void clear()
    {
        for (const QString &table : kTables)
            helper->deleteWithClass(*QVRRecordClass::forName(table), QVRDBWhere());
        storePosts();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_WeiboPull1000(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.clear();
        state.ResumeTiming();
        // Turning the answer into messages is timed, since the plain program's parsing is timed as
        // well.
        const auto batch = PelmoMsgReceiveModule::messagesFromList(f.list);
        const QString ack = f.engine->handleMessages(*batch);
        QCoreApplication::processEvents();
        // The acknowledgement separates its entries with commas, so 1,000 entries contain 999. A
        // lower count means a message was dropped, and its time would make the handler look faster
        // than it is.
        if (ack.count(QLatin1Char(',')) != kMessages - 1)
            state.SkipWithError("not every message acknowledged");
    }
    // Rounds up, because indices 0, 3, ... 999 are the posts: 1002 / 3 = 334. With the 50 stored
    // ones, two copies each, the table must hold 768 rows; replies and praises may change rows but
    // not add any.
    const int posts = (kMessages + 2) / 3;
    if (f.helper->rowCount<WeiboData>() != 2 * (posts + kStoredPosts))
        state.SkipWithError("not every new post stored twice");
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_WeiboPull1000)->Unit(benchmark::kMillisecond);

// The plain program: the same answer parsed; per new post its two copies,
// per reply the keyed read of the message copy and the reply, per praise
// the keyed reads of both copies and both copies again; the received rows.
void BM_PlainWeiboPull1000(benchmark::State &state)
{
    Fixture &f = fixture();
    // The rows to write come from the fixture's pull. With no replies among them the plain program
    // would do less work than the handler, so the run stops with an error instead of giving a
    // ratio.
    if (f.rows.value(QStringLiteral("WeiboReplyData")).isEmpty()) {
        state.SkipWithError("the handler stored no reply");
        return;
    }
    RawStoredRows raw(f.rawPath, kTables, f.columns, f.rows);
    // Both statements are prepared once, ahead of the timed loop, so only their execution counts.
    sqlite3_stmt *feedCopy = raw.prepare("select * from WeiboData where userMid=? and msgId=? and temp=0");
    sqlite3_stmt *messageCopy = raw.prepare("select * from WeiboData where userMid=? and msgId=? and temp=1");
    for (auto _ : state) {
        state.PauseTiming();
        // Restores the 100 stored rows in a transaction of their own while the clock is stopped,
        // so the keyed reads below find their posts.
        raw.clear();
        raw.begin();
        for (const QString &key : std::as_const(f.storedKeys))
            raw.write(QStringLiteral("WeiboData"), key);
        raw.commit();
        state.ResumeTiming();
        const QJsonArray messages = QJsonDocument::fromJson(f.list.toUtf8()).array();
        raw.begin();
        for (const QJsonValue &value : messages) {
            const QJsonObject message = value.toObject();
            const QJsonObject content =
                QJsonDocument::fromJson(message.value(QStringLiteral("content")).toString().toUtf8()).object();
            const QString msgId = content.value(QStringLiteral("msgId")).toString();
            // Rebuilds the primary key by hand, for example 10001+7000000000+temp=0 for the first
            // copy of a new post. It has to match the key under which the fixture saved the row.
            const QString prefix = kMe + QLatin1Char('+') + msgId + QStringLiteral("+temp=");
            const int btype = message.value(QStringLiteral("btype")).toString().toInt();
            if (btype == 502) {
                raw.write(QStringLiteral("WeiboData"), prefix + QLatin1Char('0'));
                raw.write(QStringLiteral("WeiboData"), prefix + QLatin1Char('1'));
            } else if (btype == 505) {
                // A reply is keyed by its replyId alone, while the read that follows goes by the
                // msgId of the post it answers.
                raw.write(QStringLiteral("WeiboReplyData"), content.value(QStringLiteral("replyId")).toString());
                RawStoredRows::keyed(messageCopy, kMe, msgId);
            } else {
                // A praise touches a stored post: both copies are read, then both are written
                // under their existing keys.
                RawStoredRows::keyed(feedCopy, kMe, msgId);
                RawStoredRows::keyed(messageCopy, kMe, msgId);
                raw.write(QStringLiteral("WeiboData"), prefix + QLatin1Char('0'));
                raw.write(QStringLiteral("WeiboData"), prefix + QLatin1Char('1'));
            }
            // Written for every kind of message. The key is the send_no with a fixed ending, such
            // as 600000+0.
            raw.write(QStringLiteral("PelmoMsgReceivedModel"),
                      message.value(QStringLiteral("send_no")).toString() + QStringLiteral("+0"));
        }
        // The commit belongs to the measured time, as that is where SQLite makes the whole batch
        // durable.
        raw.commit();
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_PlainWeiboPull1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Core);
    return bench.run([&](BenchRatioReporter &reporter) {
        // The ratio is of throughput, so higher is better: 0.2 lets the handler take up to five
        // times as long as the plain program.
        reporter.speedGoal("colleague circle: 1,000 posts, replies and praise through the receive path, throughput / plain "
                           "parse, keyed reads and inserts",
                           "BM_WeiboPull1000", "BM_PlainWeiboPull1000", 0.2);
    });
}
