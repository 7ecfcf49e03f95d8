// What the one-to-one chat does with a single message and with red
// envelopes, against the fake gateway.

#include "../ChatActionsFixture.h"

#include "Profession/Chat/Actions/ChatEnvelopes.h"
#include "Profession/Chat/Actions/ChatMessageActions.h"
#include "Profession/Chat/Cells/KDTalkBubbleView.h"
#include "Profession/Chat/Cells/KDTalkTableViewCell.h"
#include "Profession/Chat/Screens/TalkViewController.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Cache/QVRFileCache.h"
#include "Image/CacheImageView.h"
#include "Image/QVRImageDownloader.h"
#include "component/control/attach/AvatarImageView.h"
#include "component/control/QVRNavBarTitleRemindViewController.h"
#include "ui/Label.h"
#include "Profession/Chat/InputBar/FaceToolBar.h"
#include "component/text/UIExpandingTextView.h"
#include "component/text/UIExpandingTextViewInternal.h"

#include "Core/App/PelmoWalletData.h"
#include "services/LocalRedPacketClient.h"
#include "ui/TableView.h"

#include <QTest>
#include <QWindow>

namespace Actions = ChatMessageActions;

namespace {

// Builds a message in memory for the lookup test; it is neither stored nor sent. The talkId, the
// send number and the local flag are what the cases vary.
std::shared_ptr<TalkData> shownTalk(qint64 talkId, const QString &sendNo, bool local = false)
{
    auto t = std::make_shared<TalkData>();
    t->talkId = talkId;
    t->sendNo = sendNo;
    t->local = local;
    return t;
}

}  // namespace

// Messages come from two helpers: store() writes straight to the database, so the gateway never
// hears of them, while sent() goes through the gateway. Tests that need the server to know a
// message must use sent(). Either way the messages are made before open(), which waits for them to
// load.
class TalkActionsTest : public ChatActionsTest {
protected:
    // A message stored in the conversation with the friend.
    std::shared_ptr<TalkData> store(const QString &text, const QString &sendNo, bool own, int type = PelmoIMModel::Text)
    {
        auto t = std::make_shared<TalkData>();
        t->friendId = kFriend;
        t->fromSelf = own;
        t->content = text;
        t->contentType = type;
        t->time = QString::number(QDateTime::currentMSecsSinceEpoch());
        t->sendNo = sendNo;
        t->setUserMid(kMid);
        // The id is taken before the insert and stays on the returned object, so a test can later
        // look the record up by it.
        t->talkId = db()->newIdforTable(QStringLiteral("TalkData"));
        t->inserToStorage();
        return t;
    }

    // An own text sent through the gateway, so the server holds it.
    std::shared_ptr<TalkData> sent(const QString &text)
    {
        auto t = module->createIMModel(kFriend, PelmoIMModel::Text);
        t->content = text;
        module->sendMessage(t, QVariant(), {});
        // Waits for the send number as well as the status, because callers compare it with what a
        // later request carries. EXPECT and not ASSERT, since a fatal assertion cannot be used in
        // a function that returns a value.
        EXPECT_TRUE(waitUntil([&] { return t->dataStatu == PelmoIMModel::StatuDone && !t->sendNo.isEmpty(); }, 20000));
        return t;
    }

    // `expected` is the number of messages the chat should load. Without the wait a test could
    // index chatArray before it is filled.
    TalkViewController *open(int expected)
    {
        auto *talk = new TalkViewController;
        talk->mid = kFriend;
        show(talk);
        EXPECT_TRUE(waitUntil([&] { return talk->chatArray.size() == expected; }));
        return talk;
    }

    // Finds a row by its text, so tests need not rely on the order of the list. The first match
    // wins, so texts within one test must differ. Some callers pass the result straight to at(),
    // which must not get the -1 of a missing text.
    static qsizetype indexOf(const TalkViewController *talk, const QString &content)
    {
        for (qsizetype i = 0; i < talk->chatArray.size(); ++i)
            if (talk->chatArray.at(i)->content == content)
                return i;
        return -1;
    }
};

TEST_F(TalkActionsTest, FindsLocalMessagesByTalkIdAndOthersBySendNumber)
{
    // Rows 0 and 2 share the send number 87 and differ in talkId and the local flag. That clash is
    // what the first two cases turn on: looked up by local id the message is row 2, by send number
    // it is row 0.
    const QList<Actions::Message> list{shownTalk(1, "87"), shownTalk(2, "88"), shownTalk(3, "87", true)};
    struct Case {
        Actions::Message reported;
        bool byLocalId;
        qsizetype expected;
    } cases[] = {
        {shownTalk(3, "87", true), true, 2},     // local: its own row, not the sent one with the number
        {shownTalk(3, "87", true), false, 0},    // the history knows no local rule
        {shownTalk(9, "088"), true, 1},          // integer value of the send number
        {shownTalk(4, "99"), true, -1},
        {shownTalk(8, "1", true), true, -1},
        {nullptr, true, -1},
    };
    // The fifth case reports a local message with talkId 8 and send number "1". No local row has
    // talkId 8, and the "1" must not be taken for the talkId of row 0, so the result is -1.
    for (const Case &c : cases)
        EXPECT_EQ(Actions::find(list, c.reported, c.byLocalId), c.expected);
}

TEST_F(TalkActionsTest, WithdrawFieldJoinsOnlyARealSecondNumber)
{
    for (const auto &[second, expected] : {std::pair{QString("88"), QString("87,88")}, std::pair{QString("0"), QString("87")},
                                           std::pair{QString(), QString("87")}}) {
        TalkData t;
        t.sendNo = QStringLiteral("87");
        // The second send number travels in is_time_show. "88" gives "87,88", while "0" and an
        // empty string both count as no number and leave "87" alone, without a trailing comma.
        t.is_time_show = second;
        EXPECT_EQ(Actions::withdrawSendNos(t), expected);
    }
}

TEST_F(TalkActionsTest, WithdrawTurnsTheMessageIntoTheLineAndTheRowPreviewFollows)
{
    const auto first = sent(QStringLiteral("第一条"));
    // The later of the two is withdrawn because the conversation's row previews its last message;
    // withdrawing the earlier one would not show whether the preview follows.
    const auto last = sent(QStringLiteral("说错了"));
    TalkViewController *talk = open(2);
    const qsizetype index = indexOf(talk, QStringLiteral("说错了"));
    ASSERT_GE(index, 0);
    // The pointer is kept because the withdrawal overwrites the content, after which indexOf()
    // could not find the message by its old text.
    const auto shown = talk->chatArray.at(index);
    talk->talkTableCellChehuiAction(nullptr, shown);
    ASSERT_TRUE(waitUntil([&] { return shown->contentType == PelmoIMModel::DisplayText; }, 20000));
    EXPECT_EQ(shown->content, Actions::kWithdrawnText);
    // The line records who withdrew the message, here the user.
    EXPECT_EQ(std::dynamic_pointer_cast<TalkData>(shown)->me_id, kMid);
    EXPECT_EQ(gateway.lastRequest(612)->value(QStringLiteral("sendNos")), last->sendNo);
    // The stored record is checked apart from the object on screen: a change made in memory alone
    // would be lost when the chat is next loaded.
    const auto stored = storedTalk(last->talkId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->content, Actions::kWithdrawnText);
    EXPECT_EQ(stored->contentType, int(PelmoIMModel::DisplayText));
    const auto row = db()->searchSingle<PelmoMsgGroupData>(QVRDBWhere(QStringLiteral("friendId=?"), {kFriend}));
    ASSERT_TRUE(row);
    // Compared with the stored record's own description and not a fixed text, so the preview must
    // match whatever the record now says.
    EXPECT_EQ(row->lastMessage, stored->contentDescription());
    // The partner is told.
    EXPECT_TRUE(waitUntil([&] { return !inbox->inbox(kFriend).isEmpty(); }));
    // The earlier message keeps its text, so the change touched the chosen record and not the
    // whole conversation.
    EXPECT_EQ(storedTalk(first->talkId)->content, QStringLiteral("第一条"));
}

TEST_F(TalkActionsTest, HoldOrRightClickOnTheBubbleOpensItsMenuWhoseWithdrawReachesTheServer)
{
    const auto own = sent(QStringLiteral("按住我"));
    TalkViewController *talk = open(1);
    KDTalkTableViewCell *row = nullptr;
    // The row is picked by the identity of its message. The cast skips cells that are not message
    // rows.
    for (TableViewCell *cell : talk->tableView()->visibleCells())
        if (auto *talkRow = qobject_cast<KDTalkTableViewCell *>(cell); talkRow && talkRow->talkData() == talk->chatArray.first())
            row = talkRow;
    ASSERT_TRUE(row);
    // Events enter through the window, as the platform's would, and find the
    // bubble's text under the point.
    QWindow *screen = window->windowHandle();
    // A widget has a window handle only once its native window exists, and the events below are
    // sent to that handle.
    ASSERT_TRUE(screen);
    // The events are given in window coordinates, so the centre of the bubble is mapped up from
    // its own.
    const QPoint at = row->backView()->mapTo(window.get(), row->backView()->rect().center());
    const auto sheetItems = [&] { return ScreenTestHelpers::sheetItemTitles(window.get()); };

    // A short tap opens nothing.
    QTest::mousePress(screen, Qt::LeftButton, {}, at);
    // Held for 150 ms, which must stay below the time that counts as a hold.
    QTest::qWait(150);
    QTest::mouseRelease(screen, Qt::LeftButton, {}, at);
    ScreenTestHelpers::settle();
    EXPECT_TRUE(sheetItems().isEmpty());

    // A right click opens the menu.
    QTest::mouseClick(screen, Qt::RightButton, {}, at);
    ScreenTestHelpers::settle();
    EXPECT_TRUE(sheetItems().contains(QStringLiteral("复制")));
    EXPECT_TRUE(sheetItems().contains(QStringLiteral("转发")));
    ASSERT_TRUE(sheetItems().contains(QStringLiteral("撤回")));
    // The sheet is closed before the next press, which would otherwise meet the open menu instead
    // of the bubble, and whose wait for a menu would pass at once on the old one.
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("取消"), window.get()));
    ScreenTestHelpers::settle();

    // Held down, the menu is there before the release.
    QTest::mousePress(screen, Qt::LeftButton, {}, at);
    // No release has been sent yet, so a menu seen here can only come from the hold itself.
    EXPECT_TRUE(waitUntil([&] { return !sheetItems().isEmpty(); }, 2000));
    QTest::mouseRelease(screen, Qt::LeftButton, {}, at);
    ScreenTestHelpers::settle();
    ASSERT_TRUE(sheetItems().contains(QStringLiteral("撤回")));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("撤回"), window.get()));
    const auto shown = talk->chatArray.first();
    ASSERT_TRUE(waitUntil([&] { return shown->contentType == PelmoIMModel::DisplayText; }, 20000));
    EXPECT_EQ(shown->content, Actions::kWithdrawnText);
    // The optional is checked first, since reading an empty one on the next line would be
    // undefined.
    ASSERT_TRUE(gateway.lastRequest(612).has_value());
    EXPECT_EQ(gateway.lastRequest(612)->value(QStringLiteral("sendNos")), own->sendNo);
}

TEST_F(TalkActionsTest, RefusedWithdrawShowsTheServersTextAndChangesNothing)
{
    // The server holds no message with this number.
    const auto own = store(QStringLiteral("还在"), QStringLiteral("99999"), true);
    // The message came from store() and not sent(), so the chat shows an own message the gateway
    // has to refuse.
    TalkViewController *talk = open(1);
    talk->talkTableCellChehuiAction(nullptr, talk->chatArray.first());
    ASSERT_TRUE(toastShows(QStringLiteral("消息不存在或不能撤回")));
    EXPECT_EQ(talk->chatArray.first()->content, QStringLiteral("还在"));
    // Both the row and the record must keep the original; turning either into the withdrawn line
    // before the server agrees would fail here.
    EXPECT_EQ(storedTalk(own->talkId)->contentType, int(PelmoIMModel::Text));
}

TEST_F(TalkActionsTest, DeleteRemovesRowAndRecordAtOnceEvenOffline)
{
    const auto kept = store(QStringLiteral("留着"), QStringLiteral("501"), false);
    const auto gone = store(QStringLiteral("删掉"), QStringLiteral("502"), false);
    const auto later = store(QStringLiteral("也删"), QStringLiteral("503"), true);
    TalkViewController *talk = open(3);

    offline();
    talk->talkTableCellDeleteAction(nullptr, talk->chatArray.at(indexOf(talk, QStringLiteral("删掉"))));
    // There is no wait after the delete: the row and the record must be gone when the call
    // returns, without any answer from the server.
    EXPECT_EQ(talk->chatArray.size(), 2);
    EXPECT_FALSE(storedTalk(gone->talkId));
    online();

    talk->talkTableCellDeleteAction(nullptr, talk->chatArray.at(indexOf(talk, QStringLiteral("也删"))));
    EXPECT_FALSE(storedTalk(later->talkId));
    // The removal on screen does not depend on this request, so it is waited for separately.
    ASSERT_TRUE(waitUntil([&] { return gateway.lastRequest(611).has_value(); }));
    EXPECT_EQ(gateway.lastRequest(611)->value(QStringLiteral("sendNo")), QStringLiteral("503"));
    // The server knew nothing of it; the row is gone all the same.
    ASSERT_EQ(talk->chatArray.size(), 1);
    EXPECT_EQ(talk->chatArray.first()->content, QStringLiteral("留着"));
    EXPECT_TRUE(storedTalk(kept->talkId));

    // A message no longer shown is ignored.
    talk->talkTableCellDeleteAction(nullptr, gone);
    EXPECT_EQ(talk->chatArray.size(), 1);
}

TEST_F(TalkActionsTest, ResendSendsAFailedMessageAgain)
{
    // The connection is cut before the send, so the message is bound to fail, and comes back only
    // after the failed status is seen. Reconnecting earlier could let the first attempt through
    // and leave nothing to resend.
    offline();
    auto failed = module->createIMModel(kFriend, PelmoIMModel::Text);
    failed->content = QStringLiteral("重发我");
    module->sendMessage(failed, QVariant(), {});
    ASSERT_TRUE(waitUntil([&] { return failed->dataStatu == PelmoIMModel::StatuFailed; }, 20000));
    online();
    // The chat is opened after the failure and loads the message from storage, so the resend works
    // on the loaded message and not on the object used above.
    TalkViewController *talk = open(1);
    talk->talkTableCellSendRetry(nullptr, talk->chatArray.first());
    ASSERT_TRUE(waitUntil([&] { return talk->chatArray.first()->dataStatu == PelmoIMModel::StatuDone; }, 20000));
    ASSERT_TRUE(gateway.lastRequest(601).has_value());
    // The body of the request is compared as well, so a resend with an empty or different text
    // does not pass.
    EXPECT_EQ(contentOf(*gateway.lastRequest(601)).value(QStringLiteral("content")).toString(), QStringLiteral("重发我"));
}

TEST_F(TalkActionsTest, TaskOriginNamesTheRealSenderAndReceiver)
{
    store(QStringLiteral("周五前交报告"), QStringLiteral("701"), true);
    store(QStringLiteral("img-key"), QStringLiteral("702"), false, PelmoIMModel::Image);
    TalkViewController *talk = open(2);
    struct Case {
        QString content;
        QString name;
        QString fmMid;
        QString toMid;
        QString sendNo;
    } cases[] = {
        {QStringLiteral("周五前交报告"), QStringLiteral("周五前交报告"), kMid, kFriend, QStringLiteral("701")},
        {QStringLiteral("img-key"), QString(), kFriend, kMid, QStringLiteral("702")},
    };
    // The own message runs from the user to the friend, the received one the other way round. Text
    // also becomes the name of the task; the image leaves the name empty, so its key does not end
    // up there.
    for (const Case &c : cases) {
        talk->talkTableCellCreateTaskFor(nullptr, talk->chatArray.at(indexOf(talk, c.content)));
        ViewController *form = presentedForm();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->property("name").toString(), c.name);
        EXPECT_EQ(form->property("souceType").toInt(), 1);
        const QVariantMap source = QJsonDocument::fromJson(form->property("source").toString().toUtf8()).object().toVariantMap();
        // The source is a JSON string. Comparing the whole map also fails on an extra key, not
        // just on a wrong value.
        EXPECT_EQ(source, (QVariantMap{{"fmMid", c.fmMid}, {"toMid", c.toMid}, {"sendNo", c.sendNo}}));
        // The form is closed before the next case, or presentedForm() could find the first one
        // again.
        talk->dismissViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(TalkActionsTest, LongPressOnAnAvatarMentionsTheSenderOnceAsOneBlock)
{
    store(QStringLiteral("你好"), QStringLiteral("801"), false);
    TalkViewController *talk = open(1);
    UIExpandingTextViewInternal *input = talk->faceToolBar()->textView()->internalTextView();
    talk->talkTableCellLongPressMlogo(nullptr, talk->chatArray.first());
    EXPECT_EQ(input->text(), QStringLiteral("李娜 "));
    // The name and its trailing space form a single block range, not loose characters.
    EXPECT_EQ(input->textBlockRanges().size(), 1);
    EXPECT_TRUE(input->hasFocus());
    talk->talkTableCellLongPressMlogo(nullptr, talk->chatArray.first());
    // A second press on the same avatar leaves the input as it was: "李娜 " does not become "李娜 李娜
    // ".
    EXPECT_EQ(input->text(), QStringLiteral("李娜 "));
    // An empty name is refused with false, so a sender without a name cannot add an empty block.
    EXPECT_FALSE(Actions::mention(input, QString()));
}

TEST_F(TalkActionsTest, OnlyASentEnvelopeBecomesAMessage)
{
    TalkViewController *talk = open(0);
    talk->toolbarSendEnvelope(talk->faceToolBar());
    // Asking the client to send creates no message yet; that waits for the callback kept in
    // packets->packet, which the test calls by hand below.
    ASSERT_EQ(packets->sends.size(), 1);
    const auto &send = packets->sends.first();
    EXPECT_FALSE(send.group);
    EXPECT_EQ(send.receiverId, kFriend);
    EXPECT_EQ(send.senderId, kMid);
    EXPECT_EQ(send.senderName, QStringLiteral("张伟"));
    EXPECT_EQ(send.token, PelmoWalletData::walletToken(kMid));
    EXPECT_EQ(packets->packet.colour, QStringLiteral("0xD84E43"));
    EXPECT_TRUE(packets->packet.production);

    // Statuses 0 and 2 must leave both the database and the chat empty. Status 1, with the same
    // three texts, is the one that produces a message.
    for (int status : {0, 2})
        packets->packet.sent(QStringLiteral("e1"), QStringLiteral("红包"), QStringLiteral("恭喜发财"), status);
    EXPECT_TRUE(talks(kMid).isEmpty());
    EXPECT_TRUE(talk->chatArray.isEmpty());

    packets->packet.sent(QStringLiteral("e1"), QStringLiteral("红包"), QStringLiteral("恭喜发财"), 1);
    ASSERT_TRUE(waitUntil([&] { return gateway.lastRequest(601).has_value(); }, 20000));
    const QVariantMap dict = contentOf(*gateway.lastRequest(601));
    // The envelope is JSON inside JSON: the request's content holds a field that is itself a JSON
    // string, so it is parsed a second time.
    const QVariantMap envelope = QJsonDocument::fromJson(dict.value(QStringLiteral("content")).toString().toUtf8()).object().toVariantMap();
    EXPECT_EQ(envelope, (QVariantMap{{"envId", "e1"}, {"envName", "红包"}, {"envMsg", "恭喜发财"}}));
    ASSERT_EQ(talk->chatArray.size(), 1);
    EXPECT_EQ(talk->chatArray.first()->contentType, int(PelmoIMModel::RedEnvelope));
}

TEST_F(TalkActionsTest, OpeningAnEnvelopeReportsItAndAddsTheLine)
{
    TalkViewController *talk = open(0);
    // Without an envelope id the client is not even asked.
    talk->talkTableCellOpenRedevnAction(nullptr, QString(), kFriend, QStringLiteral("{}"));
    EXPECT_TRUE(packets->opens.isEmpty());

    const QString record = QStringLiteral("{\"envId\":\"e7\"}");
    talk->talkTableCellOpenRedevnAction(nullptr, QStringLiteral("e7"), kFriend, record);
    ASSERT_EQ(packets->opens.size(), 1);
    EXPECT_EQ(packets->opens.first().envelopeId, QStringLiteral("e7"));
    EXPECT_EQ(packets->opens.first().userId, kMid);
    EXPECT_EQ(packets->opens.first().userName, QStringLiteral("张伟"));
    EXPECT_FALSE(packets->opens.first().group);
    // The report to the gateway follows this callback. Here the test confirms the opening itself.
    packets->packet.opened(true);
    ASSERT_TRUE(waitUntil([&] { return !chatGateway->openedEnvelopes().isEmpty(); }, 20000));
    const QJsonObject opened = chatGateway->openedEnvelopes().first();
    EXPECT_EQ(opened.value(QStringLiteral("issuedMid")).toString(), kFriend);
    EXPECT_EQ(opened.value(QStringLiteral("getMid")).toString(), kMid);
    EXPECT_EQ(opened.value(QStringLiteral("type")).toString(), QStringLiteral("601"));
    // The record string is passed on unchanged, character for character, not rebuilt from its
    // parsed fields.
    EXPECT_EQ(opened.value(QStringLiteral("universal")).toString(), record);
    // The local line arrives like any new message.
    ASSERT_TRUE(waitUntil([&] { return talk->chatArray.size() == 1; }, 20000));
    EXPECT_EQ(talk->chatArray.first()->contentType, int(PelmoIMModel::RedEnvelopeOpened));
    // The new line's read marking runs a second later: not in another test.
    waitUntil([] { return false; }, TalkViewController::kReadDelayMs + 300);
}

TEST_F(TalkActionsTest, WithoutThePlatformNothingIsSentOrOpened)
{
    // Replaces the shared client before the chat is used, so both the send and the open below meet
    // a client that cannot serve them.
    RedPacketClient::setShared(std::make_shared<LocalRedPacketClient>());
    TalkViewController *talk = open(0);
    talk->toolbarSendEnvelope(talk->faceToolBar());
    ASSERT_TRUE(toastShows(RedPacketClient::kUnavailableText));
    talk->talkTableCellOpenRedevnAction(nullptr, QStringLiteral("e9"), kFriend, QStringLiteral("{}"));
    // A request that must not happen cannot be waited for, so a fixed pause gives a late one time
    // to arrive.
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(chatGateway->openedEnvelopes().isEmpty());
    EXPECT_TRUE(talks(kMid).isEmpty());
}

TEST_F(TalkActionsTest, TheFriendsNewNameReachesTheOpenChatsTitle)
{
    store(QStringLiteral("周五见"), QStringLiteral("31"), false);
    TalkViewController *talk = open(1);
    ASSERT_EQ(talk->remidTitle()->titleLabel()->text(), QStringLiteral("李娜"));
    // As the contacts' update stores the new name, drops the cached copies
    // and tells of it.
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    // The friend may be stored both as a friend and as a company contact. Both records get the new
    // name, so the title cannot pick up the old one from the other table.
    for (const auto &row : db()->search<FriendContactData>(QVRDBWhere(QStringLiteral("mid=?"), {kFriend}))) {
        row->mName = QStringLiteral("李小娜");
        ASSERT_TRUE(row->updateToStorage());
    }
    for (const auto &row : db()->search<CompanyContactData>(QVRDBWhere(QStringLiteral("mid=?"), {kFriend}))) {
        row->mName = QStringLiteral("李小娜");
        ASSERT_TRUE(row->updateToStorage());
    }
    auto contacts = std::dynamic_pointer_cast<ContactModule>(hub->contactModule());
    ASSERT_TRUE(contacts);
    // Cached copies are dropped for both the empty company id and the user's own.
    contacts->removeContact(kFriend, QString());
    contacts->removeContact(kFriend, hub->coId());
    // Announced last: a listener that reads the name at once must already find the new records and
    // no cached old copy.
    PelmoRecordChange::announce(PelmoRecordChange::Kind::Member);
    EXPECT_TRUE(waitUntil([&] { return talk->remidTitle()->titleLabel()->text() == QStringLiteral("李小娜"); }, 5000))
        << qPrintable(talk->remidTitle()->titleLabel()->text());
}

// The friend's avatar, whose fetch failed while the server was away, is
// fetched again once it answers, with the chat left open as it was.
TEST_F(TalkActionsTest, AnAvatarThatFailedWhileTheServerWasAwayIsFetchedOnceItAnswersAgain)
{
    const QString logo = QStringLiteral("zo/avatar/lina.png");
    for (const auto &row : db()->search<FriendContactData>(QVRDBWhere(QStringLiteral("mid=?"), {kFriend}))) {
        row->setmLogoValue(logo);
        ASSERT_TRUE(row->updateToStorage());
    }
    for (const auto &row : db()->search<CompanyContactData>(QVRDBWhere(QStringLiteral("mid=?"), {kFriend}))) {
        row->setmLogoValue(logo);
        ASSERT_TRUE(row->updateToStorage());
    }
    const QString key = CacheImageView::absoluteString(AvatarImageView::avatarAddress(logo));
    // An image left in the cache would be shown without any fetch, and the failure this test needs
    // would not occur.
    QVRFileCache::shareCache().unStoreDataForKey(key);
    store(QStringLiteral("周五见"), QStringLiteral("31"), false);

    // Remembered before the stop, because the gateway must come back on the same port for
    // addresses already in use to reach it.
    const quint16 port = gateway.port();
    gateway.stop();
    TalkViewController *talk = open(1);
    auto *row = qobject_cast<KDTalkTableViewCell *>(talk->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_NE(row, nullptr);
    QVRImageDownloader &loader = QVRImageDownloader::shareDownLoader();
    const QImage grey = AvatarImageView::placeholder();
    // The fetch starts on a worker: it has begun once the avatar holds its
    // load, and has failed once nobody waits on the key any more.
    ASSERT_TRUE(waitUntil([&] {
        // No single condition is enough. The callback count is also 0 before the fetch starts, and
        // the grey image may be shown while it still runs; the load held by the view tells that it
        // has begun.
        return CacheImageView::currentImageLoad(row->mLogo()) && loader.callbackCount(key) == 0
               && row->mLogo()->image() == grey;
    }, 20000)) << "the fetch ends with the grey placeholder shown";
    ScreenTestHelpers::settle();
    // Checked again after settling, so the placeholder is known to stay and the later change can
    // be put down to the restarted server.
    ASSERT_EQ(row->mLogo()->image(), grey);

    ASSERT_TRUE(gateway.start(port));
    // The next pull reaches the server and tells that it answers again.
    engine()->loadUnreadMsg(QString());
    // The same row object is watched throughout: the picture must change in the open chat, without
    // the screen being built again. A null image does not count as fetched.
    EXPECT_TRUE(waitUntil([&] { return !row->mLogo()->image().isNull() && row->mLogo()->image() != grey; }, 20000));
}
