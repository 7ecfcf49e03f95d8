// The wallet notice list: 1,000 stored notices loaded to the first laid-out
// screen (read on the background queue, time headers, every row's height,
// the table laid out and scrolled to the newest) against a raw SQLite read
// of the same rows and columns in the same run. Goal: at most 3x the raw
// read.

#include "BenchMain.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRResultSet.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Profession/Wallet/Model/WalletRefundData.h"
#include "Profession/Wallet/Screens/WalletNewMsgViewController.h"
#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"

#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

// The raw query spells its limit out as 1000, so a change here has to be made there too, or the
// two sides read different numbers of rows.
constexpr int kNotices = 1000;
const QString kMe = QStringLiteral("10001");

struct Fixture {
    // Declared before the window, so it is destroyed after it and is still there while the window
    // and its controllers go away.
    PelmoMainModule hub;
    std::unique_ptr<Window> window;

    Fixture()
    {
        QVRDBHelper *db = QVRDBHelper::shareDBHelper();
        hub.setDbModule(db);
        PelmoMainModuleProtocol::setMainModule(&hub);
        auto user = std::make_shared<LoginUserData>();
        user->mid = kMe;
        hub.setLoginUser(user);
        db->createTableWithModelClass<WalletRefundData>();
        QVRDBMapper::Records notices;
        // The kinds rotate with i % 3, and returnCause below follows the same remainder: 0 is a
        // refund with the red-packet text, 1 and 2 are withdrawals with the withdrawal text. That
        // gives 334 refunds and 333 of each withdrawal kind.
        const QString kinds[] = {WalletRefundData::kRefund, WalletRefundData::kWithdrawStarted,
                                 WalletRefundData::kWithdrawArrived};
        for (int i = 0; i < kNotices; ++i) {
            auto r = std::make_shared<WalletRefundData>();
            r->setUserMid(kMe);
            r->myWalletType = kinds[i % 3];
            r->tradeno = QStringLiteral("T%1").arg(i);
            r->tradeAmount = QStringLiteral("%1.50").arg(i % 300);
            r->returnType = QStringLiteral("原路退回零钱");
            r->returnTime = QStringLiteral("2026-12-17 09:30");
            r->returnCause = i % 3 ? QStringLiteral("您的零钱提现申请已受理") : QStringLiteral("红包超过24小时未被领取");
            r->bankCardNo = QStringLiteral("招商银行(尾号6621)");
            r->redeemTime = QStringLiteral("2026-12-15 21:03");
            // A quarter of the notices carry a summary, so the rows do not all have the same
            // content to lay out.
            if (i % 4 == 0)
                r->summary = QStringLiteral("感谢使用");
            // Milliseconds, four minutes apart, so a higher i is a newer notice and the 1,000 span
            // about 66 hours. pushTime gets the same value, which makes both sort keys agree on
            // the order.
            r->creatTime = QString::number(1765900000000LL + i * 240000LL);
            r->pushTime = r->creatTime;
            notices.append(r);
        }
        db->insertArrayToDB(notices);
        window = std::make_unique<Window>();
        window->resize(375, 667);
        window->makeKeyAndVisible();
    }

    // Builds a new list controller for each call and returns once its notices are loaded and laid
    // out. The pointer is good until close() takes the controller off the window.
    WalletNewMsgViewController *open()
    {
        auto *list = new WalletNewMsgViewController();
        window->setRootViewController(new NavigationController(list));
        // The notices arrive through the event loop, so it is pumped in slices of up to 5 ms. Only
        // a non-empty list ends the wait, so the fixture's notices must be stored for the
        // logged-in user before this runs.
        while (list->datas.isEmpty())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Laid out: the table placed the rows of its first screen.
        QCoreApplication::processEvents();
        return list;
    }

    void close()
    {
        // Dropping the root controller may leave objects waiting in deleteLater(). Sending the
        // deferred deletes here finishes them at once, inside the paused time, instead of during
        // the next timed open().
        window->setRootViewController(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// A global pointer and not a function-local static, so that main can destroy the window at a
// chosen moment, while the application object still exists.
std::unique_ptr<Fixture> g_fixture;

Fixture &fixture()
{
    // Built on the first call from a benchmark. By then main has constructed BenchMain; building
    // it during static initialization would create a widget before there is an application.
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

void BM_WalletListFirstScreen(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        WalletNewMsgViewController *list = f.open();
        benchmark::DoNotOptimize(list->tableView()->visibleCells().size());
        // Closing the screen is not part of showing it, so the teardown is left out of the
        // measured time.
        state.PauseTiming();
        f.close();
        state.ResumeTiming();
    }
}

void BM_RawSqliteRead(benchmark::State &state)
{
    // Called only for its effect: the table and its rows must exist whichever benchmark runs first
    // or is selected alone.
    fixture();
    QVRDBHelper *db = QVRDBHelper::shareDBHelper();
    for (auto _ : state) {
        QStringList values;
        // Only a capacity guess of 20 columns a row to limit reallocation; the list still grows if
        // there are more.
        values.reserve(kNotices * 20);
        db->readExecuteDB(
            [&](QVRDatabase *d) {
                // Adding 0 makes SQLite order the times as numbers and not as text. creatTime
                // decides between notices with equal pushTime. The filter and order match those of
                // BM_RecordsRead.
                auto rs = d->executeQuery(QStringLiteral("select * from WalletRefundData where userMid = ? "
                                                         "order by pushTime+0 desc, creatTime+0 desc limit 1000"),
                                          {kMe});
                // A null result set ends the loop at once and leaves the list empty.
                while (rs && rs->next()) {
                    for (int c = 0; c < rs->columnCount(); ++c)
                        values.append(rs->stringForColumnIndex(c));
                }
            },
            QStringLiteral("WalletRefundData"));
        benchmark::DoNotOptimize(values);
    }
}

// The same rows made into records by the database stack, without a screen.
void BM_RecordsRead(benchmark::State &state)
{
    fixture();
    QVRDBHelper *db = QVRDBHelper::shareDBHelper();
    for (auto _ : state) {
        const auto rows = db->search<WalletRefundData>(QVRDBWhere(QStringLiteral("userMid = ? "), {kMe}),
                                                       QStringLiteral("pushTime+0 desc, creatTime+0 desc"), 0, kNotices);
        benchmark::DoNotOptimize(rows.size());
    }
}

}  // namespace

BENCHMARK(BM_RecordsRead)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_WalletListFirstScreen)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_RawSqliteRead)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Widgets | BenchMain::DataRoot | BenchMain::FreshDefaults);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.goal("wallet notices: 1,000 loaded to the first laid-out screen / raw SQLite read of the same rows",
                      "BM_WalletListFirstScreen", "BM_RawSqliteRead", 3.0);
        reporter.note("wallet notices: the same rows as records / raw SQLite read", "BM_RecordsRead", "BM_RawSqliteRead");
        std::fflush(stdout);
        // The window has to go before bench, which is destroyed when main returns. Left to static
        // destruction, the fixture would outlive it.
        g_fixture.reset();
    });
}
