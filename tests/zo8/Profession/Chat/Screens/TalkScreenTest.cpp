// The one-to-one chat screen over stored messages and the fake gateway:
// paging, time headers, new messages, receipts, withdrawals and the mute
// mark.

#include "ChatScreenFixture.h"
#include "../../../ChosenFontSizeFixture.h"
#include "../../../e2e/census/FontCensus.h"

#include "../../../../platform/ui/HandInput.h"

#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/Chat/ChatModule.h"
#include "Profession/Chat/Cells/KDTalkCellFactory.h"
#include "Profession/Chat/Cells/KDTalkTableViewImageCell.h"
#include "Profession/Chat/Screens/TalkBackgroundStore.h"
#include "Profession/Chat/Screens/TalkViewController.h"
#include "Profession/Chat/Settings/ChatSideRegistration.h"
#include "Profession/Chat/Settings/TalkDetailViewController.h"
#include "Profession/Home/PelmoViewController.h"
#include "Profession/Message/MsgGroup/PelmoMsgGroupCells.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Core/Controls/BadgeView.h"
#include "Cache/QVRFileCache.h"
#include "Foundation/QVRJSONSerializingDictionary.h"
#include "Image/QVRImageDownloader.h"
#include "UIKit/QVRAutoRefreshHeadControl.h"
#include "component/control/QVRNavBarTitleRemindViewController.h"

#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"
#include "ui/ImageView.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QDir>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSemaphore>
#include <QSet>
#include <QTest>
#include <QtMath>

#include <optional>
#include <utility>

namespace {

std::shared_ptr<PelmoIMModel> talk_(qint64 time, int type = PelmoIMModel::Text)
{
    auto message = std::make_shared<TalkData>();
    message->time = QString::number(time);
    message->contentType = type;
    return message;
}

class TalkScreenTest : public ChatScreenTest {
protected:
    // Stored messages with the friend, one minute apart, send numbers 1000 on.
    void store(int count, qint64 start = 1700000000000, float height = 0, qint64 step = 60000)
    {
        for (int i = 0; i < count; ++i) {
            auto t = std::make_shared<TalkData>();
            t->friendId = kFriend;
            t->fromSelf = i % 2 == 1;
            t->content = QStringLiteral("消息 %1").arg(i);
            t->time = QString::number(start + i * step);
            t->sendNo = QString::number(1000 + i);
            t->reachStatu = t->fromSelf ? 1 : 2;
            t->height = height;
            t->setUserMid(kMid);
            t->talkId = db()->newIdforTable(QStringLiteral("TalkData"));
            t->inserToStorage();
        }
    }

    // Low enough that a page of ten rows scrolls well past the point where
    // the list asks for earlier rows by itself.
    TalkViewController *open() { return openTalk(520); }

    static QStringList contents(const TalkViewController *talk)
    {
        QStringList list;
        for (const auto &m : talk->chatArray)
            list << m->content;
        return list;
    }

    static qint64 storedRemind()
    {
        const auto r = db()->searchSingle<ChatRemindData>(QVRDBWhere(QStringLiteral("userMid=? and friendId=?"), {kMid, kFriend}));
        return r ? r->remind : -1;
    }

    // Pulls the list to its top, as the user does: the control asks once
    // for the earlier page, however often the list moves meanwhile.
    static void pullEarlier(TalkViewController *talk)
    {
        talk->tableView()->setContentOffsetY(0);
        talk->scrollViewDidScroll(talk->tableView());
    }

    // A chat line of `partner` waiting as an unread received message.
    static void storeUnread(const QString &sendNo, const QString &partner = kFriend)
    {
        auto unread = std::make_shared<PelmoMsgReceivedModel>();
        unread->setUserMid(kMid);
        unread->msgType = 13;
        unread->warn_type = 1;
        unread->readed = 0;
        unread->belongId = partner;
        unread->send_no = sendNo;
        ASSERT_TRUE(unread->inserToStorage());
    }

    bool pageTo(TalkViewController *talk, int shown)
    {
        return waitUntil([&] { return talk->chatArray.size() == shown; }, 10000);
    }

    // Chat lines of the friend waiting at the gateway; their read reports'
    // contents ("send number|3").
    QStringList queueFromFriend(int count, const QString &text)
    {
        QStringList reports;
        for (int i = 0; i < count; ++i) {
            const qint64 sendNo = inbox->queue(
                kMid, {{"btype", 601}, {"warn_type", 1}, {"content", chatJson(kFriend, kMid, text.arg(i))}});
            reports.append(QString::number(sendNo) + QStringLiteral("|3"));
        }
        return reports;
    }

    // A backlog of `count` chat lines from the friend, pulled in: their read
    // reports' contents and their stored rows, newest first.
    struct Backlog {
        QStringList reports;
        QList<std::shared_ptr<TalkData>> rows;
    };
    void pullBacklog(int count, const QString &text, Backlog &backlog)
    {
        backlog.reports = queueFromFriend(count, text);
        pull(kMid);
        backlog.rows = db()->search<TalkData>(QVRDBWhere(QStringLiteral("userMid=? and friendId=?"), {kMid, kFriend}),
                                              QStringLiteral("talkId+0 desc"));
        ASSERT_EQ(backlog.rows.size(), count);
    }

    // The read reports the gateway was sent for the friend, in order.
    QStringList reported() const
    {
        QStringList contents;
        for (const auto &r : gateway.requests(603))
            if (r.value(QStringLiteral("toMan")) == kFriend)
                contents.append(r.value(QStringLiteral("content")));
        return contents;
    }

    static QStringList receivedReports(const char *where)
    {
        QStringList reports;
        for (const auto &m : db()->search<PelmoMsgReceivedModel>(
                 QVRDBWhere(QStringLiteral("userMid=? and belongId=? and ") + QLatin1String(where), {kMid, kFriend})))
            reports.append(m->send_no + QStringLiteral("|3"));
        return reports;
    }
    static QStringList readReceived() { return receivedReports("readed=1"); }
    static QStringList unreadReceived() { return receivedReports("readed=0"); }

    // The reports' queue held, as a kill would leave it, until release().
    struct HeldReports {
        QSemaphore held;
        bool released = false;
        HeldReports() { ChatModule::readReportQueue()->async([this] { held.acquire(); }); }
        ~HeldReports() { release(); }
        HeldReports(const HeldReports &) = delete;
        HeldReports &operator=(const HeldReports &) = delete;
        void release()
        {
            if (!std::exchange(released, true))
                held.release();
        }
    };

    // Every waiting message read in the end, and each reported once.
    void expectReadAndReportedOnce(const QStringList &expected)
    {
        ASSERT_TRUE(waitUntil([&] { return unreadReceived().isEmpty(); }, 10000)) << unreadReceived().size();
        ASSERT_TRUE(waitUntil([&] { return reported().size() >= expected.size(); }, 10000)) << reported().size();
        waitUntil([] { return false; }, 500);
        const QStringList sent = reported();
        EXPECT_EQ(sent.size(), expected.size());
        EXPECT_EQ(QSet<QString>(sent.begin(), sent.end()), QSet<QString>(expected.begin(), expected.end()));
    }
};

QSet<QString> asSet(const QStringList &list)
{
    return QSet<QString>(list.begin(), list.end());
}

TEST_F(TalkScreenTest, OpensOnTheNewestPageAndPagesOlderOnesOnTop)
{
    store(25);
    TalkViewController *talk = open();
    ASSERT_TRUE(pageTo(talk, 10));
    EXPECT_EQ(contents(talk).first(), QStringLiteral("消息 15"));
    EXPECT_EQ(contents(talk).last(), QStringLiteral("消息 24"));
    EXPECT_TRUE(talk->headView()->hasMore());
    // The rows in view are at the bottom: the newest message shows.
    ASSERT_TRUE(talk->tableView()->cellForRow(IndexPath{0, 9}));

    pullEarlier(talk);
    const int before = 0;  // the list was pulled to its top
    ASSERT_TRUE(pageTo(talk, 20));
    // The rows that were in view stay where they were.
    int added = 0;
    for (int row = 0; row < 10; ++row)
        added += int(talk->chatArray.at(row)->height);
    EXPECT_NEAR(talk->tableView()->contentOffsetY(), before + added, 10);
    EXPECT_TRUE(talk->headView()->hasMore());

    pullEarlier(talk);
    ASSERT_TRUE(pageTo(talk, 25));
    EXPECT_EQ(contents(talk).first(), QStringLiteral("消息 0"));
    EXPECT_FALSE(talk->headView()->hasMore());
    // Only rows in view have widgets.
    EXPECT_LE(talk->tableView()->visibleCells().size(), 12);
}

// Pages loaded above join the shown ones as one list: a time header shows
// where five minutes passed and above the conversation's first message,
// never at the join of two pages or on top of a page with earlier messages.
TEST_F(TalkScreenTest, PagesLoadedAboveShowTimeHeadersOnlyWhereTimePassed)
{
    store(25, 1700000000000, 0, 10000);  // ten seconds apart
    ASSERT_TRUE(db()->executeSQL(QStringLiteral("update TalkData set time=time+600000 where sendNo+0>=1012"), {},
                                 QStringLiteral("TalkData")));
    TalkViewController *talk = open();
    ASSERT_TRUE(pageTo(talk, 10));
    const auto headers = [&] {
        QStringList shown;
        for (const auto &m : talk->chatArray)
            if (m->showTime)
                shown << m->content;
        return shown.join(u',').toStdString();
    };
    EXPECT_EQ(headers(), "") << "消息 14 came ten seconds before the page";
    pullEarlier(talk);
    ASSERT_TRUE(pageTo(talk, 20));
    EXPECT_EQ(headers(), "消息 12");
    pullEarlier(talk);
    ASSERT_TRUE(pageTo(talk, 25));
    EXPECT_EQ(headers(), "消息 0,消息 12");
    // What the rows in view show follows.
    ScreenTestHelpers::settle();
    int seen = 0;
    for (int row = 0; row < talk->chatArray.size(); ++row) {
        auto *cell = qobject_cast<KDTalkTableViewCell *>(talk->tableView()->cellForRow(IndexPath{0, row}));
        if (!cell || !cell->isVisible())
            continue;
        ++seen;
        EXPECT_EQ(cell->timeLabel()->isVisible(), talk->chatArray.at(row)->showTime) << row;
    }
    EXPECT_GT(seen, 0);
}

// The wheel turned towards the top brings the earlier pages as a drag does,
// also where the list stands at its top and cannot move.
TEST_F(TalkScreenTest, TurningTheWheelUpAtTheTopBringsTheEarlierPages)
{
    store(25);
    TalkViewController *talk = openTalk(667);
    ASSERT_TRUE(pageTo(talk, 10));
    // The first page fits in the phone's window: the list cannot move.
    ASSERT_EQ(talk->tableView()->verticalScrollBar()->maximum(), 0);
    QWidget *rows = talk->tableView()->viewport();
    const QPoint middle = rows->rect().center();
    for (int notch = 0; notch < 60 && talk->chatArray.size() < 25; ++notch) {
        HandInput::wheel(rows, middle, 120);
        QTest::qWait(20);
    }
    EXPECT_EQ(talk->chatArray.size(), 25);
    EXPECT_EQ(contents(talk).first(), QStringLiteral("消息 0"));
}

// Back from the details after clearing: the rows go at once, before the
// (empty) reload from the store, and a move of the list meanwhile asks for
// none of the old ones.
TEST_F(TalkScreenTest, AChatClearedInItsDetailsShowsNoRowsOnTheWayBack)
{
    ChatSideRegistration::registerScreens();
    store(12);
    TalkViewController *talk = open();
    ASSERT_TRUE(pageTo(talk, 10));
    const QList<QWidget *> right = nav->navigationBar()->rightItemWidgets();
    ASSERT_FALSE(right.isEmpty());
    QTest::mouseClick(right.first(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window.get())->inherits("TalkDetailViewController"); }, 3000));
    auto *details = qobject_cast<TalkDetailViewController *>(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(ScreenTestHelpers::tapRow(details->tableView(), {3, 0}));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    ScreenTestHelpers::settle();

    const QList<QWidget *> left = nav->navigationBar()->leftItemWidgets();
    ASSERT_FALSE(left.isEmpty());
    QTest::mouseClick(left.first(), Qt::LeftButton);
    EXPECT_TRUE(talk->chatArray.isEmpty());
    talk->tableView()->setContentOffsetY(0);
    EXPECT_TRUE(talk->tableView()->visibleCells().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window.get()) == talk; }, 3000));
    ScreenTestHelpers::settle();
    EXPECT_TRUE(talk->tableView()->visibleCells().isEmpty());
}

TEST_F(TalkScreenTest, StoredRowsAreMeasuredAgain)
{
    // Heights kept in the store were measured at another size or by another
    // rule: each row is measured when the page is shown.
    store(3, 1700000000000, 999);
    TalkViewController *talk = open();
    ASSERT_TRUE(pageTo(talk, 3));
    for (int row = 0; row < 3; ++row) {
        const auto &message = talk->chatArray.at(row);
        EXPECT_EQ(talk->heightForRow(talk->tableView(), {0, row}), row == 0 ? 86 : 51) << row;
        EXPECT_FLOAT_EQ(message->height, row == 0 ? 86 : 51);
    }
}

TEST_F(TalkScreenTest, AKeptHeightTakesTheWholePixelsThatHoldIt)
{
    // A message that comes with a kept height is laid out at it, rounded
    // up; one without is measured (51 for a short text without a header).
    store(1);
    TalkViewController *talk = open();
    ASSERT_TRUE(pageTo(talk, 1));
    const struct {
        float kept;
        int height;
    } cases[] = {{60.0f, 60}, {60.25f, 61}, {60.999f, 61}, {0.0f, 51}};
    for (const auto &c : cases) {
        auto row = std::make_shared<TalkData>();
        row->friendId = kFriend;
        row->time = talk->chatArray.last()->time;
        row->content = QStringLiteral("好的");
        row->height = c.kept;
        talk->chatArray.append(row);
        EXPECT_EQ(talk->heightForRow(talk->tableView(), {0, int(talk->chatArray.size()) - 1}), c.height) << c.kept;
    }
}

TEST_F(TalkScreenTest, ARowTakesTheHeightOfTheMessageNowInIt)
{
    // Once laid out, a row whose message changed, or was replaced by
    // another (which may take the gone one's address), gets that message's
    // height.
    store(4);
    TalkViewController *talk = open();
    ASSERT_TRUE(pageTo(talk, 4));
    TableView *table = talk->tableView();
    ASSERT_EQ(table->rectForRow({0, 2}).height(), 51);
    const QString tall = QStringLiteral("明天上午九点在三楼开会，记得带上电脑和上周的数据。").repeated(12);
    const QString time = talk->chatArray.last()->time;
    const auto message = [&](const QString &text) {
        auto row = std::make_shared<TalkData>();
        row->friendId = kFriend;
        row->time = time;
        row->content = text;
        return row;
    };

    talk->chatArray.at(2)->content = tall;
    talk->chatArray.at(2)->forgetHeight();
    table->reloadData();
    const int tallHeight = table->rectForRow({0, 2}).height();
    EXPECT_GT(tallHeight, 3 * 51);

    // A row asked for by itself holds its only reference to the message.
    talk->chatArray.append(message(QStringLiteral("好的")));
    const IndexPath last{0, 4};
    EXPECT_EQ(talk->heightForRow(table, last), 51);
    const PelmoIMModel *gone = talk->chatArray.last().get();
    talk->chatArray.last().reset();
    talk->chatArray.last() = message(tall);
    SCOPED_TRACE(talk->chatArray.last().get() == gone ? "at the same address" : "at another address");
    EXPECT_EQ(talk->heightForRow(table, last), tallHeight);
}

TEST_F(TalkScreenTest, AFullLastPageEndsPagingOnTheNextEmptyOne)
{
    store(10);
    TalkViewController *talk = open();
    ASSERT_TRUE(pageTo(talk, 10));
    EXPECT_TRUE(talk->headView()->hasMore());
    pullEarlier(talk);
    ASSERT_TRUE(waitUntil([&] { return !talk->headView()->hasMore(); }, 10000));
    EXPECT_EQ(talk->chatArray.size(), 10);
}

TEST_F(TalkScreenTest, TimeHeadersAfterMoreThanFiveMinutes)
{
    TalkViewController talk;
    const struct {
        qint64 gap;
        bool header;
    } cases[] = {{299999, false}, {300000, false}, {300001, true}, {-1000, false}};
    for (const auto &c : cases) {
        auto first = talk_(1700000000000);
        auto second = talk_(1700000000000 + c.gap);
        talk.chatArray = {first, second};
        talk._reloadData();
        EXPECT_TRUE(first->showTime);
        EXPECT_EQ(second->showTime, c.header) << c.gap;
    }
    // A header once shown stays when older messages come on top, and the
    // derived lists are oldest first.
    auto a = talk_(1700000000000), b = talk_(1700000000000 + 400000);
    auto image = talk_(1700000000000 + 400001, PelmoIMModel::Image);
    auto voice = talk_(1700000000000 + 400002, PelmoIMModel::Voice);
    talk.chatArray = {b, image, voice};
    talk._reloadData();
    ASSERT_TRUE(b->showTime);
    talk.chatArray.prepend(a);
    talk._reloadData();
    EXPECT_TRUE(a->showTime);
    EXPECT_TRUE(b->showTime);
    EXPECT_FALSE(image->showTime);
    EXPECT_EQ(talk.imageTalks, QList<KDTalkTableCellDelegate::Message>{image});
    EXPECT_EQ(talk.soundTalks, QList<KDTalkTableCellDelegate::Message>{voice});
}

TEST_F(TalkScreenTest, NewMessagesOfThisConversationAreShownOnceAndMarkedReadASecondLater)
{
    store(2);
    TalkViewController *talk = open();
    ASSERT_TRUE(pageTo(talk, 2));
    storeUnread(QStringLiteral("2001"));

    auto fresh = std::make_shared<TalkData>();
    fresh->friendId = kFriend;
    fresh->content = QStringLiteral("新消息");
    fresh->sendNo = QStringLiteral("2001");
    fresh->time = QStringLiteral("1700000900000");
    auto repeat = std::make_shared<TalkData>();
    repeat->friendId = kFriend;
    repeat->sendNo = QStringLiteral("1000");  // shown already
    auto other = std::make_shared<TalkData>();
    other->friendId = QStringLiteral("10003");
    other->sendNo = QStringLiteral("2002");
    auto value = [](const std::shared_ptr<TalkData> &t) { return QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(t)); };
    NotificationCenter::defaultCenter().post(ChatMessageHandle::kMessageNotification,
                                             QVariantList{value(repeat), value(fresh), value(other)});
    ASSERT_EQ(talk->chatArray.size(), 3);
    EXPECT_EQ(talk->chatArray.last()->content, QStringLiteral("新消息"));

    const auto unreadCount = [&] {
        return db()->rowCount<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("userMid=? and readed=0 and belongId=?"), {kMid, kFriend}));
    };
    waitUntil([] { return false; }, 500);
    EXPECT_EQ(unreadCount(), 1);  // not before the second has passed
    ASSERT_TRUE(waitUntil([&] { return unreadCount() == 0; }, 5000));

    // A single message of another conversation changes nothing.
    NotificationCenter::defaultCenter().post(ChatMessageHandle::kMessageNotification, value(other));
    EXPECT_EQ(talk->chatArray.size(), 3);
}

// Opened otherwise than from its row (a profile's 发消息, a notice), the
// chat still takes its waiting messages as read, here and on the server.
TEST_F(TalkScreenTest, OpeningTheChatAnyWayReadsWhatWaitsInIt)
{
    store(1);
    storeUnread(QStringLiteral("3001"));
    storeUnread(QStringLiteral("3002"), QStringLiteral("10003"));
    const auto unreadOf = [](const QString &partner) {
        return db()->rowCount<PelmoMsgReceivedModel>(
            QVRDBWhere(QStringLiteral("userMid=? and readed=0 and belongId=?"), {kMid, partner}));
    };
    open();
    ASSERT_TRUE(waitUntil([&] { return unreadOf(kFriend) == 0; }, 5000));
    ASSERT_TRUE(waitUntil([&] { return gateway.lastRequest(373).has_value(); }, 5000));
    EXPECT_EQ(gateway.lastRequest(373)->value("sendNos"), QStringLiteral("3001"));
    // Another conversation's message waits on.
    EXPECT_EQ(unreadOf(QStringLiteral("10003")), 1);
}

// A backlog longer than the pages in view: opening the chat tells the
// partner every message was read, once each, and paging to the earlier
// messages tells him nothing more.
TEST_F(TalkScreenTest, OpeningAChatWithABacklogReportsEachMessageReadToThePartnerOnce)
{
    constexpr int backlog = 25;
    Backlog waiting;
    ASSERT_NO_FATAL_FAILURE(pullBacklog(backlog, QStringLiteral("积压 %1"), waiting));
    const QSet<QString> expected = asSet(waiting.reports);

    TalkViewController *talk = open();
    ASSERT_TRUE(pageTo(talk, 10));
    ASSERT_TRUE(waitUntil([&] { return reported().size() >= backlog; }, 20000)) << reported().size();
    waitUntil([] { return false; }, 500);
    QStringList sent = reported();
    EXPECT_EQ(sent.size(), backlog);
    EXPECT_EQ(asSet(sent), expected);
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(
                  QVRDBWhere(QStringLiteral("userMid=? and readed=0 and belongId=?"), {kMid, kFriend})),
              0);
    ASSERT_TRUE(waitUntil(
        [&] {
            return db()->rowCount<TalkData>(QVRDBWhere(QStringLiteral("userMid=? and friendId=? and reachStatu=2"),
                                                       {kMid, kFriend}))
                   == backlog;
        },
        10000));

    pullEarlier(talk);
    ASSERT_TRUE(pageTo(talk, 20));
    pullEarlier(talk);
    ASSERT_TRUE(pageTo(talk, backlog));
    waitUntil([] { return false; }, 500);
    EXPECT_EQ(reported().size(), backlog) << "the earlier pages were reported already";
}

// A batch comes while the chat is open and the user goes back before its
// reading: what came after he left stays unread and unreported, and no
// message is taken as read without its report.
TEST_F(TalkScreenTest, GoingBackDuringAPullMarksReadOnlyWhatWasReported)
{
    auto *root = new ViewController;
    show(root);
    auto *talk = new TalkViewController;
    talk->mid = kFriend;
    nav->pushViewController(talk, false);
    ScreenTestHelpers::settle();
    ASSERT_EQ(nav->topViewController(), talk);

    const QStringList shown = queueFromFriend(4, QStringLiteral("看到 %1"));
    pull(kMid);
    ASSERT_TRUE(pageTo(talk, 4));
    ASSERT_TRUE(ScreenTestHelpers::pressBack(nav));
    ScreenTestHelpers::settle();
    ASSERT_EQ(nav->topViewController(), root);
    const QStringList later = queueFromFriend(5, QStringLiteral("离开后 %1"));
    pull(kMid);

    ASSERT_TRUE(waitUntil([&] { return reported().size() >= shown.size(); }, 10000));
    waitUntil([] { return false; }, 1500);  // past the screen's reading delay
    const QStringList sent = reported();
    EXPECT_EQ(sent.size(), shown.size());
    EXPECT_EQ(asSet(sent), asSet(shown));
    EXPECT_TRUE(asSet(sent).contains(asSet(readReceived()))) << readReceived().join(u' ').toStdString();
    EXPECT_TRUE(asSet(unreadReceived()).contains(asSet(later)));
}

// The reports of an opening go to the outbox before the messages are
// marked read: stopped in between (the reports' queue held, as a kill
// would leave it), the messages still wait to be reported.
TEST_F(TalkScreenTest, OpeningMarksMessagesReadOnlyAfterTheirReportsAreStored)
{
    constexpr int backlog = 12;
    const QStringList expected = queueFromFriend(backlog, QStringLiteral("积压 %1"));
    pull(kMid);
    HeldReports held;

    TalkViewController *talk = open();
    ASSERT_TRUE(pageTo(talk, 10));
    waitUntil([] { return false; }, 1500);
    EXPECT_EQ(unreadReceived().size(), backlog) << "marked read before any report was stored";

    held.release();
    expectReadAndReportedOnce(expected);
}

// Opened from its row in the conversation list and left, the chat takes
// its messages as read only once their reports are in the outbox: stopped
// in between (the reports' queue held, as a kill would leave it), they
// still wait, and each is reported once when the queue goes on.
TEST_F(TalkScreenTest, LeavingAChatOpenedFromItsRowMarksItReadOnlyAfterTheReportsAreStored)
{
    constexpr int backlog = 12;
    const QStringList expected = queueFromFriend(backlog, QStringLiteral("积压 %1"));
    pull(kMid);
    auto *list = show(new PelmoViewController);
    int at = -1;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (int i = 0; i < list->datas().size(); ++i)
                if (list->datas().at(i)->friendId == kFriend)
                    at = i;
            return at >= 0 && list->datas().at(at)->unReadCount == backlog;
        },
        10000));
    HeldReports held;

    ASSERT_TRUE(ScreenTestHelpers::tapRow(list->tableView(), IndexPath{0, at}));
    ScreenTestHelpers::settle();
    auto *talk = dynamic_cast<TalkViewController *>(nav->topViewController());
    ASSERT_NE(talk, nullptr);
    ASSERT_TRUE(pageTo(talk, 10));
    ASSERT_TRUE(ScreenTestHelpers::pressBack(nav));
    ScreenTestHelpers::settle();
    ASSERT_EQ(nav->topViewController(), list);
    waitUntil([] { return false; }, 1500);
    EXPECT_EQ(unreadReceived().size(), backlog) << "marked read before any report was stored";

    held.release();
    expectReadAndReportedOnce(expected);
    // The row shows the chat read.
    ASSERT_TRUE(waitUntil([&] { return !list->refreshing(); }, 5000));
    for (const auto &row : list->datas()) {
        if (row->friendId == kFriend) {
            EXPECT_EQ(row->unReadCount, 0);
        }
    }
}

// A report's outbox entry and the id its chat record keeps of it are one
// write: when the second cannot be written (as a kill between the two
// would leave it) neither is, the messages wait, and the next opening
// reports each of them once.
TEST_F(TalkScreenTest, AReportsOutboxEntryIsNeverStoredWithoutItsRecordsId)
{
    constexpr int backlog = 6;
    const QStringList expected = queueFromFriend(backlog, QStringLiteral("等候 %1"));
    pull(kMid);
    // Answered late, so that what the outbox keeps is seen before it ends.
    const FakeGateway::RawHandler report = gateway.rawHandler(603);
    gateway.onRaw(603, [report](const GatewayRequest &r) {
        GatewayResponse answer = report(r);
        answer.delayMs = 2000;
        return answer;
    });
    const QString table = QStringLiteral("TalkData");
    ASSERT_TRUE(db()->executeSQL(QStringLiteral("create trigger keptIdStopped before update of relateTransportId on "
                                                "TalkData begin select raise(abort, 'stopped'); end"),
                                 {}, table));
    const auto allowIds = [&] { db()->executeSQL(QStringLiteral("drop trigger if exists keptIdStopped"), {}, table); };
    const auto atTheEnd = qScopeGuard(allowIds);

    TalkViewController *talk = open();
    ASSERT_TRUE(pageTo(talk, backlog));
    waitUntil([] { return false; }, 1500);
    const int entries = db()->rowCount<PelmoMsgSenderModel>(
        QVRDBWhere(QStringLiteral("msgType=?"), {ChatModule::kReadReportMsgType}));
    const int kept = db()->rowCount<TalkData>(
        QVRDBWhere(QStringLiteral("userMid=? and friendId=? and relateTransportId+0>0"), {kMid, kFriend}));
    EXPECT_EQ(entries, kept) << "outbox entries without the ids of their records";
    EXPECT_EQ(unreadReceived().size(), backlog);

    allowIds();
    gateway.onRaw(603, report);
    window.reset();
    ScreenTestHelpers::settle();
    open();
    ASSERT_TRUE(waitUntil([&] { return reported().size() >= backlog; }, 10000)) << reported().size();
    waitUntil([] { return false; }, 2500);
    EXPECT_EQ(reported().size(), backlog) << reported().join(u' ').toStdString();
    EXPECT_EQ(asSet(reported()), asSet(expected));
    EXPECT_TRUE(waitUntil([&] { return unreadReceived().isEmpty(); }, 5000));
}

// Messages whose reports were handed to the outbox already (sent and gone
// from it, their read marks not written yet) are not reported again when
// the chat opens on them; the rest of the backlog is, once each.
TEST_F(TalkScreenTest, AMessageHandedToTheOutboxIsNeverReportedAgain)
{
    const QStringList fresh = queueFromFriend(6, QStringLiteral("新的 %1"));
    pull(kMid);
    for (int i = 0; i < 4; ++i) {
        auto t = std::make_shared<TalkData>();
        t->friendId = kFriend;
        t->content = QStringLiteral("已报 %1").arg(i);
        t->time = QString::number(1600000000000 + i * 60000);
        t->sendNo = QString::number(5000 + i);
        t->reachStatu = 1;
        t->relateTransportId = 880000 + i;  // no such outbox entry any more
        t->setUserMid(kMid);
        t->talkId = db()->newIdforTable(QStringLiteral("TalkData"));
        ASSERT_TRUE(t->inserToStorage());
        storeUnread(t->sendNo);
    }

    TalkViewController *talk = open();
    ASSERT_TRUE(pageTo(talk, 10));
    ASSERT_TRUE(waitUntil([&] { return reported().size() >= fresh.size(); }, 10000)) << reported().size();
    waitUntil([] { return false; }, 1500);
    const QStringList sent = reported();
    EXPECT_EQ(sent.size(), fresh.size()) << sent.join(u' ').toStdString();
    EXPECT_EQ(asSet(sent), asSet(fresh));
    // The marks are written on the reports' queue once the reports are stored.
    EXPECT_TRUE(waitUntil([&] { return unreadReceived().isEmpty(); }, 5000));
}

TEST_F(TalkScreenTest, ReceiptsAndWithdrawalsWhileOpen)
{
    store(4);
    TalkViewController *talk = open();
    ASSERT_TRUE(pageTo(talk, 4));
    const auto own = talk->chatArray.at(1);  // send number 1001, delivered
    ASSERT_EQ(own->reachStatu, 1);
    auto &center = NotificationCenter::defaultCenter();
    for (const char *text : {"1001|2", "1001", "1001|3|1", ""}) {
        center.post(ChatMessageHandle::kReceiptsNotification, QString::fromLatin1(text));
        EXPECT_EQ(own->reachStatu, 1) << text;
    }
    center.post(ChatMessageHandle::kReceiptsNotification, QStringLiteral("1001|3"));
    EXPECT_EQ(own->reachStatu, 2);

    auto withdrawn = std::make_shared<TalkData>();
    withdrawn->friendId = QStringLiteral("10003");
    withdrawn->sendNo = QStringLiteral("1002");
    withdrawn->contentType = PelmoIMModel::DisplayText;
    withdrawn->content = QStringLiteral("撤回了一条消息");
    const auto value = [](const std::shared_ptr<TalkData> &t) { return QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(t)); };
    center.post(ChatMessageHandle::kWithdrawNotification, value(withdrawn));
    EXPECT_EQ(talk->chatArray.at(2)->content, QStringLiteral("消息 2"));
    withdrawn->friendId = kFriend;
    center.post(ChatMessageHandle::kWithdrawNotification, value(withdrawn));
    EXPECT_EQ(talk->chatArray.at(2)->content, QStringLiteral("撤回了一条消息"));
    EXPECT_EQ(talk->chatArray.size(), 4);
}

TEST_F(TalkScreenTest, TheMuteMarkFollowsTheStoredSettingWhenTheAskFails)
{
    module->changeChatRemind(2, kMid, kFriend);
    gateway.on(608, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}}; });
    TalkViewController *talk = open();
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(608).isEmpty(); }, 10000));
    waitUntil([] { return false; }, 300);
    EXPECT_FALSE(talk->remidTitle()->remind());  // still muted
    EXPECT_EQ(gateway.requests(608).first().value("fromMid"), kFriend);

    // The gateway's answer (alerts on until set) changes the mark and the
    // stored setting.
    window.reset();
    chatGateway->install();
    talk = open();
    ASSERT_TRUE(waitUntil([&] { return talk->remidTitle()->remind(); }, 10000));
    ASSERT_TRUE(waitUntil([&] { return storedRemind() == 1; }, 5000));
}

}  // namespace

namespace {

TEST_F(TalkScreenTest, BackgroundOfTheConversationThenOfAllThenTheDefault)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString own = UserDefaultsKeyManager::getTalkBackImageKey(kMid, kFriend);
    const QString all = UserDefaultsKeyManager::getTalkBackImageKey(kMid, QString());
    const QString folder = AppFolders::documentsSubfolder(TalkBackgroundStore::kFolder);
    ASSERT_TRUE(AppFolders::ensureFolder(folder));
    QImage picture(40, 60, QImage::Format_RGB32);
    picture.fill(Qt::darkMagenta);
    ASSERT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("mine.png"))));
    const QImage mine = TalkBackgroundStore::imageForValue(QStringLiteral("mine.png"));
    ASSERT_EQ(mine.size(), picture.size());
    const QImage gray = TalkBackgroundStore::imageForValue(QStringLiteral("gray"));
    const QImage sky = TalkBackgroundStore::imageForValue(QStringLiteral("sky"));
    const QImage sand = TalkBackgroundStore::imageForValue(QStringLiteral("sand"));
    ASSERT_FALSE(gray.isNull());
    ASSERT_NE(gray, sky);

    const struct {
        const char *own;
        const char *all;
        QImage expected;
    } cases[] = {
        {"", "", gray},                 // nothing stored: the default preset
        {"", "sky", sky},               // the one for all conversations
        {"sand", "sky", sand},          // the conversation's own first
        {"mine.png", "sky", mine},      // an own picture by its file name
        {"nothing", "sky", gray},       // an unknown name: the default
        {"../Documents/mine.png", "", gray},  // a path is no file name of ours
    };
    for (const auto &c : cases) {
        defaults.setString(own, QString::fromUtf8(c.own));
        defaults.setString(all, QString::fromUtf8(c.all));
        EXPECT_EQ(TalkBackgroundStore::imageForValue(TalkBackgroundStore::storedValue(kFriend)), c.expected)
            << c.own << " / " << c.all;
    }
    // The display base reads only the one for all conversations.
    defaults.setString(own, QStringLiteral("sand"));
    defaults.setString(all, QStringLiteral("sky"));
    EXPECT_EQ(TalkBackgroundStore::imageForValue(TalkBackgroundStore::storedValue(QString())), sky);

    TalkViewController *talk = open();
    const QImage shown = talk->backView()->image();
    ASSERT_EQ(shown.size(), sand.size());
    EXPECT_EQ(shown.pixelColor(5, 600), sand.pixelColor(5, 600));
    defaults.removeObjectForKey(own);
    defaults.removeObjectForKey(all);
}

}  // namespace

// A picture whose fetch failed while the server was away is drawn once the
// server answers again, with the chat left open as it was.
TEST_F(TalkScreenTest, APictureThatFailedWhileTheServerWasAwayIsFetchedOnceItAnswersAgain)
{
    auto picture = std::make_shared<TalkData>();
    picture->friendId = kFriend;
    picture->contentType = PelmoIMModel::Image;
    picture->content = QStringLiteral("zo/pictures/office.jpg");
    picture->picRadio = QStringLiteral("1.333333");
    picture->time = QStringLiteral("1700000000000");
    picture->sendNo = QStringLiteral("1000");
    picture->reachStatu = 2;
    picture->setUserMid(kMid);
    picture->talkId = db()->newIdforTable(QStringLiteral("TalkData"));
    ASSERT_TRUE(picture->inserToStorage());
    const QString key = picture->smallImageKeyDescription();
    QVRFileCache::shareCache().unStoreDataForKey(key);

    const quint16 port = gateway.port();
    gateway.stop();
    TalkViewController *talk = open();
    ASSERT_TRUE(pageTo(talk, 1));
    auto *row = qobject_cast<KDTalkTableViewImageLeftCell *>(talk->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_NE(row, nullptr);
    QVRImageDownloader &loader = QVRImageDownloader::shareDownLoader();
    ASSERT_TRUE(waitUntil([&] { return loader.callbackCount(key) == 0; }, 20000)) << "the fetch ends";
    ScreenTestHelpers::settle();
    EXPECT_FALSE(row->image()->tappable()) << "only the placeholder";

    ASSERT_TRUE(gateway.start(port));
    // The next pull reaches the server (the push client asks for one once
    // its poll is answered again).
    engine()->loadUnreadMsg(QString());
    ASSERT_TRUE(waitUntil([&] { return row->image()->tappable(); }, 20000));
    EXPECT_FALSE(row->image()->smallImage().isNull());
}

TEST_F(TalkScreenTest, RowsTakeTheTablesNewWidthWhenTheWindowTurns)
{
    // A long text and a received file: after the window narrows the text
    // wraps at the new width and the file card stays inside its row.
    store(1);
    auto file = std::make_shared<TalkData>();
    file->friendId = kFriend;
    file->contentType = PelmoIMModel::File;
    file->content = QStringLiteral(R"({"name":"第三季度销售报告.pdf","fileSize":"2350","url":"https://f.example/r.pdf","type":"4"})");
    file->time = QStringLiteral("1700000100000");
    file->sendNo = QStringLiteral("2000");
    file->setUserMid(kMid);
    file->talkId = db()->newIdforTable(QStringLiteral("TalkData"));
    ASSERT_TRUE(file->inserToStorage());
    TalkViewController *talk = open();
    ASSERT_TRUE(pageTo(talk, 2));
    TableView *table = talk->tableView();
    talk->chatArray.first()->content = QStringLiteral("明天上午九点在三楼开会，记得带上电脑和上周的数据。").repeated(3);
    talk->chatArray.first()->forgetHeight();
    table->reloadData();
    ScreenTestHelpers::settle();
    const int wide = table->rectForRow({0, 0}).height();

    for (const int width : {320, 375}) {
        SCOPED_TRACE(width);
        window->resize(width, window->height());
        ScreenTestHelpers::settle();
        TalkData fresh;
        fresh.content = talk->chatArray.first()->content;
        fresh.showTime = talk->chatArray.first()->showTime;
        EXPECT_EQ(table->rectForRow({0, 0}).height(), qCeil(KDTalkCellFactory::heightForMessage(fresh)));
        if (width == 320) {
            EXPECT_GT(table->rectForRow({0, 0}).height(), wide);
        } else {
            EXPECT_EQ(table->rectForRow({0, 0}).height(), wide);
        }
        auto *card = qobject_cast<KDTalkTableViewCell *>(table->cellForRow({0, 1}));
        ASSERT_TRUE(card);
        const QRect shown(card->backView()->mapTo(card, QPoint()), card->backView()->size());
        EXPECT_TRUE(QRect(0, 0, width, card->height()).contains(shown)) << shown.right();
        EXPECT_EQ(card->content()->width(), width == 375 ? 252 : 197);
    }
}

// At the largest size, a chat turned between phone widths while open and a
// message with faces arriving from the friend through the gateway at each:
// every bubble, old and new, holds its text whole.
TEST_F(TalkScreenTest, EveryBubbleStaysWholeAtTheLargestSizeAsTheWindowTurnsAndMessagesArrive)
{
    ChosenFontSize chosen(22);
    store(2);
    TalkViewController *talk = openTalk(667);
    ASSERT_TRUE(pageTo(talk, 2));
    for (const int width : {414, 320, 375}) {
        SCOPED_TRACE(width);
        window->resize(width, 667);
        ScreenTestHelpers::settle();
        const int before = talk->chatArray.size();
        queueFromFriend(1, QStringLiteral("周报的图表我补好了[微笑][强]%1"));
        pull(kMid);
        ASSERT_TRUE(pageTo(talk, before + 1));
        ScreenTestHelpers::settle();
        int bubbles = 0;
        for (TableViewCell *row : talk->tableView()->visibleCells()) {
            auto *cell = qobject_cast<KDTalkTableViewCell *>(row);
            if (!cell)
                continue;
            ++bubbles;
            for (const FontCensus::Text &t : FontCensus::read(cell))
                EXPECT_TRUE(t.cut.isEmpty()) << qPrintable(t.path) << ' ' << qPrintable(t.cut);
        }
        EXPECT_EQ(bubbles, before + 1);
    }
}

namespace {

// What a kill right after the newest page's reports went out leaves: their
// outbox entries stored, their ids kept, no answer (failed at the launch);
// the rest of the backlog's reports never stored.
void leaveKilledReports(const QList<std::shared_ptr<TalkData>> &page, const QString &member)
{
    for (const auto &talk : page) {
        auto param = ServiceParam::param(ChatModule::kReadReportCode);
        param->put(QStringLiteral("userId"), member);
        param->put(QStringLiteral("toMan"), talk->friendId);
        param->put(QStringLiteral("content"), talk->sendNo + QStringLiteral("|3"));
        auto entry = PelmoMsgSenderModel::initWithObject(nullptr);
        entry->msgType = ChatModule::kReadReportMsgType;
        entry->failedAutoRetry = true;
        entry->mid = member;
        entry->param = QVRJSONSerializingDictionary::QVRJSONString(param->getParams());
        entry->sentAt = QDateTime::currentMSecsSinceEpoch();
        entry->setTransportStatus(1);
        ASSERT_TRUE(entry->inserToStorage());
        talk->relateTransportId = quint64(entry->transportId());
        ASSERT_TRUE(talk->updateToStorage());
    }
    PelmoMsgSenderModel::correctionLaunching();
}

}  // namespace

// Killed right after the reports of the newest page went out, the client
// launches again: the next opening from the row reports every message still
// waiting once, those whose entries the killed process left as well, and the
// row ends read.
TEST_F(TalkScreenTest, AfterAKillTheNextOpeningReportsEveryWaitingMessageOnce)
{
    constexpr int backlog = 30;
    Backlog waiting;
    ASSERT_NO_FATAL_FAILURE(pullBacklog(backlog, QStringLiteral("积压 %1"), waiting));
    const QStringList &expected = waiting.reports;
    leaveKilledReports(waiting.rows.mid(0, ChatModule::kPageSize), kMid);

    auto *list = show(new PelmoViewController);
    const auto rowAt = [&] {
        for (int i = 0; i < list->datas().size(); ++i)
            if (list->datas().at(i)->friendId == kFriend)
                return i;
        return -1;
    };
    ASSERT_TRUE(waitUntil([&] { return rowAt() >= 0 && list->datas().at(rowAt())->unReadCount == backlog; }, 10000));
    ASSERT_TRUE(ScreenTestHelpers::tapRow(list->tableView(), IndexPath{0, rowAt()}));
    ScreenTestHelpers::settle();
    auto *talk = dynamic_cast<TalkViewController *>(nav->topViewController());
    ASSERT_NE(talk, nullptr);
    ASSERT_TRUE(pageTo(talk, ChatModule::kPageSize));
    // Counted among the backlog's own: an earlier test's late report may
    // reach the gateway meanwhile.
    const auto reportsOfBacklog = [&] {
        QStringList ours = reported();
        ours.removeIf([&](const QString &r) { return !expected.contains(r); });
        return ours;
    };
    ASSERT_TRUE(waitUntil([&] { return unreadReceived().isEmpty(); }, 10000)) << unreadReceived().size();
    ASSERT_TRUE(waitUntil([&] { return reportsOfBacklog().size() >= backlog; }, 10000)) << reportsOfBacklog().size();

    ASSERT_TRUE(ScreenTestHelpers::pressBack(nav));
    ScreenTestHelpers::settle();
    ASSERT_EQ(nav->topViewController(), list);
    ASSERT_TRUE(waitUntil([&] { return !list->refreshing(); }, 5000));
    ASSERT_GE(rowAt(), 0);
    EXPECT_EQ(list->datas().at(rowAt())->unReadCount, 0);
    waitUntil([] { return false; }, 1500);
    EXPECT_EQ(reportsOfBacklog().size(), backlog) << reportsOfBacklog().join(u' ').toStdString();
    EXPECT_EQ(asSet(reportsOfBacklog()), asSet(expected));
}

namespace {

// What the member sees of the friend's row on a conversation list shown
// anew: its count and the badge of its cell (-1 when there is no row).
struct RowSeen {
    int count = -1;
    int badge = -1;
    bool badgeShown = false;
};

RowSeen rowOfFriend(PelmoViewController *list, const QString &friendId)
{
    RowSeen seen;
    for (int i = 0; i < list->datas().size(); ++i) {
        if (list->datas().at(i)->friendId != friendId)
            continue;
        seen.count = list->datas().at(i)->unReadCount;
        if (auto *cell = qobject_cast<PelmoBaseMsgGroupTableViewCell *>(list->tableView()->cellForRow(IndexPath{0, i}))) {
            seen.badge = cell->unreadView()->badgeValue();
            seen.badgeShown = cell->unreadView()->isVisible();
        }
    }
    return seen;
}

}  // namespace

// The process ends right after the opening's first reports went out (the
// reports' queue stops there, as a kill leaves it; the page was read before
// the screen showed, as on a slow store): every waiting message had its
// report stored in that one write, so each is reported once, and after the
// launch a list shows the row read.
TEST_F(TalkScreenTest, AKillAfterTheOpeningsFirstReportLeavesEveryMessageReportedAndTheRowRead)
{
    constexpr int backlog = 30;
    const QStringList expected = queueFromFriend(backlog, QStringLiteral("积压 %1"));
    pull(kMid);
    std::optional<HeldReports> killed;
    TalkViewController *talk = openTalk(520, [&](TalkViewController *screen) {
        screen->loadViewIfNeeded();
        EXPECT_TRUE(pageTo(screen, ChatModule::kPageSize));
        killed.emplace();
    });
    ASSERT_EQ(talk->chatArray.size(), ChatModule::kPageSize);
    ASSERT_TRUE(waitUntil([&] { return reported().size() >= backlog; }, 10000)) << reported().size();
    waitUntil([] { return false; }, 1500);
    EXPECT_EQ(reported().size(), backlog) << reported().join(u' ').toStdString();
    EXPECT_EQ(asSet(reported()), asSet(expected));

    // The next launch, with the chat not opened again.
    window.reset();
    ScreenTestHelpers::settle();
    PelmoMsgSenderModel::correctionLaunching();
    module->correctionLaunching();
    auto *list = show(new PelmoViewController);
    ASSERT_TRUE(waitUntil([&] { return rowOfFriend(list, kFriend).count >= 0 && !list->refreshing(); }, 10000));
    ScreenTestHelpers::settle();
    const RowSeen row = rowOfFriend(list, kFriend);
    EXPECT_EQ(row.count, 0);
    EXPECT_FALSE(row.badgeShown) << row.badge;
    EXPECT_TRUE(unreadReceived().isEmpty()) << unreadReceived().size() << " still unread";
    waitUntil([] { return false; }, 1000);
    EXPECT_EQ(reported().size(), backlog);
}

// 标记已读 on the row, killed after its first report: the reports' entries
// and their records' ids were stored, the read marks were not. The next
// launch takes those messages as read (the row shows no badge) and sends
// each report the killed process left once, with the chat never opened.
TEST_F(TalkScreenTest, AfterAKillMessagesWhoseReportsAreStoredCountAsReadAtTheLaunch)
{
    constexpr int backlog = 30;
    Backlog waiting;
    ASSERT_NO_FATAL_FAILURE(pullBacklog(backlog, QStringLiteral("标记 %1"), waiting));
    const QStringList &expected = waiting.reports;
    const auto &stored = waiting.rows;
    leaveKilledReports(stored, kMid);
    ASSERT_EQ(unreadReceived().size(), backlog);

    module->correctionLaunching();
    const auto outbox = std::dynamic_pointer_cast<PelmoMsgSenderModule>(PelmoMainModule::mainModule()->msgSenderMoudle());
    ASSERT_TRUE(outbox);
    QList<qint64> entries;
    for (const auto &talk : stored)
        entries.append(qint64(talk->relateTransportId));
    outbox->resendFailed(entries);
    auto *list = show(new PelmoViewController);
    ASSERT_TRUE(waitUntil([&] { return rowOfFriend(list, kFriend).count >= 0 && !list->refreshing(); }, 10000));
    ScreenTestHelpers::settle();
    const RowSeen row = rowOfFriend(list, kFriend);
    EXPECT_EQ(row.count, 0);
    EXPECT_FALSE(row.badgeShown) << row.badge;
    EXPECT_TRUE(unreadReceived().isEmpty()) << unreadReceived().size() << " still unread";

    ASSERT_TRUE(waitUntil([&] { return reported().size() >= backlog; }, 10000)) << reported().size();
    waitUntil([] { return false; }, 1000);
    EXPECT_EQ(reported().size(), backlog);
    EXPECT_EQ(asSet(reported()), asSet(expected));
}
