// The main tab screen: its tabs, badges, sizes, the double tap and the
// opening work; the "+" menu. Screenshots go to /tmp for a person to look at.

#include "../App/AppTestFixture.h"
#include "MainTabTestScreens.h"

#include "Core/MainTab/MainShortcutTool.h"
#include "Core/MainTab/MainTabPlaceholderViewController.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Controls/BadgeView.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"

#include "foundation/NotificationCenter.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TabBar.h"
#include "ui/TabBarItem.h"

namespace {

class MainTabTest : public AppTestFixture {
protected:
    void SetUp() override
    {
        AppTestFixture::SetUp();
        gateway.on(356, [](const GatewayRequest &) { return ok({{QStringLiteral("list"), QJsonArray{}}}); });
        for (int code : {363, 2217})
            gateway.on(code, [](const GatewayRequest &) { return ok(); });
        gateway.on(1551, [](const GatewayRequest &) {
            return ok({{QStringLiteral("object"), QJsonObject{{QStringLiteral("automateUpgrade"), QStringLiteral("2")}}}});
        });
        logIn();
        makeWindow();
        makeApp();
        MainViewController::registerScreens();
    }

    MainViewController *showMain()
    {
        auto *main = qobject_cast<MainViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("MainViewController")));
        window->setRootViewController(main);
        waitUntil([main] { return main->hasOpen(); }, 5000);
        return main;
    }
};

TEST_F(MainTabTest, FourTabsInOrderWithTheirItems)
{
    MainViewController *main = showMain();
    ASSERT_NE(main, nullptr);
    const auto items = main->tabBar()->items();
    ASSERT_EQ(items.size(), 4);
    const QStringList titles{QStringLiteral("消息"), QStringLiteral("通讯录"), QStringLiteral("工作"), QStringLiteral("我")};
    const QList<int> tags{101, 103, 102, 104};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items.at(i)->title(), titles.at(i));
        EXPECT_EQ(items.at(i)->property("tag").toInt(), tags.at(i));
        EXPECT_FALSE(items.at(i)->image().isNull());
    }
    EXPECT_EQ(main->viewControllers().at(0), main->navPelmo());
    EXPECT_EQ(main->viewControllers().at(1), main->navContact());
    EXPECT_EQ(main->viewControllers().at(2), main->navWork());
    EXPECT_EQ(main->viewControllers().at(3), main->navSetting());
    // Tabs without their feature show an empty page under the title.
    auto *page = qobject_cast<MainTabPlaceholderViewController *>(main->navContact()->viewControllers().first());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), QStringLiteral("通讯录"));
    EXPECT_EQ(app->tabBarController(), main);
}

TEST_F(MainTabTest, EveryPagePushedInAnyTabHidesTheTabBar)
{
    MainViewController *main = showMain();
    ASSERT_NE(main, nullptr);
    for (int tab = 0; tab < 4; ++tab) {
        main->setSelectedIndex(tab);
        auto *nav = qobject_cast<NavigationController *>(main->selectedViewController());
        ASSERT_NE(nav, nullptr);
        EXPECT_FALSE(main->isTabBarHidden()) << tab;
        // A page that says nothing about the bar, two deep, then back.
        nav->pushViewController(new ViewController(), false);
        EXPECT_TRUE(main->isTabBarHidden()) << tab;
        nav->pushViewController(new ViewController(), false);
        EXPECT_TRUE(main->isTabBarHidden()) << tab;
        EXPECT_EQ(nav->height(), main->height()) << tab;
        nav->popToRootViewController(false);
        EXPECT_FALSE(main->isTabBarHidden()) << tab;
    }
}

TEST_F(MainTabTest, LayoutRules)
{
    EXPECT_DOUBLE_EQ(MainViewController::tabBarHeightFor(20), 61.25);
    EXPECT_DOUBLE_EQ(MainViewController::tabTitleSizeFor(20), 13.75);
    EXPECT_DOUBLE_EQ(MainViewController::tabBarHeightFor(16), 49.0);
    const int xs[3][4] = {{62, 166, 270, 372}, {55, 150, 242, 332}, {49, 132, 213, 286}};
    const int widths[3] = {414, 375, 320};
    for (int w = 0; w < 3; ++w)
        for (int tab = 0; tab < 4; ++tab)
            EXPECT_EQ(MainViewController::badgeX(tab, widths[w]), xs[w][tab]);

    UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getFontSelect(kMid, QString()),
                                                   QStringLiteral("20"));
    MainViewController *main = showMain();
    EXPECT_EQ(main->tabBar()->height(), 61);
    EXPECT_DOUBLE_EQ(main->tabTitleFontSize(), 13.75);
}

// The badges follow their icons as the window turns: the designed places
// at the phone widths, and beside their own tab's icon at any other.
TEST_F(MainTabTest, TheBadgesFollowTheirIconsWhenTheWidthChanges)
{
    MainViewController *main = showMain();
    ASSERT_NE(main, nullptr);
    const QList<BadgeView *> badges{app->pelmoBadge(), app->contactBadge(), app->workBadge(), app->settingBadge()};
    for (const int width : {320, 414, 360, 375}) {
        SCOPED_TRACE(width);
        window->resize(width, 667);
        ASSERT_TRUE(waitUntil([&] { return main->tabBar()->width() == width; }, 2000));
        ScreenTestHelpers::settle();
        for (int tab = 0; tab < 4; ++tab) {
            ASSERT_TRUE(badges[tab]);
            const QRect cell = main->tabBar()->tabRect(tab);
            // Right of the icon's middle, inside its own tab.
            EXPECT_GT(badges[tab]->x(), cell.center().x()) << tab;
            EXPECT_LT(badges[tab]->x(), cell.right()) << tab;
            if (width != 360) {
                EXPECT_EQ(badges[tab]->pos(), QPoint(MainViewController::badgeX(tab, width), 1)) << tab;
            }
        }
    }
}

TEST_F(MainTabTest, BadgesPassToTheNextTabScreen)
{
    MainViewController *first = showMain();
    BadgeView *badge = app->contactBadge();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->parentWidget(), first->tabBar());
    EXPECT_EQ(badge->pos(), QPoint(150, 1));
    badge->setBadgeValue(7);

    MainViewController *second = showMain();
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(app->contactBadge(), badge);
    EXPECT_EQ(badge->parentWidget(), second->tabBar());
    EXPECT_EQ(badge->badgeValue(), 0);
}

TEST_F(MainTabTest, DoubleTapOnMessagesJumpsToUnread)
{
    CountingListScreen *list = nullptr;
    ControllerManager::registerScreen(QStringLiteral("NavPelmoViewController"), [&list]() -> ViewController * {
        list = new CountingListScreen();
        return new BaseNavViewController(list);
    });
    MainViewController::setTapClock([this] { return now.load(); });
    MainViewController *main = showMain();
    ASSERT_NE(list, nullptr);

    main->tapTab(0);
    now += 400;
    main->tapTab(0);
    EXPECT_EQ(list->jumps, 1);

    main->tapTab(0);
    now += 1500;
    main->tapTab(0);
    EXPECT_EQ(list->jumps, 1);
    // That second tap cleared the first; a third starts a new pair.
    now += 300;
    main->tapTab(0);
    EXPECT_EQ(list->jumps, 1);
    now += 300;
    main->tapTab(0);
    EXPECT_EQ(list->jumps, 2);

    main->tapTab(1);
    now += 200;
    main->tapTab(0);
    EXPECT_EQ(list->jumps, 2);
    ControllerManager::registerScreen(QStringLiteral("NavPelmoViewController"), [] { return nullptr; });
    MainViewController::setTapClock(nullptr);
}

TEST_F(MainTabTest, OpensOncePerTabScreen)
{
    MainViewController *main = showMain();
    EXPECT_TRUE(main->hasOpen());
    ASSERT_TRUE(waitForRequests(356, 1));
    auto *cover = new ViewController();
    main->presentViewController(cover, false);
    waitUntil([] { return false; }, 100);
    main->dismissViewController(false);
    settle(500);
    EXPECT_EQ(count(356), 1);
}

TEST_F(MainTabTest, ShortcutMenuEntriesFollowTheCompany)
{
    MainShortcutTool tool(nullptr, nullptr);
    auto titles = [](const QList<QVRBasePupopItemPtr> &items) {
        QStringList out;
        for (const auto &item : items)
            out.append(item->title);
        return out;
    };
    EXPECT_EQ(titles(tool.menuItems(false)), (QStringList{QStringLiteral("发起群聊"), QStringLiteral("新建任务"),
                                                          QStringLiteral("扫一扫"), QStringLiteral("全部已读")}));
    EXPECT_EQ(titles(tool.menuItems(true)),
              (QStringList{QStringLiteral("发起群聊"), QStringLiteral("考勤打卡"), QStringLiteral("新建任务"),
                           QStringLiteral("发起审批"), QStringLiteral("扫一扫"), QStringLiteral("全部已读")}));
    for (const auto &item : tool.menuItems(true)) {
        EXPECT_FALSE(item->image.isNull()) << item->title.toStdString();
        EXPECT_EQ(item->tag, 0);
    }
}

TEST_F(MainTabTest, PlusOpensAndClosesTheMenuAndMarksAllRead)
{
    MainViewController *main = showMain();
    auto *page = qobject_cast<MainTabPlaceholderViewController *>(main->navPelmo()->viewControllers().first());
    ASSERT_NE(page, nullptr);
    MainShortcutTool *tool = page->shortCutTool();
    ASSERT_NE(tool, nullptr);
    tool->showOrHide();
    ASSERT_NE(tool->pupopView(), nullptr);
    EXPECT_TRUE(tool->pupopView()->show());
    EXPECT_EQ(tool->pupopView()->items().size(), 6);
    waitUntil([] { return false; }, 400);
    window->grab().save(QStringLiteral("/tmp/zo8-shortcut-menu.png"));

    tool->showOrHide();
    EXPECT_FALSE(tool->pupopView()->show());

    // Without a company the menu is rebuilt with four entries.
    hub.loginUser()->setCoId(QString());
    tool->showOrHide();
    EXPECT_EQ(tool->pupopView()->items().size(), 4);

    int marks = 0;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        MainShortcutTool::kMarkMessagesReadedNotification, [&](const Notification &) { ++marks; });
    tool->pupopView()->items().last()->selectAction();
    EXPECT_EQ(marks, 1);
    NotificationCenter::defaultCenter().removeObserver(token);
    tool->hide();
}

TEST_F(MainTabTest, OneChosenColleagueOpensAChatInsideThePicker)
{
    ViewController *talk = nullptr;
    ControllerManager::registerScreen(QStringLiteral("TalkViewController"), [&talk]() -> ViewController * {
        talk = new BaseViewController();
        return talk;
    });
    MainViewController *main = showMain();
    ViewController *owner = main->navPelmo()->viewControllers().first();
    auto *pickerRoot = new ViewController();
    auto *pickerNav = new BaseNavViewController(pickerRoot);
    pickerNav->setToolbarHidden(false);  // the picker's bar of chosen people
    owner->presentViewController(pickerNav, false);
    MainShortcutTool tool(owner, nullptr);
    tool.handlePickerResult(QStringList{QStringLiteral("10002")}, pickerRoot);
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->property("mid").toString(), QStringLiteral("10002"));
    EXPECT_EQ(pickerRoot->navigationController()->topViewController(), talk);
    EXPECT_TRUE(pickerNav->isToolbarHidden()) << "the bar's 完成 would choose again under the chat";
    ControllerManager::registerScreen(QStringLiteral("TalkViewController"), [] { return nullptr; });
}

TEST_F(MainTabTest, ManyPeopleAskFirstAndLeavingThePickerCreatesNothing)
{
    QList<QStringList> created;
    MainShortcutTool::setDiscussCreator(
        [&](const QStringList &mids, const QString &, NavigationController *, std::function<void()> made) {
            created.append(mids);
            made();
        });
    MainViewController *main = showMain();
    ViewController *owner = main->navPelmo()->viewControllers().first();
    MainShortcutTool tool(owner, nullptr);
    QStringList hundred;
    for (int i = 0; i < 100; ++i)
        hundred.append(QString::number(30000 + i));

    auto present = [owner] {
        auto *root = new ViewController();
        owner->presentViewController(new BaseNavViewController(root), false);
        return root;
    };
    tool.handlePickerResult(hundred, present());
    EXPECT_EQ(created.size(), 1);

    ViewController *picker = present();
    tool.handlePickerResult(hundred + QStringList{QStringLiteral("39999")}, picker);
    EXPECT_EQ(created.size(), 1);
    const auto alerts = window->findChildren<AlertView *>();
    ASSERT_FALSE(alerts.isEmpty());
    AlertView *ask = alerts.last();
    EXPECT_EQ(ask->message(), QStringLiteral("是否创建该会议?"));
    ask->clickButton(1);
    EXPECT_EQ(created.size(), 2);

    picker = present();
    tool.handlePickerResult(std::nullopt, picker);
    EXPECT_EQ(created.size(), 2);
    MainShortcutTool::setDiscussCreator(nullptr);
}

TEST_F(MainTabTest, Screenshot)
{
    app->tabBadges();
    MainViewController *main = showMain();
    app->workBadge()->setBadgeValue(3);
    app->settingBadge()->setBadgeValue(-1);
    main->navPelmo()->loadViewIfNeeded();
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(window->grab().save(QStringLiteral("/tmp/zo8-main-tab.png")));
}

}  // namespace
