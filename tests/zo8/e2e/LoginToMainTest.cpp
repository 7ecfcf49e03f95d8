// The whole program as a person meets it: the real start-up against the fake
// gateway with its seeded world, a password login on the login screen, and
// the main tab screen after it. With ZO_E2E_SCREENSHOT_DIR set, the two
// screens are also saved as pictures there.

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoAppSettings.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/Account/AccountRegistration.h"
#include "Profession/Account/Model/LoginUserData.h"
#include "Profession/Account/Screens/AccountScreens.h"
#include "Profession/Account/Screens/LoginViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "TestSupport.h"

#include "Network/NetworkUtil.h"
#include "Foundation/QVRFoundationString.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "ui/ScreenTestHelpers.h"

#include <QDir>
#include <QMutex>
#include <gtest/gtest.h>

namespace {

void save(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("ZO_E2E_SCREENSHOT_DIR");
    if (dir.isEmpty() || !window)
        return;
    QDir().mkpath(dir);
    window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QMutex g_logMutex;
QStringList g_log;

void captureLog(const QString &line)
{
    QMutexLocker locker(&g_logMutex);
    g_log << line;
}

}  // namespace

TEST(LoginToMain, SeededMemberLogsInAndReachesTheMainTabs)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.start());
    QString error;
    ASSERT_TRUE(gateway.loadWorld(QStringLiteral(ZO_TESTING_DIR "/world.json"), &error)) << qPrintable(error);
    GatewayAccount account(gateway);
    account.install();
    // Debug logging on, as someone chasing a fault would run it.
    Log::setDebugEnabled(true);
    Log::setSink(&captureLog);

    // What the run command does: the seeded gateway as private server, this
    // version's introduction already seen.
    PelmoAppSettings::useServer(gateway.baseUrl());
    UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getCurrentVersion(),
                                                   PelmoAppSettings::versionMarker());
    NetworkUtil::setStatusOverride([] { return true; });
    AccountRegistration::registerWithHub();
    AccountRegistration::registerScreens();
    AccountScreens::registerScreens();
    MainViewController::registerScreens();
    ControllerManager::registerComponentScreens();

    PelmoAppDelegate delegate;
    ASSERT_TRUE(delegate.didFinishLaunching());
    PelmoWindow *window = delegate.window();
    ASSERT_NE(window, nullptr);
    ScreenTestHelpers::settle();

    auto *login = qobject_cast<LoginViewController *>(ScreenTestHelpers::topScreen(window));
    ASSERT_NE(login, nullptr) << "first screen without a stored login is the login screen";
    save(window, QStringLiteral("login"));

    ASSERT_TRUE(ScreenTestHelpers::typeText(ScreenTestHelpers::findTextInput(login, QStringLiteral("etName")),
                                            QStringLiteral("zhangwei")));
    ASSERT_TRUE(ScreenTestHelpers::typeText(ScreenTestHelpers::findTextInput(login, QStringLiteral("etPassword")),
                                            QStringLiteral("zhang123")));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(login, QStringLiteral("btLogin")));

    ASSERT_TRUE(waitUntil([&] { return qobject_cast<MainViewController *>(window->rootViewController()) != nullptr; },
                          30000));
    ScreenTestHelpers::settle();
    save(window, QStringLiteral("main"));

    const auto user = PelmoMainModule::mainModule()->loginUser();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->mid, QStringLiteral("10001"));
    EXPECT_EQ(gateway.requests(202).size(), 1);
    NetworkUtil::setStatusOverride({});

    // The log holds the exchange but neither the session key nor the
    // password or its digests.
    Log::setSink(nullptr);
    Log::setDebugEnabled(false);
    const QString log = g_log.join(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(QStringLiteral("++++返回"))) << "debug logging was on";
    const QString sessionKey = gateway.sessionKey(QStringLiteral("10001"));
    ASSERT_FALSE(sessionKey.isEmpty());
    const QString digest = QVRFoundationString::md5(QStringLiteral("zhang123"));
    for (const QString &secret : {sessionKey, QStringLiteral("zhang123"), digest, QVRFoundationString::md5(digest),
                                  QStringLiteral("af8e33b74e734545435bfbf9668e0f93")})
        EXPECT_FALSE(log.contains(secret, Qt::CaseInsensitive)) << qPrintable(secret);
    // Tables of features not in this build are read as empty, quietly.
    EXPECT_FALSE(log.contains(QStringLiteral("DB Error"))) << qPrintable(log);
}
