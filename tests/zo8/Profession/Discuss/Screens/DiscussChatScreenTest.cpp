// The discussion chat screen against stored rows and the fake gateway:
// paging from the store then the server, notifications, sending with
// mentions, the "@" trigger, and withdrawing.

#include "DiscussChatScreensFixture.h"
#include "../../Chat/FailedMarkSupport.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Chat/Cells/KDTalkBubbleView.h"
#include "Profession/Chat/Cells/KDTalkTableViewCell.h"
#include "Profession/Chat/InputBar/FaceToolBar.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Picker/AtContactTool.h"
#include "Profession/Discuss/Screens/DiscussProgressViewController.h"
#include "Profession/Discuss/Screens/DiscussChatSupport.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "UIKit/QVRAutoRefreshHeadControl.h"
#include "component/text/UIExpandingTextView.h"
#include "component/text/UIExpandingTextViewInternal.h"

#include <QApplication>
#include <QTest>

#include <optional>
#include <QWindow>

namespace {

// Lets a test decide which messages the device already holds and which only the gateway has: rows
// are written to the store first, and the screen is opened over them.
class DiscussChatTest : public DiscussChatScreensTest {
protected:
    using Progress = std::shared_ptr<DiscussProgressData>;

    // The login user's rows of the gateway's messages [from, to) of a
    // discussion, local ids counting from 1.
    void storeServerRows(const QString &dId, int from, int to, const QString &userMid = QString())
    {
        const auto all = discussGateway->messages(dId);
        for (int i = from; i < to; ++i) {
            // Goes through the same decoding and preparation helpers as the app's code, so the
            // stored rows have the shape of received ones. A failed ASSERT ends this helper alone,
            // and the calling test goes on.
            auto row = DiscussJson::decode<DiscussProgressData>(all.at(i).toVariantMap());
            ASSERT_TRUE(row);
            row->dId = dId;
            DiscussChatSupport::prepareServerMessage(*row, kCoId);
            row->setUserMid(userMid.isEmpty() ? kMid : userMid);
            // Follows the gateway's order: the message at index 3 gets local id 4, whatever index
            // the range starts from.
            row->talkId = i + 1;
            row->setPrimaryKey(QString());
            ASSERT_TRUE(row->inserToStorage());
        }
    }

    // Builds the screen by its identifier and hands over the discussion and company as properties.
    // Both are set before show, so they are there when the screen first loads its messages.
    DiscussProgressViewController *open(const QString &dId)
    {
        auto *screen = qobject_cast<DiscussProgressViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(DiscussProgressViewController::kIdentifier));
        screen->setProperty("dId", dId);
        screen->setProperty("coId", kCoId);
        show(screen);
        return screen;
    }

    // A message from member 10002 that exists only in memory. A test that wants it in the store
    // also sets the owner, the local id and the key before inserting it; one that plays an arrival
    // passes it on as it is.
    static Progress message(const QString &dId, const QString &rpId, const QString &text)
    {
        auto m = std::make_shared<DiscussProgressData>();
        m->dId = dId;
        m->rpId = rpId;
        m->mid = QStringLiteral("10002");
        m->content = text;
        m->time = QStringLiteral("1700000000000");
        return m;
    }
};

}  // namespace

TEST_F(DiscussChatTest, PagesTheStoreThenTheServerWithoutRepeats)
{
    // The discussion has fifteen messages, index 0 to 14. Storing 3 to 14 gives twelve rows, and
    // the unsent one below makes thirteen: a page of ten, then a page of three, which leaves 0 to
    // 2 for the server.
    const QStringList all = serverIds(kWeekly);
    storeServerRows(kWeekly, 3, 15);
    // Another account's copies on this device are not his.
    storeServerRows(kWeekly, 0, 3, QStringLiteral("10009"));
    // An unsent message, newest of all.
    auto unsent = message(kWeekly, QString(), QStringLiteral("未发出"));
    unsent->local = true;
    unsent->fromSelf = true;
    unsent->setUserMid(kMid);
    // Beyond the local ids 4 to 15 given to the stored server rows.
    unsent->talkId = 100;
    unsent->setPrimaryKey(QString());
    ASSERT_TRUE(unsent->inserToStorage());

    auto *chat = open(kWeekly);
    // Checked with no wait, because the first page comes from the store while the screen opens. It
    // holds the unsent message and the nine at index 6 to 14; the discussion's own data in tkData
    // arrives later.
    ASSERT_EQ(chat->chatArray.size(), 10);
    EXPECT_FALSE(chat->dbFinish);
    EXPECT_EQ(chat->chatArray.last()->content, QStringLiteral("未发出"));
    EXPECT_EQ(ids(chat).mid(0, 9), all.mid(6, 9));
    ASSERT_TRUE(waitUntil([&] { return chat->tkData != nullptr; }, 10000));

    // The store's last three, then the server's first three below them.
    chat->refreshControlBeginLoad(chat->headView());
    // Ten and the remaining three. Had the other account's copies been counted, the store would
    // have given sixteen and the server would have had nothing to add.
    EXPECT_EQ(chat->chatArray.size(), 13);
    EXPECT_TRUE(chat->dbFinish);
    // The same call as before, but with dbFinish set it now asks the server for what precedes the
    // oldest shown message, index 3.
    chat->refreshControlBeginLoad(chat->headView());
    ASSERT_TRUE(waitUntil([&] { return chat->chatArray.size() == 16; }, 10000));
    EXPECT_EQ(gateway.requests(903).last().value("prevId"), all.at(3));
    // The unsent message has no server id and shows up as an empty entry, which is dropped before
    // the comparison.
    QStringList shown = ids(chat);
    shown.removeAll(QString());
    EXPECT_EQ(shown, all);
    EXPECT_FALSE(chat->headView()->hasMore());
    // Server rows are kept for the login user, with the discussion's company.
    const auto kept = db()->search<DiscussProgressData>(
        QVRDBWhere(QStringLiteral("userMid=? and dId=? and rpId=?"), {kMid, kWeekly, all.at(0)}));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first()->coId(), kCoId);

    // A store page over the list keeps what arrived meanwhile.
    auto arrived = message(kWeekly, QStringLiteral("9000000001"), QStringLiteral("新"));
    arrived->talkId = 200;
    chat->receiveProgressMsg(QVariant::fromValue(arrived));
    chat->updateRead();
    // Sixteen and the arrival: messages read from the store again are matched with the shown ones,
    // not added a second time.
    EXPECT_EQ(chat->chatArray.size(), 17);
    EXPECT_EQ(chat->chatArray.last()->content, QStringLiteral("新"));
}

// Stored pages loaded above join the shown ones as one list: a time line
// shows where five minutes passed, never at the join of two pages.
TEST_F(DiscussChatTest, StorePagesLoadedAboveShowTimeLinesOnlyWhereTimePassed)
{
    storeServerRows(kWeekly, 0, 15);
    // Ten seconds apart, with ten minutes before the third.
    for (int talkId = 1; talkId <= 15; ++talkId) {
        // Id 2 falls at 20 seconds and id 3 at 630, a gap of 610 seconds that passes the five
        // minutes. The other neighbours stay ten seconds apart. The times are written before the
        // screen opens, since it reads them then.
        const qint64 time = 1700000000000 + qint64(talkId) * 10000 + (talkId >= 3 ? 600000 : 0);
        ASSERT_TRUE(db()->executeSQL(QStringLiteral("update DiscussProgressData set time=? where talkId=?"),
                                     {QString::number(time), talkId}, QStringLiteral("DiscussProgressData")));
    }
    auto *chat = open(kWeekly);
    ASSERT_EQ(chat->chatArray.size(), 10);
    // The local ids of the messages that show a time line, in list order and joined by commas, so
    // that one comparison covers both which ones have it and how many.
    const auto lines = [&] {
        QStringList shown;
        for (const auto &m : chat->chatArray)
            if (m->showTime)
                shown << QString::number(static_cast<DiscussProgressData *>(m.get())->talkId);
        return shown.join(u',').toStdString();
    };
    // The page holds ids 6 to 15. Its first message has nothing shown above it, yet it gets no
    // line, because the time of id 5 in the store counts as well.
    EXPECT_EQ(lines(), "") << "the fifth came ten seconds before the page";
    // The finger drags the list down to its top, where the earlier page loads.
    QWidget *rows = chat->tableView()->viewport();
    // One drag may not reach the top, so it is repeated until the earlier five have loaded. The
    // limit of twenty keeps a page that never loads from hanging the test; the count below then
    // fails.
    for (int drag = 0; drag < 20 && chat->chatArray.size() < 15; ++drag) {
        ScreenTestHelpers::drag(rows, QPoint(187, 40), QPoint(187, 340));
        ScreenTestHelpers::settle();
    }
    ASSERT_EQ(chat->chatArray.size(), 15);
    // Id 1 has nothing before it and id 3 follows the long gap. Id 6, where the two pages meet,
    // still has none.
    EXPECT_EQ(lines(), "1,3");
}

TEST_F(DiscussChatTest, StoredRowsAreMeasuredAgain)
{
    // A stored row keeps the height measured when it was stored: the page
    // measures it again (one line, a time header, sent by the user).
    auto mine = message(kWeekly, QStringLiteral("9000000001"), QStringLiteral("好"));
    mine->fromSelf = true;
    mine->mid = kMid;
    mine->setUserMid(kMid);
    mine->talkId = 1;
    // A height that a one-line bubble cannot have, so using the stored value would show at once.
    mine->height = 999;
    mine->setPrimaryKey(QString());
    ASSERT_TRUE(mine->inserToStorage());
    auto *chat = open(kWeekly);
    int row = 0;
    // Found by its text, since the position is not fixed when other messages share the list. If it
    // is missing, row ends at the list's size and the next check stops the test.
    while (row < chat->chatArray.size() && chat->chatArray.at(row)->content != mine->content)
        ++row;
    ASSERT_LT(row, chat->chatArray.size());
    // The time header is part of the expected height, so 86 holds only while this message shows
    // one.
    ASSERT_TRUE(chat->chatArray.at(row)->showTime);
    EXPECT_EQ(chat->heightForRow(chat->tableView(), {0, row}), 86);
}

TEST_F(DiscussChatTest, NotificationsAddNewWithdrawnInPlaceAndIgnoreOthers)
{
    // Index 10 to 14 of the discussion are shown at rows 0 to 4; the checks below rely on that
    // offset of ten.
    storeServerRows(kWeekly, 10, 15);
    const QStringList all = serverIds(kWeekly);
    auto *chat = open(kWeekly);
    ASSERT_EQ(chat->chatArray.size(), 5);

    // Of the three, the first is already shown and the third belongs to another discussion, so
    // five rows become six.
    const QVariantList batch{QVariant::fromValue(message(kWeekly, all.at(14), QStringLiteral("重复"))),
                             QVariant::fromValue(message(kWeekly, QStringLiteral("9000000002"), QStringLiteral("一"))),
                             QVariant::fromValue(message(kProduct, QStringLiteral("9000000003"), QStringLiteral("别处")))};
    NotificationCenter::defaultCenter().post(DiscussModule::kProgressNotification, batch);
    ASSERT_TRUE(waitUntil([&] { return chat->chatArray.size() == 6; }, 5000));
    EXPECT_EQ(chat->chatArray.last()->content, QStringLiteral("一"));
    // Passed straight to the handler as one message instead of a list; its id is already shown, so
    // nothing is added.
    chat->receiveProgressMsg(QVariant::fromValue(message(kWeekly, all.at(13), QStringLiteral("重复"))));
    EXPECT_EQ(chat->chatArray.size(), 6);

    auto withdrawn = message(kWeekly, all.at(12), QStringLiteral("撤回了一条消息"));
    withdrawn->type = 1;
    NotificationCenter::defaultCenter().post(DiscussModule::kWithdrawNotification, QVariant::fromValue(withdrawn));
    // Index 12 sits at row 12 - 10 = 2. Comparing the pointers shows that the posted object itself
    // took the old one's place, and the count below that nothing was added or removed.
    ASSERT_TRUE(waitUntil([&] { return chat->chatArray.at(2).get() == withdrawn.get(); }, 5000));
    EXPECT_EQ(chat->chatArray.size(), 6);
}

TEST_F(DiscussChatTest, SendsTextWithMentionsAndOtherKinds)
{
    auto *chat = open(kWeekly);
    ASSERT_TRUE(waitUntil([&] { return chat->tkData != nullptr && !chat->tkData->tMans.isEmpty(); }, 10000));
    auto *input = chat->faceToolBar()->textView()->internalTextView();
    auto lina = std::make_shared<ContactData>();
    lina->mid = QStringLiteral("10002");
    lina->mName = QStringLiteral("李娜");
    lina->setmNoValue(QStringLiteral("20518"));
    // Puts the name into the input and remembers the contact beside it. The text holds no number,
    // so the token sent later depends on what the tool has remembered.
    chat->atContactTool()->at(lina, input);
    input->appendBlockText(QStringLiteral("明天见"));
    ASSERT_EQ(input->text(), QStringLiteral("@李娜 明天见"));
    // The sends below are counted from here as one, two and three. Each is waited for before the
    // next, so the last request is always the one just made.
    const auto sent = gateway.requests(906).size();
    ASSERT_TRUE(chat->sendTextAction(input->text()));
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(906).size() == sent + 1; }, 10000));
    EXPECT_EQ(gateway.requests(906).last().value("content"), QStringLiteral("@[李娜:20518] 明天见"));
    // The two forms part here: the request carries the token with the number, while the user's own
    // bubble keeps the readable name.
    EXPECT_EQ(chat->chatArray.last()->content, QStringLiteral("@李娜 明天见"));
    EXPECT_EQ(chat->chatArray.last()->coId(), kCoId);
    // Sending clears the remembered people, so the next message does not mention them again.
    EXPECT_TRUE(chat->atContactTool()->contacts().isEmpty());

    // A place leaves out what it lacks; a link goes as its JSON text.
    auto place = std::make_shared<PelmoAddressModel>();
    place->addr = QStringLiteral("上海市");
    place->pointx = QStringLiteral("31.2");
    place->pointy = QStringLiteral("121.5");
    chat->sendPlaceMessage(place);
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(906).size() == sent + 2; }, 10000));
    // The coordinates were set and stNum was not, so the first must appear in the JSON and the
    // second must not even appear as a key.
    const QString locus = gateway.requests(906).last().value("locusContent");
    EXPECT_TRUE(locus.contains(QStringLiteral("pointx")));
    EXPECT_FALSE(locus.contains(QStringLiteral("stNum")));
    auto link = std::make_shared<PelmoURLModel>();
    link->url = QStringLiteral("https://example.com/a");
    link->title = QStringLiteral("A");
    chat->sendURLMessage(link);
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(906).size() == sent + 3; }, 10000));
    EXPECT_TRUE(gateway.requests(906).last().value("link").contains(QStringLiteral("https://example.com/a")));
    ASSERT_TRUE(waitUntil([&] { return chat->chatArray.last()->dataStatu == PelmoIMModel::StatuDone; }, 10000));
}

TEST_F(DiscussChatTest, TheRedMarkOfAFailedTextSaysWhyItFailed)
{
    // Read while the gateway is running, so that it can come back on the same port after the stop
    // and the client finds it again.
    const quint16 port = gateway.port();
    auto *chat = open(kWeekly);
    // Two kinds of failure: the first text is refused by a running gateway and shows the message
    // from its reply, the second gets no reply at all and shows the app's own network text.
    const struct {
        const char *text;
        const char *why;
    } cases[] = {{"被拒收", "你已不是该会议成员"}, {"网关不在", "网络连接异常，请检查网络设置是否正常!"}};
    QList<std::pair<qint64, QString>> failed;
    gateway.on(906, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", "你已不是该会议成员"}}; });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(chat->sendTextAction(QString::fromUtf8(c.text)));
        const auto sent = chat->chatArray.last();
        ASSERT_TRUE(waitUntil([&] { return sent->dataStatu == PelmoIMModel::StatuFailed; }, 20000));
        ActionSheet *sheet = tapFailedMark(chat, sent, window.get());
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->title(), QString::fromUtf8(c.why));
        ScreenTestHelpers::chooseSheetItem(QStringLiteral("取消"), window.get());
        ScreenTestHelpers::settle();
        // The local id is kept, not the message object, because the reopened screen is searched
        // for it among its own messages.
        failed.append({sent->talkId, QString::fromUtf8(c.why)});
        gateway.stop();  // the next one finds nobody there
    }

    // The gateway back, the discussion left and opened again: each still
    // says why it failed.
    ASSERT_TRUE(gateway.start(port));
    // Turns null when the first screen is deleted. Waiting for that makes sure the reasons found
    // afterwards do not come from a screen still alive.
    const QPointer<QObject> left(chat);
    chat = open(kWeekly);
    ASSERT_TRUE(waitUntil([&] { return left.isNull(); }, 5000)) << "the first screen is gone";
    for (const auto &[talkId, why] : failed) {
        SCOPED_TRACE(why.toStdString());
        // Set by the search below once the reopened list holds a message with this local id. It is
        // searched again on every try, as the list may still be filling.
        std::shared_ptr<PelmoIMModel> sent;
        ASSERT_TRUE(waitUntil([&] {
            for (const auto &shown : chat->chatArray)
                if (shown->talkId == talkId)
                    sent = shown;
            return sent != nullptr;
        }, 10000));
        ActionSheet *sheet = tapFailedMark(chat, sent, window.get());
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->title(), why);
        ScreenTestHelpers::chooseSheetItem(QStringLiteral("取消"), window.get());
        ScreenTestHelpers::settle();
    }
}

TEST_F(DiscussChatTest, TypingAtOpensThePickerOnlyAfterAnotherCharacter)
{
    auto *chat = open(kWeekly);
    ASSERT_TRUE(waitUntil([&] { return chat->tkData != nullptr; }, 10000));
    FaceToolBar *bar = chat->faceToolBar();
    // Each step is judged against the text of the step before it, so their order matters. "a@b" to
    // "a@b@" adds an "@" after a letter and opens the picker; "a@b@@" adds one after another "@"
    // and does not. "a@b@" comes up twice: the second time it is reached by deleting, so it stays
    // closed.
    struct Step {
        bool appeared;
        QString text;
        bool opens;
    } steps[] = {
        {false, "a@", false},   // restored while loading
        {true, "a@b", false},  {true, "a@b@", true}, {true, "a@b@@", false},
        {true, "a@b@", false},  // removing never opens it
        {true, "x", false},     {true, "xy@", true},  // pasted
    };
    for (const Step &s : steps) {
        // Set by hand for each step, replacing whatever the screen has set itself, to play the
        // time before it appeared.
        chat->hasDidAppear = s.appeared;
        chat->toolBarTextChange(bar, s.text);
        ScreenTestHelpers::settle();
        EXPECT_EQ(nav->presentedViewController() != nullptr, s.opens) << s.text.toStdString();
        // A picker left open would make the next step look as if it had opened one.
        if (nav->presentedViewController()) {
            nav->dismissViewController(false);
            ScreenTestHelpers::settle();
        }
    }
}

TEST_F(DiscussChatTest, WithdrawingAnUnsentMessageAsksNothing)
{
    storeServerRows(kWeekly, 12, 15);
    auto *chat = open(kWeekly);
    // Two drafts side by side, told apart by their local ids 500 and 501. Only the second is
    // withdrawn, and the first is checked to show that its neighbour stays as it was.
    QList<Progress> unsent;
    for (int i = 0; i < 2; ++i) {
        auto m = std::dynamic_pointer_cast<DiscussProgressData>(chat->newTalkDataFotType(PelmoIMModel::Text));
        m->content = QStringLiteral("草稿 %1").arg(i);
        m->fromSelf = true;
        m->local = true;
        m->talkId = 500 + i;
        chat->chatArray.append(m);
        unsent << m;
    }
    // The count before the withdrawal; it must be the same afterwards, because the server never
    // received this message and has nothing to take back.
    const auto asked = gateway.requests(908).size();
    chat->talkTableCellChehuiAction(nullptr, unsent.at(1));
    EXPECT_EQ(unsent.at(1)->content, DiscussChatSupport::kWithdrawnText);
    EXPECT_EQ(unsent.at(1)->type, 1);
    EXPECT_EQ(unsent.at(0)->content, QStringLiteral("草稿 0"));
    EXPECT_EQ(gateway.requests(908).size(), asked);
}

TEST_F(DiscussChatTest, HoldOrRightClickOnABubbleOpensItsMenu)
{
    storeServerRows(kWeekly, 12, 15);
    auto *chat = open(kWeekly);
    // A text bubble in view, found again before each press: a page that
    // arrives in between moves the rows.
    const auto bubble = [&]() -> std::optional<QPoint> {
        // Runs through all visible cells and keeps the last text bubble, the one furthest along in
        // the list. Cells of other kinds fail the cast and are skipped. The result is the bubble's
        // centre in window coordinates, or nothing when no text is in view.
        KDTalkTableViewCell *row = nullptr;
        for (TableViewCell *cell : chat->tableView()->visibleCells())
            if (auto *talkRow = qobject_cast<KDTalkTableViewCell *>(cell);
                talkRow && talkRow->talkData() && talkRow->talkData()->contentType == PelmoIMModel::Text)
                row = talkRow;
        if (!row)
            return std::nullopt;
        return row->backView()->mapTo(window.get(), row->backView()->rect().center());
    };
    std::optional<QPoint> found = bubble();
    ASSERT_TRUE(found);
    QPoint at = *found;
    // The presses go to the native window, not to the bubble's widget, so they reach whatever
    // really lies at that point, a covering sheet included.
    QWindow *screen = window->windowHandle();
    ASSERT_TRUE(screen);
    const auto sheetItems = [&] { return ScreenTestHelpers::sheetItemTitles(window.get()); };

    QTest::mouseClick(screen, Qt::RightButton, {}, at);
    ScreenTestHelpers::settle();
    EXPECT_TRUE(sheetItems().contains(QStringLiteral("转发")));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("取消"), window.get()));
    // The sheet's cover takes presses until it has gone.
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleActionSheet(window.get()) == nullptr; }, 10000));
    ScreenTestHelpers::settle();

    found = bubble();
    ASSERT_TRUE(found);
    at = *found;
    // The button stays down while waiting, since holding is what opens the menu here; it is
    // released only after the menu has shown or the wait has run out.
    QTest::mousePress(screen, Qt::LeftButton, {}, at);
    EXPECT_TRUE(waitUntil([&] { return sheetItems().contains(QStringLiteral("转发")); }, 10000));
    QTest::mouseRelease(screen, Qt::LeftButton, {}, at);
}

// Opened from anywhere, the discussion takes its waiting messages as read.
TEST_F(DiscussChatTest, OpeningTheDiscussionReadsWhatWaitsInIt)
{
    storeServerRows(kWeekly, 10, 12);
    // Carries the same owner and discussion as the count below and is not read, so that count is
    // one until the screen opens.
    auto unread = std::make_shared<PelmoMsgReceivedModel>();
    unread->setUserMid(kMid);
    unread->msgType = 6;
    unread->warn_type = 1;
    unread->readed = 0;
    unread->belongId = kWeekly;
    unread->send_no = QStringLiteral("4001");
    ASSERT_TRUE(unread->inserToStorage());
    open(kWeekly);
    ASSERT_TRUE(waitUntil(
        [&] {
            // Asked of the store, not of the screen, and repeated because the marking may finish
            // after the screen has opened.
            return db()->rowCount<PelmoMsgReceivedModel>(
                       QVRDBWhere(QStringLiteral("userMid=? and readed=0 and belongId=?"), {kMid, kWeekly}))
                   == 0;
        },
        5000));
}

// "@" typed into the bar opens the member picker; the people ticked there
// come back as names after what was typed, and go out as tokens. The
// members are the contact store's colleagues, numbers and all.
TEST_F(DiscussChatTest, PickedMembersFollowTheTypedTextAndGoOutAsTokens)
{
    // A static local is initialised once per process, so the record class is registered a single
    // time even when the test is repeated.
    static const bool registered = [] {
        DatabaseConfiguration::registerRecordClass<CompanyContactData>();
        return true;
    }();
    Q_UNUSED(registered)
    ContactModule store([](const std::shared_ptr<ServiceParam> &) { return QVRResponsePtr(); });
    // One colleague has a number and no mobile, the other a mobile and no number. The tokens at
    // the end show the choice: the number where there is one, otherwise the mobile.
    const struct {
        const char *mid, *name, *mNo, *mobile;
    } colleagues[] = {{"10002", "李娜", "lina", ""}, {"10003", "王强", "", "13465940459"}};
    for (const auto &c : colleagues) {
        auto row = std::make_shared<CompanyContactData>();
        row->setUserMid(kMid);
        row->mid = QString::fromUtf8(c.mid);
        row->setCoId(kCoId);
        row->mName = QString::fromUtf8(c.name);
        row->setmNoValue(QString::fromUtf8(c.mNo));
        row->setmobileValue(QString::fromUtf8(c.mobile));
        ASSERT_TRUE(row->inserToStorage());
    }

    // The picker can be finished by either of two buttons, and both must give the same text. Each
    // pass opens a new screen.
    for (const QString &finish : {QStringLiteral("完成"), QStringLiteral("确定")}) {
        SCOPED_TRACE(finish.toStdString());
        auto *chat = open(kWeekly);
        ASSERT_TRUE(waitUntil([&] { return chat->tkData != nullptr && !chat->tkData->tMans.isEmpty(); }, 10000));
        auto *input = chat->faceToolBar()->textView()->internalTextView();
        // A real click gives the input the focus; the key presses below go to whichever widget has
        // it.
        QTest::mouseClick(input->viewport(), Qt::LeftButton, {}, input->viewport()->rect().center());
        ASSERT_TRUE(waitUntil([&] { return input->hasFocus(); }, 5000));
        // An earlier test's draft may come back into the bar.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        ASSERT_TRUE(input->text().isEmpty());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("see "));
        // The "@" follows the space of "see ", so it counts as typed after another character and
        // opens the picker.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_At, Qt::NoModifier);
        ASSERT_TRUE(waitUntil([&] { return nav->presentedViewController() != nullptr; }, 5000));
        ScreenTestHelpers::settle();
        ViewController *picker = ScreenTestHelpers::topScreen(window.get());
        TableView *rows = ScreenTestHelpers::findTable(picker);
        ASSERT_TRUE(rows);
        // Just the two stored colleagues are listed. They are ticked from the top, and their names
        // come back in that order.
        ASSERT_EQ(ScreenTestHelpers::tableRowTexts(rows).size(), 2);
        for (int row = 0; row < 2; ++row)
            ASSERT_TRUE(ScreenTestHelpers::tapRow(rows, IndexPath(0, row)));
        ScreenTestHelpers::settle();
        ASSERT_TRUE(ScreenTestHelpers::pressButton(nav->presentedViewController(), finish));
        ASSERT_TRUE(waitUntil([&] { return nav->presentedViewController() == nullptr; }, 5000));
        ScreenTestHelpers::settle();
        // The "@" that opened the picker becomes part of the first name's mention: "see @" and two
        // people give two signs, not three. Each name ends with a space.
        EXPECT_EQ(input->text(), QStringLiteral("see @李娜 @王强 "));

        const auto sent = gateway.requests(906).size();
        ASSERT_TRUE(ScreenTestHelpers::pressButton(chat, QStringLiteral("发送")));
        ASSERT_TRUE(waitUntil([&] { return gateway.requests(906).size() == sent + 1; }, 10000));
        EXPECT_EQ(gateway.requests(906).last().value("content"),
                  QStringLiteral("see @[李娜:lina] @[王强:13465940459] "));
        EXPECT_EQ(chat->chatArray.last()->content, QStringLiteral("see @李娜 @王强 "));
        EXPECT_TRUE(input->text().isEmpty());
    }
}

TEST_F(DiscussChatTest, AColleaguesNewNameReachesHisBubblesAndTheRowPreview)
{
    auto said = message(kWeekly, QStringLiteral("9000000001"), QStringLiteral("周五见"));
    said->setUserMid(kMid);
    said->talkId = 1;
    said->setPrimaryKey(QString());
    ASSERT_TRUE(said->inserToStorage());
    auto row = std::make_shared<PelmoMsgGroupData>();
    row->dataType = PelmoMsgGroupData::kTypeDiscuss;
    row->entityId = kWeekly;
    row->setUserMid(kMid);
    // Fills the row's preview from the message, with the sender's name as it is now; the check
    // below fixes the old name as the starting point.
    DiscussModule::setLatest(*row, *said, QString());
    ASSERT_TRUE(row->inserToStorage());
    ASSERT_EQ(DiscussModule::talkListEntry(kWeekly)->lastMessage, QStringLiteral("李娜:周五见"));

    auto *chat = open(kWeekly);
    // Name and text must stand in the same row, so the new name appearing elsewhere in the list
    // does not count.
    const auto bubblesRead = [&](const QString &name) {
        for (const QString &text : ScreenTestHelpers::tableRowTexts(chat->tableView()))
            if (text.contains(name) && text.contains(QStringLiteral("周五见")))
                return true;
        return false;
    };
    ASSERT_TRUE(waitUntil([&] { return bubblesRead(QStringLiteral("李娜")); }, 5000));
    // Stored by the contacts' update, which tells of it so.
    contacts->add(QStringLiteral("10002"), QStringLiteral("李小娜"), QStringLiteral("zo/avatar/lina.png"));
    // The open screen and the preview learn of the new name through this announcement; the test
    // itself neither reloads the list nor rewrites the stored row.
    PelmoRecordChange::announce(PelmoRecordChange::Kind::Member);
    EXPECT_TRUE(waitUntil([&] { return bubblesRead(QStringLiteral("李小娜")); }, 5000));
    // The entry is fetched anew on every try, so a late update of the preview is seen too. If it
    // never comes, the failure prints the text it still has.
    EXPECT_TRUE(waitUntil([] { return DiscussModule::talkListEntry(kWeekly)->lastMessage == QStringLiteral("李小娜:周五见"); }, 5000))
        << qPrintable(DiscussModule::talkListEntry(kWeekly)->lastMessage);
}
