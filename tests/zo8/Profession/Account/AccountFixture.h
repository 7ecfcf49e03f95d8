/*
 * Runs account code against a local fake gateway, so a login goes from the user module through the
 * network layer to the seeded server and back. Hub registration happens once per process, while
 * the gateway, window, hooks and social client are set up for each test and released after it. The
 * hub, user defaults and keychain outlive a test, so both SetUp and TearDown clear what a session
 * leaves in them. The hooks write into fixture members, which is where a test reads their effect.
 * Answers arrive through the event loop, so tests wait for them with waitUntil.
 */
#pragma once

// The account module against the fake gateway and its seeded world: the
// program's hub with the account handlers plugged in, a phone-sized key
// window, the private-server choice pointing at the gateway, a scripted
// social-login client, and stand-ins for the screens a session start or
// end puts in front.

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/QVRFoundationString.h"
#include "Network/NetworkUtil.h"
#include "Core/Hub/AccountHooks.h"
#include "Profession/Account/AccountRegistration.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Profession/Account/UserModule.h"
#include "services/SocialLogin.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "TestSupport.h"

#include "foundation/Keychain.h"
#include "foundation/UserDefaults.h"
#include "ui/AlertView.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "SourceTree.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <memory>

// A screen of another feature, put in front by the session code.
class AccountStandInScreen : public ViewController {
public:
    // The identifier becomes the object name, which lets one class stand for several screens and a
    // test still tell which one is in front.
    explicit AccountStandInScreen(const QString &identifier) { setObjectName(identifier); }
};

// Plays the platform: a user for a bound open id, or a refusal.
class FakeSocialLogin : public SocialLogin {
public:
    bool isInstalled(Platform) const override { return true; }
    // Calls back before it returns, so the code under test gets its answer synchronously. The
    // platform is recorded ahead of the refusal check, so refused requests are listed in asked
    // too. A refusal is a null user with a message; a success is a copy of user with an empty
    // message.
    void getUserInfo(Platform platform, QWidget *, UserCallback callback) override
    {
        asked.append(platform);
        if (refuse) {
            callback(nullptr, QStringLiteral("用户取消"));
            return;
        }
        callback(std::make_shared<SocialUser>(user), QString());
    }

    SocialUser user{QStringLiteral("open-qq-1"), QStringLiteral("QQ张伟"), QStringLiteral("http://img/qq.png")};
    bool refuse = false;
    QList<Platform> asked;
};

class AccountTest : public ::testing::Test {
protected:
    static QString md5(const QString &text) { return QVRFoundationString::md5(text); }
    static QString zhangDigest() { return UserModule::loginDigest(QStringLiteral("zhang123")); }

    static void SetUpTestSuite()
    {
        // gtest calls SetUpTestSuite for each suite built on this fixture, but the hub is one
        // object for the whole process. The initialiser of a local static runs only once, so the
        // handlers and screens are registered a single time.
        static bool once = [] {
            AccountRegistration::registerWithHub();
            AccountRegistration::registerScreens();
            PelmoMainModule::mainModule()->nobusinessConfig();
            for (const char *name : {"MainViewController", "LoginRegNavViewController",
                                     "FirstChangePasswordViewController"}) {
                // Captured by value below, because the factory runs long after this loop has
                // ended.
                const QString id = QString::fromLatin1(name);
                ControllerManager::registerScreen(id, [id] { return new AccountStandInScreen(id); });
            }
            return true;
        }();
        Q_UNUSED(once)
    }

    void SetUp() override
    {
        // A failed ASSERT here skips the test body, but gtest still runs TearDown, which therefore
        // has to cope with members that were not set yet, such as a null window.
        ASSERT_TRUE(gateway.start());
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << qPrintable(error);
        account = std::make_unique<GatewayAccount>(gateway);
        account->install();
        pointAt(gateway.baseUrl());
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        // Values under these two keys survive from one test to the next and would otherwise colour
        // the login that follows.
        defaults.removeObjectForKey(UserDefaultsKeyManager::getPeilmoNamekey());
        Keychain::remove(UserDefaultsKeyManager::getPosswordKey());
        NetworkUtil::setStatusOverride([] { return true; });
        SocialLogin::setShared(&social);
        AccountHooks &hooks = AccountHooks::shared();
        // The hooks are held by a shared object and capture this fixture, so TearDown has to empty
        // them before the fixture is destroyed.
        hooks.setBOtherLogin = [this](bool other) { otherLogin = other ? 1 : 0; };
        hooks.closeLocation = [this] { ++locationClosed; };
        hooks.deleteAllDataWithCoId = [this](const QString &coId) { deletedCompanies.append(coId); };
        window = std::make_unique<Window>();
        window->makeKeyAndVisible();
        // The user module belongs to the process-wide hub, so the logout flag and current user of
        // the previous test are reset here.
        hub()->userModule()->setIsLogout(false);
        hub()->userModule()->setCurrentUser(nullptr);
    }

    void TearDown() override
    {
        // The window goes first, while the hooks, the social client and the gateway are still in
        // place for whatever its screens do on closing.
        window.reset();
        ScreenTestHelpers::settle();
        AccountHooks &hooks = AccountHooks::shared();
        hooks.setBOtherLogin = {};
        hooks.closeLocation = {};
        hooks.deleteAllDataWithCoId = {};
        SocialLogin::setShared(nullptr);
        // Taken before the hub forgets the user, because its mid is needed below to clear the
        // stored session. Without a user an empty id is passed.
        const auto user = hub()->loginUser();
        hub()->setLoginUser(nullptr);
        LoginUserData::clearStored(user ? user->mid : QString());
        NetworkUtil::setStatusOverride({});
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        // Takes back the two values pointAt sets, so the address of a stopped gateway is not left
        // in the defaults.
        defaults.removeObjectForKey(UserDefaultsKeyManager::getServerSelectkey());
        defaults.removeObjectForKey(UserDefaultsKeyManager::getPriviteServerkey());
        gateway.stop();
    }

    static PelmoMainModule *hub() { return PelmoMainModule::mainModule(); }
    static UserModule *users() { return hub()->userModule().get(); }

    // The address counts as the chosen server only together with the flag, so both are written.
    static void pointAt(const QString &address)
    {
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        defaults.setBool(UserDefaultsKeyManager::getServerSelectkey(), true);
        defaults.setString(UserDefaultsKeyManager::getPriviteServerkey(), address);
    }

    // A password login as zhangwei; true once the session started.
    // zhangwei logs in again: the server takes the login (his key replaced)
    // before its answer, 800 ms late, is on the way. Answers the login
    // handler to put back, null when the key was not replaced in time;
    // loggedIn is set when the answer came.
    FakeGateway::RawHandler loginAgainAnsweredLate(bool *loggedIn)
    {
        // The key before the second login; the server has taken that login once its key differs
        // from this one.
        const QString first = gateway.sessionKey(QStringLiteral("10001"));
        const FakeGateway::RawHandler login = gateway.rawHandler(202);
        // The original handler runs at once and replaces the key; only its answer is held back.
        // For those 800 ms the server knows the new key while the client still has the old one. On
        // success this wrapper stays installed until the caller puts the returned handler back.
        gateway.onRaw(202, [login](const GatewayRequest &r) {
            GatewayResponse answer = login(r);
            answer.delayMs = 800;
            return answer;
        });
        // The answer usually comes after this method has returned, so the caller's loggedIn must
        // live until then.
        users()->login(QStringLiteral("zhangwei"), zhangDigest(),
                       [loggedIn](bool success, const QVRResponsePtr &) { *loggedIn = success; }, nullptr);
        if (!waitUntil([&] { return gateway.sessionKey(QStringLiteral("10001")) != first; }, 10000)) {
            gateway.onRaw(202, login);
            return nullptr;
        }
        return login;
    }

    // Logs zhangwei in and waits up to 30 seconds; a refusal and a timeout both give false.
    // Keeping done apart from ok lets a refusal end the wait at once.
    bool loginZhang()
    {
        bool done = false;
        bool ok = false;
        users()->login(QStringLiteral("zhangwei"), zhangDigest(),
                       [&](bool success, const QVRResponsePtr &) {
                           done = true;
                           ok = success;
                       },
                       nullptr);
        return waitUntil([&] { return done; }, 30000) && ok;
    }

    // Counts rows in the database table only; a session kept in the preferences does not show up
    // here.
    int storedSessionRows() const
    {
        return QVRDBHelper::shareDBHelper()->rowCount<LoginUserData>();
    }

    AlertView *visibleAlert() const { return ScreenTestHelpers::visibleAlert(window.get()); }
    // Dismissed alerts may still be children of the window, so only visible ones count. A message
    // shown twice at the same time gives 2.
    int alertCount(const QString &message) const
    {
        int n = 0;
        for (AlertView *alert : window->findChildren<AlertView *>()) {
            if (alert->isVisible() && alert->message() == message)
                ++n;
        }
        return n;
    }

    FakeGateway gateway;
    // Built from gateway and declared after it, so it is destroyed before it.
    std::unique_ptr<GatewayAccount> account;
    FakeSocialLogin social;
    std::unique_ptr<Window> window;
    // -1 means the hook was not called; otherwise 0 or 1 is the last value it was given.
    int otherLogin = -1;
    int locationClosed = 0;
    QStringList deletedCompanies;
};
