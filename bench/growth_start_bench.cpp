// The whole client started on a data root with a stored login, as a second
// start: from launching the program (a child process of this one) until
// the conversation tab has drawn its rows, and its resident memory once
// the start's own work is done. Two data roots, each logged in once as
// 张伟 against the seeded world before the timing; the big account is then
// written into the second one's store by the big-account generator (a
// contact update after a full load asks only for changes, so the stored
// colleagues stay). Goals, big account / seeded world:
// start-up at most 1.5x, resident memory at most 1.5x. Each child reports
// what its caches hold; the big account's are printed.

#include "BenchMain.h"

#include "../tests/monkey/MonkeyGateway.h"

#include "BigAccountGenerator.h"
#include "TestSupport.h"

#include "Cache/QVRFileCache.h"
#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoAppSettings.h"
#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Network/NetworkUtil.h"
#include "Profession/Account/Screens/LoginViewController.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/FeatureRegistration.h"
#include "Profession/Home/PelmoViewController.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "foundation/AppFolders.h"
#include "foundation/Dispatch.h"
#include "foundation/Keychain.h"
#include "foundation/UserDefaults.h"
#include "ui/UIStyle.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmapCache>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

const QString kMe = QStringLiteral("10001");
const QString kCompany = QStringLiteral("20001");
constexpr quint64 kSeed = 133;

// Takes the figure from the VmRSS line, which Linux gives in kB: "VmRSS:  204800 kB" is cut after
// the label, trimmed, split at the space and divided by 1024, giving 200.0. A result of 0 means
// the figure could not be read, and main() then leaves the memory goal out.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Adds the bytes in use in malloc's arenas to those it got by mmap. This counts what is allocated,
// not what is resident, so freeing a cache shows here even when the allocator keeps the pages.
double heapMb()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1048576.0;
}

// An unset, unreadable, zero or negative variable gives 4000. The child inherits the parent's
// environment, so a value set for the bench reaches each start; the login start waits three times
// as long, 12000 by default.
int settleMs()
{
    const int ms = qEnvironmentVariableIntValue("ZO_GROWTH_SETTLE_MS");
    return ms > 0 ? ms : 4000;
}

// ---- the child: one start of the client ----

PelmoViewController *conversationTab(PelmoWindow *window)
{
    // Null while another screen, such as the login, is on top, which lets the wait in child() poll
    // it from the start.
    return qobject_cast<PelmoViewController *>(ScreenTestHelpers::topScreen(window));
}

// Talks to the parent only through its exit code and the "child-" lines on stdout that launch()
// parses, so a changed prefix must be changed in both places. The data root, server and overrides
// are set before the delegate exists, so the launch already runs with them.
int child(const QString &root, const QString &server, bool logIn)
{
    AppFolders::setDataRoot(root);
    UserDefaults::resetStandardUserDefaults();
    Keychain::setUseFileStoreOnly(true);
    // The driver taps right after a screen change, as the tests do.
    UIStyle::setScreenChangeDuration(0);
    PelmoAppSettings::useServer(server);
    UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getCurrentVersion(),
                                                   PelmoAppSettings::versionMarker());
    NetworkUtil::setStatusOverride([] { return true; });
    FeatureRegistration::registerAll();
    int status = 0;
    {
        // Lives in its own block so that the client is torn down before the wait for background
        // work at the end.
        PelmoAppDelegate delegate;
        if (!delegate.didFinishLaunching() || !delegate.window()) {
            std::printf("child-failed the client did not start\n");
            return 1;
        }
        PelmoWindow *window = delegate.window();
        if (logIn) {
            ScreenTestHelpers::settle();
            auto *login = qobject_cast<LoginViewController *>(ScreenTestHelpers::topScreen(window));
            // The chain stops at the first step that fails: without a login screen nothing is
            // looked up, and the button is pressed only once both fields have been filled.
            const bool typed =
                login
                && ScreenTestHelpers::typeText(ScreenTestHelpers::findTextInput(login, QStringLiteral("etName")),
                                               QStringLiteral("zhangwei"))
                && ScreenTestHelpers::typeText(ScreenTestHelpers::findTextInput(login, QStringLiteral("etPassword")),
                                               QStringLiteral("zhang123"))
                && ScreenTestHelpers::pressButton(login, QStringLiteral("btLogin"));
            if (!typed) {
                std::printf("child-failed no login screen to fill\n");
                return 1;
            }
        }
        // Drawn: the tab shows rows and has painted them.
        const bool drawn = waitUntil(
            [&] {
                // Holds for both kinds of start: after a login the top screen turns into the tab,
                // in a second start it may be there at once. Rows alone are not enough, the table
                // must be visible too.
                PelmoViewController *tab = conversationTab(window);
                return tab && !tab->datas().isEmpty() && tab->tableView()->isVisible();
            },
            120000);
        if (!drawn) {
            std::printf("child-failed the conversation tab showed no rows\n");
            return 1;
        }
        // repaint() paints before it returns, where update() would only queue it, so the line
        // printed next really follows the drawing.
        conversationTab(window)->tableView()->viewport()->repaint();
        std::printf("child-drawn %zu rows\n", size_t(conversationTab(window)->datas().size()));
        if (QVRDBMapper *db = PelmoMainModule::mainModule()->dbModule())
            std::printf("child-database %s\n", qPrintable(db->databasePath()));
        // Stdout is a pipe here and so fully buffered. Without this flush the "child-drawn" line
        // would sit in the buffer through the settling wait, and the parent would count those
        // seconds as start-up time.
        std::fflush(stdout);
        // The start's own work (contact update, pulls) runs out.
        waitUntil([] { return false; }, logIn ? 3 * settleMs() : settleMs());
        ScreenTestHelpers::settle();
        // Read before the caches are emptied below, so the figure includes what they hold.
        std::printf("child-resident %.1f\n", residentMb());
        if (!logIn) {
            // Prints how far the heap shrinks when one cache is emptied: 180.0 MB before and 172.5
            // after gives 7.5. Memory that something else still refers to is not counted, and a
            // block shared by two caches goes to the one emptied last.
            const auto emptied = [](const char *label, const std::function<void()> &empty) {
                const double before = heapMb();
                empty();
                std::printf("child-held %s | %.1f MB\n", label, before - heapMb());
            };
            emptied("rich text layouts and sizes", [] {
                QVRCoreLabelString::shareCache().removeAllObjects();
                QVRCoreLabelString::shareHegihtCache().removeAllObjects();
            });
            emptied("file cache memory (pictures, files)", [] { QVRFileCache::shareCache().clearMemCache(); });
            emptied("Qt pixmap cache", [] { QPixmapCache::clear(); });
            emptied("contact store lists and look-ups", [] {
                if (ContactModule *store = ContactModule::shared())
                    store->clear();
            });
        }
        std::fflush(stdout);
        status = 0;
    }
    dispatchWaitForBackground(5000);
    return status;
}

// ---- the parent ----

struct Launch {
    // Stays 0 until "child-drawn" is seen, which also marks a child that never got that far.
    double ms = 0;
    double resident = 0;
    QStringList held;
    QString database;
    // Empty means the start succeeded.
    QString failure;
};

// Runs this same program again; the root in the environment is what makes main() take the child's
// branch. Returns only after waiting for the child to end, so the next start does not normally
// share the data root with this one.
Launch launch(const QString &root, const QString &server, bool logIn)
{
    Launch out;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZO_GROWTH_CHILD_ROOT"), root);
    env.insert(QStringLiteral("ZO_GROWTH_CHILD_SERVER"), server);
    env.insert(QStringLiteral("ZO_GROWTH_CHILD_LOGIN"), logIn ? QStringLiteral("1") : QStringLiteral("0"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    // Started before the process, so creating it and loading its libraries count as start-up.
    clock.start();
    process.start(QCoreApplication::applicationFilePath(), {});
    QByteArray seen;
    // A silent stretch longer than the time-out does not end the loop while the child still runs,
    // as it is silent while it settles.
    while (process.waitForReadyRead(180000) || process.state() == QProcess::Running) {
        // Collected, not examined piece by piece, since a read may end in the middle of a line.
        seen += process.readAllStandardOutput();
        // Only the first sighting sets the time; the settling that follows is left out.
        if (out.ms == 0 && seen.contains("child-drawn"))
            out.ms = clock.nsecsElapsed() / 1e6;
        if (seen.contains("child-failed") || process.state() != QProcess::Running)
            break;
    }
    process.waitForFinished(60000);
    seen += process.readAllStandardOutput();
    // Parsed once the output is complete, so no line is cut. Each mid() skips exactly its prefix:
    // "child-resident " has 15 characters, so "child-resident 212.4" gives 212.4.
    for (const QByteArray &line : seen.split('\n')) {
        if (line.startsWith("child-resident "))
            out.resident = line.mid(15).toDouble();
        else if (line.startsWith("child-held "))
            out.held << QString::fromUtf8(line.mid(11));
        else if (line.startsWith("child-database "))
            out.database = QString::fromUtf8(line.mid(15)).trimmed();
        else if (line.startsWith("child-failed "))
            out.failure = QString::fromUtf8(line.mid(13));
    }
    // The child's own message wins; otherwise the last 400 bytes of its output serve as the
    // reason.
    if (out.failure.isEmpty() && (out.ms == 0 || process.exitCode() != 0))
        out.failure = QStringLiteral("the child ended early: ") + QString::fromUtf8(seen.right(400));
    return out;
}

// One data root with its gateway, kept for all repetitions so that each timed start finds the same
// stored login. The directory is deleted with the object. A constructor that fails leaves its
// reason in failure, which start() checks.
struct Account {
    QTemporaryDir root{QDir::tempPath() + QStringLiteral("/zo-growth-XXXXXX")};
    MonkeyGateway gateway;
    QString failure;
    std::vector<double> resident;
    QStringList held;

    // Logged in once; the big account's store filled after it.
    explicit Account(bool big)
    {
        if (!gateway.start(0, &failure))
            return;
        const Launch first = launch(root.path(), gateway.baseUrl(), true);
        if (!first.failure.isEmpty()) {
            failure = QStringLiteral("first login: ") + first.failure;
            return;
        }
        // Must follow the first login: that start reports the database's path, and its process has
        // been waited for before the generator writes.
        if (big) {
            const QString database = first.database;
            if (database.isEmpty()) {
                failure = QStringLiteral("no database under the data root");
                return;
            }
            QElapsedTimer clock;
            clock.start();
            if (!BigAccountGenerator(kSeed).fill(database, kMe, kCompany, &failure))
                return;
            std::printf("store | big account written into the data root in %.1f s\n", clock.elapsed() / 1000.0);
        }
    }
};

std::unique_ptr<Account> g_seeded;
std::unique_ptr<Account> g_big;

// The account is built on first use and its preparation is not part of the reported time. A failed
// launch is remembered in the account, so later repetitions are skipped at once instead of waiting
// for it again.
void start(benchmark::State &state, std::unique_ptr<Account> &slot, bool big)
{
    if (!slot)
        slot = std::make_unique<Account>(big);
    Account &account = *slot;
    for (auto _ : state) {
        if (!account.failure.isEmpty()) {
            state.SkipWithError(qPrintable(account.failure));
            break;
        }
        const Launch run = launch(account.root.path(), account.gateway.baseUrl(), false);
        if (!run.failure.isEmpty()) {
            account.failure = run.failure;
            state.SkipWithError(qPrintable(run.failure));
            break;
        }
        // In seconds, so 1850 ms is passed as 1.85.
        state.SetIterationTime(run.ms / 1000.0);
        // Grows by one value per repetition for the median in main(), while held keeps only the
        // last start's lines.
        account.resident.push_back(run.resident);
        account.held = run.held;
    }
}

void BM_StartSeededWorld(benchmark::State &state)
{
    start(state, g_seeded, false);
}

void BM_StartBigAccount(benchmark::State &state)
{
    start(state, g_big, true);
}

}  // namespace

// Manual time, because the loop's real time would include the child's settling and shutdown. One
// iteration in each of three repetitions makes three starts.
BENCHMARK(BM_StartSeededWorld)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartBigAccount)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::WebEngine);
    const QString childRoot = qEnvironmentVariable("ZO_GROWTH_CHILD_ROOT");
    if (!childRoot.isEmpty())
        return child(childRoot, qEnvironmentVariable("ZO_GROWTH_CHILD_SERVER"),
                     qEnvironmentVariable("ZO_GROWTH_CHILD_LOGIN") == QLatin1String("1"));

    return bench.run([](BenchRatioReporter &reporter) {
        reporter.goal("growth: start-up to the conversation tab drawn, big account / seeded world", "BM_StartBigAccount",
                      "BM_StartSeededWorld", 1.5);
        // Either is null when its benchmark did not run, for example when filtered out.
        if (g_big && g_seeded) {
            const double big = benchMedian(g_big->resident);
            const double seeded = benchMedian(g_seeded->resident);
            std::printf("resident | seeded world %.1f MB | big account %.1f MB\n", seeded, big);
            for (const QString &held : std::as_const(g_big->held))
                std::printf("held at the big account | %s\n", qPrintable(held));
            // A median of 0 means no usable reading, and the seeded one is the divisor.
            if (big > 0 && seeded > 0)
                reporter.figureGoal("growth: resident memory after login, big account / seeded world", big / seeded,
                                    BenchRatioReporter::AtMost, 1.5, "x", "BM_StartBigAccount");
        }
        std::fflush(stdout);
        // Released here, after the last use of their figures, so the gateways and temporary
        // directories go while the application object still exists.
        g_big.reset();
        g_seeded.reset();
    });
}
