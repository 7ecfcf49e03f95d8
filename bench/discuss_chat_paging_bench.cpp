// The discussion chat screen paging back through a discussion of 10,000
// stored messages: the cost of the first page against the cost of the
// fiftieth (49 pages already shown), each page read from the store, merged
// into the list and reloaded with the position kept.
// Goal: 50th page <= 2x the first.

#include "Core/Hub/PelmoMainModule.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Profession/Discuss/Model/DiscussProgressData.h"
#include "Profession/Discuss/Screens/DiscussProgressViewController.h"
#include "foundation/AppFolders.h"
#include "Network/NetworkUtil.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

// Fifty pages of ten use 500 of these messages, so paging never reaches the end of the store.
constexpr int kStored = 10000;
constexpr int kPages = 50;
const QString kDId = QStringLiteral("30001");
const QString kMe = QStringLiteral("10001");

struct Fixture {
    QTemporaryDir root;
    std::unique_ptr<QVRDBHelper> helper;
    PelmoMainModule &hub = *PelmoMainModule::mainModule();

    Fixture()
    {
        AppFolders::setDataRoot(root.path());
        helper = std::make_unique<QVRDBHelper>(QStringLiteral("bench"));
        helper->createTableWithModelClass<DiscussProgressData>();
        helper->createTableWithModelClass<DiscussData>();
        helper->createTableWithModelClass<DiscussRemindData>();
        hub.setDbModule(helper.get());
        auto user = std::make_shared<LoginUserData>();
        user->mid = kMe;
        hub.setLoginUser(user);
        // Fixes the reported network status at false whatever the machine's connection is, so that
        // the pages come from the store.
        NetworkUtil::setStatusOverride([] { return false; });
        QList<QVRRecordPtr> rows;
        for (int i = 0; i < kStored; ++i) {
            auto m = std::make_shared<DiscussProgressData>();
            m->dId = kDId;
            // The rpId and talkId rise together, from 5000000001 and 1 up to 5000010000 and 10000,
            // so ordering by either gives the same sequence.
            m->rpId = QString::number(5000000001LL + i);
            m->talkId = i + 1;
            m->mid = QString::number(10001 + i % 3);
            // True exactly when the sender above is 10001, which is kMe.
            m->fromSelf = i % 3 == 0;
            m->content = QStringLiteral("第 %1 条：本周五下午三点在三楼会议室开会，请准时参加。").arg(i);
            // Messages lie one minute apart. The cast keeps the product in 64 bits; as a 32-bit
            // int it would overflow from i = 35792 on, should kStored grow that far.
            m->time = QString::number(1700000000000LL + qint64(i) * 60000);
            m->setUserMid(kMe);
            rows.append(m);
        }
        helper->insertArrayToDB(rows);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// A loaded screen showing `pages` pages.
std::unique_ptr<DiscussProgressViewController> screenWith(int pages)
{
    auto screen = std::make_unique<DiscussProgressViewController>();
    // The discussion id has to be in place before the view loads, since loading brings in the
    // first page.
    screen->setProperty("dId", kDId);
    screen->resize(375, 667);
    screen->loadViewIfNeeded();
    // Starts at 1 because loading the view has shown one page already: 49 pages take 48 further
    // calls and give 490 messages.
    for (int i = 1; i < pages; ++i)
        screen->loadHistoryDatas();
    return screen;
}

// Times a single page load on a screen that already shows the given number of pages. The load
// changes the screen, so each iteration builds a fresh one with the clock stopped.
void pageOnce(benchmark::State &state, int shownPages)
{
    fixture();
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = screenWith(std::max(1, shownPages));
        // A loaded screen always has its first page, so zero pages is reached by building one page
        // and then emptying it.
        if (shownPages == 0) {
            screen->clear();
            screen->dbFinish = false;
        }
        const qsizetype before = screen->chatArray.size();
        state.ResumeTiming();
        screen->loadHistoryDatas();
        state.PauseTiming();
        if (screen->chatArray.size() != before + DiscussProgressViewController::kPageSize)
            state.SkipWithError("the page did not add ten messages");
        // Destroyed while the clock is stopped, since tearing down a screen of 500 messages would
        // otherwise weigh on the later page.
        screen.reset();
        state.ResumeTiming();
    }
}

void BM_FirstPage(benchmark::State &state)
{
    // An emptied screen pages in the newest ten, as on opening.
    pageOnce(state, 0);
}
BENCHMARK(BM_FirstPage)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_FiftiethPage(benchmark::State &state)
{
    // With 49 pages shown, the timed call loads the fiftieth.
    pageOnce(state, kPages - 1);
}
BENCHMARK(BM_FiftiethPage)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The store query on its own, without the merge and the reload, to show how much of a page's cost
// is the database. It has no part in the goal.
void BM_StorePageQuery(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        // The bound admits rpIds up to 5000000500, which are talkIds 1 to 500; the ten highest,
        // 500 down to 491, come back. Adding 0 compares the values as numbers even where they are
        // stored as text.
        const auto rows = f.helper->search<DiscussProgressData>(
            QVRDBWhere(QStringLiteral("userMid=? and dId=? and rpId+0<?"), {kMe, kDId, 5000000001LL + 500}),
            QStringLiteral("talkId+0 desc"), 0, 10, true);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_StorePageQuery)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Widgets);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.goal("discussion chat: 50th page of 10,000 stored messages / the first page", "BM_FiftiethPage",
                      "BM_FirstPage", 2.0);
    });
}
