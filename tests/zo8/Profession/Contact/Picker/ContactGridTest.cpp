// The member grids and their hosting cell, driven on the offscreen platform
// at the widths of the phones they lay out for.

#include "../Screens/ContactScreensFixture.h"

#include "../../../ChosenFontSizeFixture.h"
#include "../../../e2e/census/FontCensus.h"

#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/PelmoImage.h"
#include "Profession/Contact/Picker/ContactAddCollectionViewCell.h"
#include "Profession/Contact/Picker/ContactCollectionViewCell.h"
#include "Profession/Contact/Picker/ContactCollectionViewCellWithArrow.h"
#include "Profession/Contact/Picker/ContactCollectionViewDataSource.h"
#include "Profession/Contact/Picker/ContactCollectionViewDataSourceWithArrow.h"
#include "Profession/Contact/Picker/ContactDeleteCollectionViewCell.h"
#include "Profession/Contact/Picker/ContactGridControlCell.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Contact/Picker/ContactsEditTableViewCell.h"
#include "Profession/Contact/Screens/FriendContactsViewController.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <algorithm>

namespace {

using Person = std::shared_ptr<ContactData>;

// Puts a plain controller inside a navigation controller at the window's root. Grids take the
// presenter as their father controller, while pushed profiles and presented pickers are then found
// on nav.
class ContactGridTest : public ContactScreensTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines after it use the window inherited from
        // there.
        ContactScreensTest::SetUp();
        presenter = new BaseViewController();
        nav = new NavContactViewController(presenter);
        window->setRootViewController(nav);
        ScreenTestHelpers::settle();
    }

    void setScreenWidth(int width)
    {
        // The height stays at 667; the grids choose their layout by width alone in these tests.
        window->resize(width, 667);
        // A resize may arrive later, and a grid measured before it would use the old width. A
        // failed ASSERT leaves this helper but not the calling test, so the test would carry on at
        // the wrong width.
        ASSERT_TRUE(waitUntil([&] { return window->width() == width; }, 2000)) << width;
    }

    // Mids run from m0 upwards, so tests can name a member by its position. Each call makes new
    // records, so marks set on one list do not show up in another.
    static QList<Person> people(int count)
    {
        QList<Person> out;
        for (int i = 0; i < count; ++i) {
            auto c = std::make_shared<CompanyContactData>();
            c->mid = QStringLiteral("m%1").arg(i);
            c->setCoId(kCompany);
            c->mName = QStringLiteral("Member %1").arg(i);
            out.append(c);
        }
        return out;
    }

    // A hosting cell of the screen's width showing the grid, as a table row
    // would: sized by calculate(), then configured.
    ContactsEditTableViewCell *host(const std::shared_ptr<ContactGridDataSource> &grid)
    {
        // The width is read from the window, so setScreenWidth() has to come before this call.
        // Heights can be fractional, such as 77.6 for an item at 414, and are rounded up because
        // cutting them off would clip the last row.
        auto *cell = new ContactsEditTableViewCell();
        cell->setParent(presenter);
        cell->resize(window->width(), int(std::ceil(ContactsEditTableViewCell::calculate(grid))));
        // Reparenting a QWidget hides it, so it has to be shown again after setParent(), or no
        // child would count as visible.
        cell->show();
        cell->configuration(grid);
        return cell;
    }

    // Picks the visible cells of one class, derived classes included: asking for
    // ContactGridControlCell returns both the add and the delete control. The order is that of
    // visibleCells(), so sort the result where the position on screen matters.
    template <class Cell>
    static QList<Cell *> cellsOf(CollectionView *view)
    {
        QList<Cell *> out;
        for (CollectionViewCell *cell : view->visibleCells())
            if (auto *c = qobject_cast<Cell *>(cell))
                out.append(c);
        return out;
    }

    BaseViewController *presenter = nullptr;
};

}  // namespace

TEST_F(ContactGridTest, GeometryFollowsTheScreenWidth)
{
    struct Case {
        int width;
        bool arrow;
        int perRow;
        double margin;
        QSizeF item;
    };
    // The margin stands at both edges and between items, so the item width is (width - (perRow +
    // 1) * margin) / perRow. At 414 plain that is (414 - 6 * 21) / 5 = 57.6, at 375 with arrows
    // (375 - 5 * 14) / 4 = 76.25. Plain items are 20 higher than wide, arrow items 4. A width of
    // 390 shares its margins with 320, not with 375.
    const QList<Case> cases{
        {414, false, 5, 21, {57.6, 77.6}}, {375, false, 4, 27, {60, 80}},      {320, false, 4, 24, {50, 70}},
        {390, false, 4, 24, {67.5, 87.5}}, {414, true, 5, 8, {73.2, 77.2}},    {375, true, 4, 14, {76.25, 80.25}},
        {320, true, 4, 11, {66.25, 70.25}}, {390, true, 4, 11, {83.75, 87.75}},
    };
    for (const Case &c : cases) {
        setScreenWidth(c.width);
        std::shared_ptr<ContactGridDataSource> grid;
        if (c.arrow)
            grid = std::make_shared<ContactCollectionViewDataSourceWithArrow>();
        else
            grid = std::make_shared<ContactCollectionViewDataSource>();
        const std::string label = std::to_string(c.width) + (c.arrow ? " arrow" : " plain");
        EXPECT_EQ(grid->rowCount(), c.perRow) << label;
        EXPECT_DOUBLE_EQ(grid->minimumInteritemSpacing(), c.margin) << label;
        EXPECT_EQ(grid->insetForSection(), QMarginsF(c.margin, 0, c.margin, 0)) << label;
        EXPECT_DOUBLE_EQ(grid->minimumLineSpacing(), 10) << label;
        // The widths come from a division, so they are compared with a small tolerance.
        EXPECT_NEAR(grid->itemSize().width(), c.item.width(), 1e-9) << label;
        EXPECT_NEAR(grid->itemSize().height(), c.item.height(), 1e-9) << label;

        // Eleven members and both controls: three rows (four at 5 per row
        // is still three: 13 items).
        grid->contacts = people(11);
        grid->couldEdit = true;
        // Thirteen items need 3 rows at five per row and 4 rows at four per row.
        const int rows = c.perRow == 5 ? 3 : 4;
        EXPECT_EQ(grid->row(grid->count()), rows) << label;
        // Line spacing of 10 follows each row but the last. At 375 plain, four rows give (80 + 10)
        // * 4 - 10 = 350.
        EXPECT_FLOAT_EQ(grid->height(), float((c.item.height() + 10) * rows - 10)) << label;

        // The view lays out one row of perRow items within the width.
        ContactsEditTableViewCell *cell = host(grid);
        CollectionView *view = cell->collectionView();
        ASSERT_EQ(view->numberOfItemsInSection(0), 13) << label;
        // The last item of the first row is where rounding would show: a fraction too much width
        // and it would wrap to the second row.
        const QRect last = view->rectForItem({0, c.perRow - 1});
        EXPECT_EQ(last.top(), view->rectForItem({0, 0}).top()) << label;
        // QRect::right() is the last pixel inside the rectangle, so this keeps the right margin
        // free.
        EXPECT_LE(last.right(), c.width - int(c.margin)) << label;
        EXPECT_GT(view->rectForItem({0, c.perRow}).top(), last.top()) << label;
        // The row height from calculate() has to hold the whole content, or the grid would scroll
        // inside its table row.
        EXPECT_LE(view->contentHeight(), view->height()) << label;
        // The cell was laid out for this width; removing it keeps it from reacting to the next
        // resize.
        delete cell;
    }
}

TEST_F(ContactGridTest, NamesUnderTheAvatarsTakeTheChosenSizeAndShowWhole)
{
    setScreenWidth(375);
    for (const FontSizeCase &c : kFontSizes) {
        for (const bool arrow : {false, true}) {
            const std::string label = std::string(c.name) + (arrow ? " arrow" : " plain");
            // Set before the grid is made and measured, and in force until the end of the loop
            // body, so sizes and labels see the same font choice.
            ChosenFontSize chosen(c.size);
            std::shared_ptr<ContactGridDataSource> grid;
            if (arrow)
                grid = std::make_shared<ContactCollectionViewDataSourceWithArrow>();
            else
                grid = std::make_shared<ContactCollectionViewDataSource>();
            // At the standard size the items keep their designed heights.
            if (c.size == 16) {
                // 80.25 is the arrow item's width at 375, 76.25, plus 4; the plain item is 60 plus
                // 20.
                EXPECT_NEAR(grid->itemSize().height(), arrow ? 80.25 : 80, 1e-9) << label;
            }
            grid->contacts = people(2);
            grid->contacts[0]->mName = QStringLiteral("李娜");
            grid->contacts[1]->mName = QStringLiteral("王芳");
            ContactsEditTableViewCell *cell = host(grid);
            ScreenTestHelpers::settle();
            // The arrow grid's member cells are found by this cast too, so the checks below cover
            // both kinds.
            const QList<ContactCollectionViewCell *> members = cellsOf<ContactCollectionViewCell>(cell->collectionView());
            ASSERT_EQ(members.size(), 2) << label;
            for (ContactCollectionViewCell *member : members) {
                const QList<FontCensus::Text> texts = FontCensus::read(member);
                ASSERT_EQ(texts.size(), 1) << label;
                // The name is 12 pixels at the standard size of 16 and grows in proportion: a
                // chosen size of 20 would ask for 15. One pixel is allowed for rounding.
                EXPECT_GE(texts[0].pixels, 12 * c.size / 16.0 - 1) << label;
                EXPECT_TRUE(texts[0].cut.isEmpty()) << label << " " << qPrintable(texts[0].cut);
                // bottom() is the last pixel row of the label, hence the comparison with height()
                // - 1.
                EXPECT_LE(member->name()->geometry().bottom(), member->height() - 1) << label;
                // The avatar has to end above the name, so a taller label may not grow up into it.
                EXPECT_LE(member->mlogo()->geometry().bottom(), member->name()->y()) << label;
            }
            delete cell;
        }
    }
}

// A short name made longer (张伟12) shows whole under its avatar at the
// grown sizes in every width: it takes the space beside its avatar, the
// avatars and the controls keep their places, and at the standard size
// the items keep their designed size.
TEST_F(ContactGridTest, AShortNameShowsWholeAtEveryWidthAndTheAvatarsKeepTheirPlaces)
{
    const struct {
        int width;
        int perRow;
        int margin;
        double item;
    } widths[] = {{320, 4, 24, 50}, {375, 4, 27, 60}, {414, 5, 21, 57.6}};
    for (const auto &w : widths) {
        setScreenWidth(w.width);
        // Items are whole points wide.
        const int side = int(w.item);
        // Distance between the left edges of neighbouring avatars: 74 at 320, 87 at 375 and 78 at
        // 414.
        const int pitch = side + w.margin;
        for (const FontSizeCase &c : kFontSizes) {
            const std::string label = std::string(c.name) + " at " + std::to_string(w.width);
            ChosenFontSize chosen(c.size);
            auto grid = std::make_shared<ContactCollectionViewDataSource>();
            grid->contacts = people(3);
            grid->contacts[0]->mName = QStringLiteral("张伟12");
            grid->contacts[1]->mName = QStringLiteral("李娜");
            grid->contacts[2]->mName = QStringLiteral("王芳");
            grid->couldEdit = true;
            ContactsEditTableViewCell *cell = host(grid);
            ScreenTestHelpers::settle();
            CollectionView *view = cell->collectionView();
            QList<ContactCollectionViewCell *> members = cellsOf<ContactCollectionViewCell>(view);
            ASSERT_EQ(members.size(), 3) << label;
            // The index below stands for a place in the row, so the cells are put in order from
            // left to right first.
            std::sort(members.begin(), members.end(), [](auto *a, auto *b) { return a->x() < b->x(); });
            int nameRight = -1;
            for (int i = 0; i < members.size(); ++i) {
                ContactCollectionViewCell *member = members[i];
                const Label *name = member->name();
                // The qualified call reads the text held by the QLabel base, which is what gets
                // drawn. If it equals the label's own text, the name was not shortened.
                EXPECT_EQ(name->QLabel::text(), name->text()) << label;
                EXPECT_LE(UIStyle::textWidth(name->font(), name->text()), name->width()) << label;
                // Measured in the view's coordinates, because a cell may be wider than its place
                // and its own x then says nothing about the avatar.
                const QRect avatar(member->mlogo()->mapTo(view, QPoint()), member->mlogo()->size());
                // At 375 the three avatars start at 27, 114 and 201, whatever the font size.
                EXPECT_NEAR(avatar.x(), w.margin + i * pitch, 1.0) << label << " " << i;
                EXPECT_EQ(avatar.width(), side) << label;
                const QRect shownName(name->mapTo(view, QPoint()), name->size());
                // A name may spread beyond its avatar but must start to the right of where the
                // previous one ended. Starting from -1 lets the first name begin at the view's
                // edge.
                EXPECT_GT(shownName.left(), nameRight) << label << " " << i;
                nameRight = shownName.right();
                if (c.size == 16) {
                    EXPECT_EQ(member->size(), QSize(side, side + 20)) << label;
                }
            }
            // The add control stands in the next place, as big as before.
            const QList<ContactGridControlCell *> controls = cellsOf<ContactGridControlCell>(view);
            ASSERT_FALSE(controls.isEmpty()) << label;
            for (ContactGridControlCell *control : controls) {
                const QWidget *button = control->findChild<Button *>();
                ASSERT_TRUE(button);
                // Turns the cell's x into a column. Half a margin is added so that a cell starting
                // slightly left of its place is not counted in the column before. At 375 the
                // fourth place starts at 288, and (288 + 13) / 87 gives 3.
                const int place = (control->mapTo(view, QPoint()).x() + w.margin / 2) / pitch;
                const double centre = w.margin + place * pitch + side / 2.0;
                // For that fourth place the centre is 27 + 3 * 87 + 30 = 318. The tolerance takes
                // up the rounding of halves.
                EXPECT_NEAR(button->mapTo(view, QPoint()).x() + button->width() / 2.0, centre, 1.5) << label;
            }
            delete cell;
        }
    }
}

TEST_F(ContactGridTest, ItemsCountsAndTheEmptyGrids)
{
    // Fixes the item at 50 by 70 with four per row, which the heights below and the four cells at
    // the end rely on.
    setScreenWidth(320);
    auto grid = std::make_shared<ContactCollectionViewDataSource>();
    EXPECT_TRUE(grid->couldDelete);
    EXPECT_EQ(grid->maxRowCount, 5);
    // Read-only and empty: nothing, a height of -10 and a row of 10.
    EXPECT_EQ(grid->count(), 0);
    // With zero rows the formula still takes off one line spacing: 0 * 80 - 10. calculate() adds
    // 20 around the grid, which gives the 10 below.
    EXPECT_FLOAT_EQ(grid->height(), -10);
    EXPECT_FLOAT_EQ(ContactsEditTableViewCell::calculate(grid), 10);
    // Editable and empty: the add control alone.
    grid->couldEdit = true;
    // couldDelete is true here, yet there is no delete control: it needs at least one member.
    EXPECT_EQ(grid->count(), 1);
    // One row: (70 + 10) * 1 - 10.
    EXPECT_FLOAT_EQ(grid->height(), 70);

    struct Case {
        int members;
        bool couldEdit;
        bool couldDelete;
        int count;
    };
    // Three editable members count 5 with both controls and 4 without delete; when the grid is
    // read-only, couldDelete has no effect.
    for (const Case &c : QList<Case>{{3, false, true, 3}, {3, true, true, 5}, {3, true, false, 4}, {0, true, false, 1}}) {
        grid->contacts = people(c.members);
        grid->couldEdit = c.couldEdit;
        grid->couldDelete = c.couldDelete;
        EXPECT_EQ(grid->count(), c.count) << c.members << c.couldEdit << c.couldDelete;
    }

    // The kinds of item by index: members, then add, then delete.
    grid->contacts = people(2);
    grid->couldEdit = true;
    grid->couldDelete = true;
    ContactsEditTableViewCell *cell = host(grid);
    const QList<CollectionViewCell *> cells = cell->collectionView()->visibleCells();
    // Two members and two controls fill one row of four. The assert also protects the indexing
    // that follows.
    ASSERT_EQ(cells.size(), 4);
    EXPECT_NE(qobject_cast<ContactCollectionViewCell *>(cells.at(1)), nullptr);
    EXPECT_NE(qobject_cast<ContactAddCollectionViewCell *>(cells.at(2)), nullptr);
    EXPECT_NE(qobject_cast<ContactDeleteCollectionViewCell *>(cells.at(3)), nullptr);
}

TEST_F(ContactGridTest, ShowMoreUncutsTheGridFiveRowsAtATime)
{
    setScreenWidth(375);
    auto grid = std::make_shared<ContactCollectionViewDataSource>();
    grid->couldEdit = true;
    // Switches on the cut after maxRowCount rows, which starts at 5.
    grid->displayOmitMore = true;
    int shownMore = 0;
    grid->showMoreContactCallback = [&] { ++shownMore; };

    // Twenty items fill five rows of four exactly: not cut.
    grid->contacts = people(18);
    EXPECT_EQ(grid->count(), 20);
    EXPECT_FALSE(grid->hasMore());

    // 21 items: the 19 members and the add control show; delete is cut off.
    grid->contacts = people(19);
    ASSERT_TRUE(grid->hasMore());
    // The row takes 40 beyond the grid while the button shows and 20 when it does not, matching
    // the bottom distance of 30 against 10.
    EXPECT_FLOAT_EQ(ContactsEditTableViewCell::calculate(grid), grid->height() + 40);
    ContactsEditTableViewCell *cell = host(grid);
    EXPECT_TRUE(cell->btnShowMore()->isVisible());
    EXPECT_EQ(cell->collectionBottomConstraint(), 30);
    CollectionView *view = cell->collectionView();
    // Five rows of four. The view is told the cut number, so the 21st item, the delete control,
    // gets no cell.
    ASSERT_EQ(view->numberOfItemsInSection(0), 20);
    EXPECT_NE(qobject_cast<ContactAddCollectionViewCell *>(view->cellForItem({0, 19})), nullptr);
    EXPECT_TRUE(cellsOf<ContactDeleteCollectionViewCell>(view).isEmpty());
    // The height also follows the cut rows: five of them at 90 make 440, and the table row is 480
    // high.
    EXPECT_FLOAT_EQ(grid->height(), 90 * 5 - 10);

    // The click raises the limit by five rows and calls the owner once. The cell is not resized by
    // it; that is left to the owner, as below.
    cell->btnShowMore()->click();
    EXPECT_EQ(grid->maxRowCount, 10);
    EXPECT_EQ(shownMore, 1);
    EXPECT_FALSE(grid->hasMore());
    // The owner reloads the row: new height, no button.
    cell->resize(cell->width(), int(std::ceil(ContactsEditTableViewCell::calculate(grid))));
    cell->configuration(grid);
    // Now six rows show: 6 * 90 - 10 = 530 for the grid and 550 for the table row.
    EXPECT_FLOAT_EQ(ContactsEditTableViewCell::calculate(grid), grid->height() + 20);
    EXPECT_FALSE(cell->btnShowMore()->isVisible());
    EXPECT_EQ(cell->collectionBottomConstraint(), 10);
    // All 21 items are there after configuration() has run again on the same cell, so a cell can
    // be reused with a changed grid.
    EXPECT_EQ(view->numberOfItemsInSection(0), 21);
    EXPECT_EQ(cellsOf<ContactDeleteCollectionViewCell>(view).size(), 1);
}

TEST_F(ContactGridTest, DeleteModeTicksAndTaps)
{
    auto grid = std::make_shared<ContactCollectionViewDataSource>();
    grid->contacts = people(3);
    grid->couldEdit = true;
    // Brings up the ticks; the delete badges are a separate mode, and both can be active together.
    grid->multSelect = true;
    // Members listed here get no delete badge but can still be ticked.
    grid->connotDeleteMids = {QStringLiteral("m1")};
    // The callbacks capture these by reference, so they have to outlive the clicks below.
    QStringList deleted, selected;
    grid->deleteContactCallback = [&](const Person &p) { deleted << p->mid; };
    grid->selectContactCallback = [&](const Person &p) { selected << p->mid; };
    grid->isCanSelectCallback = [](const Person &p) { return p->mid != QStringLiteral("m2"); };
    ContactsEditTableViewCell *cell = host(grid);
    CollectionView *view = cell->collectionView();

    // Looks the cells up again at each call, since switching the mode may replace the ones found
    // earlier.
    auto members = [&] { return cellsOf<ContactCollectionViewCell>(view); };
    ASSERT_EQ(members().size(), 3);
    for (ContactCollectionViewCell *member : members())
        EXPECT_TRUE(member->btnDelete()->isHidden());

    // The delete control: badges on all but the protected member.
    cellsOf<ContactDeleteCollectionViewCell>(view).first()->button()->click();
    EXPECT_TRUE(grid->showDeleteControl);
    QList<ContactCollectionViewCell *> shown = members();
    EXPECT_FALSE(shown.at(0)->btnDelete()->isHidden());
    EXPECT_TRUE(shown.at(1)->btnDelete()->isHidden());
    shown.at(0)->btnDelete()->click();
    // The badge only reports the member. The grid keeps its contacts, as index 1 still being m1
    // below shows; removing it is the owner's job.
    EXPECT_EQ(deleted, QStringList{QStringLiteral("m0")});

    // The protected member still ticks, from the tick and from the avatar.
    shown.at(1)->btnSelect()->click();
    // The mark lives on the contact record itself, so it is visible to whoever else holds the same
    // record.
    EXPECT_TRUE(grid->contacts.at(1)->selected);
    EXPECT_TRUE(shown.at(1)->btnSelect()->isSelected());
    ScreenTestHelpers::click(shown.at(1)->mlogo());
    EXPECT_FALSE(grid->contacts.at(1)->selected);
    // Ticking and unticking are both reported with the same callback, so an owner has to read
    // selected to know which one happened.
    EXPECT_EQ(selected, (QStringList{QStringLiteral("m1"), QStringLiteral("m1")}));
    // A member that cannot be ticked ignores both.
    EXPECT_FALSE(shown.at(2)->btnSelect()->isEnabled());
    EXPECT_FALSE(shown.at(2)->avatarTakesTaps());
    ScreenTestHelpers::click(shown.at(2)->mlogo());
    EXPECT_EQ(selected.size(), 2);

    // Toggling again ends delete mode.
    cellsOf<ContactDeleteCollectionViewCell>(view).first()->button()->click();
    EXPECT_FALSE(grid->showDeleteControl);
    EXPECT_TRUE(members().at(0)->btnDelete()->isHidden());

    // The tick follows isSelectCallback when there is one; a reused cell
    // takes the new member's answer.
    grid->isSelectCallback = [](const Person &p) { return p->mid == QStringLiteral("m2"); };
    // With no callback members can be ticked, so m2's cell, disabled before, has to be enabled
    // again when it is refilled.
    grid->isCanSelectCallback = {};
    view->reloadData();
    shown = members();
    EXPECT_FALSE(shown.at(1)->btnSelect()->isSelected());
    EXPECT_TRUE(shown.at(2)->btnSelect()->isSelected());
    EXPECT_TRUE(shown.at(2)->avatarTakesTaps());
}

TEST_F(ContactGridTest, WithoutTicksATapOpensTheProfileOrTellsTheOwner)
{
    auto grid = std::make_shared<ContactCollectionViewDataSource>();
    // The profile is pushed from this controller, which is why it has to sit in a navigation
    // stack.
    grid->setFatherController(presenter);
    auto colleague = std::make_shared<CompanyContactData>();
    colleague->mid = QStringLiteral("c1");
    colleague->setCoId(kCompany);
    // This role brings the badge image checked below; the friend record carries none.
    colleague->role_id = 3;
    auto friendRecord = std::make_shared<FriendContactData>();
    friendRecord->mid = QStringLiteral("f1");
    // The two kinds of record lead to different profile screens, chosen by the type of the contact
    // rather than by its position.
    grid->contacts = {colleague, friendRecord};
    ContactsEditTableViewCell *cell = host(grid);
    QList<ContactCollectionViewCell *> shown = cellsOf<ContactCollectionViewCell>(cell->collectionView());
    ASSERT_EQ(shown.size(), 2);
    EXPECT_FALSE(shown.at(0)->roleImage()->isHidden());
    EXPECT_EQ(PelmoImage::imageName(shown.at(0)->roleImage()), QStringLiteral("bg_chao.png"));
    EXPECT_TRUE(shown.at(1)->roleImage()->isHidden());

    // The tick is hidden: a tap leaves the mark and opens the profile.
    ScreenTestHelpers::click(shown.at(0)->mlogo());
    EXPECT_FALSE(colleague->selected);
    // The stack starts with the presenter alone, so a size of 2 means that one screen was pushed.
    ASSERT_TRUE(waitUntil([&] { return nav->viewControllers().size() == 2; }, 3000));
    ViewController *profile = nav->topViewController();
    EXPECT_EQ(profile->objectName(), QStringLiteral("ContactInfoViewController"));
    // The person and the company are handed to the profile as dynamic or declared Qt properties,
    // so the test needs no access to the screen's class.
    EXPECT_EQ(profile->property("friendMid").toString(), QStringLiteral("c1"));
    EXPECT_EQ(profile->property("coId").toString(), kCompany);
    // Popped without animation, so the stack is back to one before the next tap is counted.
    nav->popViewController(false);
    ScreenTestHelpers::click(shown.at(1)->mlogo());
    ASSERT_TRUE(waitUntil([&] { return nav->viewControllers().size() == 2; }, 3000));
    EXPECT_EQ(nav->topViewController()->objectName(), QStringLiteral("FriendDetailInfoViewController"));
    nav->popViewController(false);

    QStringList told;
    // Set after the cell was configured, so the tap has to read the callback from the grid at that
    // moment. Once it exists it takes the place of the profile.
    grid->selectContactCallback = [&](const Person &p) { told << p->mid; };
    ScreenTestHelpers::click(shown.at(0)->mlogo());
    EXPECT_EQ(told, QStringList{QStringLiteral("c1")});
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST_F(ContactGridTest, AddControlOpensThePickerAndHandsOverTheChoice)
{
    // The picker looks the company up by the grid's coId, so a record has to exist for
    // currentCoinfo() to be filled.
    company(kCompany, QStringLiteral("Company"), 1);
    auto grid = std::make_shared<ContactCollectionViewDataSource>();
    grid->setFatherController(presenter);
    grid->contacts = people(2);
    grid->couldEdit = true;
    // Starts in delete mode to check that using the add control ends it.
    grid->showDeleteControl = true;
    grid->addContactsDescription = QStringLiteral("Add members");
    grid->coId = kCompany;
    int added = 0;
    QList<DepartmentDataPtr> departments;
    QList<Person> chosen;
    grid->addContactsCallback = [&](const QList<Person> &p, const QList<DepartmentDataPtr> &d,
                                    NavContactViewController *picker) {
        ++added;
        chosen = p;
        departments = d;
        // On a real choice the owner receives the picker and closes it. When nothing is chosen the
        // owner is not called and the picker goes away without its help.
        picker->dismissViewController(false);
    };
    ContactsEditTableViewCell *cell = host(grid);
    // Presses the add control and returns the picker, or null if none came up. It is presented on
    // nav, although the grid was given the inner controller.
    auto open = [&] {
        cellsOf<ContactAddCollectionViewCell>(cell->collectionView()).first()->button()->click();
        return qobject_cast<NavContactViewController *>(nav->presentedViewController());
    };

    NavContactViewController *picker = open();
    ASSERT_NE(picker, nullptr);
    EXPECT_NE(presenter->controlTool(), nullptr);
    // Zero type, scope and show type reach the picker as they are.
    EXPECT_EQ(picker->type(), 0);
    EXPECT_EQ(picker->scope(), 0);
    EXPECT_EQ(picker->showType(), 0u);
    EXPECT_EQ(picker->title(), QStringLiteral("Add members"));
    // No list was set on the grid, so its present members are passed on. The arrow grid's test
    // sets an empty list to replace them.
    EXPECT_EQ(picker->unDeSelectContacts(), grid->contacts);
    ASSERT_TRUE(picker->currentCoinfo());
    EXPECT_EQ(picker->currentCoinfo()->coId(), kCompany);
    EXPECT_NE(qobject_cast<FriendContactsViewController *>(picker->topViewController()), nullptr);

    // Backing out: dismissed, the owner is not called, delete mode ends.
    picker->backAction();
    ASSERT_TRUE(waitUntil([&] { return !nav->presentedViewController(); }, 3000));
    EXPECT_EQ(added, 0);
    // Delete mode ends even though nothing was added.
    EXPECT_FALSE(grid->showDeleteControl);

    // Departments without people still reach the owner.
    picker = open();
    ASSERT_NE(picker, nullptr);
    // The test plays the picker's part through its delegate: departments, then people, then
    // finish. The first two calls deliver the choice and the last one acts on it. The delegate is
    // fetched again for each picker.
    NavContactViewControllerDelegate *tool = picker->contactDelegate();
    auto sales = std::make_shared<DepartmentData>();
    sales->departmentId = 20;
    tool->contactViewControllerGetDepartMutilSelect(picker, {sales});
    tool->contactViewControllerGetDataMutilSelect(picker, {});
    tool->contactViewControllerFinishAction(picker);
    // One non-empty list is enough for the owner to be called.
    EXPECT_EQ(added, 1);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(departments, QList<DepartmentDataPtr>{sales});

    // Nothing chosen: dismissed without the owner.
    picker = open();
    ASSERT_NE(picker, nullptr);
    tool = picker->contactDelegate();
    tool->contactViewControllerGetDepartMutilSelect(picker, {});
    tool->contactViewControllerGetDataMutilSelect(picker, {});
    tool->contactViewControllerFinishAction(picker);
    ASSERT_TRUE(waitUntil([&] { return !nav->presentedViewController(); }, 3000));
    // Still 1 from the previous round: two empty lists count as backing out.
    EXPECT_EQ(added, 1);
}

TEST_F(ContactGridTest, ArrowGridKeepsThePickerTypeAndPassesPeopleOnly)
{
    auto grid = std::make_shared<ContactCollectionViewDataSourceWithArrow>();
    grid->setFatherController(presenter);
    grid->contacts = people(1);
    grid->couldEdit = true;
    // An explicitly set empty list is different from one that was not set: the picker gets the
    // empty list instead of falling back to the grid's one member.
    grid->unDeSelectContacts = QList<Person>();
    int added = 0;
    // This callback has no parameter for departments, unlike the one of the plain grid.
    grid->addContactsCallback = [&](const QList<Person> &, NavContactViewController *picker) {
        ++added;
        picker->dismissViewController(false);
    };
    ContactsEditTableViewCell *cell = host(grid);
    CollectionView *view = cell->collectionView();
    EXPECT_EQ(cellsOf<ContactCollectionViewCellWithArrow>(view).size(), 1);
    // Both controls leave room for the arrow, once.
    for (ContactGridControlCell *control : QList<ContactGridControlCell *>{
             cellsOf<ContactAddCollectionViewCell>(view).first(), cellsOf<ContactDeleteCollectionViewCell>(view).first()}) {
        EXPECT_TRUE(control->hasArrow);
        // The 16 was set by the layout that ran when the cell was shown. Laying out again must not
        // add another 16, or the button would move with each pass.
        EXPECT_EQ(control->buttonTrailing(), 16);
        control->layoutSubviews();
        EXPECT_EQ(control->buttonTrailing(), 16);
        // right() is the last pixel inside, so adding one gives the button's edge, 16 short of the
        // cell's.
        EXPECT_EQ(control->button()->geometry().right() + 1, control->width() - 16);
    }
    ContactAddCollectionViewCell preset;
    preset.hasArrow = true;
    // A distance that was set beforehand wins: the layout fills in 16 just where none was given.
    preset.setButtonTrailing(5);
    preset.layoutSubviews();
    EXPECT_EQ(preset.buttonTrailing(), 5);

    cellsOf<ContactAddCollectionViewCell>(view).first()->button()->click();
    auto *picker = qobject_cast<NavContactViewController *>(nav->presentedViewController());
    ASSERT_NE(picker, nullptr);
    // The grid was given no type, and this variant leaves the picker at multiple choice, where the
    // plain grid passes on its zero.
    EXPECT_EQ(picker->type(), NavContactViewController::kMultipleChoice);
    EXPECT_TRUE(picker->unDeSelectContacts().isEmpty());
    NavContactViewControllerDelegate *tool = picker->contactDelegate();
    // A department alone counts as nothing chosen here: the picker is dismissed and the owner is
    // not called.
    tool->contactViewControllerGetDepartMutilSelect(picker, {std::make_shared<DepartmentData>()});
    tool->contactViewControllerGetDataMutilSelect(picker, {});
    tool->contactViewControllerFinishAction(picker);
    ASSERT_TRUE(waitUntil([&] { return !nav->presentedViewController(); }, 3000));
    EXPECT_EQ(added, 0);

    cellsOf<ContactAddCollectionViewCell>(view).first()->button()->click();
    picker = qobject_cast<NavContactViewController *>(nav->presentedViewController());
    ASSERT_NE(picker, nullptr);
    tool = picker->contactDelegate();
    // People are delivered without a preceding department call, so finishing must not depend on
    // both lists having arrived.
    tool->contactViewControllerGetDataMutilSelect(picker, people(1));
    tool->contactViewControllerFinishAction(picker);
    EXPECT_EQ(added, 1);
}
