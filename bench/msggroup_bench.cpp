// The conversation list's recount: 1,000 chat rows recounted as the list
// does it (their filters, one grouped count per kind, the mute records)
// against one bare grouped query that yields every row's count at once, over
// the same 20,000 received messages. Goal: at most 2x the grouped query.
// The rows counted one by one are reported beside it.

#include "BenchMain.h"

#include "BenchContactHub.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRResultSet.h"
#include "Profession/Message/Model/ChatRemindData.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QHash>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kRows = 1000;
// With 1,000 rows this makes 20,000 messages, 10 of 20 unread in each conversation.
constexpr int kMessagesPerRow = 20;
const QString kMe = QStringLiteral("10001");

// The conversation rows live in memory and are not inserted into their table; just the messages
// are stored. Both recounts and the grouped query write their results into these same row objects.
struct Fixture {
    BenchContactHub hub{kMe, QStringLiteral("20001")};
    QList<std::shared_ptr<PelmoMsgGroupData>> rows;

    Fixture()
    {
        // The hub member is already constructed when this body runs. It is installed as the main
        // module before the shared helper is first asked for.
        PelmoMainModuleProtocol::setMainModule(&hub);
        QVRDBHelper *db = QVRDBHelper::shareDBHelper();
        db->createTableWithModelClass<PelmoMsgReceivedModel>();
        db->createTableWithModelClass<PelmoMsgGroupData>();
        db->createTableWithModelClass<ChatRemindData>();
        QVRDBMapper::Records messages;
        // Runs on across conversations, from 1 to 20,000, so no two messages share a send number.
        qint64 sendNo = 1;
        for (int r = 0; r < kRows; ++r) {
            const QString partner = QStringLiteral("f%1").arg(r);
            auto row = std::make_shared<PelmoMsgGroupData>();
            row->setUserMid(kMe);
            row->dataType = PelmoMsgGroupData::kTypeChat;
            row->friendId = partner;
            rows.append(row);
            for (int m = 0; m < kMessagesPerRow; ++m) {
                auto message = std::make_shared<PelmoMsgReceivedModel>();
                message->setUserMid(kMe);
                message->send_no = QString::number(sendNo++);
                message->msgType = PelmoMsgReceivedModel::kCategoryChat;
                // This value, the chat category and the user id match the grouped query's
                // conditions, which leaves the read flag as the one condition that drops messages.
                message->warn_type = 1;
                // Half of each conversation read.
                message->readed = m % 2;
                // Links a message to its conversation: it equals the row's friendId, and the
                // grouped query's counts are looked up by it.
                message->belongId = partner;
                message->content = QStringLiteral("{}");
                messages.append(message);
            }
        }
        // Stored in one call after the loops, so the helper receives all 20,000 messages as a
        // single batch.
        db->insertToDB(messages);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_RecountRows(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        PelmoMsgGroupData::calculateUnReadCounts(f.rows);
        benchmark::DoNotOptimize(f.rows.last()->unReadCount);
    }
}

void BM_RecountOneByOne(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        // Asks for the count row by row, 1,000 calls per pass, where the benchmark above hands
        // over the whole list once.
        for (const auto &row : f.rows)
            row->calculateUnReadCount();
        benchmark::DoNotOptimize(f.rows.last()->unReadCount);
    }
}

void BM_OneGroupedQuery(benchmark::State &state)
{
    Fixture &f = fixture();
    QVRDBHelper *db = QVRDBHelper::shareDBHelper();
    for (auto _ : state) {
        QHash<QString, int> counts;
        db->readExecuteDB(
            [&](QVRDatabase *d) {
                // The values fill the question marks in order, user id first and message type
                // second. The result has one line per partner with unread messages: here 1,000
                // lines, each with a count of 10.
                auto rs = d->executeQuery(QStringLiteral("select belongId, count(*) from PelmoMsgReceivedModel where "
                                                         "userMid=? and readed=0 and warn_type=1 and msgType=? "
                                                         "group by belongId"),
                                          {kMe, PelmoMsgReceivedModel::kCategoryChat});
                // If the query yields no result set, the loop is skipped and the hash stays empty.
                while (rs && rs->next())
                    counts.insert(rs->stringForColumnIndex(0), rs->intForColumnIndex(1));
            },
            QStringLiteral("PelmoMsgReceivedModel"));
        // Copying the counts into the rows is part of the timed work, so this side also ends with
        // filled rows. A partner absent from the result gets 0, the default of QHash::value for
        // int; this is needed because a grouped query returns no line for a conversation without
        // unread messages.
        for (const auto &row : f.rows)
            row->unReadCount = counts.value(row->friendId);
        benchmark::DoNotOptimize(counts);
    }
}

}  // namespace

// The two sides of the goal run five repetitions; the one-by-one count, which is reported without
// a limit, runs three.
BENCHMARK(BM_RecountRows)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_RecountOneByOne)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_OneGroupedQuery)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Core | BenchMain::DataRoot | BenchMain::FreshDefaults);
    return bench.run([&](BenchRatioReporter &reporter) {
        // Here the ratio compares times, so smaller is better: if the grouped query takes 5 ms,
        // the recount may take 10 ms. The note below has no limit to meet.
        reporter.goal("conversation list: 1,000 rows recounted / one grouped query", "BM_RecountRows",
                      "BM_OneGroupedQuery", 2.0);
        reporter.note("conversation list: 1,000 rows counted one by one / one grouped query", "BM_RecountOneByOne",
                      "BM_OneGroupedQuery");
    });
}
