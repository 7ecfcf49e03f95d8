// Every feed cell in every state, listed by host tables as the feed
// screens will. With ZO_SCREENSHOT_DIR set, each table is saved as a
// picture. A host table of 10,000 posts makes cells only for the rows in
// view.

#include "FeedFixture.h"

#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Share/Feed/CellUnreadMsg.h"
#include "Profession/Share/Feed/PelmoBaseShareSingleHeadTableViewCell.h"

#include "ui/Button.h"
#include "ui/Label.h"

namespace {

// A list cell with the place row, as the colleague-circle cell wires it.
class PlacePostCell : public PelmoShareWithFavourTableViewCell {
public:
    PlacePostCell() : PelmoShareWithFavourTableViewCell(QStringLiteral("placePost")) {}

protected:
    void customConfiguration(const Post &post) override
    {
        // The base configuration runs first, so the place row is set on top of a cell already
        // filled for this post.
        PelmoShareWithFavourTableViewCell::customConfiguration(post);
        const auto where = post->address();
        // A post may have no address, so both lines test the pointer. The label is also emptied
        // then, which keeps a recycled cell from carrying the place of the post it showed before.
        labelPlace()->setVisible(where && !where->addrDescription().isEmpty());
        labelPlace()->setText(where ? where->addrDescription() : QString());
    }
};

// The order is part of the contract: the tests reach the post with a place at index 3 and the
// praised one at index 6.
QList<PelmoShareDisplayPtr> everyState()
{
    // The prefix comes on top of eight full lines, so the text is well past five lines and gets
    // the fold button.
    auto folded = post(QStringLiteral("折叠的长文：") + linesOfText(8));
    auto unfolded = post(QStringLiteral("展开的长文：") + linesOfText(7), QStringLiteral("me"));
    unfolded->folded = false;
    unfolded->deletable = true;
    auto link = post(QStringLiteral("分享一个链接 www.example.com/report"));
    // Both flags are needed for the link to count in the height; the title is what the link model
    // has to show.
    link->linkAnswers = link->link = true;
    link->url = std::make_shared<PelmoURLModel>();
    link->url->title = QStringLiteral("第三季度销售报告：华东区增长明显");
    auto grid = post(QStringLiteral("今天的团建照片[微笑] @王伟"));
    grid->files = kThreePictures;
    grid->place = place(QStringLiteral("国贸大厦"));
    auto sending = post(QStringLiteral("正在发送的动态"), QStringLiteral("me"));
    sending->local = true;
    auto failed = post(QStringLiteral("发送失败的动态"), QStringLiteral("me"));
    failed->local = failed->failed = true;
    auto praised = post(QStringLiteral("有赞有回复的动态"));
    praised->praised = true;
    // The praise line goes first, ahead of the ordinary replies.
    praised->replies = {praiseLine(QStringLiteral("李娜,王伟,张强")), reply(QStringLiteral("收到，明天见")),
                        reply(QStringLiteral("好的[微笑]"), QStringLiteral("me"), QStringLiteral("李娜"))};
    auto praiseOnly = post(QStringLiteral("只有赞的动态"));
    praiseOnly->replies = {praiseLine(QStringLiteral("张强"))};
    return {folded, unfolded, link, grid, sending, failed, praised, praiseOnly};
}

TEST_F(FeedTest, EveryPostStateLaysOutInAHostTable)
{
    const QList<PelmoShareDisplayPtr> posts = everyState();
    auto *host = new FeedHostScreen(posts);
    // Replaces the cell made for the host's posts by one that fills the place row. This has to
    // come before the table is shown, since cells are made from then on.
    host->table->registerCell(QStringLiteral("post"), [] { return new PlacePostCell; });
    showWhole(host, host->table);
    for (int row = 0; row < posts.size(); ++row) {
        SCOPED_TRACE(row);
        PelmoShareWithFavourTableViewCell *cell = host->cellAt(row);
        ASSERT_NE(cell, nullptr);
        // The place row is filled by the subclass, but its height is already in the shared rule,
        // so the subclass needs no calculation of its own.
        EXPECT_EQ(cell->height(), qCeil(PelmoShareWithFavourTableViewCell::calculate(*posts.at(row))));
    }
    EXPECT_TRUE(host->cellAt(3)->labelPlace()->isVisibleTo(host->cellAt(3)));
    saveScreenshot(window.get(), QStringLiteral("feed_posts.png"));

    // The panel open on the praised post.
    window->resize(375, 667);
    // Puts the failed post, row 5, at the top, so that the praised post below it at row 6 is in
    // view. A row out of view may have no cell to click.
    host->table->setContentOffsetY(host->table->rectForRow(IndexPath{0, 5}).y());
    ScreenTestHelpers::settle();
    host->cellAt(6)->btnReply()->click();
    // The panel needs time to open, so its state and the picture are taken after the wait.
    wait(350);
    EXPECT_TRUE(host->cellAt(6)->isPanelOpen());
    saveScreenshot(window.get(), QStringLiteral("feed_panel_open.png"));
}

// The detail head in its three shapes and the unread banner.
TEST_F(FeedTest, HeadCellsAndBannerLayOutInAHostTable)
{
    class Host : public RecordingScreen, public TableViewDataSource, public TableViewDelegate {
    public:
        QList<PelmoShareDisplayPtr> heads;
        TableView *table;
        explicit Host(QList<PelmoShareDisplayPtr> list) : heads(std::move(list))
        {
            table = new TableView(TableView::Style::Plain, this);
            table->setDataSource(this);
            table->setDelegate(this);
            auto *layout = new QVBoxLayout(this);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(table);
        }
        // The table is a child widget and is deleted by the widget base, after the data source and
        // delegate parts of this object are gone. Detaching it here keeps it from calling into
        // them during its own destruction.
        ~Host() override
        {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
        // Row 0 is the banner, so a post at index i sits in row i + 1: three heads make rows 0 to
        // 3. The height and cell functions take the 1 off again.
        int numberOfRowsInSection(TableView *, int) override { return heads.size() + 1; }
        int heightForRow(TableView *, const IndexPath &path) override
        {
            if (path.row == 0)
                return qCeil(CellUnreadMsg::calculate());
            // The table works with whole heights, so the fraction is rounded up to leave room for
            // the full content.
            return qCeil(PelmoBaseShareSingleHeadTableViewCell::calculate(*heads.at(path.row - 1)));
        }
        TableViewCell *cellForRow(TableView *, const IndexPath &path) override
        {
            if (path.row == 0) {
                auto *banner = new CellUnreadMsg;
                banner->setCoId(QStringLiteral("co1"));
                banner->configuration(std::make_shared<PelmoMsgReceivedModel>());
                // Set after configuration, so the banner shows this count whatever the empty model
                // gave it.
                banner->msgCount()->setText(QStringLiteral("%1条新消息").arg(3));
                return banner;
            }
            auto *cell = new PelmoBaseShareSingleHeadTableViewCell;
            cell->setContainerViewController(this);
            cell->setDelegate(this);
            cell->configuration(heads.at(path.row - 1));
            return cell;
        }
    };
    auto text = post(QStringLiteral("详情页的正文从不折叠：") + linesOfText(7));
    text->place = place(QStringLiteral("国贸大厦"));
    // No text at all: the head then consists of the pictures and its fixed parts, without the
    // text's own 5.
    auto pictures = post(QString());
    pictures->files = kThreePictures;
    auto link = post(QStringLiteral("链接动态"));
    link->linkAnswers = link->link = true;
    link->url = std::make_shared<PelmoURLModel>();
    link->url->title = QStringLiteral("产品发布会回顾");
    const QList<PelmoShareDisplayPtr> heads{text, pictures, link};
    auto *host = new Host(heads);
    showWhole(host, host->table);
    for (int row = 1; row <= heads.size(); ++row) {
        // The cast gives null both for a row without a cell and for a cell of another type, so the
        // check after it covers either.
        auto *cell = qobject_cast<PelmoBaseShareSingleHeadTableViewCell *>(host->table->cellForRow(IndexPath{0, row}));
        ASSERT_NE(cell, nullptr);
        const QRect rowRect(0, 0, cell->width(), cell->height());
        // Direct children are enough for the row's layout; views nested deeper belong to the
        // layout of their parents.
        for (QWidget *view : cell->contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (view->isVisibleTo(cell)) {
                const QRect frame(view->mapTo(cell, QPoint(0, 0)), view->size());
                EXPECT_TRUE(rowRect.contains(frame)) << row << ": " << frame.y() << "+" << frame.height();
            }
        }
    }
    EXPECT_EQ(host->table->cellForRow(IndexPath{0, 0})->height(), 60);
    saveScreenshot(window.get(), QStringLiteral("feed_heads.png"));
}

TEST_F(FeedTest, TenThousandPostsMakeCellsOnlyForTheRowsInView)
{
    const QList<PelmoShareDisplayPtr> states = everyState();
    QList<PelmoShareDisplayPtr> posts;
    // The list repeats the same eight shared posts, entry i being state i % 8, so it is long
    // without holding 10,000 models.
    for (int i = 0; i < 10000; ++i)
        posts << states.at(i % states.size());
    FeedHostScreen *host = showFeed(posts);
    const int inView = host->table->visibleCells().size();
    EXPECT_LE(inView, 8);
    int made = 0;
    // Counts the cell widgets that exist under the table, in view or not, so cells kept for reuse
    // are included.
    for (TableViewCell *cell : host->table->findChildren<PelmoShareWithFavourTableViewCell *>())
        made += cell ? 1 : 0;
    // Two cells beyond those in view are tolerated, nowhere near one for each post.
    EXPECT_LE(made, inView + 2);
    // Row 5000 is again the first state, as 5000 is a multiple of 8, so the rows after the jump
    // are like those at the start.
    host->table->scrollToRow(IndexPath{0, 5000}, TableView::ScrollPosition::Top);
    ScreenTestHelpers::settle();
    made = host->table->findChildren<PelmoShareWithFavourTableViewCell *>().size();
    // After a jump the cells of the old position may still be kept beside those of the new one,
    // hence twice the count: with 5 rows in view, at most 12.
    EXPECT_LE(made, 2 * inView + 2) << "cells are recycled";
}

}  // namespace
