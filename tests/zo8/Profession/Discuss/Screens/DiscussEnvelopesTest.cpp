// Red envelopes in the discussion chat: sending through the platform,
// opening another member's and one's own, the opened report the gateway
// checks, and the local platform that has none.

#include "DiscussChatScreensFixture.h"

#include "Core/Screens/ControllerManager.h"
#include "Profession/Discuss/Screens/DiscussProgressViewController.h"
#include "Profession/Discuss/Screens/DiscussChatSupport.h"
#include "services/LocalRedPacketClient.h"

#include "FakeRedPacketClient.h"
#include "GatewayDiscussionEnvelopes.h"

namespace {

// Puts a recording fake in place of the shared red packet client and adds an envelope handler to
// the fake gateway, so a test can play the platform's answers itself and read what the gateway was
// told.
class DiscussEnvelopesTest : public DiscussChatScreensTest {
protected:
    void SetUp() override
    {
        // The base comes first because the envelope handler is built from gateway and the object
        // discussGateway points to.
        DiscussChatScreensTest::SetUp();
        envelopes = std::make_unique<GatewayDiscussionEnvelopes>(gateway, *discussGateway);
        envelopes->install();
        // The client is shared state that outlives one test, so the earlier one is kept here and
        // put back in TearDown.
        saved = RedPacketClient::shared();
        packets = std::make_shared<FakeRedPacketClient>();
        RedPacketClient::setShared(packets);
    }
    void TearDown() override
    {
        RedPacketClient::setShared(saved);
        gateway.stop();  // no request reaches a handler being destroyed
        // The handler was built on gateway and discussGateway, so it goes before the base takes
        // its own parts down.
        envelopes.reset();
        DiscussChatScreensTest::TearDown();
    }

    // The weekly discussion with its whole history shown from the server.
    DiscussProgressViewController *openWeekly()
    {
        auto *chat = qobject_cast<DiscussProgressViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(DiscussProgressViewController::kIdentifier));
        chat->setProperty("dId", kWeekly);
        chat->setProperty("coId", kCoId);
        show(chat);
        // The poll does the paging itself: each time the head control is idle it pulls again,
        // until 15 messages and the discussion record are there. EXPECT is used because ASSERT
        // cannot stand in a function that returns a value.
        EXPECT_TRUE(waitUntil(
            [&] {
                if (chat->headView() && !chat->headView()->loading())
                    chat->refreshControlBeginLoad(chat->headView());
                return chat->chatArray.size() >= 15 && chat->tkData;
            },
            20000));
        return chat;
    }

    // Gives the envelope text of the first envelope message posted by that member, or an empty
    // string when there is none, which callers must check before using it.
    static QString envelopeOf(const DiscussProgressViewController *chat, const QString &from)
    {
        for (const auto &m : chat->chatArray) {
            if (m->contentType == PelmoIMModel::RedEnvelope && std::dynamic_pointer_cast<DiscussProgressData>(m)->mid == from)
                return m->universal;
        }
        return {};
    }

    // Looks for an opened-envelope line whose text matches exactly, so the names in the line count
    // too.
    static bool hasLine(const DiscussProgressViewController *chat, const QString &text)
    {
        for (const auto &m : chat->chatArray) {
            if (m->contentType == PelmoIMModel::RedEnvelopeOpened && m->content == text)
                return true;
        }
        return false;
    }

    std::unique_ptr<GatewayDiscussionEnvelopes> envelopes;
    std::shared_ptr<FakeRedPacketClient> packets;
    std::shared_ptr<RedPacketClient> saved;
};

}  // namespace

// Follows one envelope from the toolbar to the chat and back: the send request, the platform's
// answer, the posted 906 message, then opening it as its own sender.
TEST_F(DiscussEnvelopesTest, SendsToTheGroupAndOpensItsOwn)
{
    auto *chat = openWeekly();
    chat->toolbarSendEnvelope(chat->faceToolBar());
    ASSERT_EQ(packets->sends.size(), 1);
    const auto &sent = packets->sends.first();
    EXPECT_TRUE(sent.group);
    EXPECT_EQ(sent.receiverId, kWeekly);
    EXPECT_EQ(sent.senderId, kMid);
    EXPECT_EQ(sent.groupSize, QStringLiteral("3"));
    EXPECT_EQ(packets->packet.colour, QStringLiteral("0xD84E43"));

    // Only status 1 is a sent envelope.
    const auto before = gateway.requests(906).size();
    // Both answers carry envelope 9001. The one with status 2 has to post nothing and the one with
    // status 1 posts the message, so the 906 count goes from before to before + 1.
    packets->packet.sent(QStringLiteral("9001"), QStringLiteral("恭喜发财"), QString(), 2);
    packets->packet.sent(QStringLiteral("9001"), QStringLiteral("恭喜发财"), QStringLiteral("大吉大利"), 1);
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(906).size() == before + 1; }, 10000));
    const QString universal = gateway.requests(906).last().value("universal");
    // The match is on the raw text, including the space after the colon, so a change in how the
    // JSON is written fails here even if its data is the same.
    EXPECT_TRUE(universal.contains(QStringLiteral("\"envId\": \"9001\""))) << universal.toStdString();
    EXPECT_EQ(chat->chatArray.last()->contentType, PelmoIMModel::RedEnvelope);

    // Opening it: no report, the line at once.
    const auto reports = gateway.requests(941).size();
    chat->talkTableCellOpenRedevnAction(nullptr, QStringLiteral("9001"), kMid, universal);
    ASSERT_EQ(packets->opens.size(), 1);
    EXPECT_TRUE(packets->opens.first().group);
    packets->packet.opened(false);
    ASSERT_TRUE(waitUntil([&] { return hasLine(chat, QStringLiteral("你领取了自己的红包")); }, 10000));
    // Read after the line has appeared, when the opening has been handled; the 941 count must
    // still be the one taken before the tap.
    EXPECT_EQ(gateway.requests(941).size(), reports);
}

// Opens the envelope 8001 that member 10002 posted and follows the report to the gateway, then
// sends a report with a wrong poster to see it refused.
TEST_F(DiscussEnvelopesTest, OpeningAMembersEnvelopeNamesWhoPostedIt)
{
    auto *chat = openWeekly();
    const QString universal = envelopeOf(chat, QStringLiteral("10002"));
    ASSERT_FALSE(universal.isEmpty());

    // An envelope nobody posted here opens nothing.
    chat->talkTableCellOpenRedevnAction(nullptr, QStringLiteral("7777"), QStringLiteral("10002"), universal);
    EXPECT_TRUE(packets->opens.isEmpty());

    // The bubble's word on the sender does not count; the poster does.
    chat->talkTableCellOpenRedevnAction(nullptr, QStringLiteral("8001"), QStringLiteral("10003"), universal);
    // One opening in total also shows that the tap on 7777 added none later.
    ASSERT_EQ(packets->opens.size(), 1);
    EXPECT_EQ(chat->senderMid, QStringLiteral("10002"));
    // The flag decides the report's getFinish: true gives "1" here, while envelopeOpened(false)
    // further down leaves the key out altogether.
    packets->packet.opened(true);
    ASSERT_TRUE(waitUntil([&] { return envelopes->opened().size() == 1; }, 10000));
    const QJsonObject report = envelopes->opened().first();
    EXPECT_EQ(report.value("issuedMid").toString(), QStringLiteral("10002"));
    EXPECT_EQ(report.value("getMid").toString(), kMid);
    EXPECT_EQ(report.value("dId").toString(), kWeekly);
    EXPECT_EQ(report.value("type").toString(), QStringLiteral("906"));
    EXPECT_EQ(report.value("getFinish").toString(), QStringLiteral("1"));
    EXPECT_EQ(report.value("mCoId").toString(), kCoId);
    ASSERT_TRUE(waitUntil([&] { return hasLine(chat, QStringLiteral("你领取了李娜的红包")); }, 10000));

    // A report naming someone who posted no such envelope is refused and
    // adds no line.
    const auto lines = chat->chatArray.size();
    // The report takes its poster from senderMid. Setting it by hand goes round the lookup that
    // corrected 10003 to 10002 above, so this time the wrong name reaches the gateway's own check.
    chat->senderMid = QStringLiteral("10003");
    chat->redEntity = universal;
    chat->envelopeOpened(false);
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(941).size() == 2; }, 10000));
    EXPECT_FALSE(gateway.requests(941).last().pairs.contains(QStringLiteral("getFinish")));
    // The condition cannot come true, so this is a plain 300 ms pause in which a wrongly added
    // line would have time to show.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(envelopes->opened().size(), 1);
    EXPECT_EQ(chat->chatArray.size(), lines);
}

TEST_F(DiscussEnvelopesTest, TheLocalPlatformSaysEnvelopesAreUnavailable)
{
    // Replaces the fake from SetUp; TearDown still restores the client saved before either of
    // them.
    RedPacketClient::setShared(std::make_shared<LocalRedPacketClient>());
    auto *chat = openWeekly();
    const auto before = gateway.requests(906).size();
    chat->toolbarSendEnvelope(chat->faceToolBar());
    EXPECT_TRUE(waitUntil([&] { return showing(RedPacketClient::kUnavailableText); }, 5000));
    EXPECT_EQ(gateway.requests(906).size(), before);
}
