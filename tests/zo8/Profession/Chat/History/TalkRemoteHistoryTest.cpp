// The server history of a conversation: the first page around a chosen
// message, paging both ways, the actions on its bubbles and the search
// result row. The world's archive with 10003 holds send numbers 1 to 45
// (odd ones his, even ones the login member's).

#include "../ChatActionsFixture.h"

#include "Profession/Chat/Actions/ChatMessageActions.h"
#include "Profession/Chat/History/TalkRemoteHistoryViewController.h"
#include "Profession/Chat/History/TalkSearchTableViewCell.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRAutoRefreshHeadControl.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"

// Fixture for the history screen. A page request is answered later, so a test starts it and then
// waits on chatArray or hasMore, up to 20000 ms, before it compares send numbers. The rows under
// test come from the server archive, while storeLive writes to the local database, so a test can
// tell which of the two an action changed.
class TalkRemoteHistoryTest : public ChatActionsTest {
protected:
    // The paging controls start loading when a reload leaves the list at
    // their end; unless `byScrolling`, the tests ask for pages themselves.
    TalkRemoteHistoryViewController *open(const QVariant &prevId = QVariant(), const QVariant &selectId = QVariant(),
                                          bool couldSearch = false, bool byScrolling = false)
    {
        ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(
            TalkRemoteHistoryViewController::kIdentifier);
        auto *history = qobject_cast<TalkRemoteHistoryViewController *>(screen);
        EXPECT_TRUE(history);
        // The keys are set before loadViewIfNeeded so that the view loads with them. An argument
        // left out stays an invalid QVariant: without prevId the newest page comes, without
        // selectId no message is chosen.
        history->setProperty("friendMid", kColleague);
        history->setProperty("prevId", prevId);
        history->setProperty("selectId", selectId);
        history->setProperty("couldSearch", couldSearch);
        history->loadViewIfNeeded();
        if (!byScrolling) {
            // Cut before show(), so that the shown list cannot start a page load of its own in the
            // middle of a test that counts messages.
            history->headView()->setDelegate(nullptr);
            history->footView()->setDelegate(nullptr);
        }
        show(history);
        return history;
    }

    // Opened before 11: the first page, 1 to 10.
    TalkRemoteHistoryViewController *firstTen()
    {
        TalkRemoteHistoryViewController *history = open(11);
        EXPECT_TRUE(waitUntil([&] { return history->chatArray.size() == 10; }, 20000));
        return history;
    }

    static QList<qint64> sendNos(const TalkRemoteHistoryViewController *history)
    {
        // Numbers in list order, so comparing them with range() checks order, gaps and duplicates
        // in one go. sendNo is text and is converted first.
        QList<qint64> list;
        for (const auto &m : history->chatArray)
            list << std::dynamic_pointer_cast<TalkData>(m)->sendNo.toLongLong();
        return list;
    }
    static QList<qint64> range(qint64 from, qint64 to)
    {
        // Both ends are included: range(6, 45) gives 40 numbers. A `from` above `to` gives an
        // empty list.
        QList<qint64> list;
        for (qint64 i = from; i <= to; ++i)
            list << i;
        return list;
    }
    static KDTalkTableCellDelegate::Message withSendNo(const TalkRemoteHistoryViewController *history, qint64 sendNo)
    {
        // The first match wins. Null means the message is not loaded or has been removed, and
        // tests use it for both.
        for (const auto &m : history->chatArray)
            if (std::dynamic_pointer_cast<TalkData>(m)->sendNo.toLongLong() == sendNo)
                return m;
        return nullptr;
    }
    // The live conversation's stored copy of a server message.
    std::shared_ptr<TalkData> storeLive(const QString &sendNo, const QString &content)
    {
        // Shares only the send number with the server message; the row gets its own talkId, by
        // which a test reads it back through storedTalk.
        auto t = std::make_shared<TalkData>();
        t->friendId = kColleague;
        t->fromSelf = true;
        t->content = content;
        t->time = QStringLiteral("1700000000000");
        t->sendNo = sendNo;
        t->setUserMid(kMid);
        t->talkId = db()->newIdforTable(QStringLiteral("TalkData"));
        t->inserToStorage();
        return t;
    }
};

TEST_F(TalkRemoteHistoryTest, FirstPageEndsBeforePrevIdAndHighlightsTheChosenMessage)
{
    // The bound 11 is not part of the page, so the chosen message 10 is the last one in it.
    TalkRemoteHistoryViewController *history = open(11, 10);
    ASSERT_TRUE(waitUntil([&] { return withSendNo(history, 10) != nullptr; }, 20000));
    // Only the first ten entries are compared, so the check holds even if a later page has already
    // been added behind them.
    EXPECT_EQ(sendNos(history).mid(0, 10), range(1, 10));
    EXPECT_TRUE(withSendNo(history, 10)->selected);
    EXPECT_FALSE(withSendNo(history, 9)->selected);
    EXPECT_TRUE(withSendNo(history, 2)->fromSelf);
    EXPECT_FALSE(withSendNo(history, 1)->fromSelf);
    EXPECT_EQ(withSendNo(history, 1)->friendId, kColleague);
    EXPECT_EQ(history->title(), QStringLiteral("王强"));
    EXPECT_TRUE(toast().isEmpty());
    // Showing server messages writes none of them to the local table.
    EXPECT_EQ(db()->rowCount<RemoteTalkData>(), 0);
}

TEST_F(TalkRemoteHistoryTest, AMissingChosenMessageIsToldAndThePageStillShows)
{
    // 15 lies after the bound 11, so the page 1 to 10 cannot hold it.
    TalkRemoteHistoryViewController *history = open(11, 15);
    ASSERT_TRUE(toastShows(TalkRemoteHistoryViewController::kMissingText));
    EXPECT_EQ(sendNos(history).mid(0, 10), range(1, 10));
    for (const auto &m : history->chatArray)
        EXPECT_FALSE(m->selected);
}

TEST_F(TalkRemoteHistoryTest, LaterPagesFollowUntilAShortOneWithoutDuplicates)
{
    TalkRemoteHistoryViewController *history = firstTen();
    QVRAutoRefreshFootControl *foot = history->footView();
    ASSERT_EQ(history->tableView()->tableFooterView(), foot);
    history->refreshControlBeginLoad(foot);
    // Later pages bring 20: 10 shown and 20 new make 30, the numbers 11 to 30 being added at the
    // end.
    ASSERT_TRUE(waitUntil([&] { return history->chatArray.size() == 30; }, 20000));
    EXPECT_EQ(sendNos(history), range(1, 30));
    EXPECT_TRUE(foot->hasMore());
    history->refreshControlBeginLoad(foot);
    ASSERT_TRUE(waitUntil([&] { return history->chatArray.size() == 45; }, 20000));
    // The 15 messages from 31 to 45 leave hasMore set; the next request, with nothing left after
    // 45, clears it.
    EXPECT_TRUE(foot->hasMore());
    history->refreshControlBeginLoad(foot);
    ASSERT_TRUE(waitUntil([&] { return !foot->hasMore(); }, 20000));
    EXPECT_EQ(sendNos(history), range(1, 45));

    // A page overlapping the shown ones adds each message once.
    bool answered = false;
    // The callback gets the page as received, all 20 messages, although each is in the list
    // already; the list itself must stay at 1 to 45.
    history->loadDatasFromService(QVariant(), 21, [&](const auto &page, bool ok) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(page.size(), 20);
        answered = true;
    });
    ASSERT_TRUE(waitUntil([&] { return answered; }, 20000));
    EXPECT_EQ(sendNos(history), range(1, 45));
}

TEST_F(TalkRemoteHistoryTest, ScrollingToTheFootAsksForTheLaterPage)
{
    TalkRemoteHistoryViewController *history = open(11, QVariant(), false, true);
    // At least ten, not exactly ten: with its delegate left in place the foot may have asked for
    // the next page by now.
    ASSERT_TRUE(waitUntil([&] { return history->chatArray.size() >= 10; }, 20000));
    TableView *table = history->tableView();
    // The lowest offset is the content height less the visible height, kept at 0 for a list
    // shorter than its viewport.
    table->setContentOffsetY(qMax(0, table->contentHeight() - table->viewport()->height()));
    // Called directly, so the request does not depend on the offset change having raised a scroll
    // event.
    history->scrollViewDidScroll(table);
    ASSERT_TRUE(waitUntil([&] { return history->chatArray.size() >= 30; }, 20000));
    EXPECT_EQ(sendNos(history).mid(0, 30), range(1, 30));
}

TEST_F(TalkRemoteHistoryTest, EarlierPagesKeepTheHeaderUntilAShortOne)
{
    // The newest page: 26 to 45.
    TalkRemoteHistoryViewController *history = open();
    ASSERT_TRUE(waitUntil([&] { return history->chatArray.size() == 20; }, 20000));
    EXPECT_EQ(sendNos(history), range(26, 45));
    // Twenty earlier messages go in front: 26 - 20 = 6, so the list then runs from 6 to 45.
    history->refreshControlBeginLoad(history->headView());
    ASSERT_TRUE(waitUntil([&] { return history->chatArray.size() == 40; }, 20000));
    EXPECT_EQ(sendNos(history), range(6, 45));
    EXPECT_TRUE(history->headView()->hasMore());
    history->refreshControlBeginLoad(history->headView());
    // Only 1 to 5 are left, a page of five, and that short page ends the paging upwards.
    ASSERT_TRUE(waitUntil([&] { return !history->headView()->hasMore(); }, 20000));
    EXPECT_EQ(sendNos(history), range(1, 45));
}

TEST_F(TalkRemoteHistoryTest, WithdrawChangesTheShownAndTheStoredCopy)
{
    // Send number 2 is even, so it is the member's own message and may be withdrawn; the stored
    // row carries the same number.
    const auto live = storeLive(QStringLiteral("2"), QStringLiteral("第2条往来记录：项目进度同步"));
    TalkRemoteHistoryViewController *history = firstTen();
    const auto own = withSendNo(history, 2);
    std::dynamic_pointer_cast<TalkData>(own)->is_time_show = QStringLiteral("0");
    history->talkTableCellChehuiAction(nullptr, own);
    ASSERT_TRUE(waitUntil([&] { return own->contentType == PelmoIMModel::DisplayText; }, 20000));
    EXPECT_EQ(gateway.lastRequest(612)->value(QStringLiteral("sendNos")), QStringLiteral("2"));
    EXPECT_EQ(own->content, ChatMessageActions::kWithdrawnText);
    EXPECT_EQ(std::dynamic_pointer_cast<TalkData>(own)->me_id, kMid);
    // Read again from the database by talkId, since the `live` object in memory would not show
    // what was written.
    const auto stored = storedTalk(live->talkId);
    EXPECT_EQ(stored->content, ChatMessageActions::kWithdrawnText);
    EXPECT_EQ(stored->contentType, int(PelmoIMModel::DisplayText));
    // The withdrawal updates the live conversation's row and adds none to the history table.
    EXPECT_EQ(db()->rowCount<RemoteTalkData>(), 0);

    // His message: the server refuses, nothing changes.
    const auto his = withSendNo(history, 1);
    // A copy of the text taken before the call, to compare with after the refusal.
    const QString before = his->content;
    history->talkTableCellChehuiAction(nullptr, his);
    ASSERT_TRUE(toastShows(QStringLiteral("消息不存在或不能撤回")));
    EXPECT_EQ(his->content, before);
}

TEST_F(TalkRemoteHistoryTest, DeleteWaitsForTheServerAndLeavesTheLiveCopy)
{
    const auto live = storeLive(QStringLiteral("4"), QStringLiteral("第4条往来记录：项目进度同步"));
    TalkRemoteHistoryViewController *history = firstTen();
    history->talkTableCellDeleteAction(nullptr, withSendNo(history, 4));
    // 10 - 1 = 9: one row goes once the request has been answered.
    ASSERT_TRUE(waitUntil([&] { return history->chatArray.size() == 9; }, 20000));
    EXPECT_FALSE(withSendNo(history, 4));
    EXPECT_EQ(gateway.lastRequest(611)->value(QStringLiteral("sendNo")), QStringLiteral("4"));
    // Deleting from the history leaves the conversation's own row in storage.
    EXPECT_TRUE(storedTalk(live->talkId));

    // Gone on the server already: refused, the row stays.
    auto ghost = std::make_shared<RemoteTalkData>();
    // Number 4 was deleted on the server just above, so asking again is refused. The row is
    // appended by hand to give the list something it could wrongly remove: 9 + 1 must stay 10.
    ghost->sendNo = QStringLiteral("4");
    ghost->msgId = QStringLiteral("999");
    history->chatArray.append(ghost);
    history->talkTableCellDeleteAction(nullptr, ghost);
    ASSERT_TRUE(toastShows(QStringLiteral("消息不存在")));
    EXPECT_EQ(history->chatArray.size(), 10);
}

TEST_F(TalkRemoteHistoryTest, TaskFromAHistoryMessageNamesItsRealSender)
{
    TalkRemoteHistoryViewController *history = firstTen();
    // Number 3 is odd, so the colleague is the sender and the member the receiver, though the
    // member creates the task.
    history->talkTableCellCreateTaskFor(nullptr, withSendNo(history, 3));
    ViewController *form = presentedForm();
    ASSERT_TRUE(form);
    // The source travels as JSON text; parsed into a map, it compares without regard to key order.
    const QVariantMap source = QJsonDocument::fromJson(form->property("source").toString().toUtf8()).object().toVariantMap();
    EXPECT_EQ(source, (QVariantMap{{"fmMid", kColleague}, {"toMid", kMid}, {"sendNo", "3"}}));
    EXPECT_EQ(form->property("name").toString(), withSendNo(history, 3)->content);
}

TEST_F(TalkRemoteHistoryTest, SearchButtonOnlyWhenAsked)
{
    EXPECT_FALSE(open(11)->navigationItem()->rightBarButtonItem());
    EXPECT_TRUE(open(11, QVariant(), true)->navigationItem()->rightBarButtonItem());
}

TEST_F(TalkRemoteHistoryTest, SearchRowShowsTheSenderOfOwnAndReceivedMessages)
{
    // Without a message the row still has a height, 60.
    EXPECT_EQ(TalkSearchTableViewCell::calculate(nullptr), 60);
    // friendId is the colleague in both passes, so fromSelf alone decides which name is shown.
    for (const auto &[own, name] : {std::pair{true, QStringLiteral("张伟")}, std::pair{false, QStringLiteral("王强")}}) {
        auto message = std::make_shared<TalkData>();
        message->fromSelf = own;
        message->friendId = kColleague;
        message->content = QStringLiteral("周报");
        message->time = QStringLiteral("1700000000000");
        TalkSearchTableViewCell cell;
        cell.configuration(message);
        EXPECT_EQ(cell.name()->text(), name);
        EXPECT_EQ(cell.time()->text(), QVRTimeUtil::getTimeStrStyle2(1700000000000));
    }
}
