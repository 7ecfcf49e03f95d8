// Tables: filling from a data source, reuse, selection, updates, swipe
// actions and the section index, driven through taps and drags.

#include "HandInput.h"
#include "ScreenTestFixture.h"

#include "foundation/Log.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableSectionIndexBar.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/UIStyle.h"

namespace {

// Sections of names; records every delegate call.
class Names : public TableViewDataSource, public TableViewDelegate {
public:
    // The rows as the source sees them. Changing this tells the table nothing: a test changes it
    // first and then calls a reload, insert or delete so that the table catches up.
    QList<QStringList> sections;
    QStringList headers;
    QStringList index;
    // Counts cells constructed, while cellsAsked counts rows requested. The difference between the
    // two is the number of requests answered from the reuse pool.
    int cellsMade = 0;
    int cellsAsked = 0;
    QList<IndexPath> selected;
    QList<IndexPath> deselected;
    QList<IndexPath> deleted;
    int scrolls = 0;

    int numberOfSections(TableView *) override { return sections.size(); }
    // value() gives an empty list for a section that does not exist, so such a section has 0 rows.
    int numberOfRowsInSection(TableView *, int section) override { return sections.value(section).size(); }
    TableViewCell *cellForRow(TableView *table, const IndexPath &path) override
    {
        ++cellsAsked;
        // The pool returns null when no cell of this kind is free, and a new one is then made
        // under the same identifier so that it can come back later.
        TableViewCell *cell = table->dequeueReusableCell("name");
        if (!cell) {
            cell = new TableViewCell(TableViewCell::CellStyle::Value1, "name");
            ++cellsMade;
        }
        // Indexes the lists directly, so the path must name a row that exists now. A subclass that
        // lets its data shrink unannounced has to check before calling this.
        cell->textLabel()->setText(sections[path.section][path.row]);
        // Set on every call, also to an empty text, because a recycled cell still carries the
        // texts of its former row. It makes row 0 of a section read as "name | first" in the texts
        // the tests compare.
        cell->detailTextLabel()->setText(path.row == 0 ? "first" : QString());
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
    QString titleForHeaderInSection(TableView *, int section) override { return headers.value(section); }
    QStringList sectionIndexTitles(TableView *) override { return index; }
    void didSelectRow(TableView *, const IndexPath &path) override { selected.append(path); }
    void didDeselectRow(TableView *, const IndexPath &path) override { deselected.append(path); }
    void scrollViewDidScroll(TableView *) override { ++scrolls; }
    QList<TableViewRowAction> trailingSwipeActions(TableView *, const IndexPath &) override
    {
        TableViewRowAction remove;
        remove.title = "删除";
        remove.destructive = true;
        // The handler records the path it is given and leaves the data alone, so the row stays in
        // the table. The second action has no handler at all.
        remove.handler = [this](const IndexPath &path) { deleted.append(path); };
        TableViewRowAction mark;
        mark.title = "标记";
        mark.color = QColor("#FF9500");
        return {remove, mark};
    }
};

// Builds row names counted from 0: numbered(3) gives "row 0", "row 1" and "row 2".
QStringList numbered(int count, const QString &prefix = "row ")
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(prefix + QString::number(i));
    return out;
}

} // namespace

class TableViewTest : public ScreenTestFixture {
protected:
    void SetUp() override
    {
        // The table is made as a child of the screen before hosting, but gets its geometry
        // afterwards, once the screen has its size in the window.
        screen = new ViewController();
        table = new TableView(TableView::Style::Plain, screen);
        host(screen);
        table->setGeometry(screen->rect());
    }
    // Called by the test once its names are in place, since setting the source and the delegate
    // lays the table out at once. A test that changes the names later has to tell the table.
    void fill()
    {
        table->setDataSource(&names);
        table->setDelegate(&names);
    }

    // Members of this class are destroyed before those of the base fixture. A table that is still
    // alive then relies on a dying data source and delegate taking themselves out of it.
    Names names;
    ViewController *screen = nullptr;
    TableView *table = nullptr;
};

TEST_F(TableViewTest, ShowsTheRowsTheDataSourceGives)
{
    names.sections = {{"张三", "李四"}, {"王五"}};
    names.headers = {"A", "B"};
    fill();
    EXPECT_EQ(ScreenTestHelpers::tableRowTexts(table), QStringList({"张三 | first", "李四", "王五 | first"}));
    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(1), 1);
    ASSERT_NE(table->headerViewForSection(1), nullptr);
    EXPECT_EQ(qobject_cast<Label *>(table->headerViewForSection(1))->text(), QString("B"));
    // The first header (28), two rows of 44 and the second header (28) come before this row, so it
    // starts at 144.
    EXPECT_EQ(table->rectForRow({1, 0}).top(), 28 + 44 * 2 + 28) << "plain headers with titles are 28 points";
    EXPECT_TRUE(table->cellForRow({0, 0})->findChild<QWidget *>("disclosureIndicator"));
}

TEST_F(TableViewTest, ThousandRowsMakeOnlyTheCellsInView)
{
    names.sections = {numbered(1000)};
    fill();
    // A view 667 high holds 15 whole rows of 44, and two more allow for rows cut at the top and
    // bottom edges: 17 for a list of 1000.
    const int inView = table->height() / 44 + 2;
    EXPECT_LE(names.cellsMade, inView);
    // The height comes from the row count, 1000 times 44, and not from the few cells that exist.
    EXPECT_EQ(table->contentHeight(), 44000);
    table->scrollToRow({0, 999}, TableView::ScrollPosition::Bottom);
    EXPECT_EQ(ScreenTestHelpers::tableRowTexts(table).last(), QString("row 999"));
    table->scrollToRow({0, 500}, TableView::ScrollPosition::Top);
    EXPECT_EQ(ScreenTestHelpers::tableRowTexts(table).first(), QString("row 500"));
    // Two long jumps may cost one extra cell at most. Without recycling each jump would make a
    // full view of new ones.
    EXPECT_LE(names.cellsMade, inView + 1) << "scrolling recycles cells";
    // This count includes the hidden cells waiting in the pool, since they stay children of the
    // viewport. It keeps the pool from growing with the distance scrolled.
    EXPECT_LE(table->viewport()->findChildren<TableViewCell *>().size(), inView + 2);
}

TEST_F(TableViewTest, ASectionOfOneRowHeightIsLaidOutWithoutAskingEachRow)
{
    // Section 0 answers one height for all its rows; section 1 per row.
    struct Heights : Names {
        QList<IndexPath> asked;
        // A real height here settles the whole section; the automatic value sends the table to
        // heightForRow for every row of that section.
        int heightForRowsInSection(TableView *, int section) override { return section == 0 ? 60 : kAutomaticDimension; }
        int heightForRow(TableView *, const IndexPath &path) override
        {
            asked.append(path);
            // Row 0 is 30 high and row 1 is 40, so a mix-up between the two shows in the
            // positions.
            return 30 + 10 * path.row;
        }
    } heights;
    heights.sections = {numbered(5000), numbered(2, "more ")};
    table->setDataSource(&heights);
    table->setDelegate(&heights);
    EXPECT_EQ(table->rectForRow({0, 4999}), QRect(0, 60 * 4999, table->viewport()->width(), 60));
    // Section 0 fills 5000 times 60 = 300000 points, and row 0 of section 1 adds 30, so row 1
    // starts at 300030. Sections without a title take no header space in a plain table.
    EXPECT_EQ(table->rectForRow({1, 1}).top(), 60 * 5000 + 30);
    EXPECT_EQ(table->rectForRow({1, 1}).height(), 40);
    // Guards the loop below, which would pass without checking anything if no row had been asked.
    ASSERT_FALSE(heights.asked.isEmpty());
    for (const IndexPath &path : std::as_const(heights.asked))
        EXPECT_EQ(path.section, 1) << "row " << path.row << " of the section of one height was asked";
    EXPECT_EQ(ScreenTestHelpers::tableRowTexts(table).first(), QString("row 0 | first"));
}

TEST_F(TableViewTest, CellsMadeAheadAreTheOnesTheRowsTakeAndStayHiddenUntilThen)
{
    // Rows whose cells come from a registered factory.
    struct Registered : Names {
        TableViewCell *cellForRow(TableView *table, const IndexPath &path) override
        {
            // No null check is needed: when the pool is empty, the registered factory makes the
            // cell.
            TableViewCell *cell = table->dequeueReusableCell("made");
            cell->textLabel()->setText(sections[path.section][path.row]);
            return cell;
        }
    } rows;
    int made = 0;
    table->registerCell("made", [&made] {
        ++made;
        return new TableViewCell(TableViewCell::CellStyle::Default, "made");
    });
    int prepared = 0;
    // A call makes one cell and returns true until three are waiting, then returns false. That
    // ends the loop, so a caller can spread the work over several calls.
    while (table->prepareReusableCell("made", 3))
        ++prepared;
    EXPECT_EQ(prepared, 3);
    // A kind with no factory cannot be made ahead, and the false answer keeps a loop like the one
    // above from running forever.
    EXPECT_FALSE(table->prepareReusableCell("none registered", 3));
    for (auto *cell : table->viewport()->findChildren<TableViewCell *>())
        EXPECT_FALSE(cell->isVisible());

    rows.sections = {{"张三", "李四", "王五"}};
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    EXPECT_EQ(ScreenTestHelpers::tableRowTexts(table), QStringList({"张三", "李四", "王五"}));
    // Still three: filling took the prepared cells from the pool and did not run the factory
    // again.
    EXPECT_EQ(made, 3) << "the rows took the cells made ahead";
    // With a target of 0 there is nothing to prepare, so the first call already says no.
    EXPECT_FALSE(table->prepareReusableCell("made", 0));
}

TEST_F(TableViewTest, HeldReloadLaysOutOnlyTheScreenTheScrollEndsOn)
{
    names.sections = {numbered(1000)};
    fill();
    // Drops the count of the first fill, so that what is measured below belongs to the held reload
    // alone.
    names.cellsAsked = 0;
    QList<QStringList> rowsAtScroll;
    // Takes down the visible rows at the moment of each report. This shows both how often the
    // scroll is reported and whether the cells were already laid out by then.
    QObject::connect(table, &TableView::didScroll, table, [&] { rowsAtScroll.append(ScreenTestHelpers::tableRowTexts(table)); });
    {
        // The hold lasts as long as this object. Layout and the scroll report wait until the
        // closing brace, so everything that should see the new rows has to come after it.
        const TableView::LayoutHold hold(table);
        table->reloadData();
        table->scrollToRow({0, 999}, TableView::ScrollPosition::Bottom);
        EXPECT_TRUE(table->visibleCells().isEmpty());
        EXPECT_TRUE(rowsAtScroll.isEmpty()) << "the scroll is reported when the hold ends";
    }
    // Laying out at reload and again after the scroll would ask for two views of rows, about twice
    // the 17 allowed here.
    EXPECT_LE(names.cellsAsked, table->height() / 44 + 2) << "the rows at the top were never asked for";
    ASSERT_EQ(rowsAtScroll.size(), 1);
    // value() with the index size - 1 gives an empty string for an empty list, so a report without
    // rows fails the comparison and does not crash.
    EXPECT_EQ(rowsAtScroll.first().value(rowsAtScroll.first().size() - 1), QString("row 999"))
        << "the cells are in place when the scroll is reported";
    EXPECT_EQ(ScreenTestHelpers::tableRowTexts(table).last(), QString("row 999"));
}

TEST_F(TableViewTest, TapSelectsAndTellsTheDelegate)
{
    names.sections = {numbered(5)};
    fill();
    ASSERT_TRUE(ScreenTestHelpers::tapRow(table, {0, 1}));
    EXPECT_EQ(names.selected, QList<IndexPath>({{0, 1}}));
    EXPECT_TRUE(table->cellForRow({0, 1})->isSelected());
    ASSERT_TRUE(ScreenTestHelpers::tapRow(table, {0, 3}));
    EXPECT_EQ(names.deselected, QList<IndexPath>({{0, 1}})) << "single selection moves";
    // With single selection the second tap takes row 1 out and leaves row 3 as the one selected
    // path.
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 3}));
    table->deselectRow({0, 3});
    EXPECT_FALSE(table->indexPathForSelectedRow().isValid());

    table->setAllowsSelection(false);
    ScreenTestHelpers::tapRow(table, {0, 2});
    // The two are the taps on rows 1 and 3. The tap made with selection switched off added none.
    EXPECT_EQ(names.selected.size(), 2);
}

// A finger down on a row, the screen taken away under it (a message pops
// it), the finger up: the row of a screen no longer shown is not opened.
TEST_F(TableViewTest, APressWhoseTableGoesAwayBeforeTheReleaseIsNoTap)
{
    names.sections = {numbered(5)};
    fill();
    // Cells are children of the viewport, so a cell's geometry can be used directly as a place to
    // touch there.
    const QPoint row = table->cellForRow({0, 2})->geometry().center();
    QWidget *viewport = table->viewport();
    HandInput::press(viewport, row);
    // Hiding the screen comes between press and release. The table must forget the pressed row
    // here, because the release still arrives at its viewport.
    screen->hide();
    HandInput::release(viewport, row);
    EXPECT_TRUE(names.selected.isEmpty());
    screen->show();
    // The same place is tapped with the screen back, to show that the broken-off press left
    // nothing behind that swallows a new touch.
    HandInput::tap(viewport, row);
    EXPECT_EQ(names.selected, QList<IndexPath>({{0, 2}})) << "a new touch taps again";
}

// A finger down on a row, the rows changed under it (a search answer came,
// the list switched, a row came in above), the finger up: the release takes
// the row pressed if it is still the row there, never the one that came.
TEST_F(TableViewTest, ATapTakesTheRowPressedOrNoneWhenTheRowsChangedBeforeTheRelease)
{
    // The search's one answer row (李娜), or a long list for the scroll.
    const QStringList one{"李娜"};
    // These 31 rows are 1364 points high and exceed the view. The list of one row has nothing to
    // scroll, so the scroll case needs this one.
    const QStringList many = QStringList{"李娜"} + numbered(30);
    struct Case {
        const char *name;
        QStringList rows;
        std::function<void(Names &, TableView *)> change;
        QStringList opened;
    };
    const Case cases[] = {
        {"nothing changed", one, [](Names &, TableView *) {}, {"李娜"}},
        {"an earlier search's answer reloaded the rows", one,
         [](Names &n, TableView *t) {
             // After this the pressed name has moved to row 1 and another stands under the finger.
             // Neither may open: not the newcomer, and not the old row at its new place.
             n.sections = {{"李鹏", "李娜"}};
             t->reloadData();
         },
         {}},
        {"the same rows reloaded (a status sent, a reminder read)", one, [](Names &, TableView *t) { t->reloadData(); },
         {"李娜"}},
        {"the row pressed reloaded showing another", one,
         [](Names &n, TableView *t) {
             n.sections = {{"李鹏"}};
             // Row 0 is still row 0 here, but shows another name. The path alone is therefore not
             // enough to tell whether the pressed row is still there.
             t->reloadRows({{0, 0}});
         },
         {}},
        {"a row came in above", one,
         [](Names &n, TableView *t) {
             n.sections[0].prepend("李鹏");
             // The source gets the new row before the table is told, so the count the table reads
             // fits the insertion.
             t->insertRows({{0, 0}});
         },
         {}},
        {"the row went and another took its place", {"李娜", "李鹏"},
         [](Names &n, TableView *t) {
             n.sections[0].removeAt(0);
             // The second row moves up to the pressed path, so comparing paths only would open the
             // wrong row.
             t->deleteRows({{0, 0}});
         },
         {}},
        {"the list scrolled by itself", many, [](Names &, TableView *t) { t->setContentOffsetY(20); }, {}},
    };
    for (const Case &c : cases) {
        Names source;
        source.sections = {c.rows};
        table->setContentOffsetY(0);
        table->setDataSource(&source);
        table->setDelegate(&source);
        QWidget *viewport = table->viewport();
        const QPoint finger = table->cellForRow({0, 0})->geometry().center();
        HandInput::press(viewport, finger);
        // The change runs while the finger is down. In the scroll case the finger, at about 21 in
        // the view, comes to lie at about 41 of the content, still within row 0, yet a list that
        // moved under the finger gives no tap.
        c.change(source, table);
        HandInput::release(viewport, finger);
        QStringList opened;
        // The paths are turned into names with the data as it is after the change, so the result
        // says what a user would see open.
        for (const IndexPath &path : std::as_const(source.selected))
            opened.append(source.sections[path.section][path.row]);
        EXPECT_EQ(opened, c.opened) << c.name;
        // The press highlights the row; if no selection follows, that highlight has to go again,
        // on recycled cells too.
        for (TableViewCell *cell : table->visibleCells())
            EXPECT_FALSE(cell->isHighlighted() && !cell->isSelected()) << c.name << ": no row is left grey";
        // The next tap is a tap again.
        source.selected.clear();
        // Undoes the scroll case, so that the finger is over row 0 again in every round.
        table->setContentOffsetY(0);
        HandInput::tap(viewport, finger);
        EXPECT_EQ(source.selected, QList<IndexPath>({{0, 0}})) << c.name;
        // The source lives for this round only, so it is taken out of the table before it is
        // destroyed; the next round sets its own.
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
}

// A finger down on a row while something else goes on (another screen
// moves, the list reloads rows made afresh each time), the finger up: the
// release reaches the list and opens the row, which does not stay grey.
TEST_F(TableViewTest, APressEndsOnItsRowWhateverHappensElsewhereMeanwhile)
{
    // Rows of no reuse kind, made anew at every reload; or reused rows that
    // make their text anew each time they are filled.
    struct Fresh : Names {
        // Chooses between the two kinds of row: false makes a whole new cell each time, true keeps
        // the cell and replaces the label inside it.
        bool textsAnew = false;
        TableViewCell *cellForRow(TableView *table, const IndexPath &path) override
        {
            const QString text = sections[path.section][path.row];
            if (!textsAnew) {
                auto *cell = new TableViewCell(TableViewCell::CellStyle::Default);
                cell->textLabel()->setText(text);
                return cell;
            }
            TableViewCell *cell = table->dequeueReusableCell("anew");
            if (!cell)
                cell = new TableViewCell(TableViewCell::CellStyle::Default, "anew");
            // Deletes the old label at once, even while a finger rests on it. On a cell that has
            // none yet, findChild gives null and the delete does nothing.
            delete cell->findChild<QLabel *>("anewText");
            auto *label = new QLabel(text, cell);
            label->setObjectName("anewText");
            // The label covers the full row, so the press lands on the label and not on the cell.
            // When a reload deletes it, the widget that got the press is gone before the release.
            label->setGeometry(0, 0, 375, 44);
            return cell;
        }
    };
    struct Case {
        const char *name;
        std::function<void(Names &, TableView *, Window *, NavigationController *)> meanwhile;
        QStringList opened;
        bool textsAnew = false;
    };
    const Case cases[] = {
        {"a screen change that leaves the list shown",
         [](Names &, TableView *, Window *w, NavigationController *) { w->beginScreenChange(); }, {"row 2"}},
        {"the rows made anew, the same rows", [](Names &, TableView *t, Window *, NavigationController *) { t->reloadData(); },
         {"row 2"}},
        {"the rows made anew, other rows",
         [](Names &n, TableView *t, Window *, NavigationController *) {
             n.sections = {numbered(5, "task ")};
             t->reloadData();
         },
         {}},
        {"the text under the finger made anew, the same rows",
         [](Names &, TableView *t, Window *, NavigationController *) { t->reloadData(); }, {"row 2"}, true},
        {"a screen pushed over the list",
         [](Names &, TableView *, Window *, NavigationController *nav) { nav->pushViewController(new ViewController, true); },
         {}},
    };
    // The duration is shared by the whole process, so the old value is kept and put back in every
    // round.
    const int saved = UIStyle::screenChangeDuration();
    for (const Case &c : cases) {
        Fresh source;
        source.textsAnew = c.textsAnew;
        source.sections = {numbered(5)};
        table->setDataSource(&source);
        table->setDelegate(&source);
        QWidget *viewport = table->viewport();
        const QPoint finger = table->cellForRow({0, 2})->geometry().center();
        // Makes a screen change last 300 ms, so that the release about 20 ms after it began falls
        // in the middle of it.
        UIStyle::setScreenChangeDuration(300);
        HandInput::press(viewport, finger);
        c.meanwhile(source, table, window.get(), navigation);
        // The events of the change run (deleted rows go) before the finger lifts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(20);
        HandInput::release(viewport, finger);
        UIStyle::setScreenChangeDuration(saved);
        QStringList opened;
        for (const IndexPath &path : std::as_const(source.selected))
            opened.append(source.sections[path.section][path.row]);
        EXPECT_EQ(opened, c.opened) << c.name;
        for (TableViewCell *cell : table->visibleCells())
            EXPECT_FALSE(cell->isHighlighted()) << c.name << ": no row is left grey";
        // The last case leaves a screen on top of the list; it is taken off without animation so
        // that the list shows again.
        if (navigation->viewControllers().size() > 1)
            navigation->popToRootViewController(false);
        // Outlasts the 300 ms of a screen change, so that none of it runs on into the next round.
        QTest::qWait(350);
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
}

// Rows holding a picture that opens on its release, as attachments do: a
// drag or swipe the finger starts on the picture belongs to the list, so
// the picture does not open and the list comes to rest after a pull.
TEST_F(TableViewTest, ADragStartedOnAPictureInARowOpensNoPicture)
{
    // It takes the press itself when asked, as an avatar's tap does.
    struct Picture : QWidget {
        // Points to a counter that outlives each source, because cells stay in the table's pool
        // from one case to the next and keep this pointer.
        int *opened;
        bool takesPress = false;
        explicit Picture(int *count, QWidget *parent) : QWidget(parent), opened(count) {}
        // An ignored press travels on to the parent widgets, while an accepted one stops here.
        // Both ways must leave the list able to take over a drag.
        void mousePressEvent(QMouseEvent *event) override { event->setAccepted(takesPress); }
        // A release inside the picture opens it, wherever the press was. To pass, the list has to
        // keep the release of a drag or swipe from arriving here as one on the picture.
        void mouseReleaseEvent(QMouseEvent *event) override
        {
            if (rect().contains(event->position().toPoint()))
                ++*opened;
        }
    };
    // Each row is its picture's, beside a plain name.
    struct PictureCell : TableViewCell {
        Picture *picture;
        explicit PictureCell(int *opened) : TableViewCell(CellStyle::Default, "picture"), picture(new Picture(opened, this)) {}
        void layoutSubviews() override
        {
            TableViewCell::layoutSubviews();
            // Set again on every layout, after the base class has placed its own parts. Raising it
            // keeps the labels from covering it and catching the touch.
            picture->setGeometry(100, 4, 80, 36);
            picture->raise();
        }
    };
    // Kept by every case: the table keeps its cells for the next one.
    int opened = 0;
    struct Pictures : Names {
        int *opened = nullptr;
        TableViewCell *cellForRow(TableView *table, const IndexPath &) override
        {
            // The pool gives back a plain TableViewCell pointer, which is all the table needs; the
            // test casts it back when it wants the picture.
            TableViewCell *cell = table->dequeueReusableCell("picture");
            return cell ? cell : new PictureCell(opened);
        }
    };
    struct Case {
        const char *name;
        QPoint by;  // from the picture of the fourth row
        bool takesPress;
        int opened;
        // Where the list must stand at the end: a pull of 120 at the top goes back to 0, while a
        // scroll up of 100 stays at 100.
        int restingOffset;
    };
    const Case cases[] = {
        {"a tap", QPoint(0, 0), false, 1, 0},
        {"a pull down", QPoint(0, 120), false, 0, 0},
        {"a scroll up", QPoint(0, -100), false, 0, 100},
        {"a swipe left", QPoint(-90, 0), false, 0, 0},
        {"a tap on a picture that takes the press", QPoint(0, 0), true, 1, 0},
        {"a pull down from a picture that takes the press", QPoint(0, 120), true, 0, 0},
        {"a scroll up from a picture that takes the press", QPoint(0, -100), true, 0, 100},
    };
    for (const Case &c : cases) {
        Pictures source;
        source.opened = &opened;
        opened = 0;
        source.sections = {numbered(40)};
        table->setContentOffsetY(0);
        table->setDataSource(&source);
        table->setDelegate(&source);
        // The middle of the fourth row, 3 * 44 + 22 = 154 down. The picture there spans 100 to 180
        // across and 136 to 172 down, so the point is well inside it.
        const QPoint onPicture(140, 3 * 44 + 22);
        // Set on the cells now in view for every case, since recycled ones still hold the value of
        // the case before.
        for (TableViewCell *cell : table->visibleCells())
            if (auto *row = dynamic_cast<PictureCell *>(cell))
                row->picture->takesPress = c.takesPress;
        // Makes sure the finger really meets a picture. Otherwise the cases that expect none to
        // open would pass for the wrong reason.
        ASSERT_TRUE(dynamic_cast<Picture *>(table->viewport()->childAt(onPicture))) << c.name;
        if (c.by.isNull())
            HandInput::tap(table->viewport(), onPicture);
        else
            HandInput::drag(table->viewport(), onPicture, onPicture + c.by, 8);
        // A pulled list takes 250 ms to settle, so the offset is read only after that.
        QTest::qWait(350);
        EXPECT_EQ(opened, c.opened) << c.name;
        EXPECT_EQ(table->contentOffsetY(), c.restingOffset) << c.name << ": the list comes to rest";
        EXPECT_TRUE(source.selected.isEmpty()) << c.name;
        // The swipe to the left leaves its buttons open, and they would take the first tap of the
        // next case.
        table->hideSwipeActions();
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
}

TEST_F(TableViewTest, MultipleSelectionToggles)
{
    names.sections = {numbered(5)};
    fill();
    // In this mode a tap changes its own row and leaves the others. The third tap hits row 0 again
    // and takes it out, leaving row 2, and the delegate hears of that one deselection.
    table->setAllowsMultipleSelection(true);
    table->tapRow({0, 0});
    table->tapRow({0, 2});
    table->tapRow({0, 0});
    EXPECT_EQ(table->indexPathsForSelectedRows(), QList<IndexPath>({{0, 2}}));
    EXPECT_EQ(names.deselected, QList<IndexPath>({{0, 0}}));
}

TEST_F(TableViewTest, DraggingScrollsWithoutSelecting)
{
    names.sections = {numbered(100)};
    fill();
    TableViewCell *cell = table->cellForRow({0, 5});
    // The points are in the cell's coordinates. The finger moves 200 up, and the list follows it
    // one to one to the offset 200, so the distance before the drag was recognised is not lost.
    ScreenTestHelpers::drag(cell, QPoint(100, 30), QPoint(100, -170));
    EXPECT_EQ(table->contentOffsetY(), 200);
    EXPECT_TRUE(names.selected.isEmpty());
}

TEST_F(TableViewTest, InsertAndDeleteKeepSelectionOnTheSameData)
{
    names.sections = {numbered(5)};
    fill();
    table->selectRow({0, 2});
    // Data first, then the table: insertRows describes a change that the source must already show.
    names.sections[0].insert(0, "new");
    table->insertRows({{0, 0}});
    // The selection belongs to the data and not to the number, so "row 2" is now found at 3.
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 3}));
    EXPECT_EQ(ScreenTestHelpers::tableRowTexts(table).first(), QString("new | first"));
    // Index 3 is the selected "row 2" after the insertion. Deleting it must clear the selection
    // and not pass it to the row that moves up.
    names.sections[0].removeAt(3);
    table->deleteRows({{0, 3}});
    EXPECT_FALSE(table->indexPathForSelectedRow().isValid()) << "the selected row was deleted";
    // Five rows, one added and one removed.
    EXPECT_EQ(table->numberOfRowsInSection(0), 5);

    names.sections[0][1] = "changed";
    table->reloadRows({{0, 1}});
    EXPECT_EQ(ScreenTestHelpers::tableRowTexts(table).at(1), QString("changed"));
}

TEST_F(TableViewTest, LeftSwipeRevealsActionsThatRunTheirHandler)
{
    names.sections = {numbered(3)};
    fill();
    TableViewCell *cell = table->cellForRow({0, 1});
    // Goes 100 points left and 2 down: a real finger is not exact, and the small drift must not
    // turn the swipe into a scroll.
    ScreenTestHelpers::drag(cell, QPoint(300, 20), QPoint(200, 22));
    ASSERT_TRUE(cell->isShowingSwipeActions());
    const auto buttons = cell->swipeActionButtons();
    ASSERT_EQ(buttons.size(), 2);
    // The list of buttons follows the order of the actions, but they are laid out from the right
    // edge inwards, so the first has the largest x.
    EXPECT_GT(buttons.at(0)->x(), buttons.at(1)->x()) << "the first action sits at the right edge";
    EXPECT_TRUE(names.selected.isEmpty());
    ASSERT_TRUE(ScreenTestHelpers::pressButton(cell, "删除"));
    // The handler gets the path of the swiped row, and running it closes the buttons without a
    // further call.
    EXPECT_EQ(names.deleted, QList<IndexPath>({{0, 1}}));
    EXPECT_FALSE(cell->isShowingSwipeActions());

    ASSERT_TRUE(table->revealSwipeActions({0, 2}));
    // A different row from the open one is tapped. The tap is used up by closing, wherever it
    // lands, so it selects nothing.
    table->tapRow({0, 0});
    EXPECT_TRUE(names.selected.isEmpty()) << "a tap while actions show only closes them";
    EXPECT_FALSE(table->cellForRow({0, 2})->isShowingSwipeActions());
}

// A row closes its actions when one is tapped (a sheet it opened was then
// cancelled): the next tap on a row opens that row.
TEST_F(TableViewTest, ARowClosedByItsOwnActionHoldsBackNoTap)
{
    names.sections = {numbered(3)};
    fill();
    TableViewCell *cell = table->cellForRow({0, 1});
    ScreenTestHelpers::drag(cell, QPoint(300, 20), QPoint(200, 22));
    ASSERT_TRUE(cell->isShowingSwipeActions());
    // The action closes the row by itself. From here on no tap is owed to closing it.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(cell, "删除"));
    ASSERT_FALSE(cell->isShowingSwipeActions());
    // In the test above a tap with open buttons only closed them. Here they are shut already, so
    // this one must select; a mark left over from the open state would swallow it.
    ScreenTestHelpers::click(table->cellForRow({0, 2}));
    EXPECT_EQ(names.selected, QList<IndexPath>({{0, 2}}));
    EXPECT_TRUE(table->cellForRow({0, 2})->isSelected());
}

TEST_F(TableViewTest, ASwipedRowSlidesItsWholeContentAsideAndATapSlidesItBack)
{
    // The long names make the title fill the row, so that a slide can be told from a squeeze. The
    // 40 rows, 1760 points in all, leave room for the scrolling at the end.
    names.sections = {numbered(40, "a row whose name is long enough to reach the disclosure mark ")};
    fill();
    ScreenTestHelpers::settle();
    ASSERT_EQ(window->size(), QSize(375, 667));
    QWidget *viewport = table->viewport();
    TableViewCell *cell = table->cellForRow({0, 1});
    ASSERT_TRUE(cell);
    Label *title = cell->textLabel();
    auto *indicator = cell->findChild<QWidget *>("disclosureIndicator");
    ASSERT_TRUE(indicator);
    // Places are taken relative to the cell and not to the direct parent, since it is the content
    // view between them that may move.
    const QRect titleBefore(title->mapTo(cell, QPoint(0, 0)), title->size());
    const int indicatorBefore = indicator->mapTo(cell, QPoint(0, 0)).x();
    const QPoint mid = cell->mapTo(viewport, cell->rect().center());

    // A drag of 160 points to the left along the middle of the row, from 100 right of the centre
    // to 60 left of it.
    HandInput::drag(viewport, mid + QPoint(100, 0), mid - QPoint(60, 0), 8, 10);
    ScreenTestHelpers::settle();
    const QList<Button *> buttons = cell->swipeActionButtons();
    ASSERT_EQ(buttons.size(), 2);
    // Adds up the widths of both buttons, which is how far the content must have moved.
    int slide = 0;
    for (Button *button : buttons) {
        EXPECT_FALSE(HandInput::seenIn(button, cell).isEmpty()) << qPrintable(button->currentTitle());
        slide += button->width();
    }
    // The last button is the leftmost. If it starts where the row's width less all button widths
    // is, the buttons fill the end of the row without a gap.
    EXPECT_EQ(buttons.last()->geometry().left(), cell->width() - slide) << "the buttons fill the row's end";
    // Slid, not squeezed: the name keeps its width, its start goes past the
    // row's left edge, and the mark moves along to just left of the buttons.
    EXPECT_EQ(title->width(), titleBefore.width());
    EXPECT_EQ(title->mapTo(cell, QPoint(0, 0)).x(), titleBefore.left() - slide);
    EXPECT_EQ(indicator->mapTo(cell, QPoint(0, 0)).x(), indicatorBefore - slide);
    // The visible part of the title starts at the cell's edge although the title itself starts
    // further left: the row cuts it off and it does not spill out.
    EXPECT_EQ(HandInput::seenIn(title, cell).left(), 0) << "cut at the edge";
    EXPECT_LE(HandInput::seenIn(indicator, cell).right(), buttons.last()->geometry().left());

    struct Case {
        const char *name;
        QPoint tap;  // in the viewport
    };
    // The first tap is on the same row, left of its buttons, the second three rows below. Either
    // place must close the row and do nothing else.
    const Case taps[] = {
        {"on the slid content", mid - QPoint(120, 0)},
        {"on another row", cell->mapTo(viewport, cell->rect().center()) + QPoint(0, 44 * 3)},
    };
    for (const Case &c : taps) {
        // The drag above left the row open for the first round; its tap closes it, so the second
        // round has to open it again.
        if (!cell->isShowingSwipeActions()) {
            ASSERT_TRUE(table->revealSwipeActions({0, 1})) << c.name;
        }
        HandInput::tap(viewport, c.tap);
        ScreenTestHelpers::settle();
        EXPECT_FALSE(cell->isShowingSwipeActions()) << c.name;
        EXPECT_EQ(QRect(title->mapTo(cell, QPoint(0, 0)), title->size()), titleBefore) << c.name << ": back in place";
        EXPECT_EQ(indicator->mapTo(cell, QPoint(0, 0)).x(), indicatorBefore) << c.name;
        EXPECT_TRUE(names.selected.isEmpty()) << c.name << ": the tap only closed the buttons";
    }

    // A row swiped aside and scrolled away comes back from the pool in place.
    ASSERT_TRUE(table->revealSwipeActions({0, 1}));
    // Two drags of 500 points each bring the list about 1000 down, which takes the open row far
    // out of view and its cell back to the pool.
    HandInput::drag(viewport, QPoint(150, 600), QPoint(150, 100), 10, 0);
    HandInput::drag(viewport, QPoint(150, 600), QPoint(150, 100), 10, 0);
    ScreenTestHelpers::settle();
    // Without any reuse the loop below would look at new cells only and say nothing about the
    // pool.
    ASSERT_GT(names.cellsAsked, names.cellsMade) << "cells were reused";
    for (TableViewCell *shown : table->visibleCells()) {
        EXPECT_FALSE(shown->isShowingSwipeActions());
        // An x of 0 means the content is back in place. A slide left on a recycled cell would show
        // up as another row standing aside.
        EXPECT_EQ(shown->contentView()->x(), 0);
    }
}

TEST_F(TableViewTest, SectionIndexScrollsToItsSection)
{
    for (int s = 0; s < 5; ++s)
        names.sections.append(numbered(10));
    names.headers = {"A", "B", "C", "D", "E"};
    names.index = names.headers;
    fill();
    ASSERT_TRUE(table->sectionIndexBar()->isVisible());
    // Choosing the fourth letter has to bring the header of section 3 to the top of the view. Each
    // section is 28 + 10 * 44 = 468 high, so that is at 1404, still within the range the list can
    // scroll.
    table->sectionIndexBar()->choose(3);
    EXPECT_EQ(table->contentOffsetY(), table->rectForHeaderInSection(3).top());
}

TEST_F(TableViewTest, GroupedSeparatorsAndHeaderFooterViews)
{
    auto *grouped = new TableView(TableView::Style::Grouped, screen);
    grouped->setGeometry(screen->rect());
    grouped->show();
    auto *header = new QWidget();
    // Only the height counts: the table stretches the view to its own width, as the geometry below
    // shows.
    header->resize(10, 60);
    grouped->setTableHeaderView(header);
    names.sections = {{"a", "b"}};
    // No delegate is set, so the table works with its own default heights throughout.
    grouped->setDataSource(&names);
    // The table's header view takes 60, and a grouped section without a title still has 20 above
    // its first row.
    EXPECT_EQ(grouped->rectForRow({0, 0}).top(), 60 + 20);
    EXPECT_EQ(header->geometry(), QRect(0, 0, grouped->viewport()->width(), 60));
    auto *footer = new QWidget();
    footer->resize(10, 40);
    grouped->setTableFooterView(footer);
    // Header view 60, space above the section 20, two rows 88, space below it 10 and footer view
    // 40, together 218.
    EXPECT_EQ(grouped->contentHeight(), 60 + 20 + 88 + 10 + 40);
}

TEST_F(TableViewTest, AReloadAskedWhileRowsAreBeingMadeLeavesEveryRowInViewShown)
{
    // A cell's data arriving while the table fills (a count, a cached
    // picture) reloads from inside the data source; the rows made before
    // and after must all end shown where they belong, rows or sections
    // that went away included.
    struct Reloading : Names {
        // The change strikes at the third row, when two cells are already made and the rest are
        // still to come.
        int reloadAt = 2;
        std::function<void(TableView *)> change;
        TableViewCell *cellForRow(TableView *table, const IndexPath &path) override
        {
            // The cell is filled before the change runs, so it may show data that the reload has
            // replaced by the time it is returned.
            TableViewCell *cell = Names::cellForRow(table, path);
            if (path.row == reloadAt && change) {
                // Moved out and cleared before the call, because the reload asks for this same row
                // again. Left in place, the change would start itself over without end.
                auto once = std::move(change);
                change = nullptr;
                once(table);
            }
            return cell;
        }
    };
    const QList<std::function<void(Reloading &, TableView *)>> changes = {
        [](Reloading &, TableView *t) { t->reloadData(); },
        [](Reloading &r, TableView *t) { r.sections[0].removeLast(); t->reloadData(); },
        [](Reloading &r, TableView *t) { r.sections = {numbered(3, "new ")}; t->reloadData(); },
        [](Reloading &, TableView *t) { t->reloadRows({{0, 0}}); },
    };
    for (int i = 0; i < changes.size(); ++i) {
        Reloading source;
        source.sections = {numbered(8)};
        const auto change = changes.at(i);
        source.change = [&source, change](TableView *t) { change(source, t); };
        table->setDataSource(&source);
        // Read after the table was filled, because the change may have dropped rows: the four
        // cases end with 8, 7, 3 and 8. All of them fit in the view, so every row must have a
        // cell.
        const int rows = source.sections.at(0).size();
        for (int row = 0; row < rows; ++row) {
            TableViewCell *cell = table->cellForRow({0, row});
            ASSERT_NE(cell, nullptr) << "change " << i << " row " << row;
            EXPECT_TRUE(cell->isVisible()) << "change " << i << " row " << row;
            // The row's place in the content less the scroll offset is its place in the viewport,
            // so a cell left at an old position fails here.
            EXPECT_EQ(cell->geometry().top(), table->rectForRow({0, row}).top() - table->contentOffsetY())
                << "change " << i << " row " << row;
            EXPECT_EQ(cell->textLabel()->text(), source.sections.at(0).at(row)) << "change " << i << " row " << row;
        }
        int shown = 0;
        // Hidden children are pooled cells and may remain. A visible one beyond the row count
        // would be a cell of the interrupted fill that nobody owns any more.
        for (TableViewCell *cell : table->viewport()->findChildren<TableViewCell *>())
            shown += cell->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, rows) << "change " << i << ": no stale cell left shown";
        table->setDataSource(nullptr);
    }
}

TEST_F(TableViewTest, RowsLeftWithUpdatesOffDrawAgainWithTheTable)
{
    // Rows were seen with their updates off under a viewport whose updates
    // were on: they never drew. The next time the viewport draws, they do.
    names.sections = {numbered(6)};
    names.headers = {"A"};
    fill();
    ASSERT_FALSE(table->visibleCells().isEmpty());
    // Sets the attribute on the cell directly, leaving the viewport's own state alone, which gives
    // a row that does not draw inside a viewport that does.
    for (TableViewCell *cell : table->visibleCells())
        cell->setAttribute(Qt::WA_UpdatesDisabled);
    table->headerViewForSection(0)->setAttribute(Qt::WA_UpdatesDisabled);
    // Grabbing makes the viewport paint, and that is the moment at which the table has to switch
    // its rows and headers on again.
    table->viewport()->grab();
    for (TableViewCell *cell : table->visibleCells())
        EXPECT_TRUE(cell->updatesEnabled()) << qPrintable(cell->textLabel()->text());
    EXPECT_TRUE(table->headerViewForSection(0)->updatesEnabled());
}

TEST_F(TableViewTest, MissingCellIsLoggedNotFatal)
{
    struct Empty : TableViewDataSource {
        int numberOfRowsInSection(TableView *, int) override { return 3; }
        // Three rows are promised and none is delivered. The table must pass over the null and end
        // up with no visible cells.
        TableViewCell *cellForRow(TableView *, const IndexPath &) override { return nullptr; }
    } empty;
    table->setDataSource(&empty);
    EXPECT_TRUE(table->visibleCells().isEmpty());
    table->setDataSource(nullptr);
}

namespace {
// The log sink below is a lambda that captures nothing, so it can only reach a variable with
// static storage.
QStringList g_logLines;
}  // namespace

// A chat emptied while the pull at its top still settled asked its list for
// rows it no longer had, and Qt's index check ended the program.
TEST_F(TableViewTest, RowsDroppedWithoutAReloadAreNotAskedForAsAPullSettles)
{
    struct Dropping : Names {
        int beyond = 0;
        TableViewCell *cellForRow(TableView *table, const IndexPath &path) override
        {
            // Rows that still exist go the usual way. Those beyond the data are counted and get an
            // empty cell, because the base class would index past the end of the list.
            if (path.row < sections.value(path.section).size())
                return Names::cellForRow(table, path);
            ++beyond;
            return new TableViewCell(TableViewCell::CellStyle::Default, QString(), table);
        }
    } source;
    source.sections = {numbered(30)};
    table->setDataSource(&source);
    table->setDelegate(&source);
    g_logLines.clear();
    Log::setSink([](const QString &line) { g_logLines.append(line); });
    QWidget *viewport = table->viewport();
    // The finger pulls the first rows down (the last ones leave the view)
    // and lets go once the source has dropped all but three.
    HandInput::drag(viewport, QPoint(150, 100), QPoint(150, 250), 6, 0, false);
    // The source shrinks without any reload, so the table still has 30 rows laid out when it
    // starts to settle.
    source.sections = {numbered(3)};
    HandInput::release(viewport, QPoint(150, 250));
    QTest::qWait(600);  // the settle takes 250 ms
    // Taken out before the checks, so that later log lines do not land in the list.
    Log::setSink(nullptr);
    // The table has to compare its layout with the source before asking for cells. It then shows
    // the three rows left and says in the log that it found a difference.
    EXPECT_EQ(source.beyond, 0);
    EXPECT_EQ(table->contentOffsetY(), 0);
    EXPECT_EQ(ScreenTestHelpers::tableRowTexts(table), (QStringList{"row 0 | first", "row 1", "row 2"}));
    EXPECT_TRUE(std::any_of(g_logLines.cbegin(), g_logLines.cend(),
                            [](const QString &line) { return line.contains("than the table laid out"); }))
        << g_logLines.join('\n').toStdString();
}

TEST_F(TableViewTest, ClearedOrDestroyedDataSourceAndDelegateAreNeverCalledAgain)
{
    // Clearing either (as a screen does when it goes) empties the table
    // without a call: no scroll report, no row asked.
    for (const bool clearDataSource : {true, false}) {
        names.sections = {numbered(100)};
        fill();
        // Emptying a list that is scrolled down changes its offset, which is exactly when a scroll
        // report would go to a delegate that is on its way out.
        table->scrollToRow({0, 99}, TableView::ScrollPosition::Bottom);
        ASSERT_GT(table->contentOffsetY(), 0);
        const int scrolls = names.scrolls;
        const int asked = names.cellsAsked;
        if (clearDataSource)
            table->setDataSource(nullptr);
        else
            table->setDelegate(nullptr);
        EXPECT_EQ(names.scrolls, scrolls) << clearDataSource;
        EXPECT_EQ(names.cellsAsked, asked) << clearDataSource;
        // Holds in both rounds: without its delegate the table counts as empty too, even though
        // the data source is still set.
        EXPECT_EQ(table->numberOfSections(), 0);
        EXPECT_EQ(table->contentOffsetY(), 0);
        EXPECT_TRUE(table->visibleCells().isEmpty());
    }

    // A data source owned apart from the table and destroyed before it
    // (a screen's member) is dropped from the table.
    auto gone = std::make_unique<Names>();
    gone->sections = {numbered(100)};
    table->setDataSource(gone.get());
    table->setDelegate(gone.get());
    table->scrollToRow({0, 99}, TableView::ScrollPosition::Bottom);
    // Destroyed while the table still holds it in both roles. Both pointers must read null
    // afterwards, or the reload and the scroll that follow would call into freed memory.
    gone.reset();
    EXPECT_EQ(table->dataSource(), nullptr);
    EXPECT_EQ(table->delegate(), nullptr);
    table->reloadData();
    table->setContentOffsetY(0);
    EXPECT_EQ(table->numberOfSections(), 0);

    // And the other way round: a table gone first leaves the data source
    // nothing to tell.
    auto survivor = std::make_unique<Names>();
    survivor->sections = {numbered(3)};
    auto *shortLived = new TableView(TableView::Style::Plain, screen);
    shortLived->setDataSource(survivor.get());
    shortLived->setDelegate(survivor.get());
    // The table goes first here. When the source is then destroyed it must no longer know the
    // table, so the link has to be undone from either side.
    delete shortLived;
    survivor.reset();
}

namespace {

// A row that takes a press-and-hold, as the file and sign-in rows do.
class HoldingCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    int holds = 0;

protected:
    // Returning true says that the cell has used the hold, so the release that follows is no tap
    // on the row.
    bool pressHeld(const QPoint &) override
    {
        ++holds;
        return true;
    }
};

class HoldingNames : public Names {
public:
    // Adds up the holds of the cells that still exist; a deleted cell has turned null in the list
    // and counts as 0.
    int holds() const
    {
        int total = 0;
        for (const auto &cell : made)
            total += cell ? cell->holds : 0;
        return total;
    }
    TableViewCell *cellForRow(TableView *table, const IndexPath &path) override
    {
        // Makes a new cell for every request, with no identifier, so cells are not recycled and
        // each hold counter belongs to one row.
        auto *cell = new HoldingCell(TableViewCell::CellStyle::Subtitle, QString(), table);
        cell->textLabel()->setText(sections[path.section][path.row]);
        cell->detailTextLabel()->setText(QStringLiteral("12 KB 张三"));
        made.append(cell);
        return cell;
    }
    // Weak pointers, because the table may delete the cells while this list goes on.
    QList<QPointer<HoldingCell>> made;
};

}  // namespace

TEST_F(TableViewTest, AHandDragsPullsTurnsTheWheelSwipesAndHolds)
{
    // Rows of 44 points; what the user sees after each gesture on a fresh list.
    struct Case {
        const char *name;
        // Where the finger still rests when it has not let go (null: lifted).
        std::function<QPoint(QWidget *viewport)> gesture;
        int offsetDuring;  // the list's offset before the finger lets go (INT_MIN: not checked)
        int offsetAfter;   // once the list has come to rest
        int holds;
        int selected;
        bool swiped;
    };
    const QPoint row3(150, 3 * 44 + 20);
    // Makes a gesture that drags and leaves the finger resting at the end point, which it returns
    // so that the test can lift it there later. All is captured by value, as the gesture runs
    // after this call has returned.
    const auto dragTo = [](QPoint from, QPoint to, int steps, int pauseMs) {
        return [=](QWidget *v) {
            HandInput::drag(v, from, to, steps, pauseMs, false);
            return to;
        };
    };
    const Case cases[] = {
        {"drag up", dragTo(QPoint(150, 400), QPoint(150, 200), 6, 0), 200, 200, 0, 0, false},
        {"pull down at the top", dragTo(QPoint(150, 100), QPoint(150, 190), 6, 0), -90, 0, 0, 0, false},
        {"wheel down a notch", [](QWidget *v) { HandInput::wheel(v, QPoint(150, 300), -120); return QPoint(); }, INT_MIN, 60, 0, 0, false},
        {"wheel up at the top", [](QWidget *v) { HandInput::wheel(v, QPoint(150, 300), 120); return QPoint(); }, INT_MIN, 0, 0, 0, false},
        {"tap", [row3](QWidget *v) { HandInput::tap(v, row3); return QPoint(); }, INT_MIN, 0, 0, 1, false},
        {"hold still", [row3](QWidget *v) { HandInput::press(v, row3); QTest::qWait(700); return row3; }, INT_MIN, 0, 1, 0, false},
        {"slow swipe left", dragTo(row3, row3 - QPoint(120, 0), 8, 100), 0, 0, 0, 0, true},
    };
    for (const Case &c : cases) {
        HoldingNames source;
        source.sections = {numbered(100)};
        table->setContentOffsetY(0);
        table->setDataSource(&source);
        table->setDelegate(&source);
        QWidget *viewport = table->viewport();
        const QPoint finger = c.gesture(viewport);
        // A gesture that has already let go has no state "during" to look at, so its cases skip
        // this check.
        if (c.offsetDuring != INT_MIN) {
            EXPECT_EQ(table->contentOffsetY(), c.offsetDuring) << c.name;
            if (c.offsetDuring < 0) {
                // A pull gives a negative offset, and the first row moves down by as much: at -90
                // its top is at 90.
                EXPECT_EQ(table->cellForRow({0, 0})->geometry().top(), -c.offsetDuring) << c.name << ": rows follow";
            }
        }
        EXPECT_EQ(source.holds(), c.holds) << c.name;
        // The row all the tap, hold and swipe cases touch. It may be out of view after a scroll,
        // and then the pointer is null and counts as not swiped.
        TableViewCell *swipedRow = table->cellForRow({0, 3});
        EXPECT_EQ(swipedRow && swipedRow->isShowingSwipeActions(), c.swiped) << c.name;
        if (c.swiped && swipedRow) {
            // What shows of the name and detail ends where the buttons begin.
            const int buttonsLeft = swipedRow->swipeActionButtons().last()->geometry().left();
            for (Label *label : {swipedRow->textLabel(), swipedRow->detailTextLabel()}) {
                const QRect seen = HandInput::seenIn(label, swipedRow);
                EXPECT_FALSE(seen.isEmpty()) << c.name << " " << qPrintable(label->text());
                EXPECT_LE(seen.right(), buttonsLeft) << c.name << " " << qPrintable(label->text());
                EXPECT_GE(seen.left(), 0) << c.name;
            }
        }
        // A null point means the gesture lifted the finger itself. Releasing again would send a
        // second release without a press.
        if (!finger.isNull())
            HandInput::release(viewport, finger);
        // Leaves time for a pulled list to go back, which takes 250 ms.
        QTest::qWait(350);
        EXPECT_EQ(table->contentOffsetY(), c.offsetAfter) << c.name;
        // Compared again because the release must neither count the same hold twice nor start a
        // new one.
        EXPECT_EQ(source.holds(), c.holds) << c.name << ": after letting go";
        EXPECT_EQ(source.selected.size(), c.selected) << c.name << ": a hold, a drag or a swipe is no tap";
        table->hideSwipeActions();
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
}

TEST_F(TableViewTest, AHeldRowWhoseCellTakesNoHoldGoesToTheDelegate)
{
    struct Holding : Names {
        QList<IndexPath> held;
        // The cells of this source do not take a hold themselves, so the question goes on to the
        // delegate. True uses it up and keeps the release from selecting the row.
        bool pressHeldOnRow(TableView *, const IndexPath &path) override
        {
            held.append(path);
            return true;
        }
    } source;
    source.sections = {numbered(10)};
    table->setDataSource(&source);
    table->setDelegate(&source);
    const QPoint row2(150, 2 * 44 + 20);
    HandInput::press(table->viewport(), row2);
    // Waits a little longer than the hold time, so that the hold has surely fired before the
    // finger lifts.
    QTest::qWait(TableView::kPressHoldMs + 200);
    HandInput::release(table->viewport(), row2);
    EXPECT_EQ(source.held, QList<IndexPath>({{0, 2}}));
    EXPECT_TRUE(source.selected.isEmpty()) << "the held row is not tapped";
    // A slow drag that began first is no hold.
    HandInput::drag(table->viewport(), row2 + QPoint(0, 100), row2, 8, 90);
    EXPECT_EQ(source.held.size(), 1);
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
}

TEST_F(TableViewTest, IndexLettersLieAboveTheRowsOfAListFilledBeforeItShows)
{
    // Filled before the window shows (a second company's contacts), after,
    // and filled then scrolled: the letters are what a tap at the edge hits.
    for (const bool fillFirst : {true, false}) {
        // The page is a window of its own, since the fixture's window is already showing and could
        // not give the case of a list filled beforehand.
        auto page = std::make_unique<QWidget>();
        page->resize(375, 667);
        auto *list = new TableView(TableView::Style::Plain, page.get());
        list->setGeometry(page->rect());
        Names source;
        for (int s = 0; s < 6; ++s)
            source.sections.append(numbered(6));
        source.headers = {"A", "C", "D", "J", "L", "W"};
        source.index = source.headers;
        if (fillFirst) {
            list->setDataSource(&source);
            list->setDelegate(&source);
        }
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        if (!fillFirst) {
            list->setDataSource(&source);
            list->setDelegate(&source);
        }
        TableSectionIndexBar *bar = list->sectionIndexBar();
        QWidget *viewport = list->viewport();
        ASSERT_TRUE(bar->isVisible()) << fillFirst;
        // The bar is a strip 16 wide along the right edge and as high as the view, lying over the
        // rows and not taking width from them.
        EXPECT_EQ(bar->geometry(), QRect(viewport->width() - 16, 0, 16, viewport->height())) << fillFirst;
        for (int i = 0; i < 6; ++i) {
            // The middle of each letter's line, and of a section header row.
            const QPoint letter(viewport->width() - 8, viewport->height() / 2 - 3 * 14 + i * 14 + 7);
            EXPECT_EQ(viewport->childAt(letter), bar) << fillFirst << " letter " << i;
        }
        // A point 14 down is the middle of the first header, which is 28 high. The headers are
        // made along with the rows and must not end up above the bar either.
        EXPECT_EQ(viewport->childAt(QPoint(viewport->width() - 8, 14)), bar) << fillFirst << " over a header";
        // Letter 3 starts at the middle of the view, as 3 * 14 cancels the 42, so 7 below the
        // middle is the centre of J.
        HandInput::tap(viewport, QPoint(viewport->width() - 8, viewport->height() / 2 + 7));
        EXPECT_EQ(list->contentOffsetY(), list->rectForHeaderInSection(3).top()) << fillFirst << ": J was tapped";
        // The source is declared after the page and so is destroyed before it; it is taken out of
        // the table first.
        list->setDataSource(nullptr);
        list->setDelegate(nullptr);
    }
}

TEST(TableViewCellAccessory, APictureKeepsTheSizeItsViewWasGivenAndSitsInTheRow)
{
    // The cell stands alone without a table, so its layout depends on its size and content only.
    TableViewCell cell(TableViewCell::CellStyle::Default, QStringLiteral("row"));
    cell.resize(375, 70);
    auto *logo = new ImageView();
    logo->setFixedSize(44, 44);
    // The picture is much larger than the view's fixed 44 points. A layout that asked the picture
    // for its size would let it grow beyond the row, which is 70 high.
    QImage big(180, 180, QImage::Format_RGB32);
    big.fill(Qt::blue);
    logo->setImage(big);
    cell.setAccessoryView(logo);
    cell.show();
    ScreenTestHelpers::settle();
    EXPECT_EQ(logo->size(), QSize(44, 44));
    // Centred in the height: (70 - 44) / 2 = 13.
    EXPECT_EQ(logo->y(), 13);
    EXPECT_LE(logo->geometry().right(), 374);

    // With a disclosure indicator too, the chevron stands after the picture
    // where other rows have it: at the right edge, centred.
    TableViewCell plain(TableViewCell::CellStyle::Default, QStringLiteral("row"));
    plain.resize(375, 70);
    plain.setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    plain.show();
    cell.setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    ScreenTestHelpers::settle();
    auto *chevron = cell.findChild<QWidget *>(QStringLiteral("disclosureIndicator"));
    const auto *expected = plain.findChild<QWidget *>(QStringLiteral("disclosureIndicator"));
    ASSERT_TRUE(chevron && expected);
    EXPECT_TRUE(chevron->isVisible());
    EXPECT_EQ(chevron->geometry(), expected->geometry());
    EXPECT_NEAR(chevron->geometry().center().y(), 35, 1);
    EXPECT_EQ(logo->size(), QSize(44, 44));
    EXPECT_EQ(logo->y(), 13);
    // The picture makes way for the chevron and leaves more than 4 points between them; its size
    // and height in the row stay as they were.
    EXPECT_LT(logo->geometry().right(), chevron->x() - 4);
    // The content view ends before the picture, so a long title cannot run under it.
    EXPECT_LE(cell.contentView()->geometry().right(), logo->x());
}

namespace {

// Rows of a title, every other one with a second line under it.
class Remarks : public TableViewDataSource, public TableViewDelegate {
public:
    // Odd rows have a remark with their number and even rows an empty text, so neighbours always
    // differ. The checks call the same function to learn what a row should show.
    static QString remark(int row) { return row % 2 ? QStringLiteral("备注 %1").arg(row) : QString(); }
    int numberOfRowsInSection(TableView *, int) override { return 40; }
    int heightForRow(TableView *, const IndexPath &) override { return 55; }
    TableViewCell *cellForRow(TableView *table, const IndexPath &path) override
    {
        TableViewCell *cell = table->dequeueReusableCell("remark");
        if (!cell)
            cell = new TableViewCell(TableViewCell::CellStyle::Subtitle, "remark");
        cell->textLabel()->setText(QStringLiteral("第 %1 行").arg(path.row));
        // Set even when empty, because a recycled cell may still hold another row's remark. This
        // call alone has to make the cell hide or show the line and move its title.
        cell->detailTextLabel()->setText(remark(path.row));
        return cell;
    }
};

} // namespace

// A recycled row keeps its size, so nothing but its new texts can tell it
// whether its second line shows and where its title sits.
TEST_F(TableViewTest, RecycledRowsShowTheirSecondLineExactlyWhenTheyHaveOne)
{
    Remarks remarks;
    table->setDataSource(&remarks);
    table->setDelegate(&remarks);
    const auto checkShownRows = [&](const QString &when) {
        int shown = 0;
        for (TableViewCell *cell : table->visibleCells()) {
            // The row is asked from the cell itself, since after a scroll the order in the list
            // says nothing about which row it is.
            const int row = cell->indexPath().row;
            const QString expected = Remarks::remark(row);
            Label *title = cell->textLabel();
            Label *detail = cell->detailTextLabel();
            // Asks whether the label would show inside its cell, regardless of whether the cell or
            // the window is visible at the moment.
            EXPECT_EQ(detail->isVisibleTo(cell), !expected.isEmpty()) << when.toStdString() << ", row " << row;
            if (expected.isEmpty()) {
                // With one line the title is centred in the 55 points of the row, around 27.
                EXPECT_NEAR(title->geometry().center().y(), 27, 1) << when.toStdString() << ", row " << row;
            } else {
                EXPECT_EQ(detail->text(), expected);
                EXPECT_LT(title->geometry().bottom(), detail->y()) << when.toStdString() << ", row " << row;
                // With two lines the title must have moved up by more than 3, which a title still
                // sitting at the one-line place does not meet.
                EXPECT_LT(title->geometry().center().y(), 27 - 3) << when.toStdString() << ", row " << row;
                EXPECT_LE(detail->geometry().bottom(), 55);
            }
            ++shown;
        }
        // Keeps the check from passing on an empty table; about 12 rows of 55 fit in the view.
        EXPECT_GT(shown, 5) << when.toStdString();
    };
    checkShownRows("first shown");
    // Moves by odd and even numbers of rows hand cells over between rows
    // with and without a second line.
    for (const int rows : {1, 3, 2, 5, -4, -7}) {
        // Upward moves start low and downward moves start high, so that the longest ones, 5 * 55 =
        // 275 and 7 * 55 = 385 points, end inside the view.
        const int y = rows > 0 ? 450 : 50;
        ScreenTestHelpers::drag(table->viewport(), QPoint(100, y), QPoint(100, y - 55 * rows));
        ScreenTestHelpers::settle();
        checkShownRows(QStringLiteral("after moving %1 rows").arg(rows));
    }
    // A reload hands the same cells out again with no scrolling, so here too the new texts alone
    // decide the layout.
    table->reloadData();
    ScreenTestHelpers::settle();
    checkShownRows("after a reload");
}
