// The whole program as a person meets it: the real start-up against the fake
// gateway with its seeded world, a password login on the login screen, and
// the main tab screen after it. With ZO_E2E_SCREENSHOT_DIR set, the two
// screens are also saved as pictures there.

#include "E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoAppSettings.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Profession/Account/Screens/LoginViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "TestSupport.h"

#include "Network/NetworkUtil.h"
#include "Foundation/QVRFoundationString.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "ui/ScreenTestHelpers.h"

#include <QMutex>
#include <gtest/gtest.h>

namespace {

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
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    // Debug logging on, as someone chasing a fault would run it.
    Log::setDebugEnabled(true);
    Log::setSink(&captureLog);

    PelmoAppDelegate &delegate = run.launch();
    ASSERT_TRUE(delegate.didFinishLaunching());
    PelmoWindow *window = delegate.window();
    ASSERT_NE(window, nullptr);
    ScreenTestHelpers::settle();

    auto *login = qobject_cast<LoginViewController *>(ScreenTestHelpers::topScreen(window));
    ASSERT_NE(login, nullptr) << "first screen without a stored login is the login screen";
    E2eLaunch::saveScreenshot(window, QStringLiteral("login"));

    ASSERT_TRUE(E2eLaunch::typeLogin(login, QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<MainViewController *>(window->rootViewController()) != nullptr; },
                          30000));
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, QStringLiteral("main"));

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
