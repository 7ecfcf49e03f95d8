// The place screens inside the whole program: the real start-up and login
// against the fake gateway, the fixed position the run command sets, the
// shipped places and the screens opened by identifier as features will open
// them. With ZO_E2E_SCREENSHOT_DIR set, each screen is saved as a picture.

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Account/Screens/LoginViewController.h"
#include "Profession/Public/Place/GetAndSearchPlaceMapViewController.h"
#include "Profession/Public/Place/ShowPlaceMapViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "../E2eLaunch.h"
#include "TestSupport.h"

#include "Network/NetworkUtil.h"
#include "foundation/UserDefaults.h"
#include "services/LocationManager.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/SearchBar.h"
#include "ui/TextField.h"

#include <gtest/gtest.h>

TEST(PlacesInTheProgram, PickersAndDisplayOverTheSeededPosition)
{
    E2eLaunch::Run run;
    ASSERT_TRUE(run.startGateway());

    E2eLaunch::useSeededPosition();

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    ScreenTestHelpers::settle();
    NavigationController *navigation = ScreenTestHelpers::topScreen(window)->navigationController();
    ASSERT_NE(navigation, nullptr);

    // The picker on the map, as the post toolbar opens it.
    PelmoAddressModelPtr picked;
    auto *picker = qobject_cast<GetPlaceMapViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("GetPlaceMapViewController")));
    ASSERT_NE(picker, nullptr);
    picker->setFinishActionCallback([&](const QVariant &v) { picked = v.value<PelmoAddressModelPtr>(); });
    navigation->pushViewController(picker, false);
    ASSERT_TRUE(waitUntil([&] { return picker->pois().size() > 3; }, 10000));
    E2eLaunch::saveScreenshot(window, QStringLiteral("place_picker"));
    ASSERT_TRUE(ScreenTestHelpers::tapRow(picker->tableView(), {0, 1}));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->city, QStringLiteral("杭州市"));
    ScreenTestHelpers::settle();

    // The picker with search, as chat opens it.
    auto *search = qobject_cast<GetAndSearchPlaceMapViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("GetAndSearchPlaceMapViewController")));
    ASSERT_NE(search, nullptr);
    search->setProperty("address", QVariant::fromValue(picked));
    navigation->pushViewController(search, false);
    ASSERT_TRUE(waitUntil([&] { return search->pois().size() > 3; }, 10000));
    E2eLaunch::saveScreenshot(window, QStringLiteral("place_search_picker"));
    ASSERT_TRUE(ScreenTestHelpers::typeText(search->searchBar()->textField(), QStringLiteral("咖啡")));
    ASSERT_TRUE(waitUntil([&] { return !search->searchDatas().isEmpty(); }, 5000));
    E2eLaunch::saveScreenshot(window, QStringLiteral("place_search_results"));
    navigation->popViewController(false);
    ScreenTestHelpers::settle();

    // The display of the picked place.
    ViewController *display =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ShowPlaceMapViewController"));
    ASSERT_NE(display, nullptr);
    display->setProperty("address", QVariant::fromValue(picked));
    navigation->pushViewController(display, false);
    E2eLaunch::saveScreenshot(window, QStringLiteral("place_display"));
    navigation->popViewController(false);
    ScreenTestHelpers::settle();
    NetworkUtil::setStatusOverride({});
}
