// What the feed cells show and report: buttons and reply area by send
// state, folding with the list's scroll, the sheets and alerts by role and
// authorship, the action panel and praise, an answering-nothing delegate,
// the head cell, the banner, and a progress entry in a feed cell.

#include "../../../ChosenFontSizeFixture.h"
#include "../../../e2e/census/FontCensus.h"
#include "FeedFixture.h"
#include "../../../../platform/ui/HandInput.h"

#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/WorkProgressData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Chat/WorkTalk/WorkTalkLeftCell.h"
#include "Profession/Share/Feed/CellUnreadMsg.h"
#include "Profession/Share/Feed/PelmoBaseShareSingleHeadTableViewCell.h"
#include "Profession/Share/Feed/PelmoShareFeedMetrics.h"
#include "Profession/Share/Feed/ReplyFailedTableViewCell.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "component/text/CoreLabelLinkHandle.h"

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTextLayout>
#include <QtMath>

namespace {

// The field order matters: the cases below fill this struct by position.
struct Shown {
    bool reply, replyEnabled, remove, replyArea, failedButton;
    int rows;
};

// isVisibleTo() asks whether a part would show if the cell were shown, so it also works for a cell
// that is in no window. The reply area counts as shown when both the table and its background are.
Shown shownBy(PelmoBaseShareTableViewCell &cell)
{
    return {cell.btnReply()->isVisibleTo(&cell), cell.btnReply()->isEnabled(), cell.btnDelete()->isVisibleTo(&cell),
            cell.tableReply()->isVisibleTo(&cell) && cell.back()->isVisibleTo(&cell),
            cell.btnFailed()->isVisibleTo(&cell), cell.tableReply()->numberOfRowsInSection(0)};
}

TEST_F(FeedTest, ButtonsAndReplyAreaFollowTheSendState)
{
    struct Case {
        const char *name;
        bool local, failed, deletable;
        bool withReplies;
        Shown expected;
    };
    // While sending, the reply button shows but is disabled, and the record's reply is counted
    // though its area stays hidden. After a failure the button gives way to the failed mark, and
    // the area shows with one row.
    const QList<Case> cases{
        {"sending, with replies in the record", true, false, true, true, {true, false, false, false, false, 1}},
        {"failed", true, true, false, true, {false, false, true, true, true, 1}},
        {"sent, deletable, replies", false, false, true, true, {true, true, true, true, false, 1}},
        {"sent, not deletable, no replies", false, false, false, false, {true, true, false, false, false, 0}},
    };
    RecordingScreen screen;
    // One cell goes through all the cases, as a list reuses its cells, so each configuration must
    // also undo what the one before it set.
    PelmoShareWithFavourTableViewCell cell;
    cell.resize(375, 300);
    for (const Case &c : cases) {
        auto p = post(QStringLiteral("状态"));
        p->local = c.local;
        p->failed = c.failed;
        p->deletable = c.deletable;
        if (c.withReplies)
            p->replies = {reply(QStringLiteral("收到"))};
        cell.setDelegate(&screen);
        cell.configuration(p);
        const Shown shown = shownBy(cell);
        EXPECT_EQ(shown.reply, c.expected.reply) << c.name;
        // A hidden button may be enabled or not; its state is compared just when it can be seen.
        if (shown.reply) {
            EXPECT_EQ(shown.replyEnabled, c.expected.replyEnabled) << c.name;
        }
        EXPECT_EQ(shown.remove, c.expected.remove) << c.name;
        EXPECT_EQ(shown.replyArea, c.expected.replyArea) << c.name;
        EXPECT_EQ(shown.failedButton, c.expected.failedButton) << c.name;
        EXPECT_EQ(shown.rows, c.expected.rows) << c.name;
    }
    // The failed post's one row is the failed row, and a tap asks "重发".
    auto failed = post(QStringLiteral("失败"), QStringLiteral("me"));
    failed->local = failed->failed = true;
    // The record has a reply of its own, yet the single row must be the failed one: a failed post
    // does not list its replies.
    failed->replies = {reply(QStringLiteral("不显示"))};
    cell.configuration(failed);
    ScreenTestHelpers::settle();
    EXPECT_NE(qobject_cast<ReplyFailedTableViewCell *>(cell.tableReply()->cellForRow(IndexPath{0, 0})), nullptr);
    cell.tableReply()->tapRow(IndexPath{0, 0});
    AlertView *alert = ScreenTestHelpers::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "重发");
    EXPECT_EQ(alert->buttonTitles(), (QStringList{"取消", "确定"}));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton("确定"));
    EXPECT_EQ(screen.calls, QStringList{"resend"});
    // The delegate gets the very post object, not a copy, so the screen can change its state.
    EXPECT_EQ(screen.lastPost, failed);
}

TEST_F(FeedTest, FoldingFlipsThePostAndScrollsBackToItsTop)
{
    QList<PelmoShareDisplayPtr> posts;
    // Six posts of nine lines are more than the window holds, so the list can scroll, and the post
    // at index 1 has neighbours above and below it.
    for (int i = 0; i < 6; ++i)
        posts << post(QStringLiteral("第%1条 ").arg(i) + linesOfText(9));
    FeedHostScreen *host = showFeed(posts);
    PelmoShareWithFavourTableViewCell *cell = host->cellAt(1);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->btnAll()->isVisibleTo(cell));
    EXPECT_EQ(cell->btnAll()->currentTitle(), "全文");
    // Folded text is limited to 5 lines; 0, as checked after the unfolding, means no limit.
    EXPECT_EQ(cell->content()->numberOfLines(), 5);
    const int foldedHeight = cell->height();

    const int before = host->table->contentOffsetY();
    cell->btnAll()->click();
    ScreenTestHelpers::settle();
    EXPECT_FALSE(posts.at(1)->linesLimit());
    EXPECT_EQ(host->table->contentOffsetY(), before) << "unfolding does not scroll";
    // The cell is fetched again after each change, because the list may have put another one in
    // the row.
    cell = host->cellAt(1);
    EXPECT_EQ(cell->btnAll()->currentTitle(), "收起");
    EXPECT_EQ(cell->content()->numberOfLines(), 0);
    EXPECT_GT(cell->height(), foldedHeight);

    // The list is moved 120 into the unfolded post, so the post's top is out of sight and folding
    // has to scroll back to it.
    host->table->setContentOffsetY(host->table->rectForRow(IndexPath{0, 1}).y() + 120);
    ScreenTestHelpers::settle();
    cell = host->cellAt(1);
    ASSERT_NE(cell, nullptr);
    cell->btnAll()->click();
    ScreenTestHelpers::settle();
    EXPECT_TRUE(posts.at(1)->linesLimit());
    EXPECT_EQ(host->table->contentOffsetY(), host->table->rectForRow(IndexPath{0, 1}).y())
        << "folding brings the post's top to the list's top";
    EXPECT_EQ(host->cellAt(1)->height(), foldedHeight);
}

// The fold button shows 全文 and 收起 whole at every size, 44 wide at the
// standard size, and takes a tap on its title.
TEST_F(FeedTest, TheFoldButtonShowsItsWholeTitleAtEverySize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        setFontSize(c.size);
        const QList<PelmoShareDisplayPtr> posts = {post(QStringLiteral("长文 ") + linesOfText(9))};
        FeedHostScreen *host = showFeed(posts);
        // The titles stand in the order the taps bring them: the post opens folded with 全文, the
        // first tap turns it to 收起, and the second folds it again.
        for (const char *title : {"全文", "收起"}) {
            SCOPED_TRACE(title);
            PelmoShareWithFavourTableViewCell *cell = host->cellAt(0);
            ASSERT_NE(cell, nullptr);
            Button *fold = cell->btnAll();
            ASSERT_TRUE(fold->isVisible());
            EXPECT_EQ(fold->currentTitle(), QString::fromUtf8(title));
            // shownTitle() is the text as drawn in the button; it would differ from the set title
            // if the button cut it.
            EXPECT_EQ(fold->shownTitle(), fold->currentTitle());
            EXPECT_LE(fold->geometry().right(), cell->contentView()->width());
            if (c.size == 16) {
                EXPECT_EQ(fold->size(), QSize(44, 25));
            }
            // The tap is given as a point in the button, unlike click(), which fires the button
            // without any position.
            HandInput::tap(fold, fold->rect().center());
            ScreenTestHelpers::settle();
        }
        EXPECT_TRUE(posts.first()->linesLimit()) << "two taps fold it again";
    }
}

// The reply sheet by role and authorship; every choice dispatched by its
// title.
TEST_F(FeedTest, ReplySheetOffersDeletionByRoleOrAuthorship)
{
    auto p = post(QStringLiteral("讨论"));
    auto mine = reply(QStringLiteral("我的回复"), QStringLiteral("me"));
    auto theirs = reply(QStringLiteral("同事的回复"), QStringLiteral("li"));
    // Row 0 is the praise line, row 1 the member's own reply and row 2 a colleague's; the row
    // numbers below rely on this order.
    p->replies = {praiseLine(QStringLiteral("李娜")), mine, theirs};
    struct Case {
        int role;
        int row;
        QStringList items;
    };
    const QStringList withDelete{"删除", "回复", "复制", "取消"};
    const QStringList without{"回复", "复制", "取消"};
    // With role 1, row 2 offers no deletion but the member's own row 1 does. Roles 2 and 4 may
    // delete the colleague's reply too.
    const QList<Case> cases{{1, 2, without}, {1, 1, withDelete}, {2, 2, withDelete}, {4, 2, withDelete}};
    for (const Case &c : cases) {
        // The role is set before the feed is built for this round.
        hub.setRole("co1", c.role);
        FeedHostScreen *host = showFeed({p});
        PelmoShareWithFavourTableViewCell *cell = host->cellAt(0);
        cell->tableReply()->tapRow(IndexPath{0, c.row});
        ASSERT_NE(ScreenTestHelpers::visibleActionSheet(), nullptr) << c.role << "/" << c.row;
        EXPECT_EQ(ScreenTestHelpers::sheetItemTitles(), c.items) << c.role << "/" << c.row;
        EXPECT_EQ(host->calls, QStringList{"hideTool"});
        // The sheet is closed before the next round, so that round cannot find this one and
        // compare the wrong titles.
        ScreenTestHelpers::chooseSheetItem("取消");
        ScreenTestHelpers::settle();
    }

    hub.setRole("co1", 1);
    FeedHostScreen *host = showFeed({p});
    // The calls are cleared first, so each expectation below covers a single choice. The tap
    // itself already adds "hideTool", before an item is chosen.
    auto choose = [&](int row, const QString &item) {
        host->calls.clear();
        host->cellAt(0)->tableReply()->tapRow(IndexPath{0, row});
        ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(item));
        ScreenTestHelpers::settle();
    };
    choose(2, "回复");
    EXPECT_EQ(host->calls, (QStringList{"hideTool", "replyForReply"}));
    EXPECT_EQ(host->lastReply, theirs);
    // The cell remembers the row whose sheet was open, which tells the screen where the answered
    // reply stands.
    EXPECT_EQ(host->cellAt(0)->selectedReplyPath().row, 2);

    choose(1, "删除");
    AlertView *alert = ScreenTestHelpers::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "删除");
    EXPECT_EQ(alert->buttonTitles(), (QStringList{"取消", "确认"}));
    // Choosing 删除 in the sheet reports nothing yet; "deleteReply" comes after the alert is
    // confirmed.
    ScreenTestHelpers::chooseAlertButton("取消");
    EXPECT_EQ(host->calls, QStringList{"hideTool"}) << "cancelled";
    choose(1, "删除");
    ScreenTestHelpers::chooseAlertButton("确认");
    EXPECT_EQ(host->calls, (QStringList{"hideTool", "deleteReply"}));
    EXPECT_EQ(host->lastReply, mine);
    EXPECT_EQ(host->lastPost, p);

    // The clipboard starts with another text, so the copied reply cannot be left over from
    // elsewhere.
    QGuiApplication::clipboard()->setText(QStringLiteral("旧的"));
    choose(2, "复制");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "同事的回复");
    // The post in the feed shares this reply object, so emptying it here reaches the cell without
    // building a new feed. The clipboard must then keep the reply copied before.
    theirs->text = QString();
    choose(2, "复制");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "同事的回复") << "no text, nothing copied";

    // The praise line is never selected.
    host->calls.clear();
    // The tap on row 0 opens no sheet and does not even report "hideTool".
    host->cellAt(0)->tableReply()->tapRow(IndexPath{0, 0});
    EXPECT_EQ(ScreenTestHelpers::visibleActionSheet(), nullptr);
    EXPECT_TRUE(host->calls.isEmpty());
}

TEST_F(FeedTest, PraiseLineSeparatorAndOffset)
{
    auto alone = post(QStringLiteral("只有赞"));
    alone->replies = {praiseLine(QStringLiteral("李娜"))};
    auto withReplies = post(QStringLiteral("赞和回复"));
    withReplies->replies = {praiseLine(QStringLiteral("李娜")), reply(QStringLiteral("收到"))};
    setFontSize(20);
    FeedHostScreen *host = showFeed({alone, withReplies});
    // Gives the first reply row of a post, or null if it is a cell of another type.
    auto praiseRow = [&](int post) {
        return qobject_cast<PelmoBaseShareReplyTableViewCell *>(
            host->cellAt(post)->tableReply()->cellForRow(IndexPath{0, 0}));
    };
    ASSERT_NE(praiseRow(0), nullptr);
    // The line separates the praise from the replies below it, so a post with praise alone has
    // none.
    EXPECT_FALSE(praiseRow(0)->separator()->isVisibleTo(praiseRow(0)));
    EXPECT_TRUE(praiseRow(1)->separator()->isVisibleTo(praiseRow(1)));
    // The offset follows the font size: 5 × 20 / 16 = 6.25.
    EXPECT_DOUBLE_EQ(praiseRow(1)->favourTopConstraint(), 6.25);
    // The praise row leaves touches alone, which is why tapping it selects nothing; the ordinary
    // reply below takes them.
    EXPECT_FALSE(praiseRow(1)->takesTouches());
    EXPECT_TRUE(praiseRow(1)->favourLabel()->isVisibleTo(praiseRow(1)));
    EXPECT_FALSE(praiseRow(1)->label()->isVisibleTo(praiseRow(1)));
    auto *ordinary = qobject_cast<PelmoBaseShareReplyTableViewCell *>(
        host->cellAt(1)->tableReply()->cellForRow(IndexPath{0, 1}));
    ASSERT_NE(ordinary, nullptr);
    EXPECT_TRUE(ordinary->takesTouches());
    // At size 20 the reply text is 14 × 20 / 16 = 17.5.
    EXPECT_EQ(ordinary->label()->font(), PelmoShareFeedMetrics::font(17.5, 16));
    EXPECT_EQ(ordinary->label()->delegate(), CoreLabelLinkHandle::shareHandle());
}

TEST_F(FeedTest, AtEveryFontSizeTheDeleteButtonAndTheTimeShowWhole)
{
    struct Case {
        const char *name;
        int size;
    };
    const Case cases[] = {{"标准", 16}, {"超大", 20}, {"特大", 22}};
    for (const Case &c : cases) {
        setFontSize(c.size);
        auto mine = post(QStringLiteral("我发的动态"), QStringLiteral("me"));
        mine->deletable = true;
        FeedHostScreen *host = showFeed({mine});
        PelmoShareWithFavourTableViewCell *cell = host->cellAt(0);
        ASSERT_NE(cell, nullptr) << c.name;
        ASSERT_TRUE(cell->btnDelete()->isVisible()) << c.name;
        // The drawn title is read, so a button that kept its standard width and cut the word would
        // fail at the larger sizes.
        EXPECT_EQ(cell->btnDelete()->shownTitle(), QStringLiteral("删除")) << c.name;
        EXPECT_GE(cell->time()->height(), cell->time()->fontMetrics().height()) << c.name;
        // The base class's text is compared with the label's own, so a time shortened for display
        // does not pass.
        EXPECT_EQ(cell->time()->QLabel::text(), cell->time()->text()) << c.name;
        // The delete button takes the tap that lands on its title.
        Button *del = cell->btnDelete();
        HandInput::tap(del, del->rect().center());
        ScreenTestHelpers::settle();
        AlertView *alert = ScreenTestHelpers::visibleAlert(window.get());
        ASSERT_NE(alert, nullptr) << c.name;
        EXPECT_EQ(alert->title(), QStringLiteral("确定删除?")) << c.name;
        // The alert is dismissed before the next size, or that round could find this one and pass
        // without its own tap working.
        alert->dismiss();
        ScreenTestHelpers::settle();
    }
}

// At every font size the names before a reply (the author, and the member
// answered) take the size of the reply text beside them, and the row holds
// the whole text.
TEST_F(FeedTest, AtEveryFontSizeTheRepliesNamesTakeTheTextsSizeAndStayWhole)
{
    struct Case {
        const char *name;
        int size;
    };
    const Case cases[] = {{"标准", 16}, {"超大", 20}, {"特大", 22}};
    QMap<int, int> namePixels;
    for (const Case &c : cases) {
        setFontSize(c.size);
        auto p = post(QStringLiteral("周五的评审"));
        // The first reply has the author alone before its text; the second also names the member
        // it answers, and is long enough to need more than one line beside the names.
        p->replies = {reply(QStringLiteral("收到，我来准备资料")),
                      reply(QStringLiteral("好的，谢谢你把会议纪要整理得这么清楚"), QStringLiteral("me"),
                            QStringLiteral("李娜"))};
        FeedHostScreen *host = showFeed({p});
        ASSERT_EQ(window->size(), QSize(375, 667)) << c.name;
        for (int row = 0; row < 2; ++row) {
            auto *cell = qobject_cast<PelmoBaseShareReplyTableViewCell *>(
                host->cellAt(0)->tableReply()->cellForRow(IndexPath{0, row}));
            ASSERT_NE(cell, nullptr) << c.name << " row " << row;
            QVRCoreLabel *label = cell->label();
            ASSERT_TRUE(label->isVisible()) << c.name;
            // The checks below read the laid-out text, so a label without a layout has to stop the
            // test here.
            ASSERT_TRUE(label->match() && label->match()->ctFrame()) << c.name;
            const QString shown = label->match()->attrString().string();
            ASSERT_TRUE(shown.startsWith(row == 0 ? QStringLiteral("李娜:") : QStringLiteral("王伟回复李娜:")))
                << c.name << " " << shown.toStdString();
            const int textPixels = QFontInfo(label->font()).pixelSize();
            // The names end at the first colon: position 2 in "李娜:" and 6 in "王伟回复李娜:", so the
            // word between the two names is covered as well.
            const int nameEnd = int(shown.indexOf(QLatin1Char(':')));
            for (const QTextLayout::FormatRange &range : label->match()->ctFrame()->formats()) {
                // Ranges that set no pixel size of their own are passed over; they take the
                // label's font and so cannot differ from the text.
                if (range.start < nameEnd && range.format.hasProperty(QTextFormat::FontPixelSize)) {
                    EXPECT_EQ(QFontInfo(range.format.font()).pixelSize(), textPixels)
                        << c.name << " at " << range.start;
                }
            }
            // The text height may be a fraction, and it is rounded up because a label one pixel
            // short would cut the last line.
            EXPECT_GE(label->height(), qCeil(label->match()->height())) << c.name << " row " << row;
            // QRect::bottom() is y + height - 1, so the last row of pixels inside the cell is its
            // height less 1.
            EXPECT_LE(label->geometry().bottom(), cell->contentView()->height() - 1) << c.name << " row " << row;
            if (row == 0) {
                namePixels[c.size] = textPixels;
            }
        }
    }
    // 22 / 16 is 1.375; asking for 1.25 leaves room for rounding while still failing if the names
    // and the text both stayed at the standard size.
    EXPECT_GE(namePixels[22], namePixels[16] * 5 / 4) << namePixels[16] << " → " << namePixels[22];
}

TEST_F(FeedTest, PostDeletionAndFailedSheetAskFirst)
{
    RecordingScreen screen;
    PelmoShareWithFavourTableViewCell cell;
    cell.setDelegate(&screen);
    auto p = post(QStringLiteral("我的"), QStringLiteral("me"));
    p->deletable = true;
    cell.configuration(p);

    cell.btnDelete()->click();
    AlertView *alert = ScreenTestHelpers::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "确定删除?");
    EXPECT_TRUE(alert->message().isEmpty());
    ScreenTestHelpers::chooseAlertButton("取消");
    // Cancelling reports nothing at all, not even that the button was pressed.
    EXPECT_TRUE(screen.calls.isEmpty());
    cell.btnDelete()->click();
    ScreenTestHelpers::chooseAlertButton("确定");
    EXPECT_EQ(screen.calls, QStringList{"deleteShare"});

    // The same post turns into a failed local one, so its button now opens a sheet with a resend
    // beside the deletion.
    p->local = p->failed = true;
    cell.configuration(p);
    screen.calls.clear();
    cell.btnFailed()->click();
    EXPECT_EQ(ScreenTestHelpers::sheetItemTitles(), (QStringList{"删除", "重发", "取消"}));
    ScreenTestHelpers::chooseSheetItem("重发");
    EXPECT_EQ(screen.calls, QStringList{"resend"});
    cell.btnFailed()->click();
    ScreenTestHelpers::chooseSheetItem("删除");
    ASSERT_NE(ScreenTestHelpers::visibleAlert(), nullptr);
    EXPECT_EQ(ScreenTestHelpers::visibleAlert()->title(), "确定删除?");
    ScreenTestHelpers::chooseAlertButton("确定");
    // The calls were not cleared between the two choices, so the earlier "resend" still leads the
    // list. Deleting from the sheet goes through the same alert as the delete button.
    EXPECT_EQ(screen.calls, (QStringList{"resend", "deleteShare"}));
}

TEST_F(FeedTest, ThePanelsWordsShowWholeAtTheChosenSize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        // A praised post shows 取消, two characters where an unpraised one shows 赞, and so asks for
        // more room in the panel.
        auto praised = post(QStringLiteral("第一条"));
        praised->praised = true;
        FeedHostScreen *host = showFeed({praised});
        PelmoShareWithFavourTableViewCell *cell = host->cellAt(0);
        cell->btnReply()->click();
        // The panel grows from width 0, so its words are measured after the animation has had time
        // to end.
        wait(350);
        if (c.size == 16) {
            EXPECT_EQ(cell->panelWidth(), PelmoShareWithFavourTableViewCell::kPanelWidth);
        }
        // The panel is two levels above the label: the label sits in a button part, and that part
        // in the panel.
        QWidget *panel = cell->favourLabel()->parentWidget()->parentWidget();
        const QList<FontCensus::Text> texts = FontCensus::read(panel);
        ASSERT_EQ(texts.size(), 2);  // 取消 and 评论
        for (const FontCensus::Text &t : texts)
            EXPECT_TRUE(t.cut.isEmpty()) << qPrintable(t.path) << " " << qPrintable(t.cut);
        EXPECT_EQ(cell->favourLabel()->QLabel::text(), QStringLiteral("取消"));
        // A wider panel grows to the left, and must not run past the edge of its parent.
        EXPECT_GE(panel->x(), 0);
    }
}

TEST_F(FeedTest, OnePanelOpenAtATimeAndPraiseAfterBothSteps)
{
    auto first = post(QStringLiteral("第一条"));
    auto second = post(QStringLiteral("第二条"));
    second->praised = true;
    FeedHostScreen *host = showFeed({first, second});
    PelmoShareWithFavourTableViewCell *a = host->cellAt(0);
    PelmoShareWithFavourTableViewCell *b = host->cellAt(1);
    EXPECT_EQ(a->favourLabel()->text(), "赞");
    EXPECT_EQ(b->favourLabel()->text(), "取消");

    a->btnReply()->click();
    // The panel counts as open from the tap on, while its width is still 0; the two are checked
    // apart.
    EXPECT_TRUE(a->isPanelOpen());
    EXPECT_EQ(a->panelWidth(), 0) << "opening starts from width 0";
    wait(350);
    EXPECT_EQ(a->panelWidth(), PelmoShareWithFavourTableViewCell::kPanelWidth);

    // The tap is made on another cell, so the open panel of the first has to be closed from
    // outside that cell.
    b->btnReply()->click();
    wait(350);
    EXPECT_FALSE(a->isPanelOpen()) << "opening one closes the other";
    EXPECT_TRUE(b->isPanelOpen());
    b->btnReply()->click();
    wait(350);
    EXPECT_FALSE(b->isPanelOpen()) << "a second tap closes it";

    a->btnReply()->click();
    wait(350);
    a->btnComment()->click();
    // The comment is reported at once, without waiting for the panel to close.
    EXPECT_EQ(host->calls, QStringList{"replyForShare"});
    wait(350);
    EXPECT_FALSE(a->isPanelOpen());

    host->calls.clear();
    a->btnReply()->click();
    wait(350);
    QElapsedTimer sincePraise;
    sincePraise.start();
    a->btnFavour()->click();
    int widest = 0;
    bool openUntilReported = true;
    // The loop ends at the report or after 3 seconds, so a praise that is never reported fails the
    // checks below instead of hanging the test.
    while (host->calls.isEmpty() && sincePraise.elapsed() < 3000) {
        ScreenTestHelpers::settle();
        widest = qMax(widest, a->favourIconSize().width());
        // The panel is sampled only while nothing is reported: the report arrives inside settle(),
        // and by then the panel may rightly be closed.
        if (host->calls.isEmpty())
            openUntilReported = openUntilReported && a->isPanelOpen();
    }
    // The steps add up to 500 ms; 480 leaves 20 ms for timers that fire a little early.
    EXPECT_GE(sincePraise.elapsed(), 480) << "not before both steps (0.3 s and 0.2 s)";
    EXPECT_GT(widest, 16) << "the icon swells";
    // The icon rests at 16 wide and may reach at most twice that while it swells; afterwards it
    // must be back at 16 by 15.
    EXPECT_LE(widest, 32);
    EXPECT_TRUE(openUntilReported);
    EXPECT_EQ(host->calls, QStringList{"favour"});
    EXPECT_EQ(host->lastPost, first);
    EXPECT_FALSE(a->isPanelOpen()) << "hidden at once";
    EXPECT_EQ(a->favourIconSize(), QSize(16, 15));
    EXPECT_FALSE(first->praised) << "the cell changes no state of the post";

    // The screen records the praise and reloads.
    first->praised = true;
    // The test plays the screen's part here: it has set the praise on the post itself, and the
    // reload makes the cell read it.
    host->table->reloadData();
    ScreenTestHelpers::settle();
    EXPECT_EQ(host->cellAt(0)->favourLabel()->text(), "取消");

    // A tap on an empty part carries the post.
    host->calls.clear();
    QWidget *back = host->cellAt(0)->backView();
    // The point lies 5 from the right edge and 3 from the bottom, away from the text and the
    // buttons.
    ScreenTestHelpers::click(back, QPoint(back->width() - 5, back->height() - 3));
    EXPECT_EQ(host->calls, QStringList{"tapEmpty"});
    EXPECT_EQ(host->lastPost, first);
}

// Without a delegate, or with one that answers nothing, the buttons open
// and close only the cell's own sheets and animations.
TEST_F(FeedTest, ADelegateAnsweringNothingLeavesEveryButtonInert)
{
    // Overrides none of the delegate's members, so each call falls to the default in the base.
    struct Silent : ViewController, PelmoShareCellDelegate {};
    Silent silent;
    // The casts give both entries one type, which the braced list needs: a pointer to the object
    // and a null pointer.
    for (PelmoShareCellDelegate *delegate : {static_cast<PelmoShareCellDelegate *>(&silent),
                                             static_cast<PelmoShareCellDelegate *>(nullptr)}) {
        PelmoShareWithFavourTableViewCell cell;
        cell.setDelegate(delegate);
        auto p = post(QStringLiteral("链接"));
        p->deletable = true;
        p->linkAnswers = p->link = true;
        // The link model is empty but present, so the link box has a model to work with.
        p->url = std::make_shared<PelmoURLModel>();
        p->place = place(QStringLiteral("国贸"));
        p->replies = {reply(QStringLiteral("回复"))};
        cell.configuration(p);
        cell.btnUrl()->click();
        cell.placeClickAction();
        cell.lookImageAction();
        cell.btnDelete()->click();
        // The alert and the sheet still open and close, as they belong to the cell; just the
        // report after the choice has no receiver.
        ScreenTestHelpers::chooseAlertButton("确定");
        cell.tableReply()->tapRow(IndexPath{0, 0});
        ScreenTestHelpers::chooseSheetItem("回复");
        cell.btnReply()->click();
        wait(300);
        cell.btnFavour()->click();
        // The praise takes 0.3 s and 0.2 s, so after 600 ms both steps are over and the panel must
        // have closed with nobody to report to.
        wait(600);
        EXPECT_FALSE(cell.isPanelOpen());
        EXPECT_EQ(ScreenTestHelpers::visibleAlert(), nullptr);
        EXPECT_EQ(ScreenTestHelpers::visibleActionSheet(), nullptr);
    }
}

TEST_F(FeedTest, LinkBoxAndPlaceReportToTheScreen)
{
    RecordingScreen screen;
    PelmoShareWithFavourTableViewCell cell;
    cell.setDelegate(&screen);
    auto p = post(QStringLiteral("看看这个"));
    // The post has a picture as well as a link, to show that the link box takes the place of the
    // picture grid.
    p->files = kOnePicture;
    p->linkAnswers = p->link = true;
    p->url = std::make_shared<PelmoURLModel>();
    p->url->title = QStringLiteral("季度报告");
    p->url->url = QStringLiteral("https://example.com/r");
    cell.configuration(p);
    EXPECT_TRUE(cell.urlView()->isVisibleTo(&cell));
    EXPECT_FALSE(cell.imageContent()->isVisibleTo(&cell));
    EXPECT_EQ(cell.urlTitle()->text(), "季度报告");
    cell.btnUrl()->click();
    cell.placeClickAction();
    EXPECT_EQ(screen.calls, (QStringList{"lookURL", "placeClickAction"}));
    // lastObject holds the argument of the latest call, here the one for the place, and that is
    // the post.
    EXPECT_EQ(screen.lastObject.value<PelmoShareDisplayPtr>(), p);

    // Not answering the link members: the grid, never a link box.
    p->linkAnswers = false;
    // The post still says it is a link and still has its model; linkAnswers alone decides that the
    // grid comes back.
    cell.configuration(p);
    EXPECT_FALSE(cell.urlView()->isVisibleTo(&cell));
    EXPECT_TRUE(cell.imageContent()->isVisibleTo(&cell));
    EXPECT_EQ(cell.imageContent()->smallTag, 3);
    EXPECT_EQ(cell.imageContent()->bigTag, 1);
}

TEST_F(FeedTest, HeadCellShowsTheWholePostAndReportsByName)
{
    RecordingScreen screen;
    PelmoBaseShareSingleHeadTableViewCell cell;
    cell.setContainerViewController(&screen);
    cell.setDelegate(&screen);
    // Eight lines marked as folded would be cut to 5 in a feed cell; the head cell must ignore the
    // mark.
    auto p = post(linesOfText(8));
    p->folded = true;
    p->place = place(QStringLiteral("国贸大厦"));
    p->linkAnswers = p->link = true;
    p->url = std::make_shared<PelmoURLModel>();
    p->url->title = QStringLiteral("链接标题");
    cell.configuration(p);
    EXPECT_EQ(cell.content()->numberOfLines(), 0) << "never folded";
    EXPECT_TRUE(cell.urlView()->isVisibleTo(&cell));
    EXPECT_TRUE(cell.urlAlert()->isVisibleTo(&cell));
    EXPECT_FALSE(cell.imageContent()->isVisibleTo(&cell));
    EXPECT_TRUE(cell.mapBtn()->isVisibleTo(&cell));
    EXPECT_EQ(cell.mapLabel()->text(), "国贸大厦");
    EXPECT_EQ(CoreLabelLinkHandle::shareHandle()->controller(), &screen) << "link posts hand over the screen too";

    cell.mapBtn()->click();
    // This is read before the link is pressed, because the next call overwrites lastObject.
    EXPECT_EQ(screen.lastObject.value<PelmoShareDisplayPtr>(), p);
    cell.btnUrl()->click();
    EXPECT_EQ(screen.calls, (QStringList{"placeClickAction", "lookURL"}));
    // Here the link is reported with its own model rather than with the post, as the place is.
    EXPECT_EQ(screen.lastObject.value<std::shared_ptr<PelmoURLModel>>(), p->url);

    auto plain = post(QStringLiteral("没有地点"));
    plain->files = kOnePicture;
    // The cell held a link and a place before, so this post also shows that both are hidden again.
    cell.configuration(plain);
    EXPECT_FALSE(cell.mapBtn()->isVisibleTo(&cell));
    EXPECT_FALSE(cell.urlView()->isVisibleTo(&cell));
    EXPECT_TRUE(cell.imageContent()->isVisibleTo(&cell));

    // The cell holds the post weakly: the detail screen owns it.
    plain.reset();
    // The test gave up the last owner just above, so the cell's weak reference must now give null.
    EXPECT_EQ(cell.model(), nullptr);
    screen.calls.clear();
    cell.mapClickAction();
    EXPECT_EQ(screen.calls, QStringList{"placeClickAction"});
    // The tap is still reported after the post is gone, with an empty post, so the screen has to
    // expect one.
    EXPECT_FALSE(screen.lastObject.value<PelmoShareDisplayPtr>());
}

TEST_F(FeedTest, BannerShowsTheSenderOrThePeopleImage)
{
    CellUnreadMsg cell;
    cell.setCoId(QStringLiteral("co1"));
    auto message = std::make_shared<PelmoMsgReceivedModel>();
    const QImage people = PelmoShareFeedImages::people();
    ASSERT_FALSE(people.isNull());
    // The image is emptied before each configuration, so finding the people image shows that the
    // call itself put it there.
    cell.mLogo()->setImage(QImage());
    cell.configuration(message);
    EXPECT_EQ(cell.mLogo()->image(), people) << "an unknown sender shows the people image";
    cell.mLogo()->setImage(QImage());
    // A banner without any message takes the same path as one whose sender is unknown.
    cell.configuration(nullptr);
    EXPECT_EQ(cell.mLogo()->image(), people);
}

// A progress entry answers the contract with the progress row's own rules:
// the same place, failed state and delete right in both cells.
TEST_F(FeedTest, ProgressEntryShowsAlikeInTheFeedAndProgressCells)
{
    // Hands out the outbox entry the test puts in, so the send status comes from the case and not
    // from a stored row.
    class Entry : public WorkProgressData {
    public:
        std::shared_ptr<PelmoMsgSenderModel> outbox;
        std::shared_ptr<PelmoMsgSenderModel> uploadMsg() const override { return outbox; }
    };
    hub.addContact("li", "co1", "李娜");
    struct Case {
        const char *name;
        QString author;
        bool local;
        quint64 status;
        int role;
        bool failed, deletable;
    };
    // Status 2 makes an own entry failed and status 1 leaves it sending; 0 means there is no
    // outbox entry. The author may delete in both, another member's entry needs role 2.
    const QList<Case> cases{
        {"own failed", "me", true, 2, 1, true, true},
        {"own sending", "me", true, 1, 1, false, true},
        {"another's as member", "li", false, 0, 1, false, false},
        {"another's as administrator", "li", false, 0, 2, false, true},
    };
    for (const Case &c : cases) {
        hub.setRole("co1", c.role);
        auto entry = std::make_shared<Entry>();
        entry->mid = c.author;
        entry->setCoId(QStringLiteral("co1"));
        entry->content = QStringLiteral("进展");
        entry->adName = QStringLiteral("国贸大厦");
        entry->addr = QStringLiteral("建国门外大街1号");
        entry->local = c.local;
        // With status 0 the outbox stays null, as for an entry that did not come from this device.
        if (c.status) {
            entry->outbox = std::make_shared<PelmoMsgSenderModel>();
            entry->outbox->setTransportStatus(c.status);
        }
        // The entry's own answers are checked first, so a later difference is down to a cell and
        // not to the data.
        EXPECT_EQ(entry->uploadFailed(), c.failed) << c.name;
        EXPECT_EQ(entry->couldDelete(), c.deletable) << c.name;

        WorkTalkLeftCell progressCell;
        progressCell.setProgress(entry);
        progressCell.setCoId(QStringLiteral("co1"));
        progressCell.configuration(entry);
        EXPECT_EQ(progressCell.canDeleteClick(), c.deletable) << c.name;
        EXPECT_EQ(progressCell.failedView()->isVisibleTo(&progressCell), c.failed) << c.name;

        PelmoShareWithFavourTableViewCell feedCell;
        feedCell.configuration(entry);
        EXPECT_EQ(feedCell.btnFailed()->isVisibleTo(&feedCell), c.failed) << c.name;
        // The feed hides the button while a post is being sent: the own sending entry is
        // deletable, but local and not failed, so true && (false || false) gives no button.
        EXPECT_EQ(feedCell.btnDelete()->isVisibleTo(&feedCell), c.deletable && (c.failed || !c.local)) << c.name;
        // The two cells draw the place apart, so the entry's description is compared with the text
        // the progress cell shows.
        EXPECT_EQ(entry->address()->addrDescription(), progressCell.placeLabel()->text()) << c.name;
    }
}

}  // namespace
