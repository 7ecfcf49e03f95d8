#pragma once

// One-to-one chat against the fake gateway: the transfer fixture's hub and
// session, the message layer and chat plugged in, the gateway's inbox and
// chat answers, and the chat handler on the hub's receive engine.

#include "../FileTransfer/TransferFixture.h"

#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Profession/Chat/ChatMessageHandle.h"
#include "Profession/Chat/ChatModule.h"
#include "Profession/Chat/ChatRegistration.h"
#include "Profession/Message/Model/ChatRemindData.h"
#include "Profession/Message/Model/TalkData.h"
#include "Profession/Message/MessageRegistration.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"

#include "GatewayChat.h"
#include "GatewayMessages.h"
#include "GatewayOutbox.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

using Messages = PelmoMsgReceiveModule::Messages;

class ChatTest : public TransferGatewayTest {
protected:
    static inline const QString kFriend = QStringLiteral("10002");
    static inline const QString kFriendKey = QStringLiteral("6a2e1d0b4c7f5b3a0d2f8e9c3b5d7f21");

    static void SetUpTestSuite()
    {
        static bool once = [] {
            MessageRegistration::registerWithHub();
            ChatRegistration::registerWithHub();
            return true;
        }();
        Q_UNUSED(once)
        TransferGatewayTest::SetUpTestSuite();
        static bool handler = [] {
            engine()->addHandle(std::make_shared<ChatMessageHandle>());
            return true;
        }();
        Q_UNUSED(handler)
    }

    void SetUp() override
    {
        TransferGatewayTest::SetUp();
        gateway.setSessionKey(kFriend, kFriendKey);
        inbox = std::make_unique<GatewayMessages>(gateway);
        inbox->install();
        chatGateway = std::make_unique<GatewayChat>(gateway, *inbox);
        chatGateway->install();
        db()->deleteWithClass(QVRRecordClass::of<TalkData>(), QVRDBWhere());
        db()->deleteWithClass(QVRRecordClass::of<PelmoMsgGroupData>(), QVRDBWhere());
        db()->deleteWithClass(QVRRecordClass::of<PelmoMsgReceivedModel>(), QVRDBWhere());
        db()->deleteWithClass(QVRRecordClass::of<PelmoMsgSenderModel>(), QVRDBWhere());
        db()->deleteWithClass(QVRRecordClass::of<ChatRemindData>(), QVRDBWhere());
        module = ChatRegistration::chatModule();
        module->setShowText([this](const QString &text) { toasts.append(text); });
    }

    void TearDown() override
    {
        gateway.stop();  // no request reaches a handler being destroyed
        chatGateway.reset();
        TransferGatewayTest::TearDown();
    }

    static std::shared_ptr<PelmoMsgReceiveModule> engine()
    {
        return std::dynamic_pointer_cast<PelmoMsgReceiveModule>(PelmoMainModule::mainModule()->msgReceiveModule());
    }

    static void loginAs(const QString &mid, const QString &key)
    {
        auto user = std::make_shared<LoginUserData>();
        user->mid = mid;
        user->key = key;
        PelmoMainModule::mainModule()->setLoginUser(user);
    }

    // Pulls the login member's inbox through the engine and waits until
    // the gateway saw it acknowledged.
    void pull(const QString &mid)
    {
        engine()->loadUnreadMsg(QString());
        ASSERT_TRUE(waitUntil([&] { return inbox->inbox(mid).isEmpty(); }, 20000));
        // The acknowledgement follows the handling; let the main thread run.
        waitUntil([] { return false; }, 200);
    }

    static QVariant picture(int w = 64, int h = 32)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image;
    }

    static std::shared_ptr<TalkData> storedTalk(qint64 talkId)
    {
        return db()->searchSingle<TalkData>(QVRDBWhere(QStringLiteral("talkId=?"), {talkId}));
    }
    static QList<std::shared_ptr<TalkData>> talks(const QString &owner)
    {
        return db()->search<TalkData>(QVRDBWhere(QStringLiteral("userMid=?"), {owner}), QStringLiteral("talkId+0"));
    }
    static QVariantMap contentOf(const GatewayRequest &r)
    {
        return QJsonDocument::fromJson(r.value(QStringLiteral("content")).toUtf8()).object().toVariantMap();
    }

    // A pushed message as the engine hands it over.
    static Messages::value_type received(const QString &btype, const QString &sendNo, const QString &content,
                                         const QString &belongId = QString())
    {
        auto m = std::make_shared<PelmoMsgReceivedModel>();
        m->btype = btype;
        m->send_no = sendNo;
        m->content = content;
        m->belongId = belongId;
        m->gmtCreate = QStringLiteral("1700000000000");
        return m;
    }
    static QString chatJson(const QString &friendId, const QString &meId, const QString &text,
                            const QString &type = QStringLiteral("0"), const QString &sendNo = QString(),
                            const QString &second = QString())
    {
        TalkData t;
        t.friend_id = friendId;
        t.me_id = meId;
        t.content = text;
        t.type = type;
        t.sendNo = sendNo;
        t.is_time_show = second;
        return t.toJSONText();
    }

    std::unique_ptr<GatewayMessages> inbox;
    std::unique_ptr<GatewayChat> chatGateway;
    std::shared_ptr<ChatModule> module;
    QStringList toasts;
};
