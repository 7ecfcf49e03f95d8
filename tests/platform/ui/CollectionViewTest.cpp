// The grid under a finger: which tile a release takes once the tiles
// changed or the finger dragged, what the views inside a tile get of a
// drag, and the columns whether the grid scrolls or not.

#include "HandInput.h"
#include "ScreenTestFixture.h"

#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewCell.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <functional>

namespace {

// A tile as the album's and the members' are: a picture that opens on its
// own release (the press goes on to the tile), a name, and a small button
// in the corner that takes its press.
class GridTile : public CollectionViewCell {
public:
    explicit GridTile(int *opened, int *clicks) : CollectionViewCell("tile"), opened(opened)
    {
        picture = new ImageView(contentView());
        picture->installEventFilter(this);
        name = new Label(contentView());
        corner = new Button(contentView());
        QObject::connect(corner, &Button::clicked, [clicks] { ++*clicks; });
    }
    ImageView *picture;
    Label *name;
    Button *corner;
    int *opened;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        CollectionViewCell::resizeEvent(event);
        picture->setGeometry(0, 0, width(), 50);
        name->setGeometry(0, 50, width(), height() - 50);
        corner->setGeometry(width() - 30, 0, 30, 30);
        corner->raise();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == picture && event->type() == QEvent::MouseButtonRelease) {
            ++*opened;
            return true;
        }
        return CollectionViewCell::eventFilter(watched, event);
    }
};

class GridTiles : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    QStringList names;
    QImage picture;
    QList<IndexPath> selected;
    QList<IndexPath> held;
    int opened = 0;
    int clicks = 0;
    int numberOfItemsInSection(CollectionView *, int) override { return names.size(); }
    CollectionViewCell *cellForItem(CollectionView *view, const IndexPath &path) override
    {
        auto *tile = static_cast<GridTile *>(view->dequeueReusableCell("tile"));
        if (!tile)
            tile = new GridTile(&opened, &clicks);
        tile->name->setText(names.at(path.row));
        tile->picture->setImage(picture);
        return tile;
    }
    void didSelectItem(CollectionView *, const IndexPath &path) override { selected.append(path); }
};

QStringList gridNames(int count, const QString &prefix = QStringLiteral("member "))
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(prefix + QString::number(i));
    return names;
}

class CollectionViewTest : public ScreenTestFixture {
protected:
    void SetUp() override
    {
        host(screen = new ViewController());
        ASSERT_EQ(window->size(), QSize(375, 667));
    }

    // Four 80-point tiles a row, 20 points between rows, 15 at the edges.
    CollectionView *makeGrid(GridTiles *tiles)
    {
        auto *grid = new CollectionView(screen);
        grid->setGeometry(screen->rect());
        grid->setItemsPerRow(4);
        grid->setItemSize(QSize(0, 80));
        grid->setMinimumLineSpacing(20);
        grid->setSectionInset(QMargins(15, 15, 15, 15));
        grid->show();
        grid->setDelegate(tiles);
        grid->setDataSource(tiles);
        QObject::connect(grid, &CollectionView::longPressBegan, [tiles](const IndexPath &p) { tiles->held.append(p); });
        return grid;
    }

    void drop(CollectionView *grid)
    {
        grid->setDataSource(nullptr);
        grid->setDelegate(nullptr);
        delete grid;
    }

    ViewController *screen = nullptr;
};

}  // namespace

// A finger down on the name of the first tile, something happening before
// it lifts: the release takes the tile pressed only while it is the one
// there, at its place, showing the same.
TEST_F(CollectionViewTest, AReleaseTakesTheTilePressedOnlyWhileTheSameTileLiesUnderTheFinger)
{
    struct Case {
        const char *name;
        std::function<void(CollectionView *, GridTiles *)> meanwhile;
        QList<IndexPath> taken;
        QList<QPoint> moves = {};  // from the press, the last where the finger lifts
        int holdMs = 0;
        bool reorder = false;
    };
    QImage arrived(20, 20, QImage::Format_RGB32);
    arrived.fill(Qt::red);
    const Case cases[] = {
        {"nothing changed", [](CollectionView *, GridTiles *) {}, {{0, 0}}},
        {"the same tiles reloaded", [](CollectionView *g, GridTiles *) { g->reloadData(); }, {{0, 0}}},
        {"a picture arrived and the tiles reloaded",
         [&](CollectionView *g, GridTiles *t) {
             t->picture = arrived;
             g->reloadData();
         },
         {{0, 0}}},
        {"the same tiles reloaded twice", [](CollectionView *g, GridTiles *) { g->reloadData(); g->reloadData(); }, {{0, 0}}},
        {"another tile came to its place",
         [](CollectionView *g, GridTiles *t) {
             t->names.prepend("newcomer");
             g->reloadData();
         },
         {}},
        {"the tile moved down",
         [](CollectionView *g, GridTiles *) { g->setSectionInset(QMargins(15, 40, 15, 15)); }, {}},
        {"the grid scrolled by itself", [](CollectionView *g, GridTiles *) { g->verticalScrollBar()->setValue(30); }, {}},
        {"the finger dragged up", [](CollectionView *, GridTiles *) {}, {}, {{0, -15}, {0, -30}}},
        {"the finger dragged and came back", [](CollectionView *, GridTiles *) {}, {}, {{0, -30}, {0, 0}}},
        {"the finger held still", [](CollectionView *, GridTiles *) {}, {}, {}, 700, true},
        {"the finger held still, the same tiles reloaded", [](CollectionView *g, GridTiles *) { g->reloadData(); }, {},
         {}, 700, true},
    };
    for (const Case &c : cases) {
        GridTiles tiles;
        tiles.names = gridNames(60);
        CollectionView *grid = makeGrid(&tiles);
        grid->setReorderEnabled(c.reorder);
        QWidget *viewport = grid->viewport();
        const QPoint finger = grid->cellForItem({0, 0})->geometry().center() + QPoint(0, 20);
        ASSERT_TRUE(qobject_cast<Label *>(viewport->childAt(finger))) << c.name;
        HandInput::press(viewport, finger);
        if (c.holdMs > 0)
            QTest::qWait(c.holdMs);
        for (const QPoint &by : c.moves)
            HandInput::moveTo(viewport, finger + by);
        c.meanwhile(grid, &tiles);
        HandInput::release(viewport, finger + (c.moves.isEmpty() ? QPoint() : c.moves.last()));
        QTest::qWait(20);
        EXPECT_EQ(tiles.selected, c.taken) << c.name;
        const QList<IndexPath> held = c.reorder ? QList<IndexPath>{{0, 0}} : QList<IndexPath>{};
        EXPECT_EQ(tiles.held, held) << c.name;
        for (CollectionViewCell *cell : grid->visibleCells())
            EXPECT_FALSE(cell->isHighlighted()) << c.name << ": no tile is left grey";
        drop(grid);
    }
}

// A drag the finger starts on a view inside a tile belongs to the grid: the
// grid scrolls from where the press began, the picture does not open, the
// button does not click, no tile is taken or left grey.
TEST_F(CollectionViewTest, ADragStartedOnAViewInATileScrollsTheGridAndOpensNothing)
{
    struct Case {
        const char *name;
        QPoint from;  // in the first tile
        QPoint by;
        int offset;
        int opened;
        int clicks;
        int taps;
    };
    const QPoint onPicture(20, 25), onButton(66, 12), onName(20, 65);
    const Case cases[] = {
        {"a tap on the picture", onPicture, {}, 0, 1, 0, 0},
        {"a tap on the button", onButton, {}, 0, 0, 1, 0},
        {"a tap on the name", onName, {}, 0, 0, 0, 1},
        {"a scroll up from the picture", onPicture + QPoint(0, 300), {0, -200}, 200, 0, 0, 0},
        {"a scroll up from the button", onButton + QPoint(0, 300), {0, -200}, 200, 0, 0, 0},
        {"a scroll up from the name", onName + QPoint(0, 300), {0, -200}, 200, 0, 0, 0},
        {"a short drag on the picture", onPicture + QPoint(0, 300), {0, -12}, 12, 0, 0, 0},
    };
    for (const Case &c : cases) {
        GridTiles tiles;
        tiles.names = gridNames(60);
        CollectionView *grid = makeGrid(&tiles);
        QWidget *viewport = grid->viewport();
        const QPoint origin = grid->cellForItem({0, 0})->geometry().topLeft();
        const QPoint from = origin + c.from;
        if (c.by.isNull())
            HandInput::tap(viewport, from);
        else
            HandInput::drag(viewport, from, from + c.by, 8);
        QTest::qWait(20);
        EXPECT_EQ(grid->verticalScrollBar()->value(), c.offset) << c.name;
        EXPECT_EQ(tiles.opened, c.opened) << c.name;
        EXPECT_EQ(tiles.clicks, c.clicks) << c.name;
        EXPECT_EQ(tiles.selected.size(), c.taps) << c.name;
        for (CollectionViewCell *cell : grid->visibleCells())
            EXPECT_FALSE(cell->isHighlighted()) << c.name << ": no tile is left grey";
        // The next tap on a name is a tap again.
        CollectionViewCell *next = grid->cellForItem(grid->indexPathForPoint(QPoint(30, 350)));
        ASSERT_TRUE(next) << c.name;
        const QPoint name = next->geometry().topLeft() + onName;
        tiles.selected.clear();
        HandInput::tap(viewport, name);
        EXPECT_EQ(tiles.selected.size(), 1) << c.name << ": the tap after";
        drop(grid);
    }
}

// The album's grid: 70-point tiles as many a row as fit. A grid with more
// tiles than a screen lays them out as one with a few, the scroll bar lying
// over the edge; so does a table beside it.
TEST_F(CollectionViewTest, AGridThatScrollsHasTheColumnsOfOneThatDoesNot)
{
    struct Laid {
        QList<QRect> firstRow;
        int viewportWidth;
    };
    const auto layOut = [this](int count) {
        GridTiles tiles;
        tiles.names = gridNames(count);
        CollectionView *grid = makeGrid(&tiles);
        grid->setItemsPerRow(0);
        grid->setItemSize(QSize(70, 70));
        grid->setMinimumInteritemSpacing(2);
        grid->setMinimumLineSpacing(2);
        grid->setSectionInset(QMargins(2, 2, 2, 2));
        QTest::qWait(20);
        Laid laid{{}, grid->viewport()->width()};
        for (CollectionViewCell *cell : grid->visibleCells())
            if (cell->geometry().top() == 2)
                laid.firstRow.append(cell->geometry());
        EXPECT_EQ(grid->verticalScrollBar()->maximum() > 0, count > 40) << count << " tiles";
        drop(grid);
        return laid;
    };
    const Laid few = layOut(8);
    const Laid many = layOut(400);
    EXPECT_EQ(few.viewportWidth, screen->width());
    EXPECT_EQ(many.viewportWidth, screen->width());
    EXPECT_EQ(many.firstRow, few.firstRow);
    ASSERT_EQ(few.firstRow.size(), 5);
    EXPECT_LE(few.firstRow.last().right(), screen->width() - 3) << "the last column keeps the inset";
}

// The members' grid of a chat's details: a grid as tall as its tiles inside
// the first row of a list. A drag begun on a member drags the list, which
// comes to rest where it was taken, and opens neither the member nor the row.
TEST_F(CollectionViewTest, ADragOnAGridInsideARowDragsTheList)
{
    struct Rows : TableViewDataSource, TableViewDelegate {
        GridTiles *tiles = nullptr;
        QList<IndexPath> selected;
        int numberOfRowsInSection(TableView *, int) override { return 30; }
        int heightForRow(TableView *, const IndexPath &path) override { return path.row == 0 ? 110 : 44; }
        TableViewCell *cellForRow(TableView *, const IndexPath &path) override
        {
            auto *cell = new TableViewCell(TableViewCell::CellStyle::Default);
            if (path.row > 0) {
                cell->textLabel()->setText(QString::number(path.row));
                return cell;
            }
            auto *grid = new CollectionView(cell->contentView());
            grid->setGeometry(0, 0, 375, 110);
            grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            grid->setPassesEmptyTapsToParent(true);
            grid->setItemsPerRow(4);
            grid->setItemSize(QSize(0, 80));
            grid->setSectionInset(QMargins(15, 15, 15, 15));
            grid->setDelegate(tiles);
            grid->setDataSource(tiles);
            return cell;
        }
        void didSelectRow(TableView *, const IndexPath &path) override { selected.append(path); }
    };
    struct Case {
        const char *name;
        QPoint by;
        int restingOffset;
        int taps;
    };
    const Case cases[] = {
        {"a tap on a member", {}, 0, 1},
        {"a scroll up from a member", {0, -100}, 100, 0},
        {"a pull down from a member", {0, 120}, 0, 0},
    };
    for (const Case &c : cases) {
        GridTiles tiles;
        tiles.names = gridNames(3);
        Rows rows;
        rows.tiles = &tiles;
        auto *table = new TableView(TableView::Style::Plain, screen);
        table->setGeometry(screen->rect());
        table->show();
        table->setDelegate(&rows);
        table->setDataSource(&rows);
        const QPoint onName(40, 15 + 65);
        ASSERT_TRUE(qobject_cast<Label *>(table->viewport()->childAt(onName))) << c.name;
        if (c.by.isNull())
            HandInput::tap(table->viewport(), onName);
        else
            HandInput::drag(table->viewport(), onName, onName + c.by, 8);
        QTest::qWait(350);
        EXPECT_EQ(table->contentOffsetY(), c.restingOffset) << c.name;
        EXPECT_EQ(tiles.selected.size(), c.taps) << c.name;
        EXPECT_TRUE(rows.selected.isEmpty()) << c.name;
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
        delete table;
    }
}
