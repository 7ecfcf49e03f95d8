/*
 * Puts the receive engine between scripted inputs and recorders, so that a test can compare what
 * it fed in with what came out. A test builds messages with msg, registers handlers with
 * addHandler, lets the engine work, calls settle to run what is queued on the main thread, and
 * then reads the lists filled by the handlers, the effect callbacks and the refresh observer.
 * Stored rows come back through storedSendNos, acknowledgements through lastAcknowledged. The
 * callbacks write into the fixture itself, so TearDown destroys the engine while those lists still
 * exist.
 */
#pragma once

// The receive engine on a hub of its own: a logged-in member, the received
// message table, the network module pointed at the fake gateway with its
// message inbox, handlers scripted by the test, and the platform effects
// (notifications, sounds, badges) and refresh posts recorded.

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoBaseRequestConfiguration.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Network/NetworkUtil.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoBaseMessageHandle.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"

#include "FakeGateway.h"
#include "GatewayMessages.h"
#include "TestSupport.h"

#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "SourceTree.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

using Message = PelmoMsgReceiveModule::Message;
using Messages = PelmoMsgReceiveModule::Messages;

// A handler scripted by the test: takes its types (or what `takes` says),
// sets its refresh bit and category, and records what it was offered.
class ScriptedHandle : public PelmoBaseMessageHandle {
public:
    // A negative category makes the handler leave msgType as the message brought it; bit is
    // written to updateType of each message it takes.
    ScriptedHandle(quint64 module, QSet<QString> types, int bit, int category = 12)
        : PelmoBaseMessageHandle(module), types(std::move(types)), bit(bit), category(category)
    {
    }

    // The send number goes into offered before the decision, so a refused message shows up in
    // offered but not in taken. When takes is set it decides alone and types is not looked at.
    bool handle(const Message &m) override
    {
        offered.append(m->send_no);
        const bool take = takes ? takes(m) : types.contains(m->btype);
        if (!take)
            return false;
        taken.append(m->send_no);
        fill(m);
        return true;
    }
    bool respondsToGroupHandle() const override { return groups; }
    // The whole group is taken or refused by the type of its first message, and takes is not
    // consulted. The group must not be empty, because first() needs an element. Messages 1 and 2
    // offered together are recorded as the single entry "1,2" in groupsOffered, but as two entries
    // in taken.
    bool groupHandle(const Messages &group) override
    {
        QStringList numbers;
        for (const Message &m : group)
            numbers.append(m->send_no);
        groupsOffered.append(numbers.join(QLatin1Char(',')));
        if (!groupTakes || !types.contains(group.first()->btype))
            return false;
        taken.append(numbers);
        for (const Message &m : group)
            fill(m);
        return true;
    }

    // Can be const because it changes the message behind the pointer, not the handler. The
    // engine's own message object therefore carries these values once the handler returns.
    void fill(const Message &m) const
    {
        m->updateType = bit;
        if (category >= 0)
            m->msgType = category;
        m->couldInterMsgCenter = true;
    }

    QSet<QString> types;
    int bit;
    int category;
    // Off by default, so respondsToGroupHandle answers false until a test turns it on; groupTakes
    // then chooses between taking and refusing.
    bool groups = false;
    bool groupTakes = true;
    std::function<bool(const Message &)> takes;
    QStringList offered;
    QStringList taken;
    QStringList groupsOffered;
};

class MessageTest : public ::testing::Test {
protected:
    static constexpr const char *kMid = "10001";
    static constexpr const char *kKey = "5f1d0c0a3b6e4a2f9c1e7d8b2a4c6e10";

    void SetUp() override
    {
        ASSERT_TRUE(gateway.start());
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << qPrintable(error);
        // The gateway and the login user below get the same member id and key, so both ends work
        // with one session key.
        gateway.setSessionKey(QString::fromLatin1(kMid), QString::fromLatin1(kKey));
        inbox = std::make_unique<GatewayMessages>(gateway);
        inbox->install();

        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        // The server address comes from the running gateway, so these defaults can be written only
        // after start() has succeeded.
        defaults.setBool(UserDefaultsKeyManager::getServerSelectkey(), true);
        defaults.setString(UserDefaultsKeyManager::getPriviteServerkey(), gateway.baseUrl());
        // Reports the network as available whatever the state of the machine that runs the tests.
        NetworkUtil::setStatusOverride([] { return true; });

        PelmoMainModuleProtocol::setMainModule(&hub);
        auto user = std::make_shared<LoginUserData>();
        user->mid = QString::fromLatin1(kMid);
        user->setCoId(QStringLiteral("20001"));
        user->key = QString::fromLatin1(kKey);
        hub.setLoginUser(user);
        auto network = std::make_shared<PelmoNetModule>();
        network->setConfigure(std::make_shared<PelmoBaseRequestConfiguration>());
        network->setResponseClass(&PelmoResponseModel::staticMetaObject);
        hub.setNetworkModule(network);

        QVRDBHelper *db = hub.dbModule();
        // The order matters: the table must exist before rows are deleted from it, and triggers
        // left by an earlier test go before this test inserts anything. "if exists" lets the drops
        // succeed when no trigger was planted, and the empty condition deletes every row.
        db->createTableWithModelClass<PelmoMsgReceivedModel>();
        // Faults a test planted on the table.
        for (const char *sql : {"drop trigger if exists refuse13", "drop trigger if exists childOnInsert"})
            ASSERT_TRUE(db->executeSQL(QString::fromLatin1(sql), {}, QStringLiteral("PelmoMsgReceivedModel"))) << sql;
        db->deleteWithClass(QVRRecordClass::of<PelmoMsgReceivedModel>(), QVRDBWhere());

        PelmoMsgReceiveModule::Effects effects;
        effects.localNotification = [this](const QString &alert) { notifications.append(alert); };
        effects.playSound = [this](bool openChat) { sounds.append(openChat ? "chat" : "new"); };
        effects.updateBadges = [this](int total) { badges.append(total); };
        // Reads the fixture's field at the time of the call, so a test can change badgeTotal after
        // SetUp and the engine sees the new number.
        effects.badgeTotal = [this] { return badgeTotal; };
        engine = std::make_unique<PelmoMsgReceiveModule>(&hub, effects);

        refreshToken = NotificationCenter::defaultCenter().addObserver(
            PelmoMainModule::kViewControllerUpdateNotification,
            [this](const Notification &n) { refreshes.append(n.object.toInt()); });
    }

    void TearDown() override
    {
        // Removed before settle, so refresh posts that are still queued are not recorded during
        // the shutdown.
        NotificationCenter::defaultCenter().removeObserver(refreshToken);
        settle();
        // A batch already past the engine's liveness check still runs on the handle queue.
        dispatchWaitForBackground(20000);
        // Reset only after the main queue and the background work have been given time to finish.
        // The engine holds a pointer to hub and callbacks into this fixture, so it must go before
        // either of them.
        engine.reset();
        PelmoMainModuleProtocol::setMainModule(nullptr);
        NetworkUtil::setStatusOverride({});
        gateway.stop();
    }

    // Runs what the engine handed to the main queue.
    static void settle()
    {
        // Several passes, because work run in one pass can queue more work for the next.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    static Message msg(const QString &sendNo, const QString &btype, int warn = 1, const QString &warnContent = {},
                       int voice = 0)
    {
        auto m = std::make_shared<PelmoMsgReceivedModel>();
        m->send_no = sendNo;
        m->btype = btype;
        m->warn_type = warn;
        m->warn_content = warnContent;
        m->voiceType = voice;
        m->content = QStringLiteral("{}");
        return m;
    }

    std::shared_ptr<ScriptedHandle> addHandler(QSet<QString> types, int bit = 1, int category = 12)
    {
        // The module number starts at 100 and rises with each call, so two handlers in one test
        // get 100 and 101 and never share a number.
        auto h = std::make_shared<ScriptedHandle>(quint64(handlerCount++), std::move(types), bit, category);
        engine->addHandle(h);
        return h;
    }

    QStringList storedSendNos(const QString &where = QStringLiteral("1=1")) const
    {
        QStringList out;
        // Adding 0 makes SQLite compare the send numbers as numbers: 9 comes before 10, while as
        // text "10" would come first.
        for (const auto &m : hub.dbModule()->search<PelmoMsgReceivedModel>(QVRDBWhere(where, {}), QStringLiteral("send_no+0")))
            out.append(m->send_no);
        return out;
    }

    // The sendNos of the last acknowledgement the gateway saw (null: none yet).
    QString lastAcknowledged(int code = 372)
    {
        if (!waitUntil([&] { return gateway.requests(code).size() > ackSeen.value(code); }, 10000))
            return QStringLiteral("<none>");
        ackSeen[code] = gateway.requests(code).size();
        const auto last = gateway.lastRequest(code);
        // A null string here means that the acknowledgement arrived without a sendNos field, which
        // is different from a field that is present but empty.
        return last->pairs.contains(QStringLiteral("sendNos")) ? last->value(QStringLiteral("sendNos")) : QString();
    }

    FakeGateway gateway;
    std::unique_ptr<GatewayMessages> inbox;
    PelmoMainModule hub;
    std::unique_ptr<PelmoMsgReceiveModule> engine;
    NotificationCenter::Token refreshToken{};
    QList<int> refreshes;
    QStringList notifications;
    QStringList sounds;
    QList<int> badges;
    int badgeTotal = 0;
    int handlerCount = 100;
    QHash<int, qsizetype> ackSeen;
};
