// The option list: the chosen row's text goes to the receiver and the
// screen leaves the stack.

#include "component/control/SelectViewController.h"

#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

namespace {

class SelectViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = new Window;
        root = new ViewController;
        navigation = new NavigationController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
    }
    void TearDown() override
    {
        delete window;
        ScreenTestHelpers::settle();
    }
    Window *window = nullptr;
    ViewController *root = nullptr;
    NavigationController *navigation = nullptr;
};

TEST_F(SelectViewControllerTest, ChoosingARowSendsItsText)
{
    auto *screen = new SelectViewController;
    screen->setArray({QStringLiteral("事假"), QStringLiteral("病假"), QStringLiteral("年假")});
    QStringList received;
    screen->setDelegate([&received](const QString &text) { received.append(text); });
    navigation->pushViewController(screen);
    ScreenTestHelpers::settle();
    EXPECT_EQ(ScreenTestHelpers::tableRowTexts(screen->tableView()),
              QStringList({QStringLiteral("事假"), QStringLiteral("病假"), QStringLiteral("年假")}));
    ASSERT_TRUE(ScreenTestHelpers::tapRow(screen->tableView(), IndexPath{0, 1}));
    ScreenTestHelpers::settle();
    EXPECT_EQ(received, QStringList({QStringLiteral("病假")}));
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(SelectViewControllerTest, EmptyListAndNoReceiver)
{
    auto *empty = new SelectViewController;
    navigation->pushViewController(empty);
    ScreenTestHelpers::settle();
    EXPECT_TRUE(ScreenTestHelpers::tableRowTexts(empty->tableView()).isEmpty());
    navigation->popViewController(false);
    ScreenTestHelpers::settle();

    auto *screen = new SelectViewController;
    screen->setArray({QStringLiteral("A")});
    navigation->pushViewController(screen);
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::tapRow(screen->tableView(), IndexPath{0, 0}));
    ScreenTestHelpers::settle();
    EXPECT_EQ(navigation->topViewController(), root);
}

}  // namespace
