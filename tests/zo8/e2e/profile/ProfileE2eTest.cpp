// The profile in the whole program: after a password login the "me" tab's
// card opens the profile, filled from the gateway; an editor, the city list
// and the phone unbinding run against the seeded world. With
// ZO_E2E_SCREENSHOT_DIR set each step is saved there.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Profession/Profile/BindMobileScreens.h"
#include "Profession/Profile/ProfileEditors.h"
#include "Profession/Profile/RegionPickers.h"
#include "Profession/Profile/UserInfoViewController.h"
#include "Profession/Setting/SettingTableScreen.h"
#include "Profession/Setting/SettingViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "TestSupport.h"

#include "Image/CacheImageView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/TextView.h"

#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Row = UserInfoViewController::Row;

// Maps the row constant to its index path through the screen's own indexPathOf, so the test does
// not depend on where a row sits in the table. The result is taken before the settle and tells
// only that the tap landed, not that a screen opened; callers look up the opened screen
// themselves.
bool tapProfileRow(UserInfoViewController *profile, Row row)
{
    const bool ok = ScreenTestHelpers::tapRow(profile->tableView(), UserInfoViewController::indexPathOf(row));
    ScreenTestHelpers::settle();
    return ok;
}

// Walks the picker's row maps and returns the index of the first whose "name" equals the whole
// text, or -1 when none does. The index goes straight into IndexPath(0, index), so callers check
// that it is at least 0 before tapping.
int rowNamed(const QVariantList &rows, const QString &name)
{
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].toMap().value(QStringLiteral("name")) == name)
            return i;
    }
    return -1;
}

}  // namespace

TEST(ProfileE2e, ProfileEditorCityAndPhoneUnbinding)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    // The gateway must run before the login, which is the first step to need an answer from it.
    ASSERT_TRUE(run.startGateway());
    GatewayAccount &account = run.account;

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    ASSERT_NE(main, nullptr);
    main->setSelectedIndex(3);
    ScreenTestHelpers::settle();
    NavigationController *nav = main->navSetting();
    // Read after the settle above, so the switch to the tab has been handled before its top screen
    // is cast; the cast gives null if another screen is on top.
    auto *me = qobject_cast<SettingViewController *>(nav->topViewController());
    ASSERT_NE(me, nullptr);
    ASSERT_TRUE(ScreenTestHelpers::tapRow(me->tableView(), me->indexOf(QStringLiteral("profile"))));
    ScreenTestHelpers::settle();

    // The profile, filled from 301 with the seeded member.
    auto *profile = qobject_cast<UserInfoViewController *>(nav->topViewController());
    ASSERT_NE(profile, nullptr) << "the card opens the profile";
    // The city is the text waited for, and the name and number below are then expected at once,
    // without a wait of their own. All three therefore have to be filled by the time the city
    // shows.
    ASSERT_TRUE(waitUntil([&] { return profile->labelText(Row::City) == QStringLiteral("浙江省杭州市"); }, 30000));
    EXPECT_EQ(profile->labelText(Row::Name), QStringLiteral("张伟"));
    EXPECT_EQ(profile->labelText(Row::Mobile), QStringLiteral("13800000001"));
    // The image held now is the baseline for the wait below. That wait is not asserted: if the
    // picture was already in place when this line ran, nothing changes, the 10 s pass and the test
    // goes on.
    const QImage placeholder = profile->imgHead()->image();
    waitUntil([&] { return profile->imgHead()->image() != placeholder; }, 10000);
    // Outlasts the image view's fade by 200 ms, so that the screenshot does not catch a
    // half-blended picture.
    QTest::qWait(int(CacheImageView::kFadeDurationMs) + 200);
    E2eLaunch::saveScreenshot(window, QStringLiteral("profile"));

    // The signature editor, saved.
    ASSERT_TRUE(tapProfileRow(profile, Row::Sign));
    auto *sign = qobject_cast<ChangeSignViewController *>(nav->topViewController());
    ASSERT_NE(sign, nullptr);
    sign->textviewsign()->setPlainText(QStringLiteral("周末一起去西湖骑车"));
    E2eLaunch::saveScreenshot(window, QStringLiteral("profile-signature"));
    sign->saveAction();
    ScreenTestHelpers::settle();
    // Checked before request 302 is waited for, so the row has to show the new text right after
    // saving rather than after a confirmed round trip.
    EXPECT_EQ(profile->labelText(Row::Sign), QStringLiteral("周末一起去西湖骑车"));
    ASSERT_TRUE(waitUntil([&] { return gateway.lastRequest(302).has_value(); }, 30000));
    // The request having arrived does not yet mean that the member record has changed, hence a
    // second wait on the record of 10001, the member logged in here.
    EXPECT_TRUE(waitUntil([&] { return account.member(QStringLiteral("10001")).value("mSign") == QStringLiteral("周末一起去西湖骑车"); }));

    // The city list of a province with several cities.
    ASSERT_TRUE(tapProfileRow(profile, Row::City));
    // From here the pickers are looked up from the window instead of from nav, so finding them
    // does not depend on nav's own stack.
    auto *provinces = qobject_cast<ChangeProvinceViewController *>(ScreenTestHelpers::topScreen(window));
    ASSERT_NE(provinces, nullptr);
    const int guangdong = rowNamed(provinces->rows(), QStringLiteral("广东省"));
    ASSERT_GE(guangdong, 0);
    ASSERT_TRUE(ScreenTestHelpers::tapRow(provinces->tableView(), IndexPath(0, guangdong)));
    ScreenTestHelpers::settle();
    auto *cities = qobject_cast<ChangeCityViewController *>(ScreenTestHelpers::topScreen(window));
    ASSERT_NE(cities, nullptr);
    QTest::qWait(500);
    E2eLaunch::saveScreenshot(window, QStringLiteral("profile-cities"));
    const int shenzhen = rowNamed(cities->rows(), QStringLiteral("深圳市"));
    ASSERT_GE(shenzhen, 0);
    ASSERT_TRUE(ScreenTestHelpers::tapRow(cities->tableView(), IndexPath(0, shenzhen)));
    // Choosing a city has to close both pickers, not just the city list. The label then joins the
    // two names picked: 广东省 and 深圳市 give 广东省深圳市.
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == profile; }));
    EXPECT_EQ(profile->labelText(Row::City), QStringLiteral("广东省深圳市"));
    EXPECT_TRUE(waitUntil([&] { return account.member(QStringLiteral("10001")).value("cityName") == QStringLiteral("广东省深圳市"); }));

    // Unbinding the phone with the world's code.
    ASSERT_TRUE(tapProfileRow(profile, Row::Mobile));
    ASSERT_NE(qobject_cast<BindMobieHaveAlreadyViewController *>(nav->topViewController()), nullptr);
    ASSERT_TRUE(ScreenTestHelpers::pressButton(nav->topViewController(), QStringLiteral("Unbind")));
    BindMobieVcodeViewController *code = nullptr;
    // The lambda assigns and tests in one step: the cast gives null while another screen is on
    // top, so code is set exactly when the wait succeeds.
    ASSERT_TRUE(waitUntil([&] { return (code = qobject_cast<BindMobieVcodeViewController *>(nav->topViewController())); }, 30000));
    ScreenTestHelpers::settle();
    // The code is read from the account only once the code screen is up, after Unbind was pressed,
    // so it is the one in force for this step.
    ASSERT_TRUE(ScreenTestHelpers::typeText(ScreenTestHelpers::findTextInput(code, QStringLiteral("vcodeField")),
                                            account.smsCode()));
    QTest::qWait(1100);  // the first tick of the countdown
    E2eLaunch::saveScreenshot(window, QStringLiteral("profile-phone-code"));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(code, QStringLiteral("btnNext")));
    // The whole unbinding flow has to leave the stack, down to the same profile object that
    // started it. The pointer in code is not used after this point.
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == profile; }, 30000));
    ScreenTestHelpers::settle();
    EXPECT_EQ(profile->labelText(Row::Mobile), UserInfoViewController::kUnbound);
    // The label above covers what the member sees; this covers the record the world keeps for the
    // same member.
    EXPECT_EQ(account.member(QStringLiteral("10001")).value("mobileStatus").toInt(), 2);
    E2eLaunch::saveScreenshot(window, QStringLiteral("profile-unbound"));
    E2eLaunch::waitForQuiet(gateway);
}
