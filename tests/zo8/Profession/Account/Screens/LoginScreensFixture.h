#pragma once

// The login screens against the fake gateway: one hub for the program, the
// account screens registered, a phone-sized window, the private-server
// choice pointing at the gateway, and stand-ins for the screens of other
// features that the flows open (main screen, company completion).

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Core/Hub/AccountHooks.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Profession/Account/AccountRegistration.h"
#include "Profession/Account/Screens/AccountScreens.h"
#include "Profession/Account/Screens/LoginRegNavViewController.h"

#include "FakeGateway.h"
#include "TestSupport.h"

#include "Foundation/QVRFoundationString.h"
#include "Network/NetworkUtil.h"
#include "foundation/Keychain.h"
#include "foundation/UserDefaults.h"
#include "ui/ActionSheet.h"
#include "ui/Label.h"
#include "ui/AlertView.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "SourceTree.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QTimer>
#include <memory>

// A screen of another feature: records what it was given.
class StandInScreen : public ViewController {
    Q_OBJECT
    Q_PROPERTY(int type MEMBER type)
public:
    int type = 0;
};

class LoginScreensTest : public ::testing::Test {
protected:
    static QString md5(const QString &text) { return QVRFoundationString::md5(text); }

    static void SetUpTestSuite()
    {
        static bool once = [] {
            AccountRegistration::registerUserModule();
            PelmoMainModule::mainModule()->nobusinessConfig();
            AccountScreens::registerScreens();
            for (const char *name : {"MainViewController", "CoCompleteViewController", "ServerSelectViewController",
                                     "PrivicyViewController"}) {
                ControllerManager::registerScreen(QString::fromLatin1(name), [] { return new StandInScreen(); });
            }
            return true;
        }();
        Q_UNUSED(once)
    }

    void SetUp() override
    {
        ASSERT_TRUE(gateway.start());
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << qPrintable(error);
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        defaults.setBool(UserDefaultsKeyManager::getServerSelectkey(), true);
        defaults.setString(UserDefaultsKeyManager::getPriviteServerkey(), gateway.baseUrl());
        defaults.removeObjectForKey(UserDefaultsKeyManager::getPeilmoNamekey());
        Keychain::remove(UserDefaultsKeyManager::getPosswordKey());
        NetworkUtil::setStatusOverride([] { return true; });
        AccountHooks::shared().setBOtherLogin = [this](bool other) { otherLogin = other ? 1 : 0; };
        window = std::make_unique<Window>();
        window->makeKeyAndVisible();
    }

    void TearDown() override
    {
        window.reset();
        ScreenTestHelpers::settle();
        AccountHooks::shared().setBOtherLogin = {};
        PelmoMainModule::mainModule()->setLoginUser(nullptr);
        LoginUserData::clearStored(QStringLiteral("10001"));
        NetworkUtil::setStatusOverride({});
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        defaults.removeObjectForKey(UserDefaultsKeyManager::getServerSelectkey());
        defaults.removeObjectForKey(UserDefaultsKeyManager::getPriviteServerkey());
        gateway.stop();
    }

    // The screen of that identifier as the only screen of a login flow.
    LoginRegNavViewController *showFlow(const QString &rootIdentifier = QStringLiteral("LoginViewController"))
    {
        ViewController *root = ControllerManager::instantiateViewControllerWithIdentifier(rootIdentifier);
        auto *flow = new LoginRegNavViewController(root);
        window->setRootViewController(flow);
        ScreenTestHelpers::settle();
        return flow;
    }

    template <typename T>
    T *top() const
    {
        return qobject_cast<T *>(ScreenTestHelpers::topScreen(window.get()));
    }

    QWidget *field(const QString &name) const
    {
        return ScreenTestHelpers::findTextInput(ScreenTestHelpers::topScreen(window.get()), name);
    }
    void type(const QString &name, const QString &text)
    {
        QWidget *input = field(name);
        ASSERT_NE(input, nullptr) << qPrintable(name);
        ASSERT_TRUE(ScreenTestHelpers::typeText(input, text));
    }
    bool press(const QString &titleOrName)
    {
        return ScreenTestHelpers::pressButton(ScreenTestHelpers::topScreen(window.get()), titleOrName);
    }

    // Types the name and password into the flow's login screen and presses
    // 登录; the session the flow was handed, none when it was refused.
    std::shared_ptr<LoginUserData> logInOn(LoginRegNavViewController *flow, const QString &name, const QString &password)
    {
        std::shared_ptr<LoginUserData> handed;
        flow->setLoginSuccessCallback([&](const std::shared_ptr<LoginUserData> &user) { handed = user; });
        type(QStringLiteral("etName"), name);
        type(QStringLiteral("etPassword"), password);
        if (press(QStringLiteral("btLogin")))
            waitUntil([&] { return handed != nullptr; }, 30000);
        flow->setLoginSuccessCallback({});
        return handed;
    }

    bool waitForRequests(int itype, int count = 1)
    {
        return waitUntil([&] { return gateway.requests(itype).size() >= count; }, 30000);
    }
    // Waits until nothing covers the top screen any more (the request ended).
    bool waitForAlert()
    {
        return waitUntil([&] { return ScreenTestHelpers::visibleAlert(window.get()) != nullptr; }, 30000);
    }
    QString alertText() const
    {
        AlertView *alert = ScreenTestHelpers::visibleAlert(window.get());
        return alert ? alert->title() + QLatin1Char('|') + alert->message() : QString();
    }
    bool waitForToast(const QString &text)
    {
        return waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == text; }, 30000);
    }

    FakeGateway gateway;
    std::unique_ptr<Window> window;
    int otherLogin = -1;
};
