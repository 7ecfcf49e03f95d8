// A chat message reaches the other member exactly once, whatever cuts its
// send (SendOnceTable.h), and a text whose answer timed out is taken as
// sent once the server is found to have it; read before it was confirmed,
// it shows read once confirmed.

#include "SendOnceTable.h"

#include "../ChatFixture.h"

using namespace SendOnce;

class ChatSendOnce : public Table<ChatTest> {
protected:
    int sendCode() const override { return ChatModule::kSendCode; }
    int lookUpCode() const override { return ChatModule::kHistoryCode; }
    PelmoIMModule &sender() override { return *module; }

    Message send(const Kind &kind, const QString &label) override
    {
        auto talk = module->createIMModel(kFriend, kind.contentType);
        const QVariant file = compose(*talk, kind, label);
        module->sendMessage(talk, file, nullptr);
        return talk;
    }
    void setPlace(PelmoIMModel &message, const QString &placeJson) const override
    {
        message.content = placeJson;
    }

    Message stored(qint64 talkId) const override { return storedTalk(talkId); }

    std::shared_ptr<PelmoIMModule> relaunch() override
    {
        auto next = std::make_shared<ChatModule>();
        next->setShowText([this](const QString &text) { toasts.append(text); });
        next->correctionLaunching();
        return next;
    }

    void mark() override
    {
        storedBefore = chatGateway->conversation(kMid, kFriend).size();
        queuedBefore = inbox->inbox(kFriend).size();
    }

    QList<QJsonObject> copies() const override
    {
        QList<QJsonObject> out;
        for (const QJsonObject &row : chatGateway->conversation(kMid, kFriend).mid(storedBefore)) {
            if (row.value(QStringLiteral("from")).toString() == kMid)
                out.append(row);
        }
        // Each copy was queued for the other member once.
        EXPECT_EQ(inbox->inbox(kFriend).size() - queuedBefore, out.size());
        return out;
    }

    void expectSentAs(const PelmoIMModel &row, const QJsonObject &copy) const override
    {
        const auto &talk = static_cast<const TalkData &>(row);
        EXPECT_EQ(talk.reachStatu, 1);
        EXPECT_FALSE(talk.local);
        EXPECT_EQ(talk.sendNo, copy.value(QStringLiteral("sendNo")).toString());
        EXPECT_TRUE(db()->searchSingle<PelmoMsgReceivedModel>(
            QVRDBWhere(QStringLiteral("send_no=? and msgType=13"), {talk.sendNo})));
    }

    qsizetype storedBefore = 0;
    qsizetype queuedBefore = 0;
};

TEST_P(ChatSendOnce, TheOtherMemberGetsItOnce)
{
    runRow();
}

INSTANTIATE_TEST_SUITE_P(CutsByKind, ChatSendOnce,
                         ::testing::Combine(::testing::ValuesIn(kRows), ::testing::ValuesIn(kKinds)), caseName);

class ChatSendTimeOut : public ChatSendOnce {};

TEST_F(ChatSendTimeOut, ATextThatTheServerTookIsTakenAsSent)
{
    mark();
    std::atomic<int> stalls{1};
    proxy->stallWhen([&] { return !gateway.requests(601).isEmpty() && stalls-- > 0; });
    const auto talk = send(kKinds[0], QStringLiteral("慢"));
    // The client gives up on the answer after its time-out (a minute).
    ASSERT_TRUE(waitUntil([&] { return talk->dataStatu != 5; }, 90000));
    ASSERT_TRUE(waitUntil([&] { return talk->dataStatu == 0; }, 20000));
    EXPECT_EQ(storedTalk(talk->talkId)->dataStatu, 0);
    waitUntil([] { return false; }, 500);
    EXPECT_EQ(gateway.requests(601).size(), 1);
    EXPECT_EQ(copies().size(), 1);
}

// The partner reads a message whose send was cut off before the client
// knew its number; his read report arrives first. Once the message is
// confirmed, its row shows it read.
class ChatLateReadReport : public ChatSendOnce {
protected:
    void partnerReadsIt()
    {
        const auto made = copies();
        ASSERT_EQ(made.size(), 1);
        inbox->queue(kMid, {{"btype", 603},
                            {"warn_type", 0},
                            {"belongId", kFriend},
                            {"content", made.first().value(QStringLiteral("sendNo")).toString() + QStringLiteral("|3")}});
        pull(kMid);
    }
};

TEST_F(ChatLateReadReport, AMessageAnsweredAsARepeatAfterItsReportTurnsRead)
{
    mark();
    cutAfterTaken(true);
    const auto talk = send(kKinds[0], QStringLiteral("读了吗"));
    ASSERT_TRUE(waitUntil([&] { return lookUpCut && talk->dataStatu == 6; }, 30000));
    partnerReadsIt();
    EXPECT_EQ(storedTalk(talk->talkId)->reachStatu, 0);
    module->sendMessageRetry(talk);
    ASSERT_TRUE(waitUntil([&] { return storedTalk(talk->talkId)->dataStatu == 0; }, 30000));
    EXPECT_EQ(storedTalk(talk->talkId)->reachStatu, 2);
    EXPECT_EQ(copies().size(), 1);
}

TEST_F(ChatLateReadReport, AMessageTakenAsSentByItsLookUpAfterItsReportTurnsRead)
{
    mark();
    // The look-up waits at the gateway until the report was pulled.
    std::atomic<bool> asked{false};
    std::atomic<bool> reported{false};
    const auto history = gateway.rawHandler(ChatModule::kHistoryCode);
    gateway.onRaw(ChatModule::kHistoryCode, [this, history, &asked, &reported](const GatewayRequest &r) {
        asked = true;
        gateway.waitFor(30000, [&reported] { return reported.load(); });
        return history(r);
    });
    // The send's answer is lost.
    proxy->cutWhen([this, &asked] { return !gateway.requests(ChatModule::kSendCode).isEmpty() && !asked; });
    const auto talk = send(kKinds[0], QStringLiteral("看到了吗"));
    ASSERT_TRUE(waitUntil([&] { return asked.load(); }, 30000));
    partnerReadsIt();
    reported = true;
    gateway.notifyWaiters();
    ASSERT_TRUE(waitUntil([&] { return storedTalk(talk->talkId)->dataStatu == 0; }, 30000));
    EXPECT_EQ(storedTalk(talk->talkId)->reachStatu, 2);
    EXPECT_EQ(talk->reachStatu, 2);
}
