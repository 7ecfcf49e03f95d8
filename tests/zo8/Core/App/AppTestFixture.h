/*
 * Builds the surroundings of an app launch in SetUp: server preferences, online status, clock, hub
 * and its modules, tables and versions. Much of this is process-wide, so TearDown takes the
 * overrides back before the fixture dies. A test then calls logIn, makeWindow and makeApp as
 * needed, drives the app, and compares the gateway's requests or the fakes' counters. A window,
 * where one is wanted, is made before the app.
 */
#pragma once

// A hub with recording fakes, pointed at a fake gateway, and a clock the
// test moves: what the start-up tests share.

#include "AppTestFakes.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoAppSettings.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/NetErrorHandle.h"
#include "Core/Network/PelmoBaseRequestConfiguration.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Profession/Account/AccountRegistration.h"

#include "FakeGateway.h"
#include "TestSupport.h"

#include "Network/NetworkUtil.h"
#include "foundation/Keychain.h"
#include "foundation/UserDefaults.h"
#include "ui/Window.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

class AppTestFixture : public ::testing::Test {
protected:
    static inline const QString kMid = QStringLiteral("10001");
    static inline const QString kCoId = QStringLiteral("20001");
    static inline const QString kKey = QStringLiteral("sessKEY1");

    void SetUp() override
    {
        // Comes first because the base URL stored below is asked from the running gateway.
        ASSERT_TRUE(gateway.start());
        gateway.setSessionKey(kKey);
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        // These two preferences together send the client's requests to the gateway's own address.
        defaults.setBool(UserDefaultsKeyManager::getServerSelectkey(), true);
        defaults.setString(UserDefaultsKeyManager::getPriviteServerkey(), gateway.baseUrl());
        NetworkUtil::setStatusOverride([] { return true; });
        now = QDateTime(QDate(2026, 3, 10), QTime(9, 0)).toMSecsSinceEpoch();
        // The test keeps milliseconds and the app's clock wants seconds, so now += 5000 moves the
        // app by five seconds. The lambda reads a member of this fixture and is therefore removed
        // in TearDown.
        QVRTimeUtil::setClock([this] { return now.load() / 1000; });

        PelmoMainModuleProtocol::setMainModule(&hub);
        network = std::make_shared<PelmoNetModule>();
        network->setConfigure(std::make_shared<PelmoBaseRequestConfiguration>());
        network->setResponseClass(&PelmoResponseModel::staticMetaObject);
        hub.setNetworkModule(network);
        // This fake gets the hub because it must see the lock that holds pulls back.
        receive = std::make_shared<FakeReceive>(&hub);
        contacts = std::make_shared<FakeContacts>();
        chat = std::make_shared<FakeChat>();
        plugs = std::make_shared<FakePlugManager>();
        hub.setMsgReceiveModule(receive);
        hub.setContactModule(contacts);
        hub.setChatModule(chat);
        hub.setPlugManager(plugs);

        QVRDBHelper *db = hub.dbModule();
        // The tables have to exist before old rows can be deleted from them.
        db->createTableWithModelClass<CoInfoData>();
        db->createTableWithModelClass<LoginUserData>();
        db->deleteWithClass(QVRRecordClass::of<CoInfoData>(), QVRDBWhere());
        LoginUserData::clearStored(kMid);
        clearPreferences();
        // Fixed versions keep the version marker and the reported version the same on every
        // machine.
        PelmoAppSettings::setBuildVersion(100);
        PelmoAppSettings::setShortVersion(QStringLiteral("5.3.2"));
    }

    void TearDown() override
    {
        // Answers still on their way arrive while everything is alive.
        settle(300);
        // The app was built on the hub and goes while the hub is still registered and its modules
        // are in place.
        app.reset();
        window.reset();
        // The condition never holds, so this is a plain wait of 50 ms for work left over from the
        // destruction.
        waitUntil([] { return false; }, 50);
        PelmoMainModuleProtocol::setMainModule(nullptr);
        // The clock and the network override are process-wide; a clock left in place would read a
        // destroyed fixture.
        QVRTimeUtil::setClock({});
        NetworkUtil::setStatusOverride({});
        PelmoAppSettings::setBuildVersion(0);
        PelmoAppSettings::setShortVersion(QString());
        clearPreferences();
        gateway.stop();
    }

    // Runs before and after each test. The list is kept by hand, so a new preference written
    // during a launch has to be added here or removed by its test, or it leaks into the next one.
    // Member keys are cleared for kMid only.
    void clearPreferences()
    {
        UserDefaults &d = UserDefaults::standardUserDefaults();
        for (const QString &key :
             {UserDefaultsKeyManager::getCheckUpdataAppTime(), UserDefaultsKeyManager::getAppNewDicCode(),
              UserDefaultsKeyManager::getCheckUpdateRemindVersion(kMid), UserDefaultsKeyManager::getReportLoginLog(kMid),
              UserDefaultsKeyManager::getJrmfTokenUpdateTime(kMid), UserDefaultsKeyManager::getCurrentVersion(),
              UserDefaultsKeyManager::getShowRedevnKey(kMid, QString()), UserDefaultsKeyManager::getJRMFEnvironment(),
              UserDefaultsKeyManager::getFontSelect(kMid, QString()),
              UserDefaultsKeyManager::getFirstEnterAppKey(kMid, QString())})
            d.removeObjectForKey(key);
        // The token lives in the keychain, which removing preferences does not touch.
        Keychain::remove(UserDefaultsKeyManager::getJrmfTokenWithUserMid(kMid));
    }

    // Logs in only in the hub's memory. A test that needs the session to survive a fresh load
    // calls inserToStorage on the returned user, which is the same object the hub holds.
    std::shared_ptr<LoginUserData> logIn(const QString &coId = kCoId, qint64 loginType = 1)
    {
        auto user = std::make_shared<LoginUserData>();
        user->mid = kMid;
        user->setUserMid(kMid);
        user->setCoId(coId);
        // Has to equal the session key given to the gateway in SetUp, so that both sides use the
        // same one.
        user->key = kKey;
        user->loginType = loginType;
        user->joinStatus = 1;
        hub.setLoginUser(user);
        return user;
    }

    // A shown key window for the overlays and prompts.
    Window *makeWindow()
    {
        window = std::make_unique<Window>();
        window->makeKeyAndVisible();
        return window.get();
    }

    // The fixture owns the app; the returned pointer is good until app is reset or makeApp is
    // called again.
    PelmoAppDelegate *makeApp()
    {
        // The hub's user module comes from the account feature.
        AccountRegistration::registerUserModule();
        app = std::make_unique<PelmoAppDelegate>(&hub);
        return app.get();
    }

    static QJsonObject ok(const QJsonObject &extra = {})
    {
        QJsonObject out{{QStringLiteral("ret"), 0}, {QStringLiteral("msg"), QStringLiteral("ok")}};
        // Extra values go in last and replace defaults of the same name, so passing ret as 5 gives
        // 5 and not 0.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            out.insert(it.key(), it.value());
        return out;
    }

    int count(int itype) const { return int(gateway.requests(itype).size()); }
    bool waitForRequests(int itype, int n) const
    {
        // Returns as soon as enough requests are there and gives up after 20 seconds. More than n
        // also passes, so an exact number needs a check with count.
        return waitUntil([this, itype, n] { return count(itype) >= n; }, 20000);
    }
    // Lets answers that are on their way arrive.
    static void settle(int ms = 300) { waitUntil([] { return false; }, ms); }

    FakeGateway gateway;
    // Members die in reverse order, so an app or window still left is destroyed before the hub it
    // refers to.
    PelmoMainModule hub;
    std::shared_ptr<PelmoNetModule> network;
    std::shared_ptr<FakeReceive> receive;
    std::shared_ptr<FakeContacts> contacts;
    std::shared_ptr<FakeChat> chat;
    std::shared_ptr<FakePlugManager> plugs;
    std::unique_ptr<Window> window;
    std::unique_ptr<PelmoAppDelegate> app;
    // Milliseconds since the epoch; atomic because the clock lambda may run on a thread other than
    // the test's.
    std::atomic<qint64> now{0};
};
