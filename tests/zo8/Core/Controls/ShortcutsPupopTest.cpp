// The drop-down menu lies on its screen's navigation container while shown:
// when the screen goes (popped with the menu open), the menu goes too.

#include "Core/Controls/QVRShortcutsPupopViewController.h"

#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include "TestSupport.h"

#include <QPointer>
#include <gtest/gtest.h>

TEST(ShortcutsPupop, TheMenuGoesWithItsScreenWhereverItLies)
{
    Window window;
    window.resize(Window::kPhoneWidth, Window::kPhoneHeight);
    auto *root = new ViewController();
    auto *nav = new NavigationController(root);
    window.setRootViewController(nav);
    window.makeKeyAndVisible();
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
