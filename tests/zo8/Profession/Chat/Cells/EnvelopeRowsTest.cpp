// Red-envelope bubbles and the opened-envelope line.

#include "ChatCellFixture.h"

#include "Core/App/PelmoWalletData.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/Chat/Cells/KDTalkBubbleView.h"
#include "Profession/Chat/Cells/KDTalkCellFactory.h"
#include "Profession/Chat/Cells/KDTalkTableViewRedevnCell.h"
#include "Profession/Chat/Cells/PelmoRedEvnOpenTableViewCell.h"

#include "FakeRedPacketClient.h"

#include "foundation/Keychain.h"
#include "ui/ActionSheet.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

// Keeps the arguments of each envelope-open request in call order, so a test can check what a tap
// handed over and, by the list's size, whether the tap reached the screen at all.
class EnvelopeScreen : public FakeTalkScreen {
public:
    struct Open {
        QString packetId, sender, record;
    };
    QList<Open> opens;
    void talkTableCellOpenRedevnAction(KDTalkTableViewCell *, const QString &packetId, const QString &sender,
                                       const QString &record) override
    {
        opens.append({packetId, sender, record});
    }
};

QString envelope(const QString &id, const QString &greeting)
{
    return jsonText({{"envId", id}, {"envName", "佩莫红包"}, {"envMsg", greeting}});
}

// Adds two things to the chat fixture: a screen that records envelope requests and a fake client
// installed as the shared RedPacketClient. Both are reachable through fixture fields, so a test
// drives a row and then reads what it caused.
class EnvelopeRowsTest : public ChatCellTest {
protected:
    void SetUp() override
    {
        ChatCellTest::SetUp();
        // The base SetUp has to run first, because its screen is deleted here and replaced.
        // Afterwards `screen` and `envelopes` name one object: rows are given the first,
        // assertions read the list through the second.
        delete screen;
        screen = envelopes = new EnvelopeScreen;
        client = std::make_shared<FakeRedPacketClient>();
        RedPacketClient::setShared(client);
    }
    void TearDown() override
    {
        // The shared client is static state, so it is emptied before the base cleans up; otherwise
        // the fake and its recorded calls would stay installed for whichever test runs next.
        RedPacketClient::setShared(nullptr);
        ChatCellTest::TearDown();
    }
    EnvelopeScreen *envelopes = nullptr;
    std::shared_ptr<FakeRedPacketClient> client;
};

TEST_F(EnvelopeRowsTest, FactoryChoosesEnvelopeRowsAndLines)
{
    auto received = talk(PelmoIMModel::RedEnvelope, false, envelope("p1", "恭喜发财"));
    auto sent = talk(PelmoIMModel::RedEnvelope, true, envelope("p1", "恭喜发财"));
    auto opened = talk(PelmoIMModel::RedEnvelopeOpened, false, QStringLiteral("你领取了李娜的红包"));
    auto discussLine = std::make_shared<FakeDiscussMessage>();
    // Both discussion messages have display type 1; what separates them is the envelope record in
    // `universal`. With it the line gets the opened-envelope cell, without it the plain system
    // cell.
    discussLine->setDisplayType(1);
    discussLine->universal = envelope("p2", "");
    auto plainLine = std::make_shared<FakeDiscussMessage>();
    plainLine->setDisplayType(1);
    EXPECT_EQ(KDTalkCellFactory::reuseIdentifier(*received), QStringLiteral("redevnLeftCell"));
    EXPECT_EQ(KDTalkCellFactory::reuseIdentifier(*sent), QStringLiteral("redevnRightCell"));
    EXPECT_EQ(KDTalkCellFactory::reuseIdentifier(*opened), QStringLiteral("PelmoRedEvnOpenTableViewCell"));
    EXPECT_EQ(KDTalkCellFactory::reuseIdentifier(*discussLine), QStringLiteral("PelmoRedEvnOpenTableViewCell"));
    EXPECT_EQ(KDTalkCellFactory::reuseIdentifier(*plainLine), QStringLiteral("PelmoSystemMsgTableViewCell"));
    TableView table;
    // The last argument is the talk type, 1 for a discussion and 0 for a one-to-one chat. The
    // returned rows are owned here, and the casts below give null for a wrong class, so both the
    // identifier and the class built for it are checked.
    std::unique_ptr<TableViewCell> left(KDTalkCellFactory::dequeueCell(&table, *received, 1));
    std::unique_ptr<TableViewCell> right(KDTalkCellFactory::dequeueCell(&table, *sent, 0));
    std::unique_ptr<TableViewCell> line(KDTalkCellFactory::dequeueCell(&table, *opened, 0));
    EXPECT_NE(qobject_cast<KDTalkTableViewRedevnLeftCell *>(left.get()), nullptr);
    EXPECT_NE(qobject_cast<KDTalkTableViewRedevnRightCell *>(right.get()), nullptr);
    EXPECT_NE(qobject_cast<PelmoRedEvnOpenTableViewCell *>(line.get()), nullptr);
}

TEST_F(EnvelopeRowsTest, BubbleSizesAndRowHeightsByScreenClass)
{
    // The numbers hang together: the picture is 5 points wider and 3 higher than the bubble, and
    // the row is the bubble plus 13, so 84 gives 97 and 90 gives 103. A 320-point screen gets the
    // narrower, higher bubble.
    struct Case {
        int width;
        QSize bubble, picture;
        float row;
    } cases[] = {{375, {230, 84}, {235, 87}, 97}, {414, {230, 84}, {235, 87}, 97}, {320, {210, 90}, {215, 93}, 103}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        screenWidth(c.width);
        KDTalkTableViewRedevnLeftCell row;
        auto message = talk(PelmoIMModel::RedEnvelope, false, envelope("p1", "恭喜发财"));
        row.configuration(message);
        EXPECT_EQ(row.backView()->size(), c.bubble);
        EXPECT_EQ(row.envelope()->picture()->size(), c.picture);
        EXPECT_EQ(row.envelope()->titleL()->text(), QStringLiteral("恭喜发财"));
        EXPECT_EQ(row.envelope()->caption()->text(), QStringLiteral("领取红包"));
        EXPECT_FLOAT_EQ(KDTalkCellFactory::heightForMessage(*message), c.row);
        message->showTime = true;
        EXPECT_FLOAT_EQ(KDTalkCellFactory::heightForMessage(*message), c.row + 35);
    }
}

TEST_F(EnvelopeRowsTest, TapsHandPacketSenderAndRecordToTheScreen)
{
    const QString me = PelmoMainModuleProtocol::currentMid();
    auto chat = talk(PelmoIMModel::RedEnvelope, false, envelope("p1", "恭喜发财"));
    chat->friendId = QStringLiteral("10002");
    auto discussion = std::make_shared<FakeDiscussMessage>();
    discussion->contentType = PelmoIMModel::RedEnvelope;
    discussion->mid = QStringLiteral("10003");
    // In a discussion the sender must come from `mid`; this value would show up in the recorded
    // request if the row read `friendId` as a one-to-one row does.
    discussion->friendId = QStringLiteral("ignored");
    discussion->universal = envelope("p2", "大吉");
    auto own = talk(PelmoIMModel::RedEnvelope, true, envelope("p3", "给你"));

    KDTalkTableViewRedevnLeftCell left(QStringLiteral("redevnLeftCell"), 0);
    left.setController(screen);
    left.configuration(chat);
    left.tapAction();
    KDTalkTableViewRedevnLeftCell inDiscussion(QStringLiteral("redevnLeftCell"), 1);
    inDiscussion.setController(screen);
    inDiscussion.configuration(discussion);
    inDiscussion.tapAction();
    KDTalkTableViewRedevnRightCell right;
    right.setController(screen);
    right.configuration(own);
    right.tapAction();
    ASSERT_EQ(envelopes->opens.size(), 3);
    EXPECT_EQ(envelopes->opens[0].packetId, QStringLiteral("p1"));
    EXPECT_EQ(envelopes->opens[0].sender, QStringLiteral("10002"));
    EXPECT_EQ(envelopes->opens[0].record, chat->content);
    EXPECT_EQ(envelopes->opens[1].packetId, QStringLiteral("p2"));
    EXPECT_EQ(envelopes->opens[1].sender, QStringLiteral("10003"));
    EXPECT_EQ(envelopes->opens[1].record, discussion->universal);
    EXPECT_EQ(envelopes->opens[2].sender, me);
    EXPECT_EQ(right.envelope()->caption()->text(), QStringLiteral("查看红包"));
    if (qEnvironmentVariableIsSet("ZO_SCREENSHOT_DIR")) {
        QWidget sheet;
        sheet.resize(375, 240);
        QPalette palette = sheet.palette();
        palette.setColor(QPalette::Window, QColor(235, 235, 235));
        sheet.setPalette(palette);
        sheet.setAutoFillBackground(true);
        left.setParent(&sheet);
        left.setGeometry(0, 0, 375, 110);
        right.setParent(&sheet);
        right.setGeometry(0, 120, 375, 110);
        sheet.show();
        ScreenTestHelpers::settle();
        sheet.grab().save(qEnvironmentVariable("ZO_SCREENSHOT_DIR") + QStringLiteral("/envelope_rows.png"));
        // The rows live on the stack and are merely lent to the sheet. Without these two calls the
        // sheet's destructor would delete them as its children, and they would be destroyed again
        // at the end of the test.
        left.setParent(nullptr);
        right.setParent(nullptr);
    }

    // A reused row whose next record has no id taps with an empty id, not
    // the previous row's.
    left.prepareForReuse();
    // This record has a greeting but no envId, so an id of "p1" in the next request would mean the
    // row had kept its old state.
    left.configuration(talk(PelmoIMModel::RedEnvelope, false, QStringLiteral("{\"envMsg\":\"x\"}")));
    left.tapAction();
    EXPECT_EQ(envelopes->opens.last().packetId, QString());
    // Not JSON at all: empty greeting and id.
    left.configuration(talk(PelmoIMModel::RedEnvelope, false, QStringLiteral("not json")));
    EXPECT_TRUE(left.envelope()->titleL()->text().isEmpty());
    EXPECT_TRUE(left.packetId().isEmpty());
    // Without a screen the tap does nothing.
    KDTalkTableViewRedevnLeftCell alone;
    alone.configuration(chat);
    alone.tapAction();
    // Four requests: three from the first taps and one from the reused row. The row holding
    // non-JSON text was not tapped, and the one without a screen added nothing.
    EXPECT_EQ(envelopes->opens.size(), 4);
}

TEST_F(EnvelopeRowsTest, SentEnvelopeShowsNoReceiptAndOffersOnlyDeletion)
{
    KDTalkTableViewRedevnRightCell row;
    row.setController(screen);
    auto message = talk(PelmoIMModel::RedEnvelope, true, envelope("p1", "给你"));
    // On a text row this status brings up the read mark, so the hidden receipt below is the
    // envelope row's own doing.
    message->reachStatu = 2;
    row.configuration(message);
    EXPECT_TRUE(row.receiptView()->isHidden());
    // No bubble picture, pressed or not.
    EXPECT_TRUE(row.backViewImageNormal().isEmpty());
    EXPECT_TRUE(row.backViewImageHight().isEmpty());

    message->dataStatu = PelmoIMModel::StatuFailed;
    row.configuration(message);
    row.upLoadContent();
    ActionSheet *sheet = ScreenTestHelpers::visibleActionSheet(window.get());
    ASSERT_NE(sheet, nullptr);
    // Exactly two titles means there is no 重发, which a failed text does offer.
    EXPECT_EQ(sheet->buttonTitles().size(), 2);
    EXPECT_TRUE(sheet->buttonTitles().contains(QStringLiteral("删除")));
    EXPECT_TRUE(sheet->buttonTitles().contains(QStringLiteral("取消")));
    // Cancelling must not reach the screen, and the sheet has to be gone before the second one is
    // opened, hence the settle.
    sheet->clickButton(sheet->cancelButtonIndex());
    ScreenTestHelpers::settle();
    EXPECT_TRUE(screen->calls.isEmpty());
    row.upLoadContent();
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("删除"), window.get()));
    EXPECT_EQ(screen->calls, QStringList{"delete"});
}

TEST_F(EnvelopeRowsTest, OpenedLineColoursTheFirstEnvelopeWordAndOpensDetails)
{
    // The text holds 红包 twice and just the first is wrapped in the colour span. The angle brackets
    // come back escaped, so text from a message cannot act as markup.
    EXPECT_EQ(PelmoRedEvnOpenTableViewCell::highlighted(QStringLiteral("你领取了红包<b>的红包")),
              QStringLiteral("你领取了<span style=\"color:#fc9a34\">红包</span>&lt;b&gt;的红包"));
    EXPECT_EQ(PelmoRedEvnOpenTableViewCell::highlighted(QStringLiteral("无")), QStringLiteral("无"));

    auto line = talk(PelmoIMModel::RedEnvelopeOpened, false, QStringLiteral("你领取了李娜的红包"));
    line->pic = envelope("p9", "");
    PelmoRedEvnOpenTableViewCell row;
    row.configuration(line);
    EXPECT_EQ(row.packetId(), QStringLiteral("p9"));
    // One-line text: its height + 18, + 34 with the time header.
    const float plain = PelmoRedEvnOpenTableViewCell::calculate(*line);
    line->showTime = true;
    EXPECT_FLOAT_EQ(PelmoRedEvnOpenTableViewCell::calculate(*line), plain + 34);

    const QString me = PelmoMainModuleProtocol::currentMid();
    // The tap hands on the token found under the current user's key, so it has to be stored before
    // tapAction. The same key is removed at the end so that it is not left for other tests.
    Keychain::setValue(UserDefaultsKeyManager::getJrmfTokenWithUserMid(me), QByteArray("tok-1"));
    row.tapAction();
    ASSERT_EQ(client->calls.size(), 1);
    EXPECT_EQ(client->calls[0].screen, QStringLiteral("details"));
    EXPECT_EQ(client->calls[0].packetId, QStringLiteral("p9"));
    EXPECT_EQ(client->calls[0].token, QStringLiteral("tok-1"));
    EXPECT_EQ(client->calls[0].colour, QStringLiteral("0xe54141"));

    // A discussion line reads its record from `universal`; none: a notice.
    auto discussLine = std::make_shared<FakeDiscussMessage>();
    discussLine->setDisplayType(1);
    discussLine->universal = QStringLiteral("broken");
    row.configuration(discussLine);
    EXPECT_TRUE(row.packetId().isEmpty());
    row.tapAction();
    // The count still being 1 shows that a line without an id stops before the client and puts up
    // the notice instead.
    EXPECT_EQ(client->calls.size(), 1);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("无法查看详情"));
    Keychain::remove(UserDefaultsKeyManager::getJrmfTokenWithUserMid(me));
}

}  // namespace
