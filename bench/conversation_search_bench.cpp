// One keystroke of the conversation tab's search: the contact store's
// search over 50,000 generated colleagues plus the matching of 1,000 stored
// conversations (read once per search) and the recount of the matches,
// against matching the same 1,000 rows' titles and previews in memory alone.
// Goal: at most 3x.

#include "BenchMain.h"

#include "BenchContactHub.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Message/Model/ChatRemindData.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Profession/Home/PelmoViewLocalSearchDataSource.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

// Two benchmarks walk the same list of queries, one through the data source's text-change handler,
// the other with a bare scan of rows held in memory, and main reports the ratio of the two. Both
// share one fixture, built on first use, which registers the hub, seeds the database and loads the
// rows the bare scan reads. As that happens inside a benchmark, BenchMain already exists when the
// database helper is first asked for.
constexpr int kRows = 1000;
constexpr int kColleagues = 50000;
const QString kMe = QStringLiteral("10001");
const QString kCompany = QStringLiteral("20001");

// As a user types a name, a number and a word of a preview.
const char *const kQueries[] = {"w", "wa", "wan", "wang", "z", "zh", "zha", "张", "王芳", "138", "报表", "会议"};

// Members are destroyed in reverse order, so the search and the contact module go before the hub
// that was registered ahead of them.
struct Fixture {
    BenchContactHub hub{kMe, kCompany};
    std::unique_ptr<ContactModule> contacts;
    std::unique_ptr<PelmoViewLocalSearchDataSource> search;
    QList<std::shared_ptr<PelmoMsgGroupData>> rows;

    Fixture()
    {
        PelmoMainModuleProtocol::setMainModule(&hub);
        QVRDBHelper *db = QVRDBHelper::shareDBHelper();
        db->createTableWithModelClass<PelmoMsgReceivedModel>();
        db->createTableWithModelClass<PelmoMsgGroupData>();
        db->createTableWithModelClass<ChatRemindData>();
        db->createTableWithModelClass<FriendContactData>();
        storeGeneratedColleagues(kMe, kCompany, kColleagues, 41);
        QVRDBMapper::Records stored;
        for (int r = 0; r < kRows; ++r) {
            auto row = std::make_shared<PelmoMsgGroupData>();
            row->setUserMid(kMe);
            // Every tenth row is a discussion: 0, 10 and so on up to 990, 100 in all beside 900
            // chats.
            row->dataType = r % 10 == 0 ? PelmoMsgGroupData::kTypeDiscuss : PelmoMsgGroupData::kTypeChat;
            row->friendId = QStringLiteral("f%1").arg(r);
            row->entityId = QStringLiteral("d%1").arg(r);
            row->title = QStringLiteral("会话 %1").arg(r);
            // The 143 rows divisible by 7 match 报表 and the other 857 match 会议; no stored text has
            // a Latin letter, so the pinyin-like queries find no row in the bare scan.
            row->lastMessage = r % 7 == 0 ? QStringLiteral("季度报表已上传") : QStringLiteral("下午的会议改到三点 %1").arg(r);
            // One millisecond apart, so no two rows tie on this sort key.
            row->currentTime = QString::number(1700000000000LL + r);
            stored.append(row);
        }
        db->insertToDB(stored);
        // The callback sends nothing and answers with a null response.
        contacts = std::make_unique<ContactModule>([](const auto &) { return QVRResponsePtr(); });
        // Built before the timing, as a running client has it.
        contacts->searchColleagueKeys(QStringLiteral("z"), {});
        search = std::make_unique<PelmoViewLocalSearchDataSource>();
        rows = db->search<PelmoMsgGroupData>(QVRDBWhere(QStringLiteral("userMid=?"), {kMe}),
                                             QStringLiteral("sortIndex+0 desc,currentTime desc"), 0, kRows, true);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_Keystroke(benchmark::State &state)
{
    Fixture &f = fixture();
    // Both loops start at the first query; with 12 queries, pass 12 is "w" again.
    size_t i = 0;
    for (auto _ : state) {
        f.search->searchBarTextDidChange(QString::fromUtf8(kQueries[i++ % std::size(kQueries)]));
        benchmark::DoNotOptimize(f.search->datas.size());
    }
}

void BM_MatchRowsInMemory(benchmark::State &state)
{
    Fixture &f = fixture();
    size_t i = 0;
    for (auto _ : state) {
        // Converted inside the loop, as in the other benchmark, so both sides pay for it.
        const QString text = QString::fromUtf8(kQueries[i++ % std::size(kQueries)]);
        int found = 0;
        // A row counts once even if both fields match, as row 138 does for the query 138.
        for (const auto &row : f.rows)
            if (row->title.contains(text, Qt::CaseInsensitive) || row->lastMessage.contains(text, Qt::CaseInsensitive))
                ++found;
        benchmark::DoNotOptimize(found);
    }
}

}  // namespace

BENCHMARK(BM_Keystroke)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_MatchRowsInMemory)->Unit(benchmark::kMicrosecond)->Repetitions(5);

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Widgets | BenchMain::DataRoot | BenchMain::FreshDefaults);
    return bench.run([&](BenchRatioReporter &reporter) {
        // A keystroke of 300 µs against a scan of 100 µs would just meet 3.0.
        reporter.goal("conversation search: one keystroke with 1,000 rows and 50,000 colleagues / the rows matched in memory",
                      "BM_Keystroke", "BM_MatchRowsInMemory", 3.0);
    });
}
