// Memory of the whole client: started offscreen as the run command starts
// it (zo8-gateway with the seeded world in a process of its own, a scratch
// data root), logged in as 张伟 on the login screen, then walked through
// every tab, a chat, a discussion, the statistics and one web page, each
// left again. Reports this process's resident memory after login (goal:
// at most 150 MB) and after the walk (goal: at most 230 MB), and the
// figure after each step for the reader. Not a timing: the program runs
// the walk once, whatever the repetitions asked for.

#include "BenchMain.h"

#include "../tests/monkey/MonkeyGateway.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoAppSettings.h"
#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Company/PelmoModulePlugData.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/Account/Screens/LoginViewController.h"
#include "Profession/FeatureRegistration.h"
#include "Profession/Home/PelmoViewController.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Public/BrowseViewController.h"
#include "Profession/Statistics/StatisticsViewController.h"
#include "Profession/WorkBench/PlugManageViewController.h"
#include "Profession/WorkBench/WorkViewController.h"

#include "Cache/QVRFileCache.h"
#include "Network/NetworkUtil.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "Cache/QVRMemoryCache.h"
#include "TestSupport.h"
#include "foundation/AppFolders.h"
#include "foundation/Dispatch.h"
#include "foundation/Keychain.h"
#include "foundation/UserDefaults.h"
#include "services/LocationManager.h"
#include "ui/UIStyle.h"
#include "ui/CollectionView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "ui/WebView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QPixmapCache>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

// Resident memory of this process in MB from the kernel's status lines:
// all of it ("VmRSS"), or one part ("RssAnon": allocated data of every
// allocator, the web engine's own included; "RssFile": pages of the
// program's files, libraries above all).
double residentMb(const QByteArray &field = QByteArrayLiteral("VmRSS"))
{
    // A line such as "VmRSS:   153600 kB" is cut after the colon, trimmed and split at the space:
    // 153600 / 1024 gives 150.0 MB. The colon added to the field keeps it from matching a longer
    // name. An unreadable file or a missing field gives 0, which report treats as not measured.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

struct Helpers {
    int count = 0;
    double mb = 0;
    QByteArrayList kinds;  // their "--type=" arguments
};

// The processes started under this one (at any depth) whose name starts
// with the prefix (the web engine's helpers): how many, their resident MB.
Helpers descendantsMb(const QByteArray &prefix)
{
    // What one status file tells; the process id is the key of the map below, kept as text.
    struct Process {
        QByteArray name;
        QByteArray parent;
        double resident = 0;
    };
    QMap<QByteArray, Process> all;
    // Entries whose status cannot be opened are skipped: directories that are no process, and
    // processes that ended since the listing.
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        Process process;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Name:"))
                process.name = line.mid(5).trimmed();
            else if (line.startsWith("PPid:"))
                process.parent = line.mid(5).trimmed();
            else if (line.startsWith("VmRSS:"))
                process.resident = line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        }
        all.insert(pid.toLatin1(), process);
    }
    QSet<QByteArray> ours{QByteArray::number(QCoreApplication::applicationPid())};
    // Passes repeat until one adds nothing, because the map sorts ids as text and a child can come
    // before its parent. With this process 900, its child 950 and grandchild 1000, the order is
    // 1000, 900, 950: the first pass adds 950, the second 1000, the third nothing. The test for
    // ids already in the set is what lets the loop end.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            if (!ours.contains(it.key()) && ours.contains(it->parent))
                grew = ours.insert(it.key()) != ours.end();
    }
    Helpers helpers;
    // The set also holds this process, so the name prefix is what picks out the helpers. The
    // kernel cuts the name in the status file to 15 characters; a longer prefix would match
    // nothing.
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (!ours.contains(it.key()) || !it->name.startsWith(prefix))
            continue;
        ++helpers.count;
        helpers.mb += it->resident;
        // The arguments are separated by zero bytes. "--type=" has 7 characters, so
        // "--type=renderer" is kept as "renderer". A helper without such an argument counts in the
        // totals but adds no kind.
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(QString::fromLatin1(it.key())));
        if (command.open(QIODevice::ReadOnly))
            for (const QByteArray &argument : command.readAll().split('\0'))
                if (argument.startsWith("--type="))
                    helpers.kinds << argument.mid(7);
    }
    return helpers;
}

// What the allocator hands out at the moment, in MB: resident memory less
// what freed blocks and code take.
double heapMb()
{
    // Adds the blocks in use inside the arenas to those mapped on their own, since large
    // allocations appear in the second number only. Dividing by 1048576 gives the same MB as the
    // kernel figures.
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1048576.0;
}

void pause(int ms)
{
    // The condition is never true, so the wait lasts for the full time given.
    waitUntil([] { return false; }, ms);
    ScreenTestHelpers::settle();
}

// One reading after a step of the walk. findHolders reuses the type for its results, with the
// amount given back in heap and the other numbers left at 0.
struct Figure {
    QString label;
    double resident = 0;
    double heap = 0;
    double anonymous = 0;
    double files = 0;
    Helpers webHelpers;
};

Figure figure(const QString &label)
{
    // The values fill Figure by position, so their order must follow its members. They are read
    // one after another, not at a single instant.
    return {label, residentMb(), heapMb(), residentMb("RssAnon"), residentMb("RssFile"), descendantsMb("QtWebEngine")};
}

// The outcome of the single walk, filled as it proceeds. A figure of 0 means that point was not
// reached, and failure then usually tells why. Steps recorded before a failure are kept and still
// printed.
struct Walk {
    bool ran = false;
    QString failure;
    double afterLogin = 0;
    double afterWalk = 0;
    std::vector<Figure> steps;
    // Heap in use that each holder gave back when it was emptied after the walk.
    std::vector<Figure> holders;
    QStringList screensAlive;
};

// Drives the client's window through the test helpers and writes into the Walk it was given. The
// public methods return false once something fails, with the reason stored by fail, so walk() can
// chain them with && and stop at the first problem. The visits need a successful logIn first,
// because they use main() without testing it.
class Walker {
public:
    Walker(PelmoWindow *window, Walk &walk) : m_window(window), m_walk(walk) {}

    bool logIn()
    {
        auto *login = qobject_cast<LoginViewController *>(ScreenTestHelpers::topScreen(m_window));
        if (!login)
            return fail(QStringLiteral("the first screen is not the login screen"));
        // The && chain stops at the first field that cannot be filled, so the button is not
        // pressed on a half-filled form.
        const bool typed =
            ScreenTestHelpers::typeText(ScreenTestHelpers::findTextInput(login, QStringLiteral("etName")),
                                        QStringLiteral("zhangwei"))
            && ScreenTestHelpers::typeText(ScreenTestHelpers::findTextInput(login, QStringLiteral("etPassword")),
                                           QStringLiteral("zhang123"))
            && ScreenTestHelpers::pressButton(login, QStringLiteral("btLogin"));
        if (!typed)
            return fail(QStringLiteral("the login screen could not be filled"));
        if (!waitUntil([&] { return main() != nullptr; }, 60000))
            return fail(QStringLiteral("the main tabs did not open"));
        // The first login's own work (contacts, labels, conversations).
        pause(settleMs());
        // No step is recorded here; walk() takes the login figure itself.
        return true;
    }

    bool visitTabs()
    {
        // Tab 0 comes last, so the walk ends this round on the conversation tab that the next
        // visit uses.
        for (int tab : {1, 2, 3, 0}) {
            main()->setSelectedIndex(tab);
            pause(1500);
        }
        return step(QStringLiteral("every tab"));
    }

    // Opens the first conversation of the kind from the conversation tab.
    bool visitConversation(quint64 kind, const QString &label)
    {
        main()->setSelectedIndex(0);
        PelmoViewController *list = nullptr;
        int row = -1;
        // Polls because the rows may arrive some time after the login. The row < 0 test ends the
        // search at the first match: for kinds A, B, B a search for B gives row 1.
        waitUntil([&] {
            list = qobject_cast<PelmoViewController *>(ScreenTestHelpers::topScreen(m_window));
            if (!list)
                return false;
            for (int i = 0; i < list->datas().size() && row < 0; ++i)
                if (list->datas().at(i)->dataType == kind)
                    row = i;
            return row >= 0;
        }, 60000);
        if (row < 0) {
            // Lists the kinds that were present, to tell an empty list from one lacking the wanted
            // kind. The list pointer is null if another screen was on top at the last look.
            QStringList seen;
            if (list)
                for (const auto &r : list->datas())
                    seen << QString::number(r->dataType);
            return fail(QStringLiteral("no conversation to open: %1 (rows of kinds %2; top screen %3)")
                            .arg(label, seen.join(QLatin1Char(',')),
                                 QString::fromLatin1(ScreenTestHelpers::topScreen(m_window)->metaObject()->className())));
        }
        list->didSelectRow(list->tableView(), IndexPath{0, row});
        // Any other screen on top counts as opened; its type is not checked.
        if (!waitUntil([&] { return ScreenTestHelpers::topScreen(m_window) != list; }, 10000))
            return fail(label + QStringLiteral(" did not open"));
        pause(3000);
        // Going back comes first, so the figure shows what stays resident after the conversation
        // is left. If back fails, no figure is recorded.
        return back() && step(label);
    }

    // Goes from the work tab to plug management and from there to the statistics, waiting for each
    // screen's type before acting on it. The single back() at the end leaves both opened screens.
    bool visitStatistics()
    {
        main()->setSelectedIndex(2);
        WorkViewController *work = nullptr;
        // The assignment inside the condition is intended: a failed cast gives null and keeps the
        // wait going, a successful one ends it with the pointer stored.
        if (!waitUntil([&] { return (work = qobject_cast<WorkViewController *>(ScreenTestHelpers::topScreen(m_window))); },
                       20000))
            return fail(QStringLiteral("the work tab did not show"));
        work->functionSettingBut(nullptr);
        PlugManageViewController *manage = nullptr;
        if (!waitUntil([&] {
                return (manage = qobject_cast<PlugManageViewController *>(ScreenTestHelpers::topScreen(m_window)));
            }, 20000))
            return fail(QStringLiteral("plug management did not open"));
        ScreenTestHelpers::settle();
        // Held in a local so that both iterators and the index come from the same list. The
        // entry's distance from the start is its item number: the third plug is item 2.
        const auto plugs = manage->visiblePlugs();
        const auto entry = std::find_if(plugs.cbegin(), plugs.cend(),
                                        [](const auto &plug) { return plug->plugName == QStringLiteral("统计"); });
        if (entry == plugs.cend())
            return fail(QStringLiteral("no statistics entry"));
        manage->collectionView()->tapItem(IndexPath{0, int(entry - plugs.cbegin())});
        if (!waitUntil([&] { return qobject_cast<StatisticsViewController *>(ScreenTestHelpers::topScreen(m_window)); },
                       10000))
            return fail(QStringLiteral("the statistics did not open"));
        pause(4000);
        return back() && step(QStringLiteral("statistics"));
    }

    bool visitWebPage()
    {
        main()->setSelectedIndex(3);
        pause(500);
        ViewController *from = ScreenTestHelpers::topScreen(m_window);
        BrowseViewController::pushWithoutMenu(from, BrowseViewController::helpCentreUrl());
        BrowseViewController *browser = nullptr;
        if (!waitUntil([&] { return (browser = qobject_cast<BrowseViewController *>(ScreenTestHelpers::topScreen(m_window))); },
                       10000))
            return fail(QStringLiteral("the browser did not open over ")
                        + QString::fromLatin1(from->metaObject()->className()));
        // Loaded once the seeded help page gave its title.
        if (!waitUntil([&] { return browser->webView() && browser->webView()->title() == QStringLiteral("帮助中心"); },
                       30000))
            return fail(QStringLiteral("the web page did not load"));
        pause(2000);
        // Taken while the page is open, unlike the other visits. Together with the figure after
        // back() it shows what the page and the engine's helpers cost, and how much remains once
        // it is left.
        m_walk.steps.push_back(figure(QStringLiteral("web page (still open)")));
        return back() && step(QStringLiteral("web page"));
    }

    // Waits a second before reading, so that work started by leaving a screen can finish. Returns
    // true so that it can end an && chain.
    bool step(const QString &label)
    {
        pause(1000);
        m_walk.steps.push_back(figure(label));
        return true;
    }

private:
    static int settleMs()
    {
        // An unset, unreadable, zero or negative value falls back to 8000 ms; "2000" gives 2000.
        const int ms = qEnvironmentVariableIntValue("ZO_MEMORY_SETTLE_MS");
        return ms > 0 ? ms : 8000;
    }

    // Null until the login has replaced the window's root controller, which is what logIn waits
    // for.
    MainViewController *main() const { return qobject_cast<MainViewController *>(m_window->rootViewController()); }

    // Back to the root of the selected tab, as the back buttons lead: what
    // was opened (pushed or presented) is left.
    bool back()
    {
        auto *navigation = qobject_cast<NavigationController *>(main()->selectedViewController());
        if (!navigation)
            return fail(QStringLiteral("the tab has no screen stack"));
        ViewController *root = navigation->viewControllers().value(0);
        // Asks the top screen to go back until the root is on top, eight times at most, so a
        // screen that refuses to close cannot hang the walk. From the statistics it takes two
        // rounds: to plug management, then to the work tab. The pause lets the change finish
        // before the top screen is read again.
        for (int step = 0; step < 8 && ScreenTestHelpers::topScreen(m_window) != root; ++step) {
            ScreenTestHelpers::topScreen(m_window)->backAction();
            pause(700);
        }
        if (ScreenTestHelpers::topScreen(m_window) != root)
            return fail(QStringLiteral("back did not lead to the tab's first screen"));
        return true;
    }

    // Returns false so that callers can store the reason and leave in one statement.
    bool fail(const QString &why)
    {
        m_walk.failure = why;
        return false;
    }

    // Both are borrowed; the window and the Walk must outlive the walker.
    PelmoWindow *m_window;
    Walk &m_walk;
};

// Shared by both benchmarks and by the closing report in main, so one walk serves them all.
Walk g_walk;

// After the walk: the screens still alive, and what emptying each cache
// gives back (the walk's figures are taken before).
void findHolders(Walk &walk)
{
    // Counts the living screens by class name; the map keeps the output sorted.
    QMap<QString, int> screens;
    for (QWidget *widget : QApplication::allWidgets())
        if (qobject_cast<ViewController *>(widget))
            ++screens[QString::fromLatin1(widget->metaObject()->className())];
    for (auto it = screens.cbegin(); it != screens.cend(); ++it)
        walk.screensAlive << QStringLiteral("%1 x%2").arg(it.key()).arg(it.value());
    // Records the heap in use before minus after: 60.0 MB falling to 52.5 MB is recorded as 7.5.
    // The order of the calls below matters, because data shared by two holders is credited to the
    // one emptied last.
    const auto emptied = [&walk](const QString &label, const std::function<void()> &empty) {
        const double before = heapMb();
        empty();
        ScreenTestHelpers::settle();
        walk.holders.push_back({label, 0, before - heapMb(), 0, 0, {}});
    };
    emptied(QStringLiteral("rich text layouts and sizes"), [] {
        QVRCoreLabelString::shareCache().removeAllObjects();
        QVRCoreLabelString::shareHegihtCache().removeAllObjects();
    });
    emptied(QStringLiteral("file cache memory (pictures, files)"), [] { QVRFileCache::shareCache().clearMemCache(); });
    emptied(QStringLiteral("Qt pixmap cache"), [] { QPixmapCache::clear(); });
    // Measured in resident memory, because freed blocks are not part of heapMb. This comes last so
    // that blocks freed by emptying the caches are included.
    const double resident = residentMb();
    malloc_trim(0);
    walk.holders.push_back({QStringLiteral("freed memory the allocator kept (returned by malloc_trim)"), 0,
                            resident - residentMb(), 0, 0, {}});
}

// What the walk starts; main owns it, so that the client ends before the
// application object, as in the program's own main.
struct Client {
    // Members are destroyed in reverse order: the delegate first, while its gateway and data
    // directory still exist, then the gateway, then the directory.
    QTemporaryDir scratch{QDir::tempPath() + QStringLiteral("/zo-memory-XXXXXX")};
    MonkeyGateway gateway;
    std::unique_ptr<PelmoAppDelegate> delegate;
};
// Borrowed from main, which sets it before the benchmarks run; walk() uses it without a null test.
Client *g_client = nullptr;

// Does the work on the first call and returns the stored result afterwards. The ran mark is set
// before anything can fail, so a failed walk is not tried again by the second benchmark.
Walk &walk()
{
    Walk &result = g_walk;
    if (result.ran)
        return result;
    result.ran = true;
    // The settings from here to the registration must be in place before the delegate starts the
    // client. The data root comes first, so that what follows works on the scratch directory.
    AppFolders::setDataRoot(g_client->scratch.path());
    UserDefaults::resetStandardUserDefaults();
    Keychain::setUseFileStoreOnly(true);
    // The driver taps right after a screen change, as the tests do.
    UIStyle::setScreenChangeDuration(0);
    QString error;
    if (!g_client->gateway.start(0, &error)) {
        result.failure = error;
        return result;
    }
    const QString server = g_client->gateway.baseUrl();
    PelmoAppSettings::useServer(server);
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setString(UserDefaultsKeyManager::getCurrentVersion(), PelmoAppSettings::versionMarker());
    defaults.setDouble(QString::fromLatin1(LocationManager::kFixedLatitudeKey), 30.2741);
    defaults.setDouble(QString::fromLatin1(LocationManager::kFixedLongitudeKey), 120.1551);
    // The push stand-in wakes the client for the seeded conversations.
    for (const char *name : {PelmoAppSettings::kPushAppId, PelmoAppSettings::kPushAppKey, PelmoAppSettings::kPushAppSecret})
        defaults.setString(QStringLiteral("zo8.") + QString::fromLatin1(name), QStringLiteral("local"));
    // Nothing is put between the two parts, so the base address has to end with a slash.
    defaults.setString(QStringLiteral("zo8.") + QString::fromLatin1(PelmoAppSettings::kPushWakeAddress),
                       server + QStringLiteral("local/wake"));
    NetworkUtil::setStatusOverride([] { return true; });
    FeatureRegistration::registerAll();

    // Kept in Client, not in a local, so the client outlives this function and is taken down when
    // main ends.
    g_client->delegate = std::make_unique<PelmoAppDelegate>();
    PelmoAppDelegate &delegate = *g_client->delegate;
    if (!delegate.didFinishLaunching() || !delegate.window()) {
        result.failure = QStringLiteral("the client did not start");
        return result;
    }
    Walker walker(delegate.window(), result);
    if (!walker.logIn())
        return result;
    result.steps.push_back(figure(QStringLiteral("login")));
    // Copied from the step just recorded, so the printed line and the goal show the same number.
    // It stays valid even if a later visit fails.
    result.afterLogin = result.steps.back().resident;
    // A failed visit skips the rest and leaves afterWalk at 0, so only the second benchmark
    // reports the error.
    if (walker.visitTabs() && walker.visitConversation(PelmoMsgGroupData::kTypeChat, QStringLiteral("chat"))
        && walker.visitConversation(PelmoMsgGroupData::kTypeDiscuss, QStringLiteral("discussion"))
        && walker.visitStatistics() && walker.visitWebPage()) {
        // Must be read before findHolders, which empties the caches and returns memory to the
        // system.
        result.afterWalk = residentMb();
        findHolders(result);
    }
    return result;
}

// The member pointer selects which figure of the shared walk to publish. Whichever benchmark runs
// first pays for the walk and the other gets the stored result, so their times cannot be compared.
// A figure of 0 becomes an error carrying the walk's reason, or "not measured" if there is none.
void report(benchmark::State &state, double Walk::*figure)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(walk());
    const Walk &w = walk();
    if (w.*figure > 0)
        state.counters["MB"] = w.*figure;
    else
        state.SkipWithError(qPrintable(w.failure.isEmpty() ? QStringLiteral("not measured") : w.failure));
}

void BM_ResidentAfterLogin(benchmark::State &state)
{
    report(state, &Walk::afterLogin);
}
// One iteration, since a repeat would only fetch the stored walk.
BENCHMARK(BM_ResidentAfterLogin)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ResidentAfterWalk(benchmark::State &state)
{
    report(state, &Walk::afterWalk);
}
BENCHMARK(BM_ResidentAfterWalk)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::WebEngine);
    Client client;
    g_client = &client;
    const int status = bench.run([](BenchRatioReporter &reporter) {
        // Reads the stored result directly: calling walk() here would start the client when no
        // benchmark had asked for it. In that case ran is false and nothing is printed.
        const Walk &w = g_walk;
        if (w.ran) {
            for (const Figure &step : w.steps)
                std::printf("resident | after %s | %.1f MB | data %.1f MB (malloc in use %.1f MB) | files %.1f MB | "
                            "web engine helpers: %d (%s), %.1f MB\n",
                            qPrintable(step.label), step.resident, step.anonymous, step.heap, step.files,
                            step.webHelpers.count, step.webHelpers.kinds.join(',').constData(), step.webHelpers.mb);
            // For holders, heap is the amount given back, not a level.
            for (const Figure &holder : w.holders)
                std::printf("held | %s | %.1f MB\n", qPrintable(holder.label), holder.heap);
            if (!w.screensAlive.isEmpty())
                std::printf("screens alive after the walk | %s\n", qPrintable(w.screensAlive.join(QStringLiteral(", "))));
            if (!w.failure.isEmpty())
                std::printf("memory walk stopped: %s\n", qPrintable(w.failure));
            reporter.figureGoal("memory: resident after login", w.afterLogin, BenchRatioReporter::AtMost, 150, " MB",
                                "BM_ResidentAfterLogin");
            reporter.figureGoal("memory: resident after every tab, a chat, a discussion, statistics, a web page",
                                w.afterWalk, BenchRatioReporter::AtMost, 230, " MB", "BM_ResidentAfterWalk");
        }
    });
    // Written out before the wait below, so the report appears even if the shutdown takes long.
    std::fflush(stdout);
    // Background work still running would meet the statics being destroyed.
    dispatchWaitForBackground(5000);
    // The status is returned only after the wait, and the client is destroyed on leaving main, so
    // background work gets up to five seconds to finish before that.
    return status;
}
