/*
 * Gives each test a complete contact environment around a local gateway. SetUp points the client
 * at that gateway through the user defaults, logs a member in, wires the network, receive and
 * contact modules into the hub, empties the contact tables and shows a window. A test then writes
 * rows with the static helpers, opens a page with host() and waits in loaded() until the list
 * holds the expected number of contacts. Login and rows meet on the same member and company ids,
 * so the helpers must keep using the shared constants. TearDown removes the screens first and the
 * modules after them.
 */
#pragma once

// The contact screens on the test's own database: a hub with a logged-in
// member of company 20001, the contact store, the real message receive
// module talking to a fake gateway (which records the read reports), a
// shown window, and stand-ins for the screens the lists open.

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoBaseRequestConfiguration.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/ContactRegistration.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"

#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayRequest.h"
#include "TestSupport.h"

#include "Network/NetworkUtil.h"
#include "foundation/UserDefaults.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

// Records what a picker reports.
class PickerOwner : public NavContactViewControllerDelegate {
public:
    bool contactViewControllerGetDataSigleSelect(NavContactViewController *, const Person &person) override
    {
        // Picks are kept in call order, so a test can check who was chosen and how often.
        chosen.append(person);
        return false;
    }
    QList<Person> chosen;
};

class ContactScreensTest : public ::testing::Test {
protected:
    static inline const QString kMe = QStringLiteral("a0000000000000000000000000000001");
    static inline const QString kCompany = QStringLiteral("20001");
    // Pass this to a helper to make a row outside the login company.
    static inline const QString kOtherCompany = QStringLiteral("20002");

    void SetUp() override
    {
        // Must come first: baseUrl() is read below, and logIn() needs the gateway for its key.
        ASSERT_TRUE(gateway.start());
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        // The flag and the address belong together. The standard defaults outlive a test, so each
        // SetUp overwrites them with the address of its own gateway.
        defaults.setBool(UserDefaultsKeyManager::getServerSelectkey(), true);
        defaults.setString(UserDefaultsKeyManager::getPriviteServerkey(), gateway.baseUrl());
        NetworkUtil::setStatusOverride([] { return true; });
        // Nothing changed on the server since the stored rows.
        gateway.on(357, [](const GatewayRequest &) {
            // An answer with an empty list brings no rows of its own, so the lists show what the
            // test stored.
            return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("list"), QJsonArray()},
                               {QStringLiteral("total"), 0}};
        });

        // The hub is a member of this fixture and only its address is registered, so TearDown has
        // to clear it again.
        PelmoMainModuleProtocol::setMainModule(&hub);
        logIn(1);
        auto network = std::make_shared<PelmoNetModule>();
        network->setConfigure(std::make_shared<PelmoBaseRequestConfiguration>());
        network->setResponseClass(&PelmoResponseModel::staticMetaObject);
        hub.setNetworkModule(network);
        // Silent effects keep a received message from raising a notification, a sound or a badge
        // on the machine that runs the tests.
        PelmoMsgReceiveModule::Effects effects;
        effects.localNotification = [](const QString &) {};
        effects.playSound = [](bool) {};
        effects.updateBadges = [](int) {};
        effects.badgeTotal = [] { return 0; };
        receive = std::make_shared<PelmoMsgReceiveModule>(&hub, effects);
        hub.setMsgReceiveModule(receive);

        QVRDBHelper *db = hub.dbModule();
        // The tables must exist before the loop below can delete from them.
        db->createTableWithModelClass<CompanyContactData>();
        db->createTableWithModelClass<FriendContactData>();
        db->createTableWithModelClass<CoInfoData>();
        db->createTableWithModelClass<DepartmentData>();
        db->createTableWithModelClass<PelmoMsgReceivedModel>();
        // An empty condition matches all rows, so each test starts with these five tables empty. A
        // table added above needs its class in this list too.
        for (const QVRRecordClass *cls :
             {&QVRRecordClass::of<CompanyContactData>(), &QVRRecordClass::of<FriendContactData>(),
              &QVRRecordClass::of<CoInfoData>(), &QVRRecordClass::of<DepartmentData>(),
              &QVRRecordClass::of<PelmoMsgReceivedModel>()})
            db->deleteWithClass(*cls, QVRDBWhere());
        store = std::make_shared<ContactModule>([](const std::shared_ptr<ServiceParam> &) { return nullptr; });
        hub.setContactModule(store);

        ContactRegistration::registerScreens();
        for (const char *id : {"ContactInfoViewController", "FriendDetailInfoViewController", "NewContactViewController",
                               "DepartmentRootViewController", "MyFriendContactsViewController"})
            ControllerManager::registerScreen(QString::fromLatin1(id), [id] {
                // The object name carries the id, so a test can tell which screen was opened. The
                // lambda copies only the pointer, which holds because string literals live as long
                // as the program.
                auto *screen = new ViewController();
                screen->setObjectName(QString::fromLatin1(id));
                return screen;
            });
        window = std::make_unique<Window>();
        window->resize(375, 667);
        window->makeKeyAndVisible();
    }

    void TearDown() override
    {
        window->setRootViewController(nullptr);
        // The condition never holds, so this lasts the full 200 ms and gives pending work of the
        // removed screens time to run while the store and the hub still exist.
        waitUntil([] { return false; }, 200);
        window.reset();
        store.reset();
        receive.reset();
        // Without this the global pointer would outlive the hub it points to.
        PelmoMainModuleProtocol::setMainModule(nullptr);
        NetworkUtil::setStatusOverride({});
        gateway.stop();
    }

    // Sets a new user record as the hub's login user and returns that same record. SetUp logs in
    // with status 1; a test can call this again with another status to replace the login.
    std::shared_ptr<LoginUserData> logIn(qint64 joinStatus)
    {
        auto user = std::make_shared<LoginUserData>();
        user->mid = kMe;
        user->setUserMid(kMe);
        user->setCoId(kCompany);
        user->joinStatus = joinStatus;
        user->key = loggedInKey(gateway, kMe);
        hub.setLoginUser(user);
        return user;
    }

    // Stores the row directly, without the gateway. mid is the person listed, while userMid is the
    // member whose contacts he belongs to, here the login member.
    static std::shared_ptr<CompanyContactData> colleague(const QString &mid, const QString &name, const QString &pinyin,
                                                         quint64 status = 1, const QString &coId = kCompany)
    {
        auto c = std::make_shared<CompanyContactData>();
        c->setUserMid(kMe);
        c->mid = mid;
        c->setCoId(coId);
        c->mName = name;
        c->setpinyinValue(pinyin);
        c->status = status;
        c->setmodifyTimeValue(QStringLiteral("2026-01-01 00:00:00"));
        c->inserToStorage();
        return c;
    }
    static void company(const QString &coId, const QString &name, qint64 status)
    {
        auto c = std::make_shared<CoInfoData>();
        c->setUserMid(kMe);
        c->setCoId(coId);
        c->coName = name;
        c->status = status;
        c->inserToStorage();
    }
    // Stores a message as if it had already arrived, unread unless readed is given. The content is
    // an empty JSON object, so it parses but holds no fields.
    static void notice(const QString &sendNo, int msgType, qint64 readed = 0, const QString &coId = kCompany)
    {
        auto m = std::make_shared<PelmoMsgReceivedModel>();
        m->setUserMid(kMe);
        m->send_no = sendNo;
        m->msgType = msgType;
        m->warn_type = 1;
        m->readed = readed;
        m->setCoId(coId);
        m->content = QStringLiteral("{}");
        m->inserToStorage();
    }

    // A contact navigation stack of the type with `root` as its first page.
    NavContactViewController *host(ViewController *root, int type)
    {
        nav = new NavContactViewController(root);
        // Type and delegate are set before the stack enters the window, so its pages can find them
        // when they are first shown.
        nav->setType(type);
        nav->setContactDelegate(&owner);
        window->setRootViewController(nav);
        ScreenTestHelpers::settle();
        return nav;
    }

    // Waits until the list applied a store answer.
    template <class Screen>
    static bool loaded(Screen *screen, qsizetype count)
    {
        // The number must match exactly, and false means that 5 seconds went by without it.
        // Waiting for 0 on a list that starts empty succeeds at once and proves no answer.
        return waitUntil([&] { return screen->contacts().size() == count; }, 5000);
    }

    // The gateway is new for each test, so this count starts at zero.
    int readReports() const { return int(gateway.requests(373).size()); }

    FakeGateway gateway;
    // Members are destroyed in reverse order, so the hub outlives the receive module that was
    // built with its address.
    PelmoMainModule hub;
    std::shared_ptr<PelmoMsgReceiveModule> receive;
    std::shared_ptr<ContactModule> store;
    std::unique_ptr<Window> window;
    // Null until host() runs, and not deleted by the fixture.
    NavContactViewController *nav = nullptr;
    // host() passes its address as the delegate, so it has to live as long as the stack.
    PickerOwner owner;
};
