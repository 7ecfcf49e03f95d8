// 工作圈's header in the whole program: it carries the member's own
// signature, the kept one as it opens and a new one saved in 个人信息 over
// it once he goes back.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Profile/ProfileEditors.h"
#include "Profession/Profile/UserInfoViewController.h"
#include "Profession/Setting/SettingViewController.h"
#include "Profession/WorkCycle/Screens/WorkCycleListViewController.h"
#include "Profession/WorkCycle/Screens/WorkCycleReplyToolBar.h"

#include "GatewayAccount.h"
#include "TestSupport.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/TextView.h"

#include <gtest/gtest.h>

// The fake gateway's own record of member 10001 is read twice, once for the kept signature and
// once to see the new one arrive, so the label is checked against what the gateway holds.
TEST(WorkCircleHeaderE2e, ShowsTheSignatureTheMemberKeepsAndANewOneOnReturn)
{
    using Row = UserInfoViewController::Row;
    E2eLaunch::Run run;
    ASSERT_TRUE(run.startGateway());
    GatewayAccount &account = run.account;
    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    // Declared after run and therefore destroyed before it, also when a failed ASSERT leaves the
    // test early.
    const E2eLaunch::LogOutAtEnd logOut;
    NavigationController *nav = E2eLaunch::showMeTab(run.window());
    ASSERT_NE(nav, nullptr);
    auto *me = qobject_cast<SettingViewController *>(nav->topViewController());
    ASSERT_NE(me, nullptr);
    const QString kept = account.member(QStringLiteral("10001")).value("mSign").toString();
    // An empty signature would equal a label that has not been filled yet, and the first wait
    // would then prove nothing.
    ASSERT_FALSE(kept.isEmpty());

    ASSERT_TRUE(ScreenTestHelpers::tapRow(me->tableView(), me->indexOf(QStringLiteral("workCircle"))));
    ScreenTestHelpers::settle();
    auto *circle = qobject_cast<WorkCycleListViewController *>(nav->topViewController());
    ASSERT_NE(circle, nullptr);
    // The label fills after the screen is up, hence the wait; EXPECT lets the saving half run even
    // if this half fails.
    EXPECT_TRUE(waitUntil([&] { return circle->signLabel()->text() == kept; }, 20000))
        << circle->signLabel()->text().toStdString();

    // 个人信息 over it, the signature saved there.
    nav->pushViewController(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("UserInfoViewController")), false);
    ScreenTestHelpers::settle();
    auto *profile = qobject_cast<UserInfoViewController *>(nav->topViewController());
    ASSERT_NE(profile, nullptr);
    // Editing starts only once the old signature has loaded here, so a late answer cannot pass for
    // the result of the save.
    ASSERT_TRUE(waitUntil([&] { return profile->labelText(Row::Sign) == kept; }, 30000));
    ASSERT_TRUE(ScreenTestHelpers::tapRow(profile->tableView(), UserInfoViewController::indexPathOf(Row::Sign)));
    ScreenTestHelpers::settle();
    auto *sign = qobject_cast<ChangeSignViewController *>(nav->topViewController());
    ASSERT_NE(sign, nullptr);
    sign->textviewsign()->setPlainText(QStringLiteral("周末一起去西湖骑车"));
    sign->saveAction();
    // The comparison is by pointer: saving has to lead back to this very profile screen, not to a
    // new one.
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == profile; }));
    // Checked at the gateway before going back, so the text expected on the header is already
    // stored when 工作圈 shows again.
    ASSERT_TRUE(waitUntil(
        [&] { return account.member(QStringLiteral("10001")).value("mSign") == QStringLiteral("周末一起去西湖骑车"); }));
    ASSERT_NE(UIViewControllerPelmo::backBtn(profile), nullptr);
    ScreenTestHelpers::click(UIViewControllerPelmo::backBtn(profile));
    // The same circle object comes back from under the profile, so its label must change on
    // return; a newly built screen would hide a header that never refreshes.
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == circle; }));
    EXPECT_TRUE(waitUntil([&] { return circle->signLabel()->text() == QStringLiteral("周末一起去西湖骑车"); }, 20000))
        << circle->signLabel()->text().toStdString();
}
