/*
 * Runs the work circle's feed and detail screens in a real window against a fake gateway that
 * plays the server. Tests put posts and replies on the server through circle, open a screen, and
 * drive it by its methods or by clicks. They then compare four places: the records the screen
 * holds, the rows it lays out, the requests the gateway received and the copies in the local
 * store. Answers arrive later than the calls that ask for them, so a check made right after a call
 * sees the immediate local change, and one behind waitUntil sees the state after the server's
 * answer.
 */
#include "WorkCycleFixture.h"

#include "../../ChosenFontSizeFixture.h"
#include "../../FeedRowsShown.h"

#include "Profession/Share/Feed/CellUnreadMsg.h"
#include "Profession/WorkCycle/Cells/WorkCycleDetailCells.h"
#include "Profession/WorkCycle/Cells/WorkCycleTableViewCell.h"
#include "Profession/WorkCycle/Screens/WorkCycleDetailViewController.h"
#include "Profession/WorkCycle/Screens/WorkCycleListViewController.h"
#include "Profession/WorkCycle/Screens/WorkCycleReplyToolBar.h"

#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Controls/CustomTypeButton.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRTextView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "foundation/Log.h"
#include "ui/Window.h"

#include <QApplication>
#include <QLineEdit>
#include <QWheelEvent>

#include <atomic>
#include <chrono>
#include <thread>

#include "GatewayContacts.h"
#include "GatewayWorkCircle.h"

// The screens against the gateway's work circle: the login member 10001,
// friends 10002 and 10003, a stranger 10004.
class WorkCycleScreenTest : public WorkCycleTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the gateway, the inbox and the contacts used below
        // belong to it.
        WorkCycleTest::SetUp();
        people = std::make_unique<GatewayContacts>(gateway);
        for (const auto &[mid, name] : {std::pair{"10001", "张伟"}, std::pair{"10002", "李娜"},
                                        std::pair{"10003", "王强"}, std::pair{"10004", "路人"}})
            people->addPerson(QJsonObject{{"mid", mid}, {"mName", name}});
        people->addFriendship("10001", "10002");
        people->addFriendship("10001", "10003");
        circle = std::make_unique<GatewayWorkCircle>(gateway, *people, *inbox);
        circle->install();
        // The stranger is known to the contact store but has no friendship on the server. His
        // posts therefore stay out of the feed for want of a friendship, not for want of a name.
        contacts->add(QStringLiteral("10004"), QStringLiteral("路人"));
    }
    void TearDown() override
    {
        // The window goes first and takes its screens with it while the gateway still exists. The
        // gateway stops next, so no request can reach the circle's handlers once circle is reset.
        window.reset();
        gateway.stop();
        circle.reset();
        people.reset();
        WorkCycleTest::TearDown();
    }

    // Acts on the server alone, as if the member had posted from another device, so an open screen
    // learns of the post only when it loads or is notified. Authority 1 is the default; the tests
    // pass 2 for a private post. Returns the id the server gave.
    QString post(const QString &from, const QString &content, int authority = 1)
    {
        const QJsonObject answer =
            circle->act(QJsonObject{{"from", from}, {"action", "post"}, {"content", content}, {"authority", authority}});
        return answer.value("msgId").toString();
    }
    void show(ViewController *screen, int width = 375)
    {
        // The new window is built before the assignment destroys the former one.
        window = std::make_unique<Window>();
        window->resize(width, 667);
        window->setRootViewController(new NavigationController(screen));
        window->makeKeyAndVisible();
        // Lets the layout finish, so that sizes and rows can be read when show returns.
        ScreenTestHelpers::settle();
    }
    // Returns once the feed shows the server's page. Until then it may still show stored posts,
    // and a test that read it earlier could compare the wrong list.
    WorkCycleListViewController *openFeed(int width = 375)
    {
        auto *screen = dynamic_cast<WorkCycleListViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(WorkCycleListViewController::kIdentifier));
        show(screen, width);
        EXPECT_TRUE(waitUntil([&] {
            return UIViewControllerPelmo::dataSource(screen) == UIViewControllerPelmo::kDataSourceServer;
        }));
        return screen;
    }
    // Gives the texts in the order of the feed, so that one comparison checks both which posts are
    // shown and how they are sorted.
    static QStringList contents(const WorkCycleListViewController *screen)
    {
        QStringList out;
        for (const auto &p : screen->datas())
            out << p->content;
        return out;
    }
    // Returns the record the feed holds now, or null when no post has this text. A reload can
    // replace the records, so look a post up again afterwards instead of keeping the pointer.
    static std::shared_ptr<WorkCycleData> find(const WorkCycleListViewController *screen, const QString &content)
    {
        for (const auto &p : screen->datas())
            if (p->content == content)
                return p;
        return nullptr;
    }
    // Types into the reply bar and sends.
    static void answer(WorkCycleReplyToolBar *bar, const QString &text)
    {
        // A failed ASSERT leaves only this helper, not the test that called it; the caller then
        // fails at its own wait for the reply.
        ASSERT_TRUE(bar && bar->isShowing());
        bar->internalTextView()->setPlainText(text);
        bar->send();
    }

    std::unique_ptr<GatewayContacts> people;
    // Built on people and the inbox, so it is created after people and reset before it.
    std::unique_ptr<GatewayWorkCircle> circle;
    std::unique_ptr<Window> window;
};

TEST_F(WorkCycleScreenTest, TheFeedShowsWhatFriendsScopesAllowWithOutboxPostsOnTop)
{
    // Stored copies of an earlier opening are replaced by the server's page.
    ASSERT_TRUE(postOf(postJson("5", "10002"))->inserToStorage());
    // Five posts for the scopes: a friend's public and private ones, another friend's public one,
    // a stranger's public one and the member's own private one. Three of them may appear.
    post("10002", "李娜公开");
    post("10002", "李娜私密", 2);
    post("10003", "王强公开");
    post("10004", "路人公开");
    post("10001", "自己私密", 2);
    // A post still in the outbox, failed.
    auto pending = postOf(postJson("0", kMid));
    pending->content = QStringLiteral("发送失败的");
    // A post that has not reached the server has no id from it, so the one postJson filled in is
    // removed.
    pending->msgId.clear();
    // The outbox keeps a sender record around the post. The failure is set on this record, and the
    // feed must carry it over to the post it shows, which uploadFailed checks below.
    auto record = PelmoMsgSenderModel::initWithObject(pending);
    record->msgType = 18;
    record->setTransportStatus(2);
    ASSERT_TRUE(record->inserToStorage());

    auto *screen = openFeed();
    // The newest posts first (the world's seeded ones follow).
    EXPECT_EQ(contents(screen).mid(0, 4), (QStringList{"发送失败的", "自己私密", "王强公开", "李娜公开"}));
    // Private posts hide from friends but not from their author: 自己私密 is in the list above, 李娜私密
    // is not.
    EXPECT_FALSE(contents(screen).contains(QStringLiteral("李娜私密")));
    EXPECT_FALSE(contents(screen).contains(QStringLiteral("路人公开")));
    EXPECT_TRUE(screen->datas().first()->uploadFailed());
    EXPECT_FALSE(stored("5", false));
    EXPECT_TRUE(stored(find(screen, "王强公开")->msgId, false));
    // The first page is asked for without nextId, as there is no earlier page to continue from.
    const GatewayRequest page = gateway.requests(1408).first();
    EXPECT_EQ(page.value("forReply"), QStringLiteral("1"));
    EXPECT_FALSE(page.pairs.contains(QStringLiteral("nextId")));
    EXPECT_FALSE(page.pairs.contains(QStringLiteral("mCoId")));

    // A refresh notice re-reads the store (where the handler put a new
    // post): one stored page under the outbox's posts.
    auto arrived = postOf(postJson("99999999999", "10002"));
    arrived->content = QStringLiteral("刚收到的");
    ASSERT_TRUE(arrived->inserToStorage());
    screen->update();
    // Waits on index 1 because the outbox's post keeps index 0. value gives an empty string when
    // the list is too short, so polling during a reload does no harm.
    ASSERT_TRUE(waitUntil([&] { return contents(screen).value(1) == QStringLiteral("刚收到的"); }));
    EXPECT_EQ(contents(screen).mid(0, 5), (QStringList{"发送失败的", "刚收到的", "自己私密", "王强公开", "李娜公开"}));
    // One outbox post plus one page from the store. The arrived post takes a place in that page
    // and does not lengthen it.
    EXPECT_EQ(screen->datas().size(), 1 + WorkCycleListViewController::kPageSize);
    // Bit 512 is what makes the feed update: with it the answer is yes, with bit 2 alone it is no.
    EXPECT_TRUE(screen->shouldUpdateForPushData(512 | 2));
    EXPECT_FALSE(screen->shouldUpdateForPushData(2));

    // The lock on the private post; rows are as high as their rule says.
    TableView *table = screen->tableView();
    // Posts are in section 1, and row 2 is 自己私密, after the failed post and the one just received.
    auto *row = dynamic_cast<WorkCycleTableViewCell *>(table->cellForRow(IndexPath{1, 2}));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->lockView()->isVisible());
    // The rule may give a fraction of a pixel while a row has a whole height, so the rule's value
    // is rounded up.
    EXPECT_EQ(row->height(), qCeil(WorkCycleTableViewCell::calculate(*screen->datas().at(2))));
}

// Opened at one width and turned to another, the posts lay out as in a
// feed opened at the new width: texts and replies wrap at it, each row as
// high as it needs.
TEST_F(WorkCycleScreenTest, TheFeedsRowsFollowTheWindowsWidthWhenItTurns)
{
    // The reply of 40 wide characters is long enough to wrap, and so is the post of 55 that
    // follows. A row that kept the line breaks of its old width would therefore have the wrong
    // height.
    const QString answered = post("10002", QStringLiteral("有回复的"));
    circle->act({{"from", "10003"}, {"action", "reply"}, {"msgId", answered}, {"content", QString(40, QChar(0x56DE))}});
    post("10002", QString(55, QChar(0x5BBD)) + QStringLiteral("😀"));
    WorkCycleListViewController *feed = nullptr;
    // Captures feed by reference because the pointer is still null here; the opening callback
    // below sets it before the rows are read.
    const auto rows = [&] {
        EXPECT_TRUE(waitUntil([&] { return feed->tableView()->numberOfRowsInSection(1) >= 2; }));
        // The newest post must be on top, so that the two rows compared are the same two posts at
        // each width.
        EXPECT_TRUE(feed->datas().first()->content.startsWith(QChar(0x5BBD)));
        return feedRowsShown(feed->tableView(), 1, 2);
    };
    for (const int size : {16, 22}) {
        SCOPED_TRACE(size);
        // Chosen before the feed is opened, so the rows are laid out at this size from the start.
        ChosenFontSize chosen(size);
        QHash<int, QList<FeedRowShown>> opened;
        // The helper gets four steps to combine: open at a width, read the rows, turn the window
        // to a width, and close it.
        expectTurnedFeedAsOpened([&](int width) { feed = openFeed(width); }, rows,
                                 [&](int width) { window->resize(width, 667); }, [&] { window.reset(); }, &opened);
    }
}

// The cover's avatar keeps its right margin inside the window, opened at
// one width or turned to another, and the publish camera keeps its margins
// in the navigation bar.
TEST_F(WorkCycleScreenTest, TheCoverHeadAndTheCameraStayWholeInsideTheWindowAtEveryWidth)
{
    for (const int size : {16, 22}) {
        ChosenFontSize chosen(size);
        // Covers narrowing and widening, and with 320 to 320 a window that does not turn at all,
        // so the opening layout is checked on its own.
        for (const auto &[opened, turned] : {std::pair{375, 320}, std::pair{320, 414}, std::pair{414, 375},
                                             std::pair{320, 320}}) {
            SCOPED_TRACE(testing::Message() << size << " " << opened << "->" << turned);
            auto *feed = openFeed(opened);
            window->resize(turned, 667);
            ScreenTestHelpers::settle();
            // Mapped to the window's coordinates, since the avatar's own position is relative to
            // its parent.
            const QRect shown(feed->avatarView()->mapTo(window.get(), QPoint()), feed->avatarView()->size());
            EXPECT_TRUE(window->rect().contains(shown)) << shown.x() << "," << shown.width();
            // QRect::right is the last pixel inside the rectangle, hence the 1. In a window 320
            // wide, an avatar whose last pixel is 304 leaves 320 - 1 - 304 = 15.
            EXPECT_EQ(turned - 1 - shown.right(), 15);
            EXPECT_EQ(feed->coverView()->width(), turned);

            // The camera's drawn pixels, light on the dark bar.
            const QWidget *camera = UIViewControllerPelmo::rightBtn(feed);
            ASSERT_TRUE(camera && camera->isVisible());
            const QRect box(camera->mapTo(window.get(), QPoint()), camera->size());
            // Grabs the window and not the button, so the picture includes the bar behind the
            // camera, as it appears on screen.
            const QImage drawn = window->grab(box).toImage();
            // Start values that no pixel can give: bottom stays -1 when nothing bright is found,
            // and the ASSERT below then stops the test before the margins are judged.
            int top = drawn.height(), bottom = -1;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    if (qGray(drawn.pixel(x, y)) > 160) {
                        top = qMin(top, y);
                        bottom = qMax(bottom, y);
                    }
            ASSERT_GE(bottom, 0);
            EXPECT_GE(top, 8);
            // The last row is height - 1, so for a box 44 high the camera may reach row 35 at
            // most, which leaves 8 rows free below it.
            EXPECT_LE(bottom, drawn.height() - 1 - 8);
            window.reset();
        }
    }
}

TEST_F(WorkCycleScreenTest, PraiseCommentsAndDeletionGoThroughTheServer)
{
    const QString hers = post("10002", "李娜的");
    const QString mine = post("10001", "我的");
    auto *screen = openFeed();
    const auto herPost = find(screen, "李娜的");
    ASSERT_TRUE(herPost);

    // Praise shows at once and is saved once the server agreed.
    screen->shareCellFavour(nullptr, herPost);
    // Checked with no wait in between, so the praise must have been set before the server
    // answered.
    EXPECT_TRUE(herPost->isFavourAlready());
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(1412).size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return stored(hers, false) && stored(hers, false)->isFavourAlready(); }));
    // Withdrawing refused: the praise comes back.
    gateway.on(1413, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", "稍后再试"}}; });
    // The same call toggles: the member has already praised this post, so this time it withdraws
    // the praise.
    screen->shareCellFavour(nullptr, herPost);
    EXPECT_FALSE(herPost->isFavourAlready());
    ASSERT_TRUE(waitUntil([&] { return herPost->isFavourAlready(); }));

    // A comment keeps its draft until sent; the answer lands under the post.
    screen->shareCellReplyForShare(nullptr, herPost);
    // The text is typed but not sent, then the bar is hidden and opened again for the same post.
    // The draft must survive that round.
    screen->toolBar()->internalTextView()->setPlainText(QStringLiteral("草稿"));
    screen->hideTools();
    screen->shareCellReplyForShare(nullptr, herPost);
    EXPECT_EQ(screen->toolBar()->text(), QStringLiteral("草稿"));
    answer(screen->toolBar(), QStringLiteral("真不错"));
    // Two records: the praise line, back after the refused withdrawal, and the new comment.
    ASSERT_TRUE(waitUntil([&] { return herPost->replyRecords().size() == 2; }));
    const auto comment = herPost->replyRecords().last();
    EXPECT_EQ(comment->content, QStringLiteral("真不错"));
    EXPECT_EQ(gateway.requests(1409).first().value("msId"), hers);
    screen->shareCellReplyForShare(nullptr, herPost);
    EXPECT_TRUE(screen->toolBar()->text().isEmpty());
    screen->hideTools();

    // An answer to her reply names it; then the member deletes his comment.
    circle->act(QJsonObject{{"from", "10002"}, {"action", "reply"}, {"msgId", hers}, {"content", "谢谢"}});
    screen->loadDataFromService(QVariant(), nullptr);
    // Three records now: the praise line, the member's comment and 谢谢. The reload may have
    // replaced the post, so it is looked up again.
    ASSERT_TRUE(waitUntil([&] { return find(screen, "李娜的") && find(screen, "李娜的")->replyRecords().size() == 3; }));
    const auto fresh = find(screen, "李娜的");
    const auto thanks = fresh->replyRecords().last();
    screen->shareCellReplyForReply(nullptr, thanks, fresh);
    answer(screen->toolBar(), QStringLiteral("不客气"));
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(1409).size() == 2; }));
    // The request names the reply being answered, so that the server can tell an answer to a reply
    // from a comment on the post.
    EXPECT_EQ(gateway.requests(1409).last().value("upId"), thanks->replyId);
    ASSERT_TRUE(waitUntil([&] { return fresh->replyRecords().size() == 4; }));
    // Index 0 is the praise line, so the member's own comment 真不错 is at index 1.
    screen->shareCellDeleteReply(nullptr, fresh->replyRecords().at(1), fresh);
    ASSERT_TRUE(waitUntil([&] { return fresh->replyRecords().size() == 3; }));
    // Two on the server against three on the screen: the server's replyList holds 谢谢 and 不客气, and
    // the praise line is not among its replies.
    EXPECT_EQ(circle->post(hers).value("replyList").toArray().size(), 2);

    // Her post cannot be deleted by the member; his own can, store and all.
    screen->shareCellDeleteShare(nullptr, fresh);
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(1414).size() == 1; }));
    // A condition that is never true simply lets 100 ms pass. That gives the screen time to handle
    // the refusal, so a post wrongly removed on it would be missing below.
    waitUntil([] { return false; }, 100);
    EXPECT_TRUE(find(screen, "李娜的"));
    screen->shareCellDeleteShare(nullptr, find(screen, "我的"));
    ASSERT_TRUE(waitUntil([&] { return !find(screen, "我的"); }));
    EXPECT_TRUE(circle->post(mine).isEmpty());
    EXPECT_FALSE(stored(mine, false));
}

TEST_F(WorkCycleScreenTest, TheDetailAnswersRepliesAndPutsAFailedDeletionBack)
{
    const QString hers = post("10002", "李娜的");
    circle->act(QJsonObject{{"from", "10003"}, {"action", "reply"}, {"msgId", hers}, {"content", "第一"}});
    circle->act(QJsonObject{{"from", "10001"}, {"action", "reply"}, {"msgId", hers}, {"content", "第二"}});
    circle->act(QJsonObject{{"from", "10003"}, {"action", "reply"}, {"msgId", hers}, {"content", "第三"}});
    auto *screen = dynamic_cast<WorkCycleDetailViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(WorkCycleDetailViewController::kIdentifier));
    ASSERT_TRUE(screen);
    // The detail is told which post to load through this property, so it has to be set before the
    // screen is shown.
    screen->setProperty("msgId", hers);
    show(screen);
    ASSERT_TRUE(waitUntil([&] { return bool(screen->data()); }));
    EXPECT_EQ(screen->tableView()->numberOfSections(), 3);
    // The replies are the rows of section 1. Nobody has praised the post yet, so there is no
    // praise line among the three.
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(1), 3);

    // Answering a reply by a member the contact store knows.
    const auto first = screen->data()->replyRecords().first();
    screen->replyAction(first);
    EXPECT_EQ(screen->replyData(), first);
    answer(screen->toolBar(), QStringLiteral("同意"));
    ASSERT_TRUE(waitUntil([&] { return screen->data()->replyRecords().size() == 4; }));
    EXPECT_EQ(gateway.requests(1409).last().value("upId"), first->replyId);

    // The member's own reply in the middle: gone at once, back in place
    // when the server refuses.
    gateway.on(1410, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", "删除失败"}}; });
    // Without a praise line the replies start at index 0, which puts the member's own one at index
    // 1.
    const auto own = screen->data()->replyRecords().at(1);
    ASSERT_EQ(own->content, QStringLiteral("第二"));
    screen->deleteReplyAction(own);
    // Already three before the answer arrives: the screen removes the reply first and asks the
    // server afterwards.
    EXPECT_EQ(screen->data()->replyRecords().size(), 3);
    ASSERT_TRUE(waitUntil([&] { return screen->data()->replyRecords().size() == 4; }));
    // The very same record must return to index 1. Putting it back at the end would also give four
    // replies but would break their order.
    EXPECT_EQ(screen->data()->replyRecords().at(1), own);

    // Praise from the head's panel.
    screen->tableViewCell(nullptr, QStringLiteral("favour"), QVariant());
    EXPECT_TRUE(screen->data()->isFavourAlready());
    // Four replies and the praise line that the member's praise has just created.
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(1), 5);
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(1412).size() == 1; }));

    // Another member's post that the member cannot see is refused.
    const QString strangers = post("10004", "看不到");
    screen->setProperty("msgId", strangers);
    screen->update();
    // The second request of this kind; the first was made when the screen opened.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(1415).size() == 2; }));
    waitUntil([] { return false; }, 100);
    // The refused load leaves the post that was shown before in place.
    EXPECT_EQ(screen->data()->msgId, hers);
}

TEST_F(WorkCycleScreenTest, TheBannerCountsUnreadNoticesAndOpensThemInTheMessageCentre)
{
    int n = 0;
    // The banner counts the first two pairs. The third is silent, with warnType 0, and the fourth
    // has message type 12, which does not belong to the circle.
    for (const auto &[msgType, warnType] : {std::pair{18, 1}, std::pair{19, 1}, std::pair{19, 0}, std::pair{12, 1}}) {
        auto m = received(QStringLiteral("1409"), QString::number(8800 + ++n), json(replyJson("1", "9", "10002")));
        m->msgType = msgType;
        m->warn_type = warnType;
        m->setUserMid(kMid);
        ASSERT_TRUE(m->inserToStorage());
    }
    auto *screen = openFeed();
    TableView *table = screen->tableView();
    // The banner is the single row of section 0, which has no rows when there is nothing to
    // announce.
    ASSERT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(screen->unreadCount(), 2);
    auto *banner = dynamic_cast<CellUnreadMsg *>(table->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->msgCount()->text(), QStringLiteral("2条新消息"));
    EXPECT_EQ(banner->height(), 60);

    // The centre gets every unread circle notice, silent ones too; the
    // banner goes at once.
    screen->msgCenterAction();
    ScreenTestHelpers::settle();
    ViewController *top = screen->navigationController()->topViewController();
    ASSERT_NE(top, screen);
    // Three notices, one more than the banner counted, because the silent one of type 19 is handed
    // over too.
    EXPECT_EQ(top->property("datas").toList().size(), 3);
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    // Opening the centre marks the circle's notices as read; the one left unread is the notice of
    // type 12.
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("readed=0"))), 1);
}

// The notices read on a screen opened from elsewhere (the album's message
// list) while the feed waits below it: scrolled back to its top, the feed
// still has the banner it laid out, and the banner goes once it is back on
// top.
TEST_F(WorkCycleScreenTest, TheBannerOfNoticesReadElsewhereStaysLaidOutUntilTheFeedIsBack)
{
    for (int i = 0; i < 2; ++i) {
        auto m = received(QStringLiteral("1409"), QString::number(8900 + i), json(replyJson("1", "9", "10002")));
        m->msgType = 18;
        m->warn_type = 1;
        m->setUserMid(kMid);
        ASSERT_TRUE(m->inserToStorage());
    }
    // Enough posts to make the feed taller than the window, so that the banner can be scrolled out
    // of sight.
    for (int i = 0; i < 12; ++i)
        post("10002", QStringLiteral("李娜的第%1条").arg(i));
    auto *screen = openFeed();
    TableView *table = screen->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 1);
    ASSERT_GE(table->numberOfRowsInSection(1), 10);

    // Down the feed, the banner out of sight; the notices read meanwhile.
    const auto wheel = [table](int dy) {
        // One wheel notch at a point inside the list. The angle is 120 or -120, and a negative
        // value moves down the feed.
        QWheelEvent turn(QPointF(187, 300), table->viewport()->mapToGlobal(QPointF(187, 300)), QPoint(), QPoint(0, dy),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(table->viewport(), &turn);
        ScreenTestHelpers::settle();
    };
    // cellForRow gives null once the row is out of sight, which ends the loop. The limit of 20
    // turns keeps a feed that does not scroll from looping for ever.
    for (int turn = 0; turn < 20 && table->cellForRow(IndexPath{0, 0}); ++turn)
        wheel(-120);
    ASSERT_FALSE(table->cellForRow(IndexPath{0, 0}));
    // Changes the store behind the screen's back, so the feed is not told that its notices were
    // read.
    ASSERT_TRUE(db()->executeSQL(QStringLiteral("update PelmoMsgReceivedModel set readed=1"), {},
                                 QStringLiteral("PelmoMsgReceivedModel")));
    // Static, so that the sink can use it without a capture. It is cleared because its contents
    // would otherwise survive into a repeated run in the same process.
    static QStringList lines;
    lines.clear();
    Log::setSink([](const QString &line) { lines.append(line); });
    for (int turn = 0; turn < 20 && table->contentOffsetY() > 0; ++turn)
        wheel(120);
    // Takes the sink away before the checks, so that later log lines no longer go into the list.
    Log::setSink(nullptr);
    EXPECT_TRUE(lines.filter(QStringLiteral("fewer rows")).isEmpty()) << qPrintable(lines.join('\n'));
    // No notice is unread any more, yet the row stays: the count must not change under a list that
    // is laid out.
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);

    auto *over = new ViewController();
    // Pushing a screen and popping it makes the feed the top screen again, and this return is when
    // it counts the notices anew.
    screen->navigationController()->pushViewController(over, false);
    ScreenTestHelpers::settle();
    screen->navigationController()->popViewController(false);
    ScreenTestHelpers::settle();
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(table->cellForRow(IndexPath{0, 0}));
}

TEST_F(WorkCycleScreenTest, DeletingFromTheDetailClosesItAndRefreshesTheFeedBelow)
{
    const QString mine = post("10001", "要删的");
    auto *feed = openFeed();
    ASSERT_TRUE(find(feed, "要删的"));
    // Opening the feed saved the post, so its absence from the store at the end is the work of the
    // deletion.
    ASSERT_TRUE(stored(mine, false));
    auto *detail = dynamic_cast<WorkCycleDetailViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(WorkCycleDetailViewController::kIdentifier));
    detail->setProperty("msgId", mine);
    feed->navigationController()->pushViewController(detail, false);
    ScreenTestHelpers::settle();
    ASSERT_TRUE(waitUntil([&] { return bool(detail->data()); }));
    auto *head = dynamic_cast<WorkCycleDetailHeadTableViewCell *>(detail->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(head);
    EXPECT_TRUE(head->btnDelete()->isVisible());

    head->deletePost();
    // The detail leaves the stack by itself once the deletion has gone through; the test does not
    // pop it.
    ASSERT_TRUE(waitUntil([&] { return feed->navigationController()->topViewController() == feed; }));
    // The feed was not asked to reload here either: the deletion made on the detail has to reach
    // it.
    ASSERT_TRUE(waitUntil([&] { return !find(feed, "要删的"); }));
    EXPECT_FALSE(stored(mine, false));
    EXPECT_TRUE(circle->post(mine).isEmpty());
}

TEST_F(WorkCycleScreenTest, TheDetailGivesTheReplyBarItsFocusBackAndARefusalWithoutTextShowsNoToast)
{
    const QString mine = post("10001", "我的");
    auto *detail = dynamic_cast<WorkCycleDetailViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(WorkCycleDetailViewController::kIdentifier));
    ASSERT_TRUE(detail);
    detail->setProperty("msgId", mine);
    show(detail);
    ASSERT_TRUE(waitUntil([&] { return bool(detail->data()); }));
    auto *head = dynamic_cast<WorkCycleDetailHeadTableViewCell *>(detail->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(head);

    // The panel's comment opens the bar; a screen over the detail takes
    // the focus, and coming back gives it to the bar again.
    ScreenTestHelpers::click(head->btnMore());
    // The comment button sits in the panel that the click on btnMore opens, so the order of the
    // two clicks matters.
    ScreenTestHelpers::click(head->btnComment());
    WorkCycleReplyToolBar *bar = detail->toolBar();
    ASSERT_TRUE(bar->isShowing());
    auto *over = new ViewController();
    // An input field that really takes the focus, as an empty screen might leave it where it was.
    auto *field = new QLineEdit(over);
    detail->navigationController()->pushViewController(over, false);
    ScreenTestHelpers::settle();
    field->setFocus();
    ScreenTestHelpers::settle();
    // The focus must have left the bar, or the check after the return would prove nothing.
    ASSERT_FALSE(bar->internalTextView()->hasFocus());
    ASSERT_TRUE(ScreenTestHelpers::pressBack(detail->navigationController()));
    ScreenTestHelpers::settle();
    ASSERT_EQ(detail->navigationController()->topViewController(), detail);
    EXPECT_TRUE(bar->internalTextView()->hasFocus());
    bar->hideWithAnimation(false);

    // Deleting refused with a message shows it; refused without one
    // (as a transport failure) shows nothing rather than an empty toast.
    for (const QString &message : {QStringLiteral("稍后再试"), QString()}) {
        // The message is captured by value, because the handler stays installed in the gateway
        // after this turn's loop variable is gone.
        gateway.on(1414, [message](const GatewayRequest &) {
            QJsonObject refusal{{"ret", -1}};
            if (!message.isEmpty())
                refusal.insert("msg", message);
            return refusal;
        });
        // Requests add up over both turns, so each turn waits for one more than the number it
        // started with.
        const auto sent = gateway.requests(1414).size();
        ScreenTestHelpers::click(head->btnDelete());
        // The deletion is sent only after the question is confirmed.
        ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定")));
        ASSERT_TRUE(waitUntil([&] { return gateway.requests(1414).size() == sent + 1; }));
        waitUntil([] { return false; }, 100);
        QStringList toasts;
        // Counts only visible boxes in text mode, so a progress indicator is not taken for a
        // toast.
        for (ProgressHUD *hud : window->findChildren<ProgressHUD *>()) {
            if (hud->isVisible() && hud->mode() == ProgressHUD::Mode::Text)
                toasts << hud->labelText();
        }
        EXPECT_EQ(toasts, message.isEmpty() ? QStringList() : QStringList{message});
        // A refused deletion must not close the detail.
        EXPECT_EQ(detail->navigationController()->topViewController(), detail);
        // The toast goes before the next try.
        for (ProgressHUD *hud : window->findChildren<ProgressHUD *>())
            delete hud;
    }
}

// Compares by text, since the server assigns the ids of new replies and the test does not know
// them in advance.
static bool hasReply(const WorkCycleData &post, const QString &content)
{
    for (const auto &reply : post.replyRecords())
        if (reply->content == content)
            return true;
    return false;
}

TEST_F(WorkCycleScreenTest, APraiseAndAReplyMadeOnADetailOpenedFromTheMessagesShowInTheFeedOnReturn)
{
    const QString hers = post("10002", "香山");
    auto *feed = openFeed();
    ASSERT_TRUE(find(feed, "香山"));
    // The feed must start without the praise, or finding it after the return would show nothing.
    ASSERT_FALSE(find(feed, "香山")->isFavourAlready());
    // The detail lies two screens above the feed, as from the banner's
    // message list, so the feed is not the screen below it.
    NavigationController *nav = feed->navigationController();
    nav->pushViewController(new ViewController(), false);
    auto *detail = dynamic_cast<WorkCycleDetailViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(WorkCycleDetailViewController::kIdentifier));
    detail->setProperty("msgId", hers);
    nav->pushViewController(detail, false);
    ScreenTestHelpers::settle();
    ASSERT_TRUE(waitUntil([&] { return bool(detail->data()); }));
    auto *head = dynamic_cast<WorkCycleDetailHeadTableViewCell *>(detail->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(head);
    ScreenTestHelpers::click(head->btnMore());
    ScreenTestHelpers::click(head->btnFavour());
    // The panel is opened again for its second button.
    ScreenTestHelpers::click(head->btnMore());
    ScreenTestHelpers::click(head->btnComment());
    answer(detail->toolBar(), QStringLiteral("好看"));
    // Waits for both changes to be in the store before going back, so that the feed returns to a
    // finished state and not to a half-saved one.
    ASSERT_TRUE(waitUntil([&] {
        const auto copy = stored(hers, false);
        return copy && copy->isFavourAlready() && hasReply(*copy, QStringLiteral("好看"));
    }));
    nav->popViewController(false);
    ScreenTestHelpers::settle();
    nav->popViewController(false);
    ScreenTestHelpers::settle();
    ASSERT_EQ(nav->topViewController(), feed);
    // Looked up again, because the return may have replaced the record.
    const auto shown = find(feed, "香山");
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isFavourAlready());
    EXPECT_TRUE(hasReply(*shown, QStringLiteral("好看")));
}

// A friend posts or deletes while the feed's page is on its way, the page
// read on the server before he did: the open feed ends as a fresh one
// would, with no input (the late page put the deleted post back into the
// store, and took the new one out of it).
TEST_F(WorkCycleScreenTest, AFriendsChangeWhileThePageIsOnItsWayIsNotUndoneByThePage)
{
    struct Case {
        const char *name;
        bool deletes;  // else a new post
    };
    for (const Case &c : {Case{"a new post", false}, Case{"a deletion", true}}) {
        SCOPED_TRACE(c.name);
        // The case's name is part of the text, since posts of the first case are still on the
        // server during the second and must not be counted there.
        const QString oldText = QStringLiteral("旧的") + QString::fromLatin1(c.name);
        const QString newText = QStringLiteral("新的") + QString::fromLatin1(c.name);
        const QString old = post("10002", oldText);
        // The first page is read at once and answered when the test lets it.
        const FakeGateway::RawHandler page = gateway.rawHandler(1408);
        // Both flags are atomic because the handler and the test may run on different threads, and
        // shared so that the handler can keep them beyond this scope.
        auto held = std::make_shared<std::atomic<int>>(0);
        auto release = std::make_shared<std::atomic<bool>>(false);
        gateway.onRaw(1408, [page, held, release](const GatewayRequest &r) {
            // The page is read before the wait, so what is sent later is the server's state from
            // before the friend's change.
            GatewayResponse answer = page(r);
            // fetch_add returns the old value, so only the first request sees 0 and is held; later
            // ones are answered at once.
            if (held->fetch_add(1) == 0) {
                // Waits in steps of 10 ms, at most 20 seconds in all, so a test that stops early
                // does not block the gateway for ever.
                for (int waited = 0; !release->load() && waited < 20000; waited += 10)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            return answer;
        });
        // openFeed cannot be used here: it waits for the server's page, which is being held.
        auto *screen = dynamic_cast<WorkCycleListViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(WorkCycleListViewController::kIdentifier));
        show(screen);
        ASSERT_TRUE(waitUntil([&] { return held->load() == 1; }));

        if (c.deletes) {
            circle->act(QJsonObject{{"from", "10002"}, {"action", "delete"}, {"msgId", old}});
            pull(kMid);
        } else {
            post("10002", newText);
            pull(kMid);
            // The new post is on the screen while the page is still held, so the late page meets a
            // feed that is already ahead of it.
            ASSERT_TRUE(waitUntil([&] { return contents(screen).contains(newText); }));
        }
        release->store(true);

        // Counting, not just looking, also catches a post shown twice. After a deletion both
        // counts must be 0, as no new post was made; otherwise each is 1.
        const auto asFresh = [&] {
            const QStringList shown = contents(screen);
            return UIViewControllerPelmo::dataSource(screen) == UIViewControllerPelmo::kDataSourceServer
                && shown.count(oldText) == (c.deletes ? 0 : 1) && shown.count(newText) == (c.deletes ? 0 : 1);
        };
        EXPECT_TRUE(waitUntil(asFresh, 10000)) << contents(screen).join(QLatin1Char('|')).toStdString();
        // It stays so, and the store holds what the feed shows.
        waitUntil([] { return false; }, 300);
        EXPECT_TRUE(asFresh()) << contents(screen).join(QLatin1Char('|')).toStdString();
        // The old post is missing from the store exactly in the deletion case.
        EXPECT_EQ(stored(old, false) == nullptr, c.deletes);
        // Puts the plain handler back; otherwise the next turn would wrap this turn's holding
        // handler inside its own.
        gateway.onRaw(1408, page);
        window.reset();
        ScreenTestHelpers::settle();
    }
}
