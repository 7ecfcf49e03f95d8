// The drop-down menu lies on its screen's navigation container while shown:
// when the screen goes (popped with the menu open), the menu goes too.

#include "Core/Controls/QVRShortcutsPupopViewController.h"

#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableViewCell.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "foundation/Log.h"

#include "TestSupport.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A phone-sized window holding a navigation stack.
struct Stack {
    Stack()
    {
        window.resize(Window::kPhoneWidth, Window::kPhoneHeight);
        root = new ViewController();
        nav = new NavigationController(root);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
    }
    Window window;
    ViewController *root = nullptr;
    NavigationController *nav = nullptr;
};

}  // namespace

TEST(ShortcutsPupop, TheMenuGoesWithItsScreenWhereverItLies)
{
    Stack stack;
    NavigationController *nav = stack.nav;
    auto *screen = new ViewController();
    nav->pushViewController(screen, false);
    ScreenTestHelpers::settle();

    QPointer<QVRShortcutsPupopViewController> menu = new QVRShortcutsPupopViewController(screen);
    menu->setItems({std::make_shared<QVRBasePupopItem>(QStringLiteral("编辑"), QImage(), [] {}, 0)});
    menu->showInView(nav);
    ASSERT_TRUE(waitUntil([&] { return menu && menu->backBoardView() && menu->backBoardView()->isVisible(); }, 3000));
    EXPECT_EQ(menu->parentWidget(), nav);

    // Back while it is open: the screen is deleted, the menu lay on the container.
    ScreenTestHelpers::pressBack(nav);
    ASSERT_TRUE(waitUntil([&] { return nav->viewControllers().size() == 1; }, 3000));
    EXPECT_TRUE(waitUntil([&] { return menu.isNull(); }, 3000));
}

// A finger that taps the menu again while it fades out after a choice
// reaches nothing: the first choice alone runs, and the menu goes.
TEST(ShortcutsPupop, ATapOnTheFadingMenuRunsNoSecondChoice)
{
    Stack stack;
    NavigationController *nav = stack.nav;
    ViewController *root = stack.root;
    ScreenTestHelpers::settle();

    int first = 0;
    int second = 0;
    QPointer<QVRShortcutsPupopViewController> menu = new QVRShortcutsPupopViewController(root);
    menu->setItems({std::make_shared<QVRBasePupopItem>(QStringLiteral("同事圈提醒"), QImage(), [&] { ++first; }, 0),
                    std::make_shared<QVRBasePupopItem>(QStringLiteral("关注的人"), QImage(), [&] { ++second; }, 1)});
    menu->showInView(nav);
    ASSERT_TRUE(waitUntil([&] { return menu->backBoardView() && menu->backBoardView()->isVisible(); }, 3000));

    const auto tapRow = [&](int row) {
        TableViewCell *cell = menu->tableView()->cellForRow(IndexPath{0, row});
        ASSERT_NE(cell, nullptr);
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
    };
    tapRow(0);
    EXPECT_EQ(first, 1);
    ASSERT_TRUE(menu->isVisible());  // still fading
    tapRow(1);
    tapRow(0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(waitUntil([&] { return !menu->isVisible(); }, 3000));
}

namespace {
QStringList g_menuWarnings;
void keepMenuWarning(const QString &line)
{
    if (line.contains(QLatin1String("Warning")))
        g_menuWarnings << line;
}
}  // namespace

// A menu opened again with fewer entries (a screen whose entries depend on
// what it shows) lays out only its new rows: the table is never asked for a
// row the entries no longer have.
TEST(ShortcutsPupop, OpenedAgainWithFewerEntriesTheMenuShowsOnlyThemAndAsksForNoDroppedRow)
{
    Stack stack;
    NavigationController *nav = stack.nav;
    ViewController *root = stack.root;
    ScreenTestHelpers::settle();

    QPointer<QVRShortcutsPupopViewController> menu = new QVRShortcutsPupopViewController(root);
    const auto entry = [](const char *title, int tag) {
        return std::make_shared<QVRBasePupopItem>(QString::fromUtf8(title), QImage(), [] {}, tag);
    };
    menu->setItems({entry("编辑", 0), entry("转让", 1), entry("删除", 2)});
    menu->showInView(nav);
    ASSERT_TRUE(waitUntil([&] { return menu->backBoardView() && menu->backBoardView()->isVisible(); }, 3000));
    menu->hide();
    ASSERT_TRUE(waitUntil([&] { return !menu->isVisible(); }, 3000));

    g_menuWarnings.clear();
    Log::setSink(&keepMenuWarning);
    menu->setItems({entry("编辑", 0)});
    menu->showInView(nav);
    ScreenTestHelpers::settle();
    Log::setSink(nullptr);
    EXPECT_TRUE(g_menuWarnings.isEmpty()) << g_menuWarnings.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(waitUntil([&] { return menu->backBoardView() && menu->backBoardView()->isVisible(); }, 3000));
    EXPECT_EQ(ScreenTestHelpers::tableRowTexts(menu->tableView()), QStringList{QStringLiteral("编辑")});
    EXPECT_EQ(menu->tableView()->visibleCells().size(), 1);
}
