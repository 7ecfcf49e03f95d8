// zo8-monkey: a stream of seeded random input into the running client.
//   zo8-monkey [--seed S] [--events N] [--port P] [--data-root DIR]
//              [--watchdog-ms MS] [--login-stretch N] [--large-from N] [--findings-report-only]
//              [--verbose]
// Starts zo8-gateway with its seeded world and the client as the run command
// does (scratch data root, offscreen unless a platform is named), logs in as
// 张伟, and plays N events while the other members send messages. Fails on
// a crash, a sanitizer report, a main thread silent for 2 s, a Qt warning
// about a deleted object or null receiver, and a screen that back cannot
// leave; the report names the seed and the event, and the same seed and
// event count (and login stretch and largest-size event, which a shorter
// run draws earlier) replay the run. The judgements' findings (stale screens, items made
// twice, texts not at the chosen size) fail it too, unless known; with
// --findings-report-only they are printed and counted without failing it.

#include "MonkeyColleagues.h"
#include "MonkeyDriver.h"
#include "MonkeyGateway.h"
#include "MonkeyJournal.h"
#include "MonkeyJudge.h"
#include "MonkeyOptions.h"
#include "MonkeyUrlSink.h"
#include "MonkeyWatchdog.h"
#include "ScreenJudge.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoAppSettings.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/Account/Screens/AccountScreenSupport.h"
#include "Profession/Account/UserModule.h"
#include "Profession/FeatureRegistration.h"

#include "Image/QVRPhotoAlbum.h"
#include "Network/NetworkUtil.h"
#include "SourceTree.h"

#include "foundation/AppFolders.h"
#include "foundation/Dispatch.h"
#include "foundation/Keychain.h"
#include "foundation/UserDefaults.h"
#include "services/LocationManager.h"
#include "ui/EventTarget.h"
#include "ui/ScreenRegistry.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/UIStyle.h"
#include "ui/TabBarController.h"
#include "ui/ViewController.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QEventLoop>
#include <QWebEnginePage>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

namespace {

// Screens shown, by class: some are made directly rather than by
// identifier, and an identifier is usually its screen's class name.
class MonkeyShownScreens : public QObject {
public:
    explicit MonkeyShownScreens(std::function<void(const QString &)> opened) : m_opened(std::move(opened)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<ViewController *>(EventTarget::widget(watched)))
            m_opened(QString::fromLatin1(watched->metaObject()->className()));
        return false;
    }

private:
    std::function<void(const QString &)> m_opened;
};

// The screens the run opened, by the feature folder that registered them.
void printScreens(const QSet<QString> &opened)
{
    const QHash<QString, QString> folders = ControllerManager::screenFolders();
    std::map<QString, std::pair<int, int>> byFolder;
    std::map<QString, QStringList> missed;
    for (auto it = folders.cbegin(); it != folders.cend(); ++it) {
        auto &[seen, registered] = byFolder[it.value()];
        ++registered;
        if (opened.contains(it.key()))
            ++seen;
        else
            missed[it.value()] << it.key();
    }
    int seen = 0;
    int registered = 0;
    std::fprintf(stderr, "monkey: screens opened / registered, by feature folder:\n");
    for (const auto &[folder, counts] : byFolder) {
        std::fprintf(stderr, "  %-14s %3d / %3d\n", qPrintable(folder), counts.first, counts.second);
        seen += counts.first;
        registered += counts.second;
    }
    std::fprintf(stderr, "  %-14s %3d / %3d\n", "all", seen, registered);
    // What it never reached, to read where the driver falls short.
    std::fprintf(stderr, "monkey: screens not opened:\n");
    for (auto &[folder, names] : missed) {
        names.sort();
        std::fprintf(stderr, "  - %s: %s\n", qPrintable(folder), qPrintable(names.join(QStringLiteral(", "))));
    }
}

void printDeadTaps(const QMap<QString, int> &dead, int aimed)
{
    std::fprintf(stderr, "monkey: %d aimed taps; taps after which nothing followed within a second (%d places):\n",
                 aimed, int(dead.size()));
    for (auto it = dead.cbegin(); it != dead.cend(); ++it)
        std::fprintf(stderr, "  %dx %s\n", it.value(), qPrintable(it.key()));
}

// What scripts/run.sh puts into a new data root: the demo album, the
// sample address book, a fixed position, the push wake-up on the gateway.
void seedMonkeyDataRoot(const QString &root, const QString &gatewayBase)
{
    // Drawing the album takes ffmpeg a while: it is drawn once into a
    // shared folder and copied, so that what a run saves stays its own.
    const QString drawn = QDir::tempPath() + QStringLiteral("/zo8-monkey-album");
    const QString album = root + QStringLiteral("/PhotoAlbum");
    QProcess seed;
    seed.setProcessChannelMode(QProcess::ForwardedChannels);
    seed.start(QStringLiteral("bash"), {sourceFile(QStringLiteral("scripts/seed-album.sh")), drawn});
    seed.waitForFinished(600000);
    QProcess copy;
    copy.start(QStringLiteral("cp"), {QStringLiteral("-r"), drawn, album});
    copy.waitForFinished(60000);
    QVRPhotoAlbum::setPath(album);

    const QString book = root + QStringLiteral("/AddressBook/contacts.vcf");
    QDir().mkpath(root + QStringLiteral("/AddressBook"));
    QFile::copy(testingFile(QStringLiteral("addressbook.vcf")), book);

    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setDouble(QString::fromLatin1(LocationManager::kFixedLatitudeKey), 30.2741);
    defaults.setDouble(QString::fromLatin1(LocationManager::kFixedLongitudeKey), 120.1551);
    auto setting = [&defaults](const char *name, const QString &value) {
        defaults.setString(QStringLiteral("zo8.") + QString::fromLatin1(name), value);
    };
    for (const char *name : {PelmoAppSettings::kPushAppId, PelmoAppSettings::kPushAppKey,
                             PelmoAppSettings::kPushAppSecret, PelmoAppSettings::kMapKey})
        setting(name, QStringLiteral("local"));
    setting(PelmoAppSettings::kPushWakeAddress, gatewayBase + QStringLiteral("local/wake"));
    setting(PelmoAppSettings::kAddressBookFile, book);
}

// The web engine starts its processes with the first page anywhere in the
// program, which on a loaded machine holds the main thread for seconds: that
// one-time start is done before the watchdog runs.
void startMonkeyWebEngine()
{
    QWebEnginePage page;
    QEventLoop loop;
    QObject::connect(&page, &QWebEnginePage::loadFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    page.setHtml(QStringLiteral("<p></p>"));
    loop.exec();
}

}  // namespace

int main(int argc, char **argv)
{
    MonkeyOptions options;
    if (!parseMonkeyOptions(argc, argv, &options)) {
        std::fprintf(stderr, "usage: zo8-monkey [--seed S] [--events N] [--port P] [--data-root DIR] "
                             "[--watchdog-ms MS] [--login-stretch N] [--large-from N] [--findings-report-only] [--verbose]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Offscreen means no display at all: with an X server named by the
    // caller's shell, the offscreen platform turns to GLX (and refuses
    // QOpenGLWidget), the web engine draws with a GL driver and the video
    // decoder probes VDPAU, loading drivers that are dropped again (an
    // unloaded driver's allocation was reported as a leak without a module).
    // A run is the same whoever starts it.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
    }
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/zo8-monkey-XXXXXX"));
    const QString root = options.dataRoot.isEmpty() ? scratch.path() : options.dataRoot;
    QDir().mkpath(root);
    // Settings Qt keeps for itself (the file dialog's, written as it
    // closes) go to the scratch root too, not to the home folder's disk,
    // whose flushes stalled the main thread beside a build.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zo8"));

    if (!options.seedGiven)
        options.seed = QRandomGenerator::system()->generate64() % 1000000000ULL;
    MonkeyJournal &journal = MonkeyJournal::shared();
    journal.begin(options.seed, options.events, options.largeFromEvent());
    journal.installCrashReport();
    std::fprintf(stderr, "monkey: seed %llu, %d events\n", (unsigned long long)options.seed, options.events);

    AppFolders::setDataRoot(root);
    // The file dialog of the camera's stand-in opens in the current folder,
    // where random taps make new folders: it opens in the scratch root.
    QDir::setCurrent(root);
    UserDefaults::resetStandardUserDefaults();
    Keychain::setUseFileStoreOnly(true);

    MonkeyGateway gateway;
    QString error;
    if (!gateway.start(options.port, &error)) {
        std::fprintf(stderr, "monkey: %s\n", qPrintable(error));
        return 1;
    }
    seedMonkeyDataRoot(root, gateway.baseUrl());
    PelmoAppSettings::useServer(gateway.baseUrl());
    UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getCurrentVersion(),
                                                   PelmoAppSettings::versionMarker());
    // The offscreen platform reports no network; the gateway is on loopback.
    NetworkUtil::setStatusOverride([] { return true; });
    // Screens change at once, as in the tests: the window's hold after a
    // change drops every press for 300 ms, which spent most of a run's
    // time on taps that could do nothing. The driver keeps the hold in a
    // seeded share of its stretches, so that dropped presses still meet it.
    UIStyle::setScreenChangeDuration(0);
    FeatureRegistration::registerAll();
    QSet<QString> opened;
    QElapsedTimer sinceStart;
    sinceStart.start();
    // With --verbose, each screen when it first opens, to read a run's pace.
    const auto open = [&opened, &sinceStart, verbose = options.verbose](const QString &screen) {
        if (opened.contains(screen))
            return;
        opened.insert(screen);
        if (verbose)
            std::fprintf(stderr, "monkey: opened %s at %.1f s (%d)\n", qPrintable(screen), sinceStart.elapsed() / 1000.0,
                         int(opened.size()));
    };
    // The identifier each screen was made by, for the fresh one a judgement
    // opens beside it.
    QPointer<MonkeyJudge> judge;
    ScreenRegistry::shared().setCreationHook([open, &judge](const QString &identifier, ViewController *screen) {
        open(identifier);
        if (judge)
            judge->noteCreated(identifier, screen);
    });
    MonkeyShownScreens shown(open);
    app.installEventFilter(&shown);
    ScreenJudge::watchShownScreens();
    MonkeyUrlSink links;

    startMonkeyWebEngine();
    if (!journal.loadKnownWarnings(sourceFile(QStringLiteral("tests/monkey/known-warnings.txt")), &error)) {
        std::fprintf(stderr, "monkey: %s\n", qPrintable(error));
        return 1;
    }
    if (!journal.loadKnownFindings(sourceFile(QStringLiteral("tests/monkey/known-findings.txt")), &error)) {
        std::fprintf(stderr, "monkey: %s\n", qPrintable(error));
        return 1;
    }
    journal.installMessageCheck();
    PelmoAppDelegate delegate;
    if (!delegate.didFinishLaunching() || !delegate.window()) {
        std::fprintf(stderr, "monkey: the client did not start\n");
        return 1;
    }
    PelmoWindow *window = delegate.window();
    window->activateWindow();
    const MonkeyDriver::Login login{QStringLiteral("zhangwei"), QStringLiteral("zhang123"),
                                    QStringLiteral("zhangwei@example.com")};
    MonkeyDriver driver(window, options.seed, options.events, login, options.verbose);
    driver.setLoginStretch(options.loginStretch);
    driver.setRequestCount([&gateway] { return gateway.requests(); });
    driver.setScreensOpened([&opened] { return int(opened.size()); });
    driver.setBeforeLogin([&gateway] { PelmoAppSettings::useServer(gateway.baseUrl()); });
    driver.setCompany([] {
        PelmoMainModule *hub = PelmoMainModule::mainModule();
        MonkeyDriver::Company company;
        if (!hub || !hub->loginUser())
            return company;
        company.id = hub->coId();
        if (const auto info = hub->getCoInfoByCoId(company.id))
            company.name = info->coName;
        return company;
    });
    driver.setLogOut([] {
        if (UserModule *users = AccountScreenSupport::userModule())
            users->logout();
    });
    // A place of a feature with screens not yet opened is worth more, the
    // more of them are left; no screen named (a root): all features.
    const QHash<QString, QString> screenFolders = ControllerManager::screenFolders();
    driver.setPlaceWeight([&screenFolders, &opened](const QString &screen) {
        const QString folder = screenFolders.value(screen);
        if (folder.isEmpty() && !screen.isEmpty())
            return 1.0;
        int left = 0;
        int all = 0;
        for (auto it = screenFolders.cbegin(); it != screenFolders.cend(); ++it) {
            if (!folder.isEmpty() && it.value() != folder)
                continue;
            ++all;
            if (!opened.contains(it.key()))
                ++left;
        }
        // A folder whose screens were all opened still leads elsewhere now
        // and then, but its many places took most stretches from the rest.
        if (left == 0)
            return 0.25;
        return 1.0 + 8.0 * left / qMax(1, all);
    });
    journal.setPlace([&driver] { return driver.topScreenName(); });
    MonkeyJudge judgements(window, gateway.baseUrl(), options.seed, options.largeFromEvent());
    judge = &judgements;
    // As the font screen stores the member's choice.
    judgements.setChooseSize([](quint64 size) {
        PelmoMainModule *hub = PelmoMainModule::mainModule();
        if (!hub)
            return;
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        defaults.setObject(UserDefaultsKeyManager::getFontSelect(hub->mid(), QString()), qint64(size));
        defaults.synchronize();
    });
    driver.setJudge(&judgements);
    // The driver answers the login screen the client starts on.
    MonkeyWatchdog watchdog(options.watchdogMs);
    MonkeyColleagues colleagues(gateway.baseUrl(), QStringLiteral("10001"), options.seed ^ 0x9e3779b97f4a7c15ULL);
    // The quit waits (bounded) for running background blocks: no input is
    // answered then, so the watchdog ends with the input, before it.
    QObject::connect(&driver, &MonkeyDriver::finished, &app, [&app, &watchdog] {
        watchdog.stop();
        app.quit();
    });

    QElapsedTimer clock;
    clock.start();
    ScreenTestHelpers::settle();
    // The first login's opening work (contacts, labels, preferences synced
    // to disk) runs on the main thread and is not timed; from a few seconds
    // after it, everything is.
    QObject::connect(&driver, &MonkeyDriver::loggedIn, &watchdog,
                     [&watchdog] { QTimer::singleShot(3000, &watchdog, &MonkeyWatchdog::start); });
    colleagues.start();
    driver.start();
    app.exec();

    if (!gateway.isRunning())
        journal.fail(QStringLiteral("the gateway ended during the run"));
    watchdog.stop();
    judgements.finish();
    colleagues.stop();
    printScreens(opened);
    printDeadTaps(driver.deadTaps(), driver.aimedTaps());
    std::fprintf(stderr, "monkey: judgements: %s\n", qPrintable(judgements.summary()));
    std::fprintf(stderr, "monkey: time: %s; %d screens opened, %.1f events each\n", qPrintable(driver.timeReport()),
                 int(opened.size()), double(options.events) / qMax(1, int(opened.size())));
    if (journal.findings() > 0 && options.findingsReportOnly)
        std::fprintf(stderr, "monkey: %d findings of the judgements, each above with its screen and replay (reported only)\n",
                     journal.findings());
    else if (journal.findings() > 0)
        journal.fail(QStringLiteral("%1 findings of the judgements, each above with its screen and replay")
                         .arg(journal.findings()));
    std::fprintf(stderr,
                 "monkey: passed: seed %llu, %d events in %lld s; %d messages and %d actions from the other members, "
                 "%d refused, %d gateway faults, %d logins, %d presses skipped (退出登录, leaving the company)\n",
                 (unsigned long long)options.seed, options.events, clock.elapsed() / 1000, colleagues.sent(),
                 colleagues.actions(), colleagues.refused(), colleagues.faults(), driver.logins(), driver.skipped());
    // Background work still running would meet the statics being destroyed.
    dispatchWaitForBackground(5000);
    ScreenRegistry::shared().setCreationHook(nullptr);
    app.removeEventFilter(&shown);
    // A gateway that ends badly (a sanitizer report of its own) fails too.
    if (const int status = gateway.stop(); status != 0)
        journal.fail(QStringLiteral("the gateway ended with status %1").arg(status));
    journal.removeMessageCheck();
    return 0;
}
