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
#include "TestSupport.h"

#include "Network/NetworkUtil.h"
#include "foundation/UserDefaults.h"
#include "services/LocationManager.h"
#include "ui/CollectionView.h"
#include "ui/ScreenTestHelpers.h"
#include "SourceTree.h"

#include <QDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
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
inline void usePushWakeUp(const FakeGateway &gateway)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    for (const char *name : {PelmoAppSettings::kPushAppId, PelmoAppSettings::kPushAppKey, PelmoAppSettings::kPushAppSecret})
        defaults.setString(QStringLiteral("zo8.") + QString::fromLatin1(name), QStringLiteral("local"));
    defaults.setString(QStringLiteral("zo8.") + QString::fromLatin1(PelmoAppSettings::kPushWakeAddress),
                       gateway.baseUrl() + QStringLiteral("local/wake"));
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

// Starts the client, logs in on the login screen and waits for the main tabs.
inline ::testing::AssertionResult logInToMainTabs(PelmoAppDelegate &delegate, const QString &name,
                                                  const QString &password)
{
    if (!delegate.didFinishLaunching() || !delegate.window())
        return ::testing::AssertionFailure() << "the client did not start";
    PelmoWindow *window = delegate.window();
    ScreenTestHelpers::settle();
    auto *login = qobject_cast<LoginViewController *>(ScreenTestHelpers::topScreen(window));
    if (!login)
        return ::testing::AssertionFailure() << "the first screen is not the login screen";
    if (!typeLogin(login, name, password))
        return ::testing::AssertionFailure() << "the login screen could not be filled";
    if (!waitUntil([&] { return qobject_cast<MainViewController *>(window->rootViewController()) != nullptr; }, 30000))
        return ::testing::AssertionFailure() << "the main tabs did not open";
    return ::testing::AssertionSuccess();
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

    // The client as the run command starts it, not launched yet.
    PelmoAppDelegate &launch()
    {
        prepare(gateway.baseUrl());
        m_delegate = std::make_unique<PelmoAppDelegate>();
        return *m_delegate;
    }

    // The client launched and logged in on the login screen up to the main tabs.
    ::testing::AssertionResult logIn(const QString &name, const QString &password)
    {
        return logInToMainTabs(launch(), name, password);
    }

    PelmoAppDelegate &delegate() { return *m_delegate; }
    PelmoWindow *window() const { return m_delegate ? m_delegate->window() : nullptr; }

private:
    std::vector<std::shared_ptr<void>> m_features;
    std::unique_ptr<PelmoAppDelegate> m_delegate;
};

// Shows the work bench tab of the logged-in client and taps its entry
// `name` once the entries are there.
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

}  // namespace E2eLaunch
