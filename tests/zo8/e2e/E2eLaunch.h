#pragma once

// Shared steps of the whole-program tests: what the run command sets before
// the client starts, the program's feature registrations, a password login
// typed on the login screen, and screenshots on request. `Run` is the launch
// every test begins with: the seeded gateway, the feature answers it needs
// and the client logged in.

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoAppSettings.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/Account/Screens/LoginViewController.h"
#include "Profession/Account/UserModule.h"
#include "Profession/FeatureRegistration.h"
#include "Profession/WorkBench/WorkViewController.h"
#include "Core/Company/PelmoModulePlugData.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "GatewayRequest.h"
#include "TestSupport.h"

#include "Network/NetworkUtil.h"
#include "foundation/UserDefaults.h"
#include "services/LocationManager.h"
#include "ui/CollectionView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "SourceTree.h"

#include <QDir>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace E2eLaunch {

// Posts JSON to the gateway's control endpoint as curl would; the answer.
inline QJsonObject postControl(const FakeGateway &gateway, const QString &name, const QJsonObject &body)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(gateway.baseUrl() + QStringLiteral("local/") + name));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(10000);
    QNetworkReply *reply = manager.post(request, QJsonDocument(body).toJson());
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return answer;
}

// The gateway listening with the seeded world of the run command.
inline ::testing::AssertionResult startSeeded(FakeGateway &gateway)
{
    if (!gateway.start())
        return ::testing::AssertionFailure() << "the gateway cannot listen";
    QString error;
    if (!gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error))
        return ::testing::AssertionFailure() << qPrintable(error);
    return ::testing::AssertionSuccess();
}

// The gateway as private server, this version's introduction already seen,
// the network reachable, and every feature registered as the program's main
// registers them.
inline void prepare(const QString &server)
{
    PelmoAppSettings::useServer(server);
    UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getCurrentVersion(),
                                                   PelmoAppSettings::versionMarker());
    NetworkUtil::setStatusOverride([] { return true; });
    FeatureRegistration::registerAll();
}

// The push stand-in's values and its wake-up address on the gateway, as the
// run command sets them.
// The gateway may be another process's, named by its address.
inline void usePushWakeUp(const QString &server)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    for (const char *name : {PelmoAppSettings::kPushAppId, PelmoAppSettings::kPushAppKey, PelmoAppSettings::kPushAppSecret})
        defaults.setString(QStringLiteral("zo8.") + QString::fromLatin1(name), QStringLiteral("local"));
    defaults.setString(QStringLiteral("zo8.") + QString::fromLatin1(PelmoAppSettings::kPushWakeAddress),
                       server + QStringLiteral("local/wake"));
}

inline void usePushWakeUp(const FakeGateway &gateway)
{
    usePushWakeUp(gateway.baseUrl());
}

// What the run command seeds: a fixed position inside the shipped places.
inline void useSeededPosition()
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setDouble(QString::fromLatin1(LocationManager::kFixedLatitudeKey), 30.2741);
    defaults.setDouble(QString::fromLatin1(LocationManager::kFixedLongitudeKey), 120.1551);
}

// Types the account and password and presses the login button.
inline bool typeLogin(QWidget *login, const QString &name, const QString &password)
{
    return ScreenTestHelpers::typeText(ScreenTestHelpers::findTextInput(login, QStringLiteral("etName")), name)
           && ScreenTestHelpers::typeText(ScreenTestHelpers::findTextInput(login, QStringLiteral("etPassword")), password)
           && ScreenTestHelpers::pressButton(login, QStringLiteral("btLogin"));
}

// Starts the client, logs in on the login screen and waits for the main
// tabs. `stored`: a later launch on the same data root may open on the
// stored login instead of the login screen.
inline ::testing::AssertionResult openMainTabs(PelmoAppDelegate &delegate, const QString &name, const QString &password,
                                               bool stored)
{
    if (!delegate.didFinishLaunching() || !delegate.window())
        return ::testing::AssertionFailure() << "the client did not start";
    PelmoWindow *window = delegate.window();
    ScreenTestHelpers::settle();
    auto *login = qobject_cast<LoginViewController *>(ScreenTestHelpers::topScreen(window));
    if (!login && !stored)
        return ::testing::AssertionFailure() << "the first screen is not the login screen";
    if (login && !typeLogin(login, name, password))
        return ::testing::AssertionFailure() << "the login screen could not be filled";
    if (!waitUntil([&] { return qobject_cast<MainViewController *>(window->rootViewController()) != nullptr; }, 30000))
        return ::testing::AssertionFailure() << "the main tabs did not open";
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult logInToMainTabs(PelmoAppDelegate &delegate, const QString &name,
                                                  const QString &password)
{
    return openMainTabs(delegate, name, password, false);
}

// What a child process printed, and whether it ended by itself with
// status 0.
struct ChildRun {
    QByteArray output;
    bool endedWell = false;
};

// Runs the tests `filter` names of this program as a child process with
// `environment` added (one more client, or the client again on the same
// data root), until it prints `done` (when given) or ends, within `ms`;
// then ends it. An empty output: it did not start.
inline ChildRun runChild(const QString &filter, const QHash<QString, QString> &environment, const QByteArray &done, int ms)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    if (!child.waitForStarted(30000))
        return {};
    ChildRun run;
    waitUntil(
        [&] {
            run.output += child.readAll();
            return (!done.isEmpty() && run.output.contains(done)) || child.state() == QProcess::NotRunning;
        },
        ms);
    if (child.state() == QProcess::NotRunning)
        run.endedWell = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    child.kill();
    child.waitForFinished(30000);
    run.output += child.readAll();
    return run;
}

// One whole-program run. It owns the gateway, the feature answers and the
// client, and ends them in the reverse order: the client first, so that
// nothing it sends while it stops meets an answer that is gone.
class Run {
public:
    FakeGateway gateway;
    GatewayAccount account{gateway};

    Run() = default;
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;
    ~Run()
    {
        m_delegate.reset();
        while (!m_features.empty())
            m_features.pop_back();
    }

    // The gateway listening with the seeded world and the account's answers.
    ::testing::AssertionResult startGateway()
    {
        ::testing::AssertionResult started = startSeeded(gateway);
        if (started)
            account.install();
        return started;
    }

    // The same with what a run that follows the member's messages starts
    // with: the timeline, the colleagues and the push wake-up of the run
    // command. The feature answers come after, on `messages()`.
    ::testing::AssertionResult startMessaging()
    {
        ::testing::AssertionResult started = startGateway();
        if (!started)
            return started;
        m_messages = &install<GatewayMessages>();
        install<GatewayContacts>();
        usePushWakeUp(gateway);
        return started;
    }
    // After startMessaging().
    GatewayMessages &messages() { return *m_messages; }

    // A feature's answers made on the gateway (with `args` after it) and
    // kept for the run; its install() is the caller's.
    template <class Feature, class... Args>
    Feature &add(Args &&...args)
    {
        auto feature = std::make_shared<Feature>(gateway, std::forward<Args>(args)...);
        m_features.push_back(feature);
        return *feature;
    }

    // The same, installed.
    template <class Feature, class... Args>
    Feature &install(Args &&...args)
    {
        Feature &feature = add<Feature>(std::forward<Args>(args)...);
        feature.install();
        return feature;
    }

    // The client as the run command starts it, not launched yet: against
    // this run's gateway, or `server` (a parent process's).
    PelmoAppDelegate &launch(const QString &server = QString())
    {
        prepare(server.isEmpty() ? gateway.baseUrl() : server);
        m_delegate = std::make_unique<PelmoAppDelegate>();
        return *m_delegate;
    }

    // The client launched and logged in on the login screen up to the main tabs.
    ::testing::AssertionResult logIn(const QString &name, const QString &password)
    {
        return logInToMainTabs(launch(), name, password);
    }

    // The same against `server`, a gateway the run does not own (a world
    // fixture's, or a parent process's).
    ::testing::AssertionResult logInTo(const QString &server, const QString &name, const QString &password)
    {
        return logInToMainTabs(launch(server), name, password);
    }

    // The client launched against `server` on a data root it may have used
    // before: logged in on the login screen when that shows, else on the
    // stored login, up to the main tabs.
    ::testing::AssertionResult resume(const QString &server, const QString &name, const QString &password)
    {
        return openMainTabs(launch(server), name, password, true);
    }

    PelmoAppDelegate &delegate() { return *m_delegate; }
    PelmoWindow *window() const { return m_delegate ? m_delegate->window() : nullptr; }
    // The main tabs once logged in; null before.
    MainViewController *mainTabs() const
    {
        return window() ? qobject_cast<MainViewController *>(window()->rootViewController()) : nullptr;
    }

private:
    GatewayMessages *m_messages = nullptr;
    std::vector<std::shared_ptr<void>> m_features;
    std::unique_ptr<PelmoAppDelegate> m_delegate;
};

// Shows the work bench tab of the logged-in client and taps its entry
// `name` once the entries are there.
// The 我 tab chosen: its stack, with the tab's root on top once opened.
inline NavigationController *showMeTab(PelmoWindow *window)
{
    auto *main = window ? qobject_cast<MainViewController *>(window->rootViewController()) : nullptr;
    if (!main)
        return nullptr;
    main->setSelectedIndex(3);
    ScreenTestHelpers::settle();
    return main->navSetting();
}

inline ::testing::AssertionResult openWorkBenchEntry(PelmoWindow *window, const QString &name)
{
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    if (!main)
        return ::testing::AssertionFailure() << "the main tabs are not shown";
    main->setSelectedIndex(2);
    WorkViewController *work = nullptr;
    if (!waitUntil(
            [&] {
                work = qobject_cast<WorkViewController *>(ScreenTestHelpers::topScreen(window));
                return work && !work->plugs().isEmpty();
            },
            20000))
        return ::testing::AssertionFailure() << "the work bench shows no entries";
    int at = -1;
    for (int i = 0; i < work->plugs().size(); ++i)
        if (work->plugs().at(i)->plugName == name)
            at = i;
    if (at < 0)
        return ::testing::AssertionFailure() << "the work bench has no entry " << qPrintable(name);
    work->collectionView()->tapItem(IndexPath{0, at});
    return ::testing::AssertionSuccess();
}


// Logs the member out when it goes: the next launch in the process opens
// on the login screen again.
struct LogOutAtEnd {
    LogOutAtEnd() = default;
    LogOutAtEnd(const LogOutAtEnd &) = delete;
    LogOutAtEnd &operator=(const LogOutAtEnd &) = delete;
    ~LogOutAtEnd()
    {
        if (PelmoMainModule *hub = PelmoMainModule::mainModule(); hub && hub->userModule())
            hub->userModule()->logout();
        ScreenTestHelpers::settle();
    }
};

// A colleague's request answered by the gateway as if his client sent it.
inline QJsonObject asMember(FakeGateway &gateway, int itype, const QHash<QString, QString> &pairs)
{
    GatewayRequest r;
    r.itype = itype;
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it)
        r.pairs.insert(it.key(), it.value());
    return QJsonDocument::fromJson(gateway.rawHandler(itype)(r).body).object();
}

// Lets the running client finish what it started (a contact sync, late
// timeline lines) before the test ends: returns once no request reached the
// gateway for two seconds, or after 30 seconds.
inline void waitForQuiet(const FakeGateway &gateway)
{
    qsizetype seen = -1;
    for (int waited = 0; waited < 30000; waited += 2000) {
        const qsizetype now = gateway.requests().size();
        if (now == seen)
            break;
        seen = now;
        waitUntil([] { return false; }, 2000);
    }
    ScreenTestHelpers::settle();
}

// The screen of that class once it is on top of the window; null when it is
// not there within `ms`.
template <class T>
T *waitForTop(QWidget *window, int ms = 10000)
{
    T *screen = nullptr;
    waitUntil(
        [&] {
            screen = qobject_cast<T *>(ScreenTestHelpers::topScreen(static_cast<Window *>(window)));
            return screen != nullptr;
        },
        ms);
    return screen;
}

// Saves the window into ZO_E2E_SCREENSHOT_DIR when that is set.
inline void saveScreenshot(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("ZO_E2E_SCREENSHOT_DIR");
    if (dir.isEmpty() || !window)
        return;
    QDir().mkpath(dir);
    ScreenTestHelpers::settle();
    window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The same once late pictures and animations had `ms` to come.
inline void saveScreenshotAfter(QWidget *window, const QString &name, int ms)
{
    QTest::qWait(ms);
    ScreenTestHelpers::settle();
    saveScreenshot(window, name);
}

}  // namespace E2eLaunch
