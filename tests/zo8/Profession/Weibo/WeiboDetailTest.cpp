/*
 * Opens the circle's screens in a real window against the test gateway and compares what they show
 * with the requests sent and the data held by the test circle. The detail cases cover loading,
 * commenting, praising and failures; the others cover search, the reminder switch, the follow list
 * and row layout. Screens answer asynchronously, so a case first waits for the loaded state and
 * then acts. Changes made with circle->act() bypass the screen and the gateway's request record.
 * Several cases replace a gateway handler to refuse a request or to hold its answer back while the
 * state in between is checked.
 */
#include "../../ChosenFontSizeFixture.h"
#include "WeiboFixture.h"

#include "Profession/Weibo/Cells/WeiboDetailCells.h"
#include "Profession/Weibo/Cells/WeiboSearchMainTableViewCell.h"
#include "Profession/Weibo/Model/WeiboTypeData.h"
#include "Profession/Weibo/Cells/ContactAttentionTableViewCell.h"
#include "Profession/Weibo/Model/AttentionElementData.h"
#include "Profession/Weibo/Screens/ContactAttentionsViewController.h"
#include "Profession/Weibo/Screens/WeiboAlertSettingViewController.h"
#include "Profession/Weibo/Screens/WeiboDetailViewController.h"
#include "Profession/Weibo/Screens/WeiboMyAttentionViewController.h"
#include "Profession/Weibo/Screens/WeiboViewControlle.h"

#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Network/NetworkUtil.h"
#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"
#include "component/text/UIExpandingTextView.h"
#include "Core/Controls/QVRBasePupopItem.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Switch.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QFontMetrics>
#include <QApplication>
#include <QClipboard>
#include <QThread>
#include <QtMath>
#include <atomic>

namespace {
// Upper limit for the waits on gateway answers. A wait ends as soon as its condition holds, so a
// passing case does not spend this time.
constexpr int kWait = 20000;
}

// Adds a window and a reachable network to the circle fixture. One screen stack is shown at a
// time, owned through the window member.
class WeiboDetailTest : public WeiboTest {
protected:
    void SetUp() override
    {
        WeiboTest::SetUp();
        // Screens see a working network whatever the state of the machine that runs the tests.
        NetworkUtil::setStatusOverride([] { return true; });
    }
    void TearDown() override
    {
        // The window goes first, so its screens are destroyed while the base fixture's database,
        // gateway and contacts are still there.
        window.reset();
        WeiboTest::TearDown();
    }
    // Puts the screen into a new window under a navigation controller. The assignment destroys the
    // previous window, so pointers to a screen shown earlier must not be used after another call.
    void show(ViewController *screen)
    {
        window = std::make_unique<Window>();
        window->resize(375, 667);
        window->setRootViewController(new NavigationController(screen));
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
    }
    // Creates the detail through its identifier and hands the post id over as a Qt property before
    // the screen is shown, because loading needs it. An empty coId leaves the company unset. The
    // check is an EXPECT because gtest's ASSERT macros can't be used in a function that returns a
    // value.
    WeiboDetailViewController *openDetail(const QString &msgId, const QString &coId = kCoId)
    {
        auto *screen = qobject_cast<WeiboDetailViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(WeiboDetailViewController::kIdentifier));
        EXPECT_TRUE(screen);
        screen->setProperty("msgId", msgId);
        if (!coId.isEmpty())
            UIViewControllerPelmo::setCoId(screen, coId);
        show(screen);
        return screen;
    }
    // Looks for an exact text among the HUDs of this one view; a HUD attached to another widget is
    // not found.
    static bool toastShows(QWidget *view, const QString &text)
    {
        for (ProgressHUD *hud : ProgressHUD::allHUDsForView(view))
            if (hud->labelText() == text)
                return true;
        return false;
    }
    // A post of lina's with one comment by wangqiang and one by the member.
    QString postWithReplies()
    {
        // The actions go straight to the circle, so they leave no 505 or 522 among the gateway's
        // requests. The result shows as three entries: the praise line at index 0, the comment by
        // 10003 at 1 and the member's own at 2. The cases below rely on these positions.
        const QString msgId = circle->act({{"from", "10002"}, {"action", "post"}, {"content", "季度目标讨论"}})
                                  .value("msgId").toString();
        EXPECT_EQ(circle->act({{"from", "10003"}, {"action", "reply"}, {"msgId", msgId}, {"content", "同意"}})
                      .value("ret").toInt(), 0);
        EXPECT_EQ(circle->act({{"from", kMid}, {"action", "reply"}, {"msgId", msgId}, {"content", "我来跟进"}})
                      .value("ret").toInt(), 0);
        EXPECT_EQ(circle->act({{"from", "10003"}, {"action", "praise"}, {"msgId", msgId}}).value("ret").toInt(), 0);
        return msgId;
    }
    std::unique_ptr<Window> window;
};

TEST_F(WeiboDetailTest, ShowsTheHeadThePraiseLineAndTheRepliesInOrder)
{
    const QString msgId = postWithReplies();
    auto *screen = openDetail(msgId);
    ASSERT_TRUE(waitUntil([&] { return screen->weibo() != nullptr; }, kWait));
    EXPECT_EQ(gateway.requests(504).last().value("msId"), msgId);
    EXPECT_EQ(gateway.requests(504).last().value("mCoId"), kCoId);
    TableView *table = screen->tableView();
    // Section 0 is the head, section 1 the praise line with the replies, section 2 the footer.
    ASSERT_EQ(table->numberOfSections(), 3);
    ASSERT_EQ(table->numberOfRowsInSection(1), 3);
    const auto entries = screen->entries();
    EXPECT_EQ(entries.at(0)->type, PelmoShareReplyModelProtocol::kPraiseType);
    // The praise line is an entry like a reply, with the names of those who praised as its
    // content.
    EXPECT_EQ(entries.at(0)->content, QStringLiteral("王强"));
    EXPECT_EQ(entries.at(1)->content, QStringLiteral("同意"));
    EXPECT_EQ(entries.at(2)->content, QStringLiteral("我来跟进"));
    // The praise line uses the praise row and its height, the replies theirs.
    ScreenTestHelpers::settle();
    EXPECT_TRUE(qobject_cast<WeiboDetailFavorTableViewCell *>(table->cellForRow(IndexPath{1, 0})));
    EXPECT_TRUE(qobject_cast<WeiboReplyCell *>(table->cellForRow(IndexPath{1, 1})));
    // calculate() returns a fraction of a pixel where needed while table rows are whole pixels, so
    // the expected height is rounded up.
    EXPECT_EQ(table->rectForRow(IndexPath{1, 0}).height(), qCeil(WeiboDetailFavorTableViewCell::calculate(*entries.at(0))));
    EXPECT_EQ(table->rectForRow(IndexPath{1, 1}).height(), qCeil(WeiboReplyCell::calculate(*entries.at(1))));
    EXPECT_EQ(table->rectForRow(IndexPath{2, 0}).height(), 30) << "the footer at font size 16";
    saveShot(window.get(), QStringLiteral("weibo_detail.png"));

    // A post without praise or replies: head and footer only.
    const QString bare = circle->act({{"from", "10002"}, {"action", "post"}, {"content", "无人问津"}}).value("msgId").toString();
    auto *second = openDetail(bare);
    // The first screen and its table are gone by now, since opening the second replaced the
    // window.
    ASSERT_TRUE(waitUntil([&] { return second->weibo() != nullptr; }, kWait));
    EXPECT_EQ(second->tableView()->numberOfRowsInSection(1), 0);
    EXPECT_EQ(second->tableView()->numberOfRowsInSection(2), 1);
}

TEST_F(WeiboDetailTest, CommentsAnswersCopiesAndDeletesReplies)
{
    const QString msgId = postWithReplies();
    auto *screen = openDetail(msgId);
    ASSERT_TRUE(waitUntil([&] { return screen->weibo() != nullptr; }, kWait));

    // A comment on the post: no upId, the screen's company.
    screen->tableViewCell(nullptr, QStringLiteral("reply"), QVariant());
    ASSERT_TRUE(screen->toolBar()->isShowing());
    EXPECT_EQ(screen->toolBar()->prePlaceStr(), QStringLiteral("评论:"));
    screen->toolBar()->textView()->setText(QStringLiteral("收到"));
    screen->toolBar()->send();
    // Four entries: the praise line and three replies. The circle's own replyList has no praise
    // line, so it counts 3 below.
    ASSERT_TRUE(waitUntil([&] { return screen->entries().size() == 4; }, kWait));
    auto sent = gateway.requests(505).last();
    EXPECT_EQ(sent.value("msId"), msgId);
    EXPECT_TRUE(sent.value("upId").isEmpty());
    EXPECT_EQ(sent.value("mCoId"), kCoId);
    EXPECT_EQ(circle->post(msgId).value("replyList").toArray().size(), 3);

    // Answering wangqiang's comment names him and sends its id.
    const auto his = screen->entries().at(1);
    // chose() stands for picking an entry of the reply's menu by its title. Index 0 is the praise
    // line, so index 1 is the first comment.
    screen->chose(his, QStringLiteral("回复"));
    EXPECT_EQ(screen->toolBar()->prePlaceStr(), QStringLiteral("回复王强:"));
    EXPECT_TRUE(screen->toolBar()->text().isEmpty()) << "the answer has its own draft";
    screen->toolBar()->textView()->setText(QStringLiteral("好的"));
    screen->toolBar()->send();
    ASSERT_TRUE(waitUntil([&] { return screen->entries().size() == 5; }, kWait));
    sent = gateway.requests(505).last();
    EXPECT_EQ(sent.value("upId"), his->replyId);
    // The new answer keeps the id of the comment it answers, which must agree with the upId sent
    // to the server.
    EXPECT_EQ(screen->entries().last()->upReplyId, his->replyId);

    // An author unknown to the contacts: the plain placeholder.
    contacts->people.remove(QStringLiteral("10003"));
    screen->replyAction(his);
    EXPECT_EQ(screen->toolBar()->prePlaceStr(), QStringLiteral("回复:"));
    screen->toolBar()->hideWithAnimation(false);

    // Copy puts the stored text on the clipboard.
    screen->chose(his, QStringLiteral("复制"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("同意"));

    // Deleting the member's own reply; a refused deletion keeps the reply.
    const auto mine = screen->entries().at(2);
    // Guards the fixed index: the deletion below has to hit the member's own reply for the server
    // to accept it.
    ASSERT_EQ(mine->mid, kMid);
    screen->chose(mine, QStringLiteral("删除"));
    ASSERT_TRUE(waitUntil([&] { return screen->entries().size() == 4; }, kWait));
    EXPECT_EQ(gateway.requests(507).last().value("reId"), mine->replyId);
    EXPECT_EQ(gateway.requests(507).last().value("mCoId"), kCoId);
    // Replaces the handler for the rest of the case. A negative ret is a refusal, and its msg is
    // what the screen has to show.
    gateway.on(507, [](const GatewayRequest &) {
        return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("没有权限删除该评论")}};
    });
    screen->deleteReplyAction(his);
    // Waits for the toast rather than for the request, so the count below is read after the
    // refusal was handled.
    ASSERT_TRUE(waitUntil([&] { return toastShows(screen, QStringLiteral("没有权限删除该评论")); }, kWait));
    EXPECT_EQ(screen->entries().size(), 4);
}

TEST_F(WeiboDetailTest, TheReplyTextStaysUntilTheServerTookIt)
{
    const QString msgId = postWithReplies();
    auto *screen = openDetail(msgId);
    ASSERT_TRUE(waitUntil([&] { return screen->weibo() != nullptr; }, kWait));
    screen->replyAction();

    // Over 2000 UTF-16 units: refused here, nothing sent, the text kept.
    const QString tooLong(2001, QLatin1Char('x'));
    // 2001 units are one over the limit of 2000, the smallest length that must be refused.
    screen->toolBar()->textView()->setText(tooLong);
    screen->toolBar()->send();
    ScreenTestHelpers::settle();
    EXPECT_TRUE(toastShows(screen, QStringLiteral("评论回复不可超过2000字")));
    // The post's two comments were made on the circle directly, so an empty list proves that the
    // long text did not leave the screen.
    EXPECT_TRUE(gateway.requests(505).isEmpty());
    EXPECT_EQ(screen->toolBar()->text(), tooLong);

    // A refusal by the server keeps it too.
    gateway.on(505, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("评论失败")}}; });
    screen->toolBar()->textView()->setText(QStringLiteral("留着"));
    screen->toolBar()->send();
    // Once the toast is up the refusal has been handled; checking the draft earlier would pass
    // even if the text were cleared on the answer.
    ASSERT_TRUE(waitUntil([&] { return toastShows(screen, QStringLiteral("评论失败")); }, kWait));
    EXPECT_EQ(screen->toolBar()->text(), QStringLiteral("留着"));
    // Still the praise line and the two original comments: the refused one must not be added.
    EXPECT_EQ(screen->entries().size(), 3);
}

TEST_F(WeiboDetailTest, PraiseShowsAtOnceAndARefusalTakesItBack)
{
    const QString msgId = postWithReplies();
    auto *screen = openDetail(msgId);
    ASSERT_TRUE(waitUntil([&] { return screen->weibo() != nullptr; }, kWait));
    // The praise from 10003 must not count as the member's own, otherwise the tap below would
    // withdraw instead of praise.
    ASSERT_FALSE(screen->weibo()->isFavourAlready());

    screen->tableViewCell(nullptr, QStringLiteral("favour"), QVariant());
    // No wait here on purpose: the screen changes before the server has answered.
    EXPECT_TRUE(screen->weibo()->isFavourAlready());
    // The member's name joins the existing one after a comma in the same line, so the number of
    // entries stays the same.
    EXPECT_EQ(screen->entries().first()->content, QStringLiteral("王强,张伟"));
    ASSERT_TRUE(waitUntil([&] { return circle->post(msgId).value("praiseList").toArray().size() == 2; }, kWait));
    EXPECT_EQ(gateway.requests(522).last().value("mCoId"), kCoId);

    // Withdrawing, refused: the praise comes back and stays shown.
    gateway.on(523, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("操作失败")}}; });
    // The same action now withdraws, because the post is already praised by the member; it sends
    // 523 instead of 522.
    screen->favourAction();
    EXPECT_FALSE(screen->weibo()->isFavourAlready());
    // A recorded request does not mean that its answer was handled, so the wait also asks for the
    // restored praise.
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(523).isEmpty() && screen->weibo()->isFavourAlready(); }, kWait));
    EXPECT_EQ(gateway.requests(523).last().value("mCoId"), kCoId);
    EXPECT_EQ(screen->entries().first()->content, QStringLiteral("王强,张伟"));
    EXPECT_TRUE(toastShows(screen, QStringLiteral("操作失败")));
}

TEST_F(WeiboDetailTest, AFailedLoadShowsTheEmptyViewTheErrorPageOrNothing)
{
    // An answer to 504 and what the screen must show for it. Both flags false means that neither
    // the empty view nor the error page appears.
    struct Case {
        const char *name;
        QJsonObject answer;
        bool empty;
        bool errorPage;
    };
    // The first answer succeeds but carries no post, which is the one case for the empty view. The
    // two refusals differ in whether they bring a msg, and that decides about the error page.
    const QList<Case> cases{
        {"no post", QJsonObject{{"ret", 0}}, true, false},
        {"refused with a message", QJsonObject{{"ret", -1}, {"msg", QStringLiteral("该同事圈不存在或已被删除")}}, false, true},
        {"refused silently", QJsonObject{{"ret", -1}}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The handler outlives this round of the loop inside the gateway, so it captures its own
        // copy of the answer.
        const QJsonObject answer = c.answer;
        gateway.on(504, [answer](const GatewayRequest &) { return answer; });
        // Requests add up over the rounds. Comparing with the count before opening keeps an
        // earlier round's request from ending the wait.
        const qsizetype before = gateway.requests(504).size();
        auto *screen = openDetail(QStringLiteral("5000000001"));
        ASSERT_TRUE(waitUntil([&] { return gateway.requests(504).size() > before; }, kWait));
        ScreenTestHelpers::settle();
        // Waits for the empty view where one is expected; for the other answers the condition is
        // true at once.
        ASSERT_TRUE(waitUntil([&] { return !c.empty || screen->emptyView()->isVisible(); }, kWait));
        bool page = false;
        const auto pageShown = [&] {
            // The empty-text test matters: an answer without msg gives an empty string, and a
            // blank label anywhere on the screen would otherwise pass for the error page.
            for (Label *label : screen->findChildren<Label *>())
                if (label->text() == answer.value("msg").toString() && !label->text().isEmpty())
                    return true;
            return false;
        };
        if (c.errorPage) {
            // Waiting makes sense just where the page must come. The other answers are checked
            // once, after the screen has settled.
            ASSERT_TRUE(waitUntil(pageShown, kWait));
        }
        page = pageShown();
        EXPECT_EQ(page, c.errorPage);
        EXPECT_EQ(screen->emptyView()->isVisible(), c.empty);
        // No sections at all, so neither head nor footer is drawn around a post that did not load.
        EXPECT_EQ(screen->tableView()->numberOfSections(), 0);
    }
}

TEST_F(WeiboDetailTest, TheCompanyComesFromTheOpenerElseFromThePost)
{
    const QString msgId = postWithReplies();
    auto *screen = openDetail(msgId, QString());
    ASSERT_TRUE(waitUntil([&] { return screen->weibo() != nullptr; }, kWait));
    // The opener gave no company, so this value can have come from the loaded post alone. The
    // praise below shows that it is used for requests too.
    EXPECT_EQ(screen->company(), kCoId);
    screen->favourAction();
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(522).isEmpty(); }, kWait));
    EXPECT_EQ(gateway.requests(522).last().value("mCoId"), kCoId);
}

TEST_F(WeiboDetailTest, ACircleChangeReloadsThePost)
{
    const QString msgId = postWithReplies();
    auto *screen = openDetail(msgId);
    ASSERT_TRUE(waitUntil([&] { return screen->weibo() != nullptr; }, kWait));
    // The argument is read as bits: 2 | 512 is 514 and contains the 2, while 512 alone does not. 2
    // is also the updateType that ShareMessageHandle puts on a message it takes.
    EXPECT_TRUE(screen->shouldUpdateForPushData(2));
    EXPECT_TRUE(screen->shouldUpdateForPushData(2 | 512));
    EXPECT_FALSE(screen->shouldUpdateForPushData(512));
    // Changes the circle behind the screen's back; the fourth entry can appear through the reload
    // alone.
    circle->act({{"from", "10002"}, {"action", "reply"}, {"msgId", msgId}, {"content", "补充一点"}});
    screen->update();
    ASSERT_TRUE(waitUntil([&] { return screen->entries().size() == 4; }, kWait));
    EXPECT_EQ(screen->entries().last()->content, QStringLiteral("补充一点"));
}

TEST_F(WeiboDetailTest, ReplyAndPraiseRowHeightsFollowTheirText)
{
    // One line makes the floor row, whatever its text; more lines grow it.
    const auto reply = [](const QString &text) {
        WeiboReplyData r;
        r.content = text;
        return WeiboReplyCell::calculate(r);
    };
    // 50 is the floor of a reply row. A short text must not make it lower.
    EXPECT_GE(reply(QStringLiteral("好")), 50.0f);
    EXPECT_EQ(reply(QStringLiteral("好")), reply(QStringLiteral("收到，谢谢")));
    // 400 ideographs wrap over many lines, so the row has to grow by more than 40 over the floor.
    EXPECT_GT(reply(QString(400, QChar(0x5B57))), reply(QStringLiteral("好")) + 40);

    const auto praise = [](const QString &names) {
        WeiboReplyData line;
        line.type = PelmoShareReplyModelProtocol::kPraiseType;
        line.content = names;
        return WeiboDetailFavorTableViewCell::calculate(line);
    };
    EXPECT_GE(praise(QStringLiteral("张伟")), 30.0f);
    // Two short names still fit one line, so the height stays at that of one name.
    EXPECT_EQ(praise(QStringLiteral("张伟")), praise(QStringLiteral("张伟,李娜")));
    // 40 names of four characters and 39 commas make 199 characters, enough to wrap the praise
    // line.
    EXPECT_GT(praise(QStringList(40, QStringLiteral("欧阳明月")).join(QLatin1Char(','))), praise(QStringLiteral("张伟")) + 15);

}

// The head's name and time and each reply's name and time show whole at the
// chosen size, one under the other or side by side, above the texts; the
// standard size keeps the designed lines.
TEST_F(WeiboDetailTest, TheNamesAndTimesShowWholeAboveTheTextsAtEverySize)
{
    const QString msgId = postWithReplies();
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // Set before the screen is built, so that cells and row heights are made with this size.
        // It lives for one round of the loop.
        ChosenFontSize chosen(c.size);
        auto *screen = openDetail(msgId);
        ASSERT_TRUE(waitUntil([&] { return screen->weibo() != nullptr; }, kWait));
        ScreenTestHelpers::settle();
        TableView *table = screen->tableView();
        // A label is whole when it is at least one font line high and the text held by its QLabel
        // base equals its own text, so nothing was shortened for display.
        const auto wholeLine = [](const Label *label) {
            EXPECT_GE(label->height(), QFontMetrics(label->font()).height()) << qPrintable(label->text());
            EXPECT_EQ(static_cast<const QLabel *>(label)->text(), label->text());
        };

        auto *head = qobject_cast<WeiboHeadCell *>(table->cellForRow(IndexPath{0, 0}));
        ASSERT_TRUE(head);
        wholeLine(head->title());
        wholeLine(head->time());
        // QRect::bottom() is the last row inside the rectangle, so touching is allowed and
        // overlapping is not. At size 16 the title starts at 9 and is 21 high, its bottom is 29,
        // and the time starts at 30.
        EXPECT_LE(head->title()->geometry().bottom(), head->time()->y() - 1);
        EXPECT_LE(head->time()->geometry().bottom(), head->content()->y() - 1);
        EXPECT_LE(head->content()->geometry().bottom(), head->height() - 1);
        if (c.size == 16) {
            EXPECT_EQ(head->title()->geometry(), QRect(60, 9, head->title()->width(), 21));
            EXPECT_EQ(head->time()->geometry(), QRect(60, 30, head->time()->width(), 18));
            EXPECT_EQ(head->content()->y(), 50);
        }

        auto *reply = qobject_cast<WeiboReplyCell *>(table->cellForRow(IndexPath{1, 1}));
        ASSERT_TRUE(reply);
        ASSERT_FALSE(reply->time()->text().isEmpty());
        wholeLine(reply->name());
        wholeLine(reply->time());
        const int timeText = UIStyle::textWidth(reply->time()->font(), reply->time()->text());
        EXPECT_GE(reply->time()->width(), timeText);
        // The time stands at the right end of its label, so its text begins at the right edge
        // minus the text width, and the name must end 10 before that. At size 16 the name ends at
        // w - 131 and the time label at w - 11, which leaves up to 110 for the time text.
        EXPECT_LE(reply->name()->geometry().right() + 10, reply->time()->geometry().right() - timeText);
        EXPECT_LE(reply->name()->geometry().bottom(), reply->content()->y() - 1);
        EXPECT_LE(reply->time()->geometry().bottom(), reply->content()->y() - 1);
        EXPECT_LE(reply->content()->y() + QFontMetrics(reply->content()->font()).height(), reply->height());
        if (c.size == 16) {
            // The designed positions depend on the row width: the time takes 120 with a margin of
            // 10 on the right, and the name fills the rest from 55 on.
            const int w = reply->contentView()->width();
            EXPECT_EQ(reply->name()->geometry(), QRect(55, 5, w - 185, 20));
            EXPECT_EQ(reply->time()->geometry(), QRect(w - 130, 5, 120, 20));
            EXPECT_EQ(reply->content()->y(), 25);
        }
    }
}

// ---- search ----

class WeiboSearchTest : public WeiboDetailTest {
protected:
    // Shows the feed and returns once its first page is in. The type, if given, narrows the feed
    // to one category and is set before the screen is shown so the first request already carries
    // it.
    WeiboViewControlle *openFeed(const std::shared_ptr<WeiboTypeData> &type = nullptr)
    {
        auto *screen = qobject_cast<WeiboViewControlle *>(
            ControllerManager::instantiateViewControllerWithIdentifier(WeiboViewControlle::kIdentifier));
        EXPECT_TRUE(screen);
        if (type)
            screen->setType(type);
        UIViewControllerPelmo::setCoId(screen, kCoId);
        show(screen);
        EXPECT_TRUE(waitUntil([&] { return !gateway.requests(503).isEmpty() && !screen->datas().isEmpty(); }, kWait));
        return screen;
    }
    // Feed and search both use 503. A request without a keyword is the feed's own and is left out.
    static QStringList keywords(const QList<GatewayRequest> &requests)
    {
        QStringList out;
        for (const GatewayRequest &r : requests)
            if (!r.value("keyword").isEmpty())
                out.append(r.value("keyword"));
        return out;
    }
};

TEST_F(WeiboSearchTest, EachKeystrokeAsksAndOnlyTheNewestTextFillsTheResults)
{
    for (const char *text : {"abc 一", "ab 二", "a 三"})
        circle->act({{"from", "10002"}, {"action", "post"}, {"content", QString::fromUtf8(text)}});
    auto *screen = openFeed();
    // Both counts are taken before the search, to prove later that it changed neither the feed nor
    // the database.
    const qsizetype feedBefore = screen->datas().size();
    const qsizetype storedBefore = db()->search<WeiboData>(QVRDBWhere()).size();
    screen->search();
    ASSERT_TRUE(screen->searchBar()->isVisible());
    ASSERT_TRUE(screen->displayViewController()->isActive());

    // The answer for "a" is held back until "ab" has been answered.
    std::atomic<bool> release{false};
    // Answers with the posts that contain the keyword. All three posts above contain "a" but just
    // two contain "ab", so the number of results tells which answer filled the list: 2 for "ab",
    // at least 3 for "a".
    const FakeGateway::JsonHandler real = [this](const GatewayRequest &r) {
        QJsonArray list;
        for (const QString &id : circle->postIds()) {
            const QJsonObject post = circle->post(id);
            if (post.value("content").toString().contains(r.value("keyword")))
                list.prepend(post);
        }
        return QJsonObject{{"ret", 0}, {"list", list}};
    };
    // Only the request for "a" is held. The flag is atomic because the handler has to wait while
    // the test goes on and sets it.
    gateway.on(503, [&release, real](const GatewayRequest &r) {
        if (r.value("keyword") == QLatin1String("a"))
            while (!release.load())
                QThread::msleep(5);
        return real(r);
    });
    screen->searchBar()->setText(QStringLiteral("a"));
    screen->searchBar()->setText(QStringLiteral("ab"));
    ASSERT_TRUE(waitUntil([&] { return screen->searchData().size() == 2; }, kWait));
    release = true;
    // searchAnswers() also counts an answer that was dropped. Waiting for the second one makes
    // sure the late "a" has arrived before the results are compared.
    ASSERT_TRUE(waitUntil([&] { return screen->searchAnswers() == 2; }, kWait));
    const qsizetype answered = gateway.requests(503).size();
    screen->searchBar()->setText(QString());
    ScreenTestHelpers::settle();
    EXPECT_EQ(gateway.requests(503).size(), answered) << "an emptied text asks for nothing";
    ASSERT_EQ(screen->searchData().size(), 2) << "the late answer for \"a\" was dropped";
    QStringList asked = keywords(gateway.requests(503));
    // The two requests may have been recorded in either order, so the keywords are compared
    // sorted.
    asked.sort();
    EXPECT_EQ(asked, (QStringList{"a", "ab"}));

    // The search ends: results go, the feed is as before and nothing was stored.
    screen->displayViewController()->setActive(false, false);
    EXPECT_TRUE(screen->searchData().isEmpty());
    EXPECT_FALSE(screen->searchBar()->isVisible());
    EXPECT_EQ(screen->datas().size(), feedBefore);
    EXPECT_EQ(db()->search<WeiboData>(QVRDBWhere()).size(), storedBefore);
}

TEST_F(WeiboSearchTest, ResultsPageAndOpenThePostsDetail)
{
    for (int i = 0; i < 20; ++i)
        circle->act({{"from", "10002"}, {"action", "post"},
                     {"content", QStringLiteral("周报 第%1期[微笑] 本周完成了客户回访、需求评审和版本发布的全部准备工作").arg(i)}});
    auto type = std::make_shared<WeiboTypeData>();
    // The category comes from a post just made, so the narrowed search can find these posts.
    type->clId = circle->post(circle->postIds().last()).value("clId").toString();
    type->name = QStringLiteral("分类");
    auto *screen = openFeed(type);
    screen->search();
    ASSERT_TRUE(screen->searchBar()->isVisible());
    ASSERT_TRUE(ScreenTestHelpers::typeText(ScreenTestHelpers::findTextInput(screen->searchBar(), QStringLiteral("搜索")),
                                            QStringLiteral("周报")));
    // 20 posts match, but the first page brings 14.
    ASSERT_TRUE(waitUntil([&] { return screen->searchData().size() == 14; }, kWait));
    GatewayRequest first = gateway.requests(503).last();
    EXPECT_EQ(first.value("size"), QStringLiteral("14"));
    EXPECT_EQ(first.value("clId"), type->clId);
    EXPECT_EQ(first.value("forReply"), QStringLiteral("1"));
    EXPECT_TRUE(first.value("nextId").isEmpty());

    // The last result shown asks for 5 more after it.
    TableView *results = screen->searchResultsTable();
    ASSERT_TRUE(results && results->isVisible());
    // Row 13 of section 1 is the last of the first 14 results; bringing it into view triggers the
    // next page.
    results->scrollToRow(IndexPath{1, 13}, TableView::ScrollPosition::Bottom, false);
    ASSERT_TRUE(waitUntil([&] { return screen->searchData().size() == 19; }, kWait));
    const GatewayRequest later = gateway.requests(503).last();
    EXPECT_EQ(later.value("size"), QStringLiteral("5"));
    // The next page starts after the last result already held, at index 13. The new ones were
    // appended behind it, so that index still names the same post.
    EXPECT_EQ(later.value("nextId"), screen->searchData().at(13)->msgId);
    EXPECT_TRUE(copies(screen->searchData().last()->msgId).isEmpty()) << "results are never stored";
    saveShot(window.get(), QStringLiteral("weibo_search.png"));

    // A tap on a row opens the post's detail, shown over the search.
    const QString tapped = screen->searchData().at(2)->msgId;
    results->scrollToRow(IndexPath{1, 2});
    ScreenTestHelpers::settle();
    TableViewCell *row = results->cellForRow(IndexPath{1, 2});
    ASSERT_TRUE(row);
    // On the text, where a finger lands.
    auto *text = row->findChild<QWidget *>(QStringLiteral("content"));
    ASSERT_TRUE(text && text->isVisible());
    // Faces show as pictures, the text keeps off the row's right edge.
    const QString shown = static_cast<Label *>(text)->attributedText();
    EXPECT_FALSE(shown.contains(QStringLiteral("[微笑]"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("<img"))) << shown.toStdString();
    // The text's right edge in window coordinates: at most 365 of the 375 wide window.
    EXPECT_LE(text->mapTo(window.get(), QPoint(text->width(), 0)).x(), window->width() - 10);
    // The press lands on whatever the window has under the finger there.
    const QPoint at = text->mapTo(window.get(), text->rect().center());
    // childAt() gives the innermost widget at that point. If something covers the row, it takes
    // the press and the detail does not open.
    QWidget *under = window->childAt(at);
    ASSERT_TRUE(under);
    ScreenTestHelpers::click(under, under->mapFrom(window.get(), at));
    ScreenTestHelpers::settle();
    auto *detail = qobject_cast<WeiboDetailViewController *>(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->isVisible());
    EXPECT_FALSE(results->isVisible());
    EXPECT_EQ(detail->msgId(), tapped);
    ASSERT_TRUE(waitUntil([&] { return detail->weibo() != nullptr; }, kWait));
}

// ---- reminder setting ----

TEST_F(WeiboDetailTest, TheReminderSwitchWaitsForTheSettingAndEachFlipSendsItsOwnValue)
{
    // Each call builds a new screen in a new window, as when the member opens the setting again.
    // The screen from an earlier call is destroyed by it.
    const auto open = [&] {
        auto *screen = qobject_cast<WeiboAlertSettingViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(WeiboAlertSettingViewController::kIdentifier));
        EXPECT_TRUE(screen);
        UIViewControllerPelmo::setCoId(screen, kCoId);
        show(screen);
        return screen;
    };
    // Until the setting has come the switch cannot be flipped.
    std::atomic<bool> release{false};
    // Keeps the gateway's own handler so that the replacement can delay the answer and then give
    // the real one. Taken before the replacement, as it would otherwise call itself.
    const FakeGateway::RawHandler read = gateway.rawHandler(517);
    gateway.onRaw(517, [&release, read](const GatewayRequest &r) {
        while (!release.load())
            QThread::msleep(5);
        return read(r);
    });
    auto *screen = open();
    EXPECT_FALSE(screen->alert()->isEnabled());
    release = true;
    ASSERT_TRUE(waitUntil([&] { return screen->alert()->isEnabled(); }, kWait));
    EXPECT_TRUE(screen->alert()->isOn()) << "on until the member turns it off";
    EXPECT_EQ(gateway.requests(517).last().value("mCoId"), kCoId);

    // Two quick flips: off, then on, each with its own value.
    screen->alert()->click();
    screen->alert()->click();
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(518).size() == 2; }, kWait));
    // The two may reach the server in either order.
    QStringList sent{gateway.requests(518).at(0).value("wType"), gateway.requests(518).at(1).value("wType")};
    sent.sort();
    EXPECT_EQ(sent, (QStringList{"1", "2"}));
    // The last flip decides what is shown, whichever answer comes in last.
    EXPECT_TRUE(screen->alert()->isOn());

    // Off, and the value holds for the next opening.
    screen->alert()->click();
    // Waits until the third value has reached the gateway; reopening earlier could read the old
    // setting.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(518).size() == 3; }, kWait));
    auto *again = open();
    ASSERT_TRUE(waitUntil([&] { return again->alert()->isEnabled(); }, kWait));
    EXPECT_FALSE(again->alert()->isOn());
    EXPECT_EQ(again->wType(), WeiboAlertSettingViewController::kOff);

    // A refused flip puts the switch back.
    gateway.on(518, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("设置失败")}}; });
    again->alert()->click();
    // Checked without waiting: the switch moves first and goes back when the refusal arrives.
    EXPECT_TRUE(again->alert()->isOn());
    ASSERT_TRUE(waitUntil([&] { return !again->alert()->isOn(); }, kWait));
    EXPECT_EQ(again->wType(), WeiboAlertSettingViewController::kOff);
    EXPECT_TRUE(toastShows(again, QStringLiteral("设置失败")));
}

TEST_F(WeiboDetailTest, TheFollowedFeedsMenuOpensTheReminderSetting)
{
    auto *feed = qobject_cast<WeiboMyAttentionViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(WeiboMyAttentionViewController::kIdentifier));
    ASSERT_TRUE(feed);
    UIViewControllerPelmo::setCoId(feed, kCoId);
    show(feed);
    EXPECT_EQ(feed->navigationItem()->rightBarButtonItems().size(), 1) << "the menu only: no search here";
    feed->btRightClick();
    ASSERT_TRUE(feed->pupopView());
    ASSERT_EQ(feed->pupopView()->items().size(), 2);
    EXPECT_EQ(feed->pupopView()->items().at(1)->title, QStringLiteral("关注的人"));
    // Runs the entry's action as a tap would. The first entry leads to the reminder setting.
    feed->pupopView()->items().first()->selectAction();
    ASSERT_TRUE(waitUntil([&] {
        return qobject_cast<WeiboAlertSettingViewController *>(feed->navigationController()->topViewController());
    }, kWait));
}

// ---- follow list ----

TEST_F(WeiboDetailTest, TheFollowListShowsTheStoredRowsThenTheServersAndFollowsAgain)
{
    // Starts from an empty table, so the two rows below are the whole stored list.
    db()->deleteWithClass(QVRRecordClass::of<AttentionElementData>(), QVRDBWhere());
    // Rows the server does not have. They carry this member and company because the list reads its
    // stored rows by both.
    for (const char *id : {"7", "8"}) {
        auto stale = std::make_shared<AttentionElementData>();
        stale->attentId = QString::fromLatin1(id);
        stale->attentMid = QStringLiteral("10002");
        stale->setUserMid(kMid);
        stale->setCoId(kCoId);
        ASSERT_TRUE(stale->inserToStorage());
    }
    std::atomic<bool> release{false};
    const FakeGateway::RawHandler list = gateway.rawHandler(512);
    // Holds the list's answer back, so what the screen shows first must have come from the
    // database.
    gateway.onRaw(512, [&release, list](const GatewayRequest &r) {
        while (!release.load())
            QThread::msleep(5);
        return list(r);
    });
    auto *screen = qobject_cast<ContactAttentionsViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(ContactAttentionsViewController::kIdentifier));
    ASSERT_TRUE(screen);
    UIViewControllerPelmo::setCoId(screen, kCoId);
    show(screen);
    ASSERT_EQ(screen->datas().size(), 2) << "the stored rows first, highest id first";
    EXPECT_EQ(screen->datas().first()->attentId, QStringLiteral("8"));
    release = true;
    // Either sign will do, as the server's page could also have two rows: a different count or a
    // first id other than 8.
    ASSERT_TRUE(waitUntil([&] { return screen->datas().size() != 2 || screen->datas().first()->attentId != "8"; }, kWait));
    const auto rows = screen->datas();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(gateway.requests(512).last().value("size"), QStringLiteral("14"));
    EXPECT_EQ(gateway.requests(512).last().value("mCoId"), kCoId);
    // Reads the database itself, to show that the stale rows were replaced there and not just on
    // the screen.
    const auto stored = db()->search<AttentionElementData>(
        QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {kMid, kCoId}));
    EXPECT_EQ(stored.size(), rows.size()) << "the server's page replaced the stored rows";
    for (const auto &row : stored)
        EXPECT_NE(row->attentId, QStringLiteral("7"));

    // Unfollow and follow again from the row; the button follows at once.
    ScreenTestHelpers::settle();
    auto *cell = qobject_cast<ContactAttentionTableViewCell *>(screen->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->btnAttention()->titleForState(Button::Normal), QStringLiteral("取消关注"));
    EXPECT_FALSE(cell->mName()->text().isEmpty()) << "named through the list's company";
    // Called with the cell, which is how the screen finds the row's member. The title is checked
    // at once, before any answer.
    screen->btnAttentionAction(cell);
    EXPECT_EQ(cell->btnAttention()->titleForState(Button::Normal), QStringLiteral("关注"));
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(511).size() == 1; }, kWait));
    // Status 2 unfollows and status 1 follows again; the member is named by attentMid, not by the
    // row's attentId.
    EXPECT_EQ(gateway.requests(511).last().value("status"), QStringLiteral("2"));
    EXPECT_EQ(gateway.requests(511).last().value("memberId"), rows.first()->attentMid);
    screen->btnAttentionAction(cell);
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(511).size() == 2; }, kWait));
    EXPECT_EQ(gateway.requests(511).last().value("status"), QStringLiteral("1"));

    // A refusal puts the button back.
    gateway.on(511, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("操作失败")}}; });
    screen->btnAttentionAction(cell);
    // rows shares its elements with the screen, so the change and its reversal can both be watched
    // here.
    EXPECT_EQ(rows.first()->status, AttentionElementData::kUnfollowed);
    ASSERT_TRUE(waitUntil([&] { return rows.first()->status == AttentionElementData::kFollowed; }, kWait));
    ScreenTestHelpers::settle();
    // The cell is asked for again, because the table may have rebuilt its rows when the refusal
    // came.
    auto *again = qobject_cast<ContactAttentionTableViewCell *>(screen->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->btnAttention()->titleForState(Button::Normal), QStringLiteral("取消关注"));
}

// A followed colleague's row: 取消关注 takes the chosen size and shows whole
// beside the name, inside the row; 90 × 31 at the standard size.
TEST(ContactAttentionRow, TheKeyShowsItsTitleWholeAtEverySize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        auto element = std::make_shared<AttentionElementData>();
        element->attentMid = QStringLiteral("10002");
        element->status = AttentionElementData::kFollowed;
        ContactAttentionTableViewCell cell;
        // The cell stands alone without a table, so the width and the row height a table would
        // give it are set by hand.
        cell.resize(375, ContactAttentionsViewController::kRowHeight);
        cell.configuration(element, QStringLiteral("20001"));
        cell.show();
        ScreenTestHelpers::settle();
        const Button *key = cell.btnAttention();
        EXPECT_EQ(key->font().pixelSize(), ChosenFontScale::rounded(14));
        EXPECT_EQ(key->shownTitle(), QStringLiteral("取消关注"));
        // The key may be up to 3 lower than ascent plus descent.
        EXPECT_GE(key->height(), QFontMetrics(key->font()).ascent() + QFontMetrics(key->font()).descent() - 3);
        EXPECT_GE(key->y(), 0);
        EXPECT_LE(key->geometry().bottom(), cell.contentView()->height());
        // The name has to give way to the key, which grows with the chosen size.
        EXPECT_LE(cell.mName()->geometry().right(), key->x());
        if (c.size == 16) {
            // 102 is the width of 90 plus a margin of 12 on the right.
            EXPECT_EQ(key->geometry(), QRect(cell.contentView()->width() - 102, 12, 90, 31));
        }
    }
}

TEST_F(WeiboSearchTest, AReplyMadeOnTheDetailShowsInTheFeedBelowAtOnce)
{
    auto *feed = openFeed();
    ASSERT_TRUE(waitUntil([&] { return !feed->datas().isEmpty(); }, kWait));
    const auto post = feed->datas().first();
    // The reply count is taken before the detail opens, because the post object may change with
    // the reply.
    const qsizetype before = post->normalReplys().size();
    auto *detail = qobject_cast<WeiboDetailViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(WeiboDetailViewController::kIdentifier));
    ASSERT_TRUE(detail);
    detail->setProperty("msgId", post->msgId);
    UIViewControllerPelmo::setCoId(detail, kCoId);
    // Pushed onto the feed's own navigation controller. show() would replace the window and
    // destroy the feed that is checked afterwards.
    feed->navigationController()->pushViewController(detail, false);
    ASSERT_TRUE(waitUntil([&] { return detail->weibo() != nullptr; }, kWait));
    detail->tableViewCell(nullptr, QStringLiteral("reply"), QVariant());
    ASSERT_TRUE(ScreenTestHelpers::typeText(detail->toolBar()->internalTextView(), QStringLiteral("详情里回复")));
    detail->toolBar()->send();
    // The circle has more replies than before once the comment has arrived; going back earlier
    // could leave it unsent.
    ASSERT_TRUE(waitUntil([&] { return circle->post(post->msgId).value("replyList").toArray().size() > before; }, kWait));
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("返回")));
    ScreenTestHelpers::settle();
    ASSERT_EQ(feed->navigationController()->topViewController(), feed);
    // The feed may have read its rows again meanwhile: look at the row it shows now.
    const auto rows = feed->datas();
    const auto shown =
        std::find_if(rows.begin(), rows.end(), [&](const auto &p) { return p->msgId == post->msgId; });
    ASSERT_NE(shown, rows.end());
    // Exactly one more: the reply must show without a reload, and must not be added twice when one
    // has happened.
    ASSERT_EQ((*shown)->normalReplys().size(), before + 1);
    EXPECT_EQ((*shown)->normalReplys().last()->content, QStringLiteral("详情里回复"));
}
