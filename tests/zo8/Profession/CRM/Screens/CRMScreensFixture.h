/*
 * Builds a logged-in client register around each test, so that a screen can be driven for real and
 * its requests read back from the gateway. SetUp works from the server outwards: the gateway must
 * be running before its address goes into the user defaults, and the tables must exist and be
 * empty before rows go in, while the window comes last. The hub and the user defaults are shared
 * by the whole process, so what one test leaves there meets the next unless SetUp or TearDown
 * resets it. Tests derive from the fixture, present a screen over home, and check what it sent
 * through waitForRequests, lastField and lastHas.
 */
#pragma once

// The client register's screens against the fake gateway's seeded clients:
// zhangwei of company 20001 logged in, his colleagues in the contact store,
// the company's stored information items, a fixed map source the test
// feeds, stand-ins for the screens of later features that record what they
// were handed, and a shown window with a navigation stack.

#include "../../Public/Place/PlaceFakes.h"

#include "Profession/CRM/CRMRegistration.h"
#include "Profession/CRM/Model/CRMClientData.h"
#include "Profession/CRM/Model/CRMClientInformationData.h"
#include "Profession/Contact/ContactModule.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Network/PelmoBaseRequestConfiguration.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Storage/UserDefaultsKeyManager.h"

#include "FakeGateway.h"
#include "GatewayCrm.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include "Network/NetworkUtil.h"
#include "foundation/UserDefaults.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <gtest/gtest.h>

// A screen of a later feature: keeps what was set on it by key.
class CRMStandIn : public BaseViewController {
public:
    using BaseViewController::BaseViewController;
};

class CRMScreensTest : public ::testing::Test {
protected:
    // SetUp logs this member in, and colleague() and item() write the same id as the owner of each
    // row they store.
    static inline const QString kMid = QStringLiteral("10001");
    static inline const QString kLi = QStringLiteral("10002");
    static inline const QString kWang = QStringLiteral("10003");
    static inline const QString kCoId = QStringLiteral("20001");
    static inline const QString kKey = QStringLiteral("5f1d0c0a3b6e4a2f9c1e7d8b2a4c6e10");
    // Inside the shipped places of Hangzhou, as the run command sets it.
    static constexpr double kHereLat = 30.2741;
    // The search tests expect the pair with six decimals: 30.2741 is sent as pointx 30.274100 and
    // 120.1551 as pointy 120.155100.
    static constexpr double kHereLon = 120.1551;

    static void SetUpTestSuite()
    {
        // googletest calls SetUpTestSuite once for each suite, and several suites may derive from
        // this class. The static local keeps the registration to one run per process.
        static bool once = [] {
            CRMRegistration::registerScreens();
            for (const char *id : {"CRMFollowRecordViewController", "CRMClientNewOrEditTabelViewController",
                                   "CRMClientManageViewController", "CRMPhoneViewController"})
                ControllerManager::registerScreen(QString::fromLatin1(id), [id] {
                    // The factory runs long after the loop has ended. It holds a copy of id, which
                    // points at a string literal and so stays valid.
                    auto *screen = new CRMStandIn();
                    screen->setObjectName(QString::fromLatin1(id));
                    return screen;
                });
            return true;
        }();
        Q_UNUSED(once)
    }

    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << qPrintable(error);
        ASSERT_TRUE(gateway.start());
        gateway.setSessionKey(kMid, kKey);
        crm = std::make_unique<GatewayCrm>(gateway);
        crm->install();
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        // Points the program at the fake gateway. baseUrl is read after start(), so the address is
        // that of the running server.
        defaults.setBool(UserDefaultsKeyManager::getServerSelectkey(), true);
        defaults.setString(UserDefaultsKeyManager::getPriviteServerkey(), gateway.baseUrl());
        // The defaults outlive a test, so a value saved under this member and company by an
        // earlier test has to go.
        defaults.removeObjectForKey(UserDefaultsKeyManager::getCRMScreenMid(kMid, kCoId));
        // The network status reads as true whatever the test machine is connected to.
        NetworkUtil::setStatusOverride([] { return true; });
        auto user = std::make_shared<LoginUserData>();
        user->mid = kMid;
        user->setUserMid(kMid);
        user->setCoId(kCoId);
        user->key = kKey;
        user->joinStatus = 1;
        hub.setLoginUser(user);
        auto network = std::make_shared<PelmoNetModule>();
        network->setConfigure(std::make_shared<PelmoBaseRequestConfiguration>());
        network->setResponseClass(&PelmoResponseModel::staticMetaObject);
        hub.setNetworkModule(network);
        QVRDBHelper *db = hub.dbModule();
        for (const QVRRecordClass *cls : {&QVRRecordClass::of<CompanyContactData>(), &QVRRecordClass::of<CoInfoData>(),
                                          &QVRRecordClass::of<CRMClientInformationData>()}) {
            // The table has to exist before it can be emptied. The condition-free delete then
            // removes rows of earlier tests, which the shared database would otherwise still hold.
            db->createTableWithModelClass(*cls);
            db->deleteWithClass(*cls, QVRDBWhere());
        }
        // The service function returns null, so colleagues come from the rows stored below and not
        // from a request.
        store = std::make_shared<ContactModule>([](const std::shared_ptr<ServiceParam> &) { return nullptr; });
        hub.setContactModule(store);
        colleague(kMid, QStringLiteral("张伟"));
        colleague(kLi, QStringLiteral("李娜"));
        colleague(kWang, QStringLiteral("王强"));
        item(QStringLiteral("customer_class"), QStringLiteral("客户分类"), {QStringLiteral("重点客户"), QStringLiteral("普通客户")});
        item(QStringLiteral("customer_level"), QStringLiteral("客户分级"),
             {QStringLiteral("A级"), QStringLiteral("B级"), QStringLiteral("C级")});
        // With no options the row's info stays unset, which gives the tests an item without
        // choices.
        item(QStringLiteral("customer_source"), QStringLiteral("客户来源"), {});
        maps = std::make_unique<MapFakes>();
        maps->reachable = false;  // a fix answers at once, without its address
        window = std::make_unique<Window>();
        window->resize(375, 667);
        home = new BaseNavViewController(new BaseViewController());
        window->setRootViewController(home);
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
    }

    void TearDown() override
    {
        // The root goes first and the event loop runs for 100 ms, so that pending work and
        // deferred deletions finish while the window, the map source and the gateway still exist.
        window->setRootViewController(nullptr);
        QTest::qWait(100);
        window.reset();
        maps.reset();
        // The gateway stops before crm is destroyed, so that no late request is taken once crm is
        // gone.
        gateway.stop();
        crm.reset();
        store.reset();
        hub.setLoginUser(nullptr);
        NetworkUtil::setStatusOverride({});
    }

    // Two ids are at work here: kMid owns the row and mid is the colleague it describes.
    static void colleague(const QString &mid, const QString &name)
    {
        auto c = std::make_shared<CompanyContactData>();
        c->setUserMid(kMid);
        c->mid = mid;
        c->setCoId(kCoId);
        c->mName = name;
        c->status = 1;
        c->setmodifyTimeValue(QStringLiteral("2026-01-01 00:00:00"));
        c->inserToStorage();
    }
    // The options go into info as compact JSON, one object each: A级, B级 and C级 become
    // [{"dictValue":"A级"},{"dictValue":"B级"},{"dictValue":"C级"}].
    static void item(const QString &key, const QString &name, const QStringList &options)
    {
        auto row = std::make_shared<CRMClientInformationData>();
        row->setUserMid(kMid);
        row->setCoId(kCoId);
        row->dictKey = key;
        row->dictName = name;
        QJsonArray list;
        for (const QString &option : options)
            list.append(QJsonObject{{QStringLiteral("dictValue"), option}});
        if (!options.isEmpty())
            row->info = QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
        row->inserToStorage();
    }

    // Waits until the gateway took `count` requests of that code.
    bool waitForRequests(int itype, int count)
    {
        // count is the total the gateway has logged for the code, not an increase: a caller that
        // has seen 2 requests waits for 3. It returns false after 5000 ms without them.
        const bool got = QTest::qWaitFor([&] { return int(gateway.requests(itype).size()) >= count; }, 5000);
        // A logged request is not yet an answered one; the extra 60 ms lets the answer reach the
        // screen before the caller looks at it.
        QTest::qWait(60);
        ScreenTestHelpers::settle();
        return got;
    }
    QString lastField(const QString &key) const
    {
        const auto r = gateway.lastRequest(1501);
        return r ? r->value(key) : QStringLiteral("<none>");
    }
    // Also false when there was no request, so wait for one before expecting a field to be absent.
    bool lastHas(const QString &key) const
    {
        const auto r = gateway.lastRequest(1501);
        return r && r->pairs.contains(key);
    }
    ViewController *top() const { return home->topViewController(); }

    // Declared ahead of crm, which is built from it: members are destroyed in reverse order, so
    // the gateway goes last.
    FakeGateway gateway;
    std::unique_ptr<GatewayCrm> crm;
    // The program's one hub: the screens reach it as the main module.
    PelmoMainModule &hub = *PelmoMainModule::mainModule();
    std::shared_ptr<ContactModule> store;
    std::unique_ptr<MapFakes> maps;
    std::unique_ptr<Window> window;
    // Set in SetUp as the window's root; not to be used once TearDown has taken the root away.
    NavigationController *home = nullptr;
};
