// A discussion message reaches the other members exactly once, whatever
// cuts its send (SendOnceTable.h). Its request carries no id of the
// client's, so the client finds the server's copy in the discussion's
// history before it takes a send as failed or sends it again.

#include "SendOnceTable.h"

#include "../../Discuss/DiscussFixture.h"

using namespace SendOnce;

class DiscussSendOnce : public Table<DiscussTest> {
protected:
    void SetUp() override
    {
        Table<DiscussTest>::SetUp();
        storeCopy(kWeekly);
    }

    int sendCode() const override { return DiscussModule::kSendCode; }
    int lookUpCode() const override { return DiscussModule::kHistoryCode; }
    PelmoIMModule &sender() override { return *discuss; }

    Message send(const Kind &kind, const QString &label) override
    {
        auto talk = discuss->createIMModel(kWeekly, kind.contentType);
        const QVariant file = compose(*talk, kind, label);
        discuss->sendMessage(talk, file, nullptr);
        return talk;
    }
    void setPlace(PelmoIMModel &message, const QString &placeJson) const override
    {
        static_cast<DiscussProgressData &>(message).locusContent = placeJson;
    }

    Message stored(qint64 talkId) const override { return storedProgress(talkId); }
    // 906 carries no id of the client's: a send still in the server's hands
    // when the member resends it would be made twice. The row shows the
    // send that never got through.
    bool firstHandledLate() const override { return false; }

    std::shared_ptr<PelmoIMModule> relaunch() override
    {
        auto next = std::make_shared<DiscussModule>();
        next->setShowText([this](const QString &text) { toasts.append(text); });
        next->correctionLaunching();
        return next;
    }

    void mark() override { storedBefore = discussGateway->messages(kWeekly).size(); }

    // Every stored message is queued for each member once.
    QList<QJsonObject> copies() const override
    {
        QList<QJsonObject> out;
        for (const QJsonObject &row : discussGateway->messages(kWeekly).mid(storedBefore)) {
            if (row.value(QStringLiteral("mid")).toVariant().toString() == kMid)
                out.append(row);
        }
        return out;
    }

    void expectSentAs(const PelmoIMModel &row, const QJsonObject &copy) const override
    {
        const auto &talk = static_cast<const DiscussProgressData &>(row);
        EXPECT_FALSE(talk.local);
        EXPECT_EQ(talk.rpId, copy.value(QStringLiteral("rpId")).toVariant().toString());
        EXPECT_TRUE(db()->searchSingle<PelmoMsgReceivedModel>(
            QVRDBWhere(QStringLiteral("send_no=? and msgType=6"), {talk.rpId})));
    }

    qsizetype storedBefore = 0;
};

TEST_P(DiscussSendOnce, TheOtherMembersGetItOnce)
{
    runRow();
}

INSTANTIATE_TEST_SUITE_P(CutsByKind, DiscussSendOnce,
                         ::testing::Combine(::testing::ValuesIn(kRows), ::testing::ValuesIn(kKinds)), caseName);
