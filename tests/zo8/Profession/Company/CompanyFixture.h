/*
 * Runs the company screens on a real main module, network module and database, with a fake gateway
 * answering the requests. SetUp starts the gateway and stores its address in the user defaults,
 * then fills the hub, the tables and the account hooks, logs the member in, registers the screens
 * and finally shows the window. The main module, hooks and network status are process-wide, so
 * TearDown puts them back while the objects they point to still exist. Tests change the login or
 * the roles, push a screen, and then look at the gateway's requests, the stored companies or the
 * recorded notifications.
 */
#pragma once

// The company screens against the fake gateway's companies of the seeded
// world: 张伟 (10001) logged in with 示例科技 (20001) current, a shown
// window with a navigation stack over a plain root, his roles per company
// as the screens read them, and the join notifications recorded.

#include "Core/Hub/AccountHooks.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Company/PelmoModulePlugData.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Network/PelmoBaseRequestConfiguration.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/Account/UserModule.h"
#include "Profession/Company/CompanyRegistration.h"

#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayCompanies.h"
#include "GatewayRequest.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include "Network/NetworkUtil.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"

#include <QHash>
#include <gtest/gtest.h>

class CompanyScreensTest : public ::testing::Test {
protected:
    static inline const QString kMe = QStringLiteral("10001");

    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        companies = std::make_unique<GatewayCompanies>(gateway);
        companies->install();
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        defaults.setBool(UserDefaultsKeyManager::getServerSelectkey(), true);
        defaults.setString(UserDefaultsKeyManager::getPriviteServerkey(), gateway.baseUrl());
        // Reports the network as available whatever the state of the machine that runs the tests.
        NetworkUtil::setStatusOverride([] { return true; });

        PelmoMainModuleProtocol::setMainModule(&hub);
        auto network = std::make_shared<PelmoNetModule>();
        network->setConfigure(std::make_shared<PelmoBaseRequestConfiguration>());
        network->setResponseClass(&PelmoResponseModel::staticMetaObject);
        hub.setNetworkModule(network);
        hub.setUserModule(std::make_shared<UserModule>());
        QVRDBHelper *db = hub.dbModule();
        db->createTableWithModelClass<CoInfoData>();
        db->createTableWithModelClass<LoginUserData>();
        db->createTableWithModelClass<CompanyContactData>();
        db->createTableWithModelClass<PelmoModulePlugData>();
        // Removes the company rows that an earlier test may have stored, so a test starts with no
        // companies until it stores them.
        db->deleteWithClass(QVRRecordClass::of<CoInfoData>(), QVRDBWhere());

        AccountHooks &hooks = AccountHooks::shared();
        // The copy is taken before the first hook is changed. The hooks set below capture this
        // fixture, so TearDown has to put the old ones back before the fixture is gone.
        savedHooks = hooks;
        hooks.loginUser = [this] { return hub.loginUser(); };
        hooks.networkModule = [this] { return hub.networkModule().get(); };
        // Looks the role up at the time of the call, so a test can change the roles after SetUp. A
        // company without an entry gives no value instead of 0: "20001" gives 3, "20002" gives 1
        // and "20003" gives nothing.
        hooks.companyContactRole = [this](const QString &, const QString &coId) -> std::optional<qint64> {
            if (!roles.contains(coId))
                return std::nullopt;
            return roles.value(coId);
        };
        hooks.deleteAllDataWithCoId = {};
        logIn(QStringLiteral("20001"), 1);

        CompanyRegistration::registerScreens();
        // Registers plain controllers under these ids, each carrying its id as object name, so a
        // test can tell which one was opened. The lambda keeps only the pointer, which stays valid
        // because it points to a string literal.
        for (const char *id : {"MainViewController", "ZTAvScanViewController", "QRCodeViewController", "StatisticsViewController"})
            ControllerManager::registerScreen(QString::fromLatin1(id), [id] {
                auto *screen = new ViewController();
                screen->setObjectName(QString::fromLatin1(id));
                return screen;
            });
        joinToken = NotificationCenter::defaultCenter().addObserver(
            PelmoMainModule::kJoinNewCompanyNotification, [this](const Notification &n) { joined.append(n.object); });
        window = std::make_unique<Window>();
        window->resize(375, 667);
        root = new ViewController();
        root->setObjectName(QStringLiteral("root"));
        nav = new BaseNavViewController(root);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
    }

    void TearDown() override
    {
        // The observer goes first because it writes into this fixture, and closing the screens
        // could still post notifications.
        NotificationCenter::defaultCenter().removeObserver(joinToken);
        window->setRootViewController(nullptr);
        // The condition is never true, so this simply lets events run for the full 200. Work left
        // over from the closed screens can finish while the hub and the gateway are still there.
        waitUntil([] { return false; }, 200);
        window.reset();
        AccountHooks::shared() = savedHooks;
        PelmoMainModuleProtocol::setMainModule(nullptr);
        NetworkUtil::setStatusOverride({});
        gateway.stop();
    }

    // Can be called again during a test to change the company, join status or login type. It
    // replaces the hub's login user, and the loginUser hook asks the hub each time, so it follows
    // the change.
    std::shared_ptr<LoginUserData> logIn(const QString &coId, qint64 joinStatus, qint64 loginType = 1)
    {
        auto user = std::make_shared<LoginUserData>();
        user->mid = kMe;
        user->setUserMid(kMe);
        user->setCoId(coId);
        user->joinStatus = joinStatus;
        user->loginType = loginType;
        user->key = loggedInKey(gateway, kMe);
        hub.setLoginUser(user);
        return user;
    }

    // The member's companies as the gateway lists them, stored.
    void storeServerCompanies()
    {
        for (const QJsonValue &v : companies->companiesOf(kMe)) {
            auto c = std::make_shared<CoInfoData>();
            c->initWithDictionary(v.toObject().toVariantMap());
            // The owner is set after the dictionary is read and before the row is stored. stored()
            // searches by member and company, so a row without the owner would not be found.
            c->setUserMid(kMe);
            c->inserToStorage();
        }
    }

    // Reads the row from the database, so a test sees what was really saved and not an object held
    // by a screen.
    std::shared_ptr<CoInfoData> stored(const QString &coId)
    {
        return hub.dbModule()->searchSingle<CoInfoData>(QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {kMe, coId}));
    }

    ViewController *top() { return nav->topViewController(); }

    template <class Screen>
    Screen *push(const QString &identifier)
    {
        auto *screen = qobject_cast<Screen *>(ControllerManager::instantiateViewControllerWithIdentifier(identifier));
        nav->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        return screen;
    }

    // Waits until the gateway holds at least this many requests of the kind, and returns false
    // when the time runs out. It does not tell new requests from earlier ones, so waiting for a
    // second one needs a count of 2.
    bool requested(int itype, int count = 1)
    {
        return waitUntil([&] { return gateway.requests(itype).size() >= count; }, 5000);
    }

    // The companies object is built on the gateway. Members are destroyed in reverse order, so
    // declaring the gateway first lets it outlive that object.
    FakeGateway gateway;
    std::unique_ptr<GatewayCompanies> companies;
    PelmoMainModule hub;
    AccountHooks savedHooks;
    QHash<QString, qint64> roles{{QStringLiteral("20001"), 3}, {QStringLiteral("20002"), 1}};
    NotificationCenter::Token joinToken = 0;
    QList<QVariant> joined;
    std::unique_ptr<Window> window;
    ViewController *root = nullptr;
    BaseNavViewController *nav = nullptr;
};
