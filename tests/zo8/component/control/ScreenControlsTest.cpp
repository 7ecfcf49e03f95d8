// Badges, check boxes, typed buttons, the label input, the separator cells,
// the two pop-up menus and the title views.

#include "Core/Controls/BadgeView.h"
#include "component/control/CheckBox.h"
#include "Core/Controls/CustomTypeButton.h"
#include "component/control/PelmoBaseFootTableViewCell.h"
#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "component/control/QVRNavBarTitleRemindViewController.h"
#include "component/control/QVRNavBarTitleSubViewController.h"
#include "component/control/QVRRightDetailCell.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "component/control/QVRTopPupopTableViewCell.h"
#include "component/control/QVRTopPupopTableViewController.h"
#include "component/control/__LabelEditTextField.h"

#include "../../ChosenFontSizeFixture.h"
#include "TestSupport.h"

#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableViewCell.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTest>

namespace {

// Shows small controls in plain widgets or a window, feeds them values, clicks and keys, and reads
// back geometry, text and image names. Each test builds its own widgets, and where a menu opens or
// closes over time, waitUntil holds the test until the state has settled. BadgeCase is one row of
// the badge table: a value and a way of creation, followed by the look they must give. Its text,
// image and size go unread when hidden is true.
struct BadgeCase {
    int value;
    int type;
    bool hidden;
    QString text;
    QString image;
    QSize size;
};

// Marks an entry as having a picture, in contrast to the null QImage() passed for entries without
// one.
QImage icon()
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

}  // namespace

// The value is stored even though nothing can be shown, so badgeValue() still gives 3.
TEST(BadgeView, WithoutParentItNeverShows)
{
    BadgeView badge(QPoint(0, 0), BadgeView::AtPosition);
    badge.setBadgeValue(3);
    EXPECT_TRUE(badge.isHidden());
    EXPECT_EQ(badge.badgeValue(), 3);
}

TEST(BadgeView, ShowsEachValueByTheWayItWasMade)
{
    const QString big = QStringLiteral("tab_unread_bg.png");
    // 0 hides the badge and -1 gives a small dot without text. Numbers up to 99 are shown as they
    // are, and 100 is the first to become 99+; -7 is treated the same way, so -1 is a special
    // value and not the rule for negatives. A badge made AtPosition swaps the text for a picture
    // of its own at 100.
    const QList<BadgeCase> cases = {
        {0, BadgeView::FromLayout, true, {}, {}, {}},
        {-1, BadgeView::FromLayout, false, QString(), QStringLiteral("tab_unread_small_bg.png"), QSize(11, 11)},
        {5, BadgeView::FromLayout, false, QStringLiteral("5"), big, QSize(22, 22)},
        {99, BadgeView::AtPosition, false, QStringLiteral("99"), big, QSize(22, 22)},
        {100, BadgeView::FromLayout, false, QStringLiteral("99+"), big, QSize(22, 22)},
        {5000, BadgeView::FromLayout, false, QStringLiteral("99+"), big, QSize(22, 22)},
        {-7, BadgeView::FromLayout, false, QStringLiteral("99+"), big, QSize(22, 22)},
        {100, BadgeView::AtPosition, false, QString(), QStringLiteral("icontishi5.png"), QSize(22, 22)},
    };
    for (const BadgeCase &c : cases) {
        SCOPED_TRACE(c.value);
        QWidget holder;
        holder.resize(100, 40);
        holder.show();
        // Declared after its parent, the badge is destroyed first and leaves the holder's child
        // list, so the holder does not delete a stack object.
        BadgeView badge(QPoint(30, 4), c.type, &holder);
        badge.show();
        badge.setBadgeValue(c.value);
        EXPECT_EQ(badge.isHidden(), c.hidden);
        if (c.hidden)
            continue;
        EXPECT_EQ(badge.badgeLabel()->text(), c.text);
        EXPECT_EQ(badge.backgroundImageName(), c.image);
        // The top left corner is what stays fixed, so the 11 by 11 dot sits at (30, 4) just like
        // the 22 by 22 badge.
        EXPECT_EQ(badge.geometry(), QRect(QPoint(30, 4), c.size));
    }
}

// Takes one badge through hidden, dot and number, because each step has to undo the one before:
// the dot's 11 by 11 must grow back to 22 by 22 with the label centred again.
TEST(BadgeView, ComesBackAfterHidingAndKeepsItsCorner)
{
    QWidget holder;
    holder.resize(100, 60);
    holder.show();
    // The holder is the parent and frees the badge, so the test does not delete it.
    BadgeView *badge = BadgeView::initWithPosition(QPoint(10, 20), &holder);
    badge->show();
    badge->setBadgeValue(0);
    EXPECT_TRUE(badge->isHidden());
    badge->setBadgeValue(-1);
    badge->setBadgeValue(3);
    EXPECT_FALSE(badge->isHidden());
    EXPECT_EQ(badge->geometry(), QRect(10, 20, 22, 22));
    EXPECT_EQ(badge->badgeLabel()->text(), QStringLiteral("3"));
    EXPECT_EQ(badge->badgeLabel()->geometry().center(), badge->rect().center());

    // Type 1 changes the picture behind a number; the dot for -1 keeps its usual one.
    badge->setBadgeType(1);
    badge->setBadgeValue(4);
    EXPECT_EQ(badge->backgroundImageName(), QStringLiteral("f_attach_count"));
    badge->setBadgeValue(-1);
    EXPECT_EQ(badge->backgroundImageName(), QStringLiteral("tab_unread_small_bg.png"));
}

TEST(SmallControls, CheckBoxFlipsAndTypedButtonHasItsInsets)
{
    CheckBox box;
    box.resize(30, 30);
    box.show();
    ScreenTestHelpers::click(&box);
    EXPECT_TRUE(box.isSelected());
    ScreenTestHelpers::click(&box);
    EXPECT_FALSE(box.isSelected());

    CustomTypeButton button;
    // QMargins takes left, top, right, bottom, so the default is 0 on the left, 15 on the right
    // and 10 above and below.
    EXPECT_EQ(button.alignmentRectInsets(), QMargins(0, 10, 15, 10));
    button.setCustomAlignmentRectInsets(QMargins(1, 2, 3, 4));
    EXPECT_EQ(button.alignmentRectInsets(), QMargins(1, 2, 3, 4));
}

// An empty line edit does not change on Backspace, so this field keeps a leading space that the
// key can remove. With the cursor at 1, Backspace hits that space: the delete callback runs, then
// the change callback, and the field ends up with its space again.
TEST(SmallControls, LabelFieldSeesDeleteOnTheEmptyField)
{
    __LabelEditTextField field;
    field.show();
    QStringList calls;
    field.setKeyboardDeleteClockCallback([&] { calls << QStringLiteral("delete"); });
    field.setTextChangeCallback([&] { calls << QStringLiteral("change"); });
    field.setFocus();
    field.setCursorPosition(1);
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), QStringLiteral(" "));
    EXPECT_EQ(calls, QStringList({"delete", "change"}));

    calls.clear();
    // Erasing a typed letter does not touch the leading space, so neither callback runs.
    QTest::keyClicks(&field, QStringLiteral("a"));
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), QStringLiteral(" "));
    EXPECT_TRUE(calls.isEmpty());

    // Return without a complete callback keeps the text.
    QTest::keyClicks(&field, QStringLiteral("b"));
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(field.text(), QStringLiteral(" b"));
    field.setKeyboardCompleteCallback([&] { calls << QStringLiteral("complete:") + field.text(); });
    // The complete callback runs before the text is cleared and sees the leading space too:
    // "complete:" plus " b". After that the change callback runs and the field is back to its lone
    // space.
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(calls, QStringList({"complete: b", "change"}));
    EXPECT_EQ(field.text(), QStringLiteral(" "));
}

TEST(SeparatorCells, FullWidthLineOnTopOrNoLineAtAll)
{
    QWidget holder;
    holder.resize(400, 100);
    holder.show();
    QVRCustomSeparatorCell custom(TableViewCell::CellStyle::Default, QString(), &holder);
    custom.resize(320, 44);
    // The cover fills the content view, so the line can be seen in the grabbed picture only while
    // the cell keeps it stacked above that view.
    auto *cover = new QWidget(custom.contentView());
    cover->setGeometry(0, 0, 320, 44);
    custom.show();
    QTest::qWait(1);
    custom.resize(321, 44);  // lay out again
    QWidget *line = custom.separatorView();
    // y 43 is the last pixel row of a cell 44 high, and the width has followed the resize from 320
    // to 321.
    EXPECT_EQ(line->geometry(), QRect(0, 43, 321, 1));
    EXPECT_TRUE(line->isVisible());
    const QList<QWidget *> order = custom.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // Qt keeps child widgets in stacking order, so the last one in the list is on top.
    EXPECT_EQ(order.last(), line);
    // Drawn in its colour even under a style sheet (which overrides palettes).
    holder.setStyleSheet(QStringLiteral("QWidget { background-color: white; }"));
    const QImage painted = custom.grab().toImage();
    EXPECT_EQ(painted.pixelColor(160, 43), QColor(0xE1, 0xE1, 0xE1));

    PelmoBaseFootTableViewCell none;
    none.resize(320, 44);
    // Asks outright for a black line, so that a line drawn by this cell would show up in the
    // bottom pixel row.
    none.setSeparator(true, 0, Qt::black, false);
    const QImage shot = none.grab().toImage();
    // Measured from the picture itself, since on a high-density screen a grab has more pixels than
    // the 320 by 44 widget.
    const QColor bottom = shot.pixelColor(shot.width() / 2, shot.height() - 1);
    EXPECT_NE(bottom, QColor(Qt::black));
}

// Only the disclosure indicator brings the right margin to 0 here; a check mark keeps the same 15
// as no accessory.
TEST(SeparatorCells, RightDetailFollowsTheAccessory)
{
    QVRRightDetailCell cell(100);
    cell.setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    EXPECT_EQ(cell.rightConstraint(), 0);
    cell.setAccessoryType(TableViewCell::AccessoryType::None);
    EXPECT_EQ(cell.rightConstraint(), 15);
    cell.setAccessoryType(TableViewCell::AccessoryType::Checkmark);
    EXPECT_EQ(cell.rightConstraint(), 15);
    // The width given counts for a screen 320 wide and grows by whatever the screen has beyond
    // that: 100 + 55 = 155 at 375. With no width given, as below, the optional stays empty.
    EXPECT_EQ(cell.widthConstraint(), 100 + (375 - 320));  // a phone-sized window or none
    QVRRightDetailCell free;
    EXPECT_FALSE(free.widthConstraint().has_value());
}

// Pictures count for more than the length of a title. One entry with an icon lifts the menu from
// 155 to 199, and the one-letter entry with two pictures needs 224. The screen matters as well:
// the same plain entry gives 155 at 375 but 150 at 320.
TEST(ShortcutMenu, WidthFollowsTheEntriesAndTheScreen)
{
    const auto text = std::make_shared<QVRBasePupopItem>(QStringLiteral("新建任务"), QImage(), nullptr, 0);
    const auto withIcon = std::make_shared<QVRBasePupopItem>(QStringLiteral("已删除任务"), icon(), nullptr, 1);
    const auto withBoth = std::make_shared<QVRBasePupopItem>(QStringLiteral("x"), icon(), icon(), nullptr, 2);
    EXPECT_EQ(QVRShortcutsPupopViewController::menuWidth({text}, 375), 155);
    EXPECT_EQ(QVRShortcutsPupopViewController::menuWidth({text, withIcon}, 375), 199);
    EXPECT_EQ(QVRShortcutsPupopViewController::menuWidth({withBoth}, 375), 224);
    EXPECT_EQ(QVRShortcutsPupopViewController::menuWidth({text}, 320), 150);
    EXPECT_EQ(QVRShortcutsPupopViewController::menuWidth({withIcon}, 414), 214);
}

// Uses one menu for several rounds, so each way of closing it must also leave it able to open
// again.
TEST(ShortcutMenu, ChoosingAnEntryClosesTheMenuAndRunsItsAction)
{
    Window window;
    window.makeKeyAndVisible();
    QWidget host(&window);
    host.setGeometry(window.rect());
    host.show();
    int created = 0;
    auto *menu = new QVRShortcutsPupopViewController(&host);
    menu->setItems({std::make_shared<QVRBasePupopItem>(QStringLiteral("新建任务"), icon(), [&] { ++created; }, 1),
                    std::make_shared<QVRBasePupopItem>(QStringLiteral("已删除任务"), QImage(), nullptr, 2)});
    menu->showInView(&host);
    EXPECT_TRUE(menu->show());
    // The window is 375 wide, 199 is the menu's width once an entry has an icon, and 5 is the gap
    // to the right edge, which puts x at 171.
    EXPECT_EQ(menu->fromPoint(), QPoint(375 - 199 - 5, 64));
    EXPECT_EQ(menu->tableView()->separatorStyle(), TableView::SeparatorStyle::SingleLine);
    EXPECT_EQ(ScreenTestHelpers::tableRowTexts(menu->tableView()), QStringList({"新建任务", "已删除任务"}));
    // The backboard may not exist yet right after showInView, so the pointer is tested before its
    // visibility.
    ASSERT_TRUE(waitUntil([&] { return menu->backBoardView() && menu->backBoardView()->isVisible(); }));

    menu->showInView(&host);  // shown: nothing changes
    menu->tableView()->tapRow(IndexPath{0, 0});
    // show() turns false and the action has run as soon as the tap returns, but the menu widget
    // may be hidden only later, which is why isHidden is waited for below.
    EXPECT_FALSE(menu->show());
    EXPECT_EQ(created, 1);
    EXPECT_FALSE(menu->backBoardView()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return menu->isHidden(); }));

    // A tap outside closes it and reaches nothing under it.
    int underneath = 0;
    Button behind(QStringLiteral("behind"), &host);
    behind.setGeometry(10, 300, 100, 40);
    behind.setAction([&] { ++underneath; });
    behind.show();
    menu->showInView(&host);
    ASSERT_TRUE(waitUntil([&] { return menu->backBoardView()->isVisible(); }));
    // As a position in the host, (50, 320) is inside the button's area of 10 to 110 by 300 to 340,
    // so a tap that went through would be counted.
    ScreenTestHelpers::click(menu->backBoardView(), QPoint(50, 320));
    EXPECT_FALSE(menu->show());
    EXPECT_EQ(underneath, 0);

    // An entry without an action only closes the menu; one entry, no lines.
    menu->setItems({std::make_shared<QVRBasePupopItem>(QStringLiteral("only"), QImage(), nullptr, 3)});
    // The closing from the tap outside may still be under way; waiting makes the next showInView
    // start from a hidden menu.
    ASSERT_TRUE(waitUntil([&] { return menu->isHidden(); }));
    menu->showInView(&host);
    EXPECT_EQ(menu->tableView()->separatorStyle(), TableView::SeparatorStyle::None);
    menu->tableView()->tapRow(IndexPath{0, 0});
    EXPECT_FALSE(menu->show());
}

// Each section has its own selectItem, so a choice in one leaves the other's alone. Tapping the
// entry already chosen neither runs its action nor closes the menu.
TEST(TitleDropDown, SectionsKeepTheirChoiceAndTheChosenEntryDoesNothing)
{
    Window window;
    window.makeKeyAndVisible();
    QWidget host(&window);
    host.setGeometry(window.rect());
    host.show();
    QStringList ran;
    // The title is captured by value because the action runs long after this call's argument is
    // gone; ran lives until the test ends and can be captured by reference.
    auto item = [&](const QString &title) {
        return std::make_shared<QVRTopPupopItem>(title, QImage(), [&ran, title] { ran << title; }, 0);
    };
    auto state = std::make_shared<QVRTopPupopSection>();
    state->items = {item(QStringLiteral("进行中")), item(QStringLiteral("已完成"))};
    state->selectItem = state->items.at(0);
    auto kind = std::make_shared<QVRTopPupopSection>(QStringLiteral("类型"));
    kind->items = {item(QStringLiteral("我负责的")), item(QStringLiteral("我参与的"))};
    kind->selectItem = kind->items.at(1);

    auto *menu = new QVRTopPupopTableViewController(&host);
    menu->setSections({state, kind});
    menu->showInView(&host, QPoint(375 / 2, 0));
    EXPECT_TRUE(menu->show());
    TableView *table = menu->tableView();
    // The first section has no title, so its header takes no room.
    EXPECT_EQ(menu->heightForHeaderInSection(table, 0), 0);
    EXPECT_EQ(menu->heightForHeaderInSection(table, 1), 25);
    // Four rows, one titled header and 4 more: 140 + 25 + 4 = 169.
    EXPECT_EQ(menu->contentHeight(), 4 * 35 + 25 + 4);

    table->tapRow(IndexPath{0, 0});  // already chosen
    EXPECT_TRUE(menu->show());
    EXPECT_TRUE(ran.isEmpty());

    table->tapRow(IndexPath{0, 1});
    EXPECT_FALSE(menu->show());
    EXPECT_EQ(ran, QStringList({"已完成"}));
    // Shared pointers compare by address, so this asks for the very same item and not just an
    // equal title.
    EXPECT_EQ(state->selectItem, state->items.at(1));
    EXPECT_EQ(kind->selectItem, kind->items.at(1));
    ASSERT_TRUE(waitUntil([&] { return menu->isHidden(); }));
    menu->hide();  // hidden: nothing
}

// At size 16 the factor is 1 and the fixed measures, 35 for a row and 25 for a header, have to
// hold exactly. At the other sizes they have to be exceeded.
TEST(TitleDropDown, EntriesTakeTheChosenSizeAndTheirRowsGrowWithIt)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // Made before the round's widgets and, as the first local object of the round that they
        // depend on, destroyed after them.
        ChosenFontSize chosen(c.size);
        Window window;
        window.makeKeyAndVisible();
        QWidget host(&window);
        host.setGeometry(window.rect());
        host.show();
        auto state = std::make_shared<QVRTopPupopSection>();
        for (const char *title : {"进行中", "已完成", "待审核"})
            state->items.append(std::make_shared<QVRTopPupopItem>(QString::fromUtf8(title), QImage(), [] {}, 0));
        state->selectItem = state->items.at(0);
        auto kind = std::make_shared<QVRTopPupopSection>(QStringLiteral("类型"));
        kind->items = {std::make_shared<QVRTopPupopItem>(QStringLiteral("我负责的"), QImage(), [] {}, 0)};

        auto *menu = new QVRTopPupopTableViewController(&host);
        menu->setSections({state, kind});
        menu->showInView(&host, QPoint(375 / 2, 0));
        // The menu reaches its full height, the content plus 8, only after a while; rows measured
        // sooner could still be cut short.
        ASSERT_TRUE(waitUntil([&] { return menu->height() == menu->contentHeight() + 8; }));
        // 16 is the base size. A chosen size of 20 would give 1.25, and a title of 14 pixels would
        // become qRound(17.5) = 18.
        const double factor = c.size / 16.0;
        TableView *table = menu->tableView();
        for (int row = 0; row < 3; ++row) {
            auto *cell = qobject_cast<QVRTopPupopTableViewCell *>(table->cellForRow(IndexPath{0, row}));
            ASSERT_NE(cell, nullptr);
            ASSERT_TRUE(cell->isVisible());
            Label *title = cell->titleLabel();
            EXPECT_EQ(title->text(), state->items.at(row)->title);
            EXPECT_EQ(title->font().pixelSize(), qRound(14 * factor));
            EXPECT_GE(title->height(), title->fontMetrics().height());
            // Measured in the label's own font; a narrower label would cut the title.
            EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(title->text()));
            if (c.size == 16)
                EXPECT_EQ(cell->height(), 35);
            else
                EXPECT_GT(cell->height(), 35);
        }
        // The whole menu shows every row, none under the next.
        EXPECT_GE(table->height(), menu->contentHeight() - 4);
        // Three rows in the first section and one in the second again make four, so the total is
        // 169 as in the test before.
        if (c.size == 16)
            EXPECT_EQ(menu->contentHeight(), 4 * 35 + 25 + 4);
        else
            EXPECT_GT(menu->heightForHeaderInSection(table, 1), 25);
    }
}

// Title and mark are centred as one group: a gap of 5 and 20 for the mark take 25 beside the
// label, so the label starts at (230 - its width - 25) / 2. Passing true hides the mark, and the
// title is then centred alone.
TEST(TitleViews, ReminderMarkFollowsTheCentredTitle)
{
    QVRNavBarTitleRemindViewController title;
    title.loadViewIfNeeded();
    EXPECT_EQ(title.width(), 230);
    title.configuration(QStringLiteral("讨论组"), false);
    // The view is not shown here, so the layout is run by hand before any geometry is read.
    title.viewDidLayoutSubviews();
    const QRect label = title.titleLabel()->geometry();
    EXPECT_FALSE(title.remindView()->isHidden());
    EXPECT_EQ(title.remindView()->x(), label.x() + label.width() + 5);
    EXPECT_EQ(label.x(), (230 - label.width() - 25) / 2);

    // Far too long on purpose of the limit: the label may take 230 - 25 = 205 and must leave the
    // mark its place.
    title.configuration(QString(200, QChar(u'长')), false);
    title.viewDidLayoutSubviews();
    EXPECT_EQ(title.titleLabel()->width(), 205);
    title.configuration(QStringLiteral("讨论组"), true);
    title.viewDidLayoutSubviews();
    EXPECT_TRUE(title.remindView()->isHidden());
    EXPECT_EQ(title.titleLabel()->x(), (230 - title.titleLabel()->width()) / 2);
}

TEST(TitleViews, ARemindTitleNarrowedByTheBarsItemsCutsItsTextInsideTheRoom)
{
    // As the discussion chat holds it: in a holder, with two items at the right.
    auto *title = new QVRNavBarTitleRemindViewController;
    title->loadViewIfNeeded();
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    // The holder's layout now decides the title's width, so the title can end up narrower than the
    // 230 it has when it stands alone.
    row->addWidget(title);
    NavigationItem item;
    item.setTitleView(holder);
    item.setRightBarButtonItems({new BarButtonItem(QStringLiteral("历史"), [] {}, &item),
                                 new BarButtonItem(QStringLiteral("更多信息"), [] {}, &item)});
    NavigationBar bar;
    bar.resize(375, NavigationBar::kHeight);
    bar.setItem(&item, QStringLiteral("返回"));
    bar.show();
    title->configuration(QStringLiteral("张伟、陈宏宇、陈洋、李娜"), true);
    // Lets pending layout events run; positions read straight after configuration could still be
    // the old ones.
    QTest::qWait(20);

    QWidget *firstRight = nullptr;
    // findChildren does not sort by position, so the leftmost button, where the title's room ends,
    // has to be searched for.
    for (auto *button : bar.findChildren<Button *>(QStringLiteral("barButton")))
        if (!firstRight || button->x() < firstRight->x())
            firstRight = button;
    ASSERT_TRUE(firstRight);
    // The label's position is relative to its own parent; mapTo brings it into the bar's
    // coordinates for the comparison.
    const QRect shown(title->titleLabel()->mapTo(&bar, QPoint()), title->titleLabel()->size());
    EXPECT_LE(title->width(), holder->width());
    EXPECT_LE(shown.right(), firstRight->x()) << "the title runs under the items";
    EXPECT_GE(shown.left(), 0);
    // The qualified call reads the string held by QLabel itself, whatever Label's own text()
    // gives. 0x2026 is the ellipsis that marks the cut.
    EXPECT_TRUE(title->titleLabel()->QLabel::text().endsWith(QChar(0x2026)));
}

TEST(TitleViews, ArrowTitleRunsItsTapAction)
{
    QVRNavBarTitleSubViewController title;
    // Set before the view loads, so that the title has its text by the time the layout places the
    // arrow 5 beyond its end.
    title.setViewDidLoadBlock([&] { title.titleLabel()->setText(QStringLiteral("全部任务")); });
    title.loadViewIfNeeded();
    title.resize(200, 44);
    title.viewDidLayoutSubviews();
    EXPECT_EQ(title.image()->x(), title.titleLabel()->x() + title.titleLabel()->width() + 5);
    title.tapAction();  // nothing set: nothing happens
    int taps = 0;
    title.setTapAction([&] { ++taps; });
    title.show();
    // Goes through the button, unlike the direct tapAction() call above, so the link between the
    // two is covered as well.
    ScreenTestHelpers::click(title.button());
    EXPECT_EQ(taps, 1);
}
