// Scroll views, page dots and grids driven as a hand drives them: presses,
// moves and releases through the window, wheel turns at a point; then what
// the user sees.

#include "HandInput.h"
#include "ScreenTestFixture.h"

#include "ui/CollectionView.h"
#include "ui/CollectionViewCell.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"
#include "ui/PageControl.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QPushButton>

#include <functional>

namespace {

// Gives each test an empty hosted screen to put its control on; the controls are placed by hand
// with setGeometry(), not by a layout.
class ScrollingControls : public ScreenTestFixture {
protected:
    void SetUp() override
    {
        host(screen = new ViewController());
        // The coordinates and page offsets in the tests assume this width. A fatal failure in
        // SetUp() also keeps the test body from running.
        ASSERT_EQ(window->size(), QSize(375, 667));
    }
    ViewController *screen = nullptr;
};

}  // namespace

TEST_F(ScrollingControls, AScrollViewFollowsDragsFromItsButtonsAndTheWheel)
{
    // Three pages of buttons side by side (paged), or one tall column
    // (free); the offset once the gesture has come to rest.
    struct Case {
        const char *name;
        bool paged;
        std::function<void(ScrollView *)> gesture;
        // The expected offset grows as the content moves left or up, so page 1 is {375, 0}.
        QPoint offset;
        // Counts clicks on all sixty buttons together, so a click on the wrong button during a
        // drag is noticed too.
        int clicks;
    };
    // Lies on a button in both layouts, which start their first button at (50, 50) with a size of
    // 100 by 100.
    const QPoint onButton(100, 100);
    // Paged, a drag of 120 turns one page and one of 20 springs back; a wheel notch of -120 turns
    // one page, and five notches stop at 750, the start of the last page. Free, a drag of 150
    // moves 150, while a notch moves three lines of 20, which is 60.
    const Case cases[] = {
        {"tap a button", true, [=](ScrollView *v) { HandInput::tap(v, onButton); }, {0, 0}, 1},
        {"drag left from a button", true, [=](ScrollView *v) { HandInput::drag(v, onButton + QPoint(120, 0), onButton); }, {375, 0}, 0},
        {"drag right on the first page", true, [=](ScrollView *v) { HandInput::drag(v, onButton, onButton + QPoint(120, 0)); }, {0, 0}, 0},
        {"drag a little", true, [=](ScrollView *v) { HandInput::drag(v, onButton + QPoint(20, 0), onButton); }, {0, 0}, 0},
        {"wheel down on a sideways pager", true, [=](ScrollView *v) { HandInput::wheel(v, onButton, -120); }, {375, 0}, 0},
        {"wheel down twice", true, [=](ScrollView *v) { HandInput::wheel(v, onButton, -120); HandInput::wheel(v, onButton, -120); }, {750, 0}, 0},
        {"wheel past the last page", true, [=](ScrollView *v) { for (int i = 0; i < 5; ++i) HandInput::wheel(v, onButton, -120); }, {750, 0}, 0},
        {"drag up a free column from a button", false, [=](ScrollView *v) { HandInput::drag(v, onButton + QPoint(0, 150), onButton); }, {0, 150}, 0},
        {"wheel down a free column", false, [=](ScrollView *v) { HandInput::wheel(v, onButton, -120); }, {0, 60}, 0},
    };
    for (const Case &c : cases) {
        auto *view = new ScrollView(screen);
        view->setGeometry(0, 0, 375, 300);
        view->setPagingEnabled(c.paged);
        view->setShowsScrollIndicators(false);
        // Paged content is 1125 wide, so offsets run from 0 to 750. The free column is far taller
        // than the view, so no free case reaches its end.
        view->setContentSize(c.paged ? QSize(3 * 375, 300) : QSize(375, 2000));
        // Fixes the line height of the wheel; the expected 60 of the free case depends on it.
        view->verticalScrollBar()->setSingleStep(20);
        int clicks = 0;
        // Buttons fill the content, as the faces of the emoji board do.
        for (int i = 0; i < 60; ++i) {
            auto *button = new QPushButton(QString::number(i), view->contentView());
            // Paged, i % 3 picks the page and i / 3 the row: button 4 lands at x 425, y 60. In the
            // free column it lands at y 170. Neighbours overlap, and the one created later lies on
            // top.
            button->setGeometry(c.paged ? QRect((i % 3) * 375 + 50, 50 + (i / 3) * 10, 100, 100)
                                        : QRect(50, 50 + i * 30, 100, 100));
            // Captures the counter of this round by reference, which holds because the view and
            // its buttons are deleted before the round ends.
            QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        }
        view->show();
        c.gesture(view);
        // Gives the paging movement time to come to rest; read at once, the offset could be a
        // value on the way.
        QTest::qWait(200);
        EXPECT_EQ(view->contentOffset(), c.offset) << c.name;
        if (c.paged) {
            EXPECT_EQ(view->currentPage(), c.offset.x() / 375) << c.name;
        }
        EXPECT_EQ(clicks, c.clicks) << c.name << ": a drag is no tap";
        delete view;
    }
}

TEST_F(ScrollingControls, PageDotsShowTheTappedDotsPageAndTurnByTheWheel)
{
    // Five dots of 7 points, 9 apart, in the middle of a 375-point bar.
    struct Case {
        const char *name;
        int from;
        std::function<void(PageControl *)> gesture;
        int page;
    };
    // The dots take 5 * 7 + 4 * 9 = 71 points, so the first starts at (375 - 71) / 2 = 152. Each
    // further dot is 7 + 9 = 16 on, and 3 reaches its middle: dot 0 is at 155, dot 3 at 203.
    const auto dotX = [](int i) { return (375 - (5 * 7 + 4 * 9)) / 2 + i * 16 + 3; };
    // A tap on a dot jumps straight to its page, even from 0 to 3 or from 4 to 0. A tap beside the
    // dots or a wheel notch moves one page, and at the first page a turn back changes nothing.
    const Case cases[] = {
        {"tap the fourth dot", 0, [=](PageControl *d) { HandInput::tap(d, QPoint(dotX(3), 18)); }, 3},
        {"tap the first dot", 4, [=](PageControl *d) { HandInput::tap(d, QPoint(dotX(0), 18)); }, 0},
        {"tap beside the dots on the right", 1, [](PageControl *d) { HandInput::tap(d, QPoint(360, 18)); }, 2},
        {"tap beside the dots on the left", 1, [](PageControl *d) { HandInput::tap(d, QPoint(10, 18)); }, 0},
        {"wheel down", 1, [](PageControl *d) { HandInput::wheel(d, QPoint(187, 18), -120); }, 2},
        {"wheel up on the first page", 0, [](PageControl *d) { HandInput::wheel(d, QPoint(187, 18), 120); }, 0},
    };
    for (const Case &c : cases) {
        auto *dots = new PageControl(screen);
        dots->setGeometry(0, 400, 375, 37);
        dots->setNumberOfPages(5);
        dots->setCurrentPage(c.from);
        dots->show();
        // No valid page, so it survives only if the handler is not called.
        int told = -1;
        // Installed after the starting page is set, so that this setting cannot be mistaken for a
        // report of the gesture.
        dots->setValueChangedHandler([&told](int page) { told = page; });
        c.gesture(dots);
        EXPECT_EQ(dots->currentPage(), c.page) << c.name;
        // The handler must report the new page on a change and stay silent when the page remains
        // the same.
        EXPECT_EQ(told, c.page == c.from ? -1 : c.page) << c.name;
        delete dots;
    }
}

namespace {

// Supplies blank tiles and records selections, so a test can tell a tap from a drag by the length
// of the list.
class Tiles : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    QList<IndexPath> selected;
    int count = 200;
    int numberOfItemsInSection(CollectionView *, int) override { return count; }
    CollectionViewCell *cellForItem(CollectionView *view, const IndexPath &) override
    {
        CollectionViewCell *cell = view->dequeueReusableCell("tile");
        // The new cell gets the same identifier that is asked for above, so that it can be found
        // for reuse later.
        return cell ? cell : new CollectionViewCell("tile");
    }
    void didSelectItem(CollectionView *, const IndexPath &path) override { selected.append(path); }
};

}  // namespace

TEST_F(ScrollingControls, AGridScrollsByDragsOnItsItemsAndGapsAndByTheWheel)
{
    // Four 80-point tiles a row with 20 points between rows and 15 at the
    // edges: the gap at x 5 and between rows is no item.
    struct Case {
        const char *name;
        std::function<void(CollectionView *)> gesture;
        int offset;
        int taps;
    };
    // Rows start at y 15 and repeat every 100, so (60, 60) is on the first tile and (60, 260) on
    // one in the third row. Both drags go from y 260 to 60 and scroll by 200; the wheel scrolls
    // three lines of 20.
    const Case cases[] = {
        {"tap a tile", [](CollectionView *g) { HandInput::tap(g->viewport(), QPoint(60, 60)); }, 0, 1},
        {"drag up on a tile", [](CollectionView *g) { HandInput::drag(g->viewport(), QPoint(60, 260), QPoint(60, 60)); }, 200, 0},
        {"drag up in a gap", [](CollectionView *g) { HandInput::drag(g->viewport(), QPoint(5, 260), QPoint(5, 60)); }, 200, 0},
        {"wheel down over a tile", [](CollectionView *g) { HandInput::wheel(g->viewport(), QPoint(60, 60), -120); }, 60, 0},
    };
    for (const Case &c : cases) {
        auto *grid = new CollectionView(screen);
        grid->setGeometry(screen->rect());
        grid->setItemsPerRow(4);
        // The width of 0 leaves it to the items per row: (375 - 2 * 15 - 3 * 8) / 4 gives the 80
        // points named above.
        grid->setItemSize(QSize(0, 80));
        grid->setMinimumInteritemSpacing(8);
        grid->setMinimumLineSpacing(20);
        grid->setSectionInset(QMargins(15, 15, 15, 15));
        grid->verticalScrollBar()->setSingleStep(20);
        grid->show();
        // Lives for one round only, so the grid is detached from it and deleted before the round
        // ends.
        Tiles tiles;
        grid->setDelegate(&tiles);
        grid->setDataSource(&tiles);
        c.gesture(grid);
        EXPECT_EQ(grid->verticalScrollBar()->value(), c.offset) << c.name;
        EXPECT_EQ(tiles.selected.size(), c.taps) << c.name;
        grid->setDataSource(nullptr);
        grid->setDelegate(nullptr);
        delete grid;
    }
}

namespace {

// A hundred rows of 44 points, with two actions behind a left swipe.
class EdgeRows : public TableViewDataSource, public TableViewDelegate {
public:
    QList<IndexPath> selected;
    QList<IndexPath> pinned;
    int numberOfRowsInSection(TableView *, int) override { return 100; }
    TableViewCell *cellForRow(TableView *table, const IndexPath &path) override
    {
        TableViewCell *cell = table->dequeueReusableCell("row");
        if (!cell)
            cell = new TableViewCell(TableViewCell::CellStyle::Default, "row");
        cell->textLabel()->setText(QStringLiteral("row %1").arg(path.row));
        return cell;
    }
    void didSelectRow(TableView *, const IndexPath &path) override { selected.append(path); }
    // The first action in the list ends up rightmost, which is why the tap at the right edge below
    // triggers pin. Only pin has a handler, and it records the row it was called for.
    QList<TableViewRowAction> trailingSwipeActions(TableView *, const IndexPath &) override
    {
        TableViewRowAction pin;
        pin.title = QStringLiteral("置顶");
        pin.handler = [this](const IndexPath &path) { pinned.append(path); };
        TableViewRowAction move;
        move.title = QStringLiteral("移到");
        return {pin, move};
    }
};

}  // namespace

// The scroll bar lies over the right edge of every list without taking
// its presses: a tap there reaches the row, tile, button or swiped row's
// action below, and the wheel there scrolls.
TEST_F(ScrollingControls, TheRightEdgeUnderTheScrollBarTakesTapsAndTheWheel)
{
    // Two points inside the 375-point width, where the scroll bar lies over the content.
    const int edge = 373;
    {
        auto *table = new TableView(TableView::Style::Plain, screen);
        table->setGeometry(screen->rect());
        EdgeRows rows;
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->show();
        QWidget *viewport = table->viewport();
        // The viewport has to span the full width; if the bar took room from it, the taps at x 373
        // could miss the viewport altogether.
        ASSERT_GE(viewport->width(), 375);
        // y is 3 * 44 + 20 = 152, inside row 3, which covers 132 to 175.
        HandInput::tap(viewport, QPoint(edge, 3 * 44 + 20));
        EXPECT_EQ(rows.selected, (QList<IndexPath>{IndexPath{0, 3}})) << "a row";
        // Opens the actions of row 1 directly, without a swipe gesture; the tap at y 64 then falls
        // in that row's band of 44 to 87.
        ASSERT_TRUE(table->revealSwipeActions(IndexPath{0, 1}));
        HandInput::tap(viewport, QPoint(edge, 44 + 20));
        EXPECT_EQ(rows.pinned, (QList<IndexPath>{IndexPath{0, 1}})) << "a swiped row's rightmost action";
        HandInput::wheel(viewport, QPoint(edge, 300), -120);
        // No single step is set on this table, so 60 is what its own wheel step yields.
        EXPECT_EQ(table->contentOffsetY(), 60) << "the table's wheel";
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
        delete table;
    }
    {
        auto *grid = new CollectionView(screen);
        // Unlike the grid test above, no section inset is set; the tap near the right edge must
        // still land on the fourth tile, item 3 of section 0.
        grid->setGeometry(screen->rect());
        grid->setItemsPerRow(4);
        grid->setItemSize(QSize(0, 80));
        grid->setMinimumInteritemSpacing(8);
        grid->show();
        Tiles tiles;
        grid->setDelegate(&tiles);
        grid->setDataSource(&tiles);
        HandInput::tap(grid->viewport(), QPoint(edge, 40));
        EXPECT_EQ(tiles.selected, (QList<IndexPath>{IndexPath{0, 3}})) << "a tile";
        HandInput::wheel(grid->viewport(), QPoint(edge, 300), -120);
        EXPECT_EQ(grid->verticalScrollBar()->value(), 60) << "the grid's wheel";
        grid->setDataSource(nullptr);
        grid->setDelegate(nullptr);
        delete grid;
    }
    {
        auto *view = new ScrollView(screen);
        view->setGeometry(0, 0, 375, 300);
        view->setContentSize(QSize(375, 2000));
        view->verticalScrollBar()->setSingleStep(20);
        auto *button = new QPushButton(QStringLiteral("wide"), view->contentView());
        // As wide as the view, so x 373 lies on the button, and y 100 is the middle of its height.
        button->setGeometry(0, 50, 375, 100);
        int clicks = 0;
        QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        view->show();
        HandInput::tap(view, QPoint(edge, 100));
        EXPECT_EQ(clicks, 1) << "a button of a scroll view";
        HandInput::wheel(view, QPoint(edge, 100), -120);
        // As with the paged views above, the offset is read only after the movement has had time
        // to end.
        QTest::qWait(200);
        EXPECT_EQ(view->contentOffset(), QPoint(0, 60)) << "the scroll view's wheel";
        delete view;
    }
}
