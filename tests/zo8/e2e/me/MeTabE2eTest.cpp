// The "me" tab in the whole program: after a password login the fourth tab
// shows the member's card and leads to the settings, the font size, the
// about screen (with the update prompt from the gateway) and the download
// card. With ZO_E2E_SCREENSHOT_DIR set each screen is saved there.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Account/Screens/LoginViewController.h"
#include "Profession/Setting/AboutPelmoViewController.h"
#include "Profession/Setting/SettingViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayVersion.h"
#include "TestSupport.h"

#include "Core/Controls/CLAlertView.h"
#include "Image/CacheImageView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"

#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Finds the row by its key, such as "about", and not by its position or the text shown. The result
// is kept until the screen has settled, so a failed tap settles too and the caller asserts on it.
bool tapRow(SettingTableScreen *screen, const QString &name)
{
    const bool ok = ScreenTestHelpers::tapRow(screen->tableView(), screen->indexOf(name));
    ScreenTestHelpers::settle();
    return ok;
}

}  // namespace

// One run through the whole tab in order, each part starting from the screen the last one left.
// Pointers to screens are fetched again after each push, and after the font change for the main
// screen as well.
TEST(MeTabE2e, CardSettingsAboutAndDownloadCard)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    // Stands in for opening an address: it reports success and opens nothing, so no browser starts
    // during the case.
    AboutPelmoViewController::setUrlOpener([](const QUrl &) { return true; });

    PelmoAppDelegate &delegate = run.launch();
    ASSERT_TRUE(delegate.didFinishLaunching());
    PelmoWindow *window = delegate.window();
    ScreenTestHelpers::settle();
    auto *login = qobject_cast<LoginViewController *>(ScreenTestHelpers::topScreen(window));
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(E2eLaunch::typeLogin(login, QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    MainViewController *main = nullptr;
    // The lambda assigns `main` and tests it at once: the cast gives null while the login screen
    // is still the root, and the wait ends with the pointer set.
    ASSERT_TRUE(waitUntil([&] { return (main = qobject_cast<MainViewController *>(window->rootViewController())); }, 30000));
    ScreenTestHelpers::settle();

    // Tabs count from 0, so 3 is the fourth.
    main->setSelectedIndex(3);
    ScreenTestHelpers::settle();
    auto *me = qobject_cast<SettingViewController *>(main->navSetting()->topViewController());
    ASSERT_NE(me, nullptr) << "the fourth tab is the \"me\" tab";
    EXPECT_FALSE(me->nameText().isEmpty());
    EXPECT_TRUE(me->numberText().startsWith(QStringLiteral("佩莫号：")));
    // The avatar's address comes from the file-key lookup.
    auto *avatar = me->findChild<ImageView *>(QStringLiteral("HeadportraitImg"));
    ASSERT_NE(avatar, nullptr);
    // A copy of what is shown before the address is known. QImage compares by content, so the wait
    // below ends only when another picture has replaced this one.
    const QImage placeholder = avatar->image();
    EXPECT_TRUE(waitUntil([&] { return !avatar->image().isNull() && avatar->image() != placeholder; }));
    // The image is set before its fade has ended, so the picture is taken 200 ms after the fade's
    // length.
    QTest::qWait(int(CacheImageView::kFadeDurationMs) + 200);
    E2eLaunch::saveScreenshot(window, QStringLiteral("me-tab"));

    ASSERT_TRUE(tapRow(me, QStringLiteral("settings")));
    auto *settings = qobject_cast<SettingTableScreen *>(main->navSetting()->topViewController());
    ASSERT_NE(settings, nullptr);
    // The cast only proves some settings table; the class name tells which one.
    EXPECT_EQ(QString::fromLatin1(settings->metaObject()->className()), QStringLiteral("SettingGeneralViewController"));
    E2eLaunch::saveScreenshot(window, QStringLiteral("me-settings"));

    // Pages pushed under the me tab cover the tab bar.
    EXPECT_TRUE(main->isTabBarHidden());
    ASSERT_TRUE(tapRow(settings, QStringLiteral("newMessage")));
    EXPECT_TRUE(main->isTabBarHidden());
    E2eLaunch::saveScreenshot(window, QStringLiteral("me-new-message"));
    // Brings the settings back to the top, since the next row is tapped on them.
    main->navSetting()->popViewController(false);
    ScreenTestHelpers::settle();

    ASSERT_TRUE(tapRow(settings, QStringLiteral("fontSelect")));
    E2eLaunch::saveScreenshot(window, QStringLiteral("me-font"));
    // A new size rebuilds the main screen; back still leads to the settings.
    auto *font = qobject_cast<SettingTableScreen *>(main->navSetting()->topViewController());
    ASSERT_NE(font, nullptr);
    // Picks the row keyed "20"; the main screen is looked up again only after the back button has
    // been clicked.
    ASSERT_TRUE(tapRow(font, QStringLiteral("20")));
    ScreenTestHelpers::click(UIViewControllerPelmo::backBtn(font));
    ScreenTestHelpers::settle();
    // The old `main` and `settings` belong to the screen that was replaced, so both are read again
    // from the window before they are used.
    main = qobject_cast<MainViewController *>(window->rootViewController());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->selectedIndex(), 3);
    settings = qobject_cast<SettingTableScreen *>(main->navSetting()->topViewController());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(QString::fromLatin1(settings->metaObject()->className()), QStringLiteral("SettingGeneralViewController"));
    // The stack holds two screens, the me tab and the settings; the font screen must not be left
    // on it.
    EXPECT_EQ(main->navSetting()->viewControllers().size(), 2);
    EXPECT_TRUE(main->isTabBarHidden());
    E2eLaunch::saveScreenshot(window, QStringLiteral("me-settings-after-font"));

    ASSERT_TRUE(tapRow(settings, QStringLiteral("about")));
    auto *about = qobject_cast<AboutPelmoViewController *>(main->navSetting()->topViewController());
    ASSERT_NE(about, nullptr);
    // Installed only now, so the prompt comes from tapping the update row and not from the launch.
    // The mode is set before the tap because the answer depends on it.
    GatewayVersion version(gateway);
    version.install();
    ASSERT_TRUE(version.setMode(QStringLiteral("optional")));
    ASSERT_TRUE(tapRow(about, QStringLiteral("update")));
    ASSERT_TRUE(waitUntil([&] { return window->findChild<CLAlertView *>() != nullptr; }));
    E2eLaunch::saveScreenshot(window, QStringLiteral("me-about-update"));
    // Puts the update off. The alert must be gone before the next row is tapped, or it would still
    // cover the about screen.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window->findChild<CLAlertView *>(), QStringLiteral("以后再说")));
    ASSERT_TRUE(waitUntil([&] { return window->findChild<CLAlertView *>() == nullptr; }));
    ScreenTestHelpers::settle();

    ASSERT_TRUE(tapRow(about, QStringLiteral("download")));
    // Compared by name, which needs no header of that screen here.
    EXPECT_EQ(QString::fromLatin1(main->navSetting()->topViewController()->metaObject()->className()),
              QStringLiteral("DownloadPelmoAppViewController"));
    E2eLaunch::saveScreenshot(window, QStringLiteral("me-download"));
}
