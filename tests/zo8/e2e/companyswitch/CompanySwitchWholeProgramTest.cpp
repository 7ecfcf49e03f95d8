// A program of its own, as it logs in on an empty login screen.
// The whole program against the seeded companies: 张伟 switches to another
// company by hand on the work bench, logs out and in again, and the work
// bench still shows the company he switched to. With ZO_E2E_SCREENSHOT_DIR
// set, the last screen is saved there.

#include "Core/App/PelmoWindow.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Profession/Account/Screens/LoginViewController.h"
#include "Profession/Company/CompanyListViewController.h"
#include "Profession/Setting/SettingTableScreen.h"
#include "Profession/WorkBench/WorkCurrentCompanyTableViewCell.h"
#include "Profession/WorkBench/WorkViewController.h"

#include "../E2eLaunch.h"
#include "FakeGateway.h"
#include "GatewayCompanies.h"
#include "GatewayContacts.h"
#include "GatewayWorkBench.h"
#include "TestSupport.h"

#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TabBar.h"
#include "ui/TableView.h"

#include <gtest/gtest.h>

namespace {

// The company of the client's session.
QString currentCoId()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub && hub->loginUser() ? hub->loginUser()->coId() : QString();
}

// The work bench's header row (the current company and 切换).
WorkCurrentCompanyTableViewCell *header(WorkViewController *work)
{
    return work->collectionView()->findChild<WorkCurrentCompanyTableViewCell *>();
}

// A tap on the tab bar's item.
void tapTab(MainViewController *main, int index)
{
    ScreenTestHelpers::click(main->tabBar(), main->tabBar()->tabRect(index).center());
    ScreenTestHelpers::settle();
}

// The work bench tab tapped, once its header names the company.
WorkViewController *showWork(PelmoWindow *window, const QString &company)
{
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    if (!main)
        return nullptr;
    tapTab(main, 2);
    WorkViewController *work = nullptr;
    const auto shown = [&] {
        work = qobject_cast<WorkViewController *>(ScreenTestHelpers::topScreen(window));
        return work && header(work) && header(work)->name()->text().contains(company);
    };
    return waitUntil(shown, 30000) ? work : nullptr;
}

bool tapSettingRow(PelmoWindow *window, const QString &name)
{
    auto *screen = qobject_cast<SettingTableScreen *>(ScreenTestHelpers::topScreen(window));
    const bool ok = screen && ScreenTestHelpers::tapRow(screen->tableView(), screen->indexOf(name));
    ScreenTestHelpers::settle();
    return ok;
}

}  // namespace

TEST(CompanySwitchWholeProgram, ACompanySwitchedToIsStillHisAfterLoggingOutAndIn)
{
    E2eLaunch::Run run;
    ASSERT_TRUE(run.startGateway());
    GatewayContacts &contacts = run.install<GatewayContacts>();
    run.install<GatewayWorkBench>();
    run.install<GatewayCompanies>(&contacts);
    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    window->resize(375, 667);
    window->show();

    // 工作 → 切换 → the design studio.
    WorkViewController *work = showWork(window, QStringLiteral("示例科技有限公司"));
    ASSERT_TRUE(work);
    ASSERT_TRUE(ScreenTestHelpers::pressButton(header(work), QStringLiteral("switchCorporation")));
    CompanyListViewController *list = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        list = qobject_cast<CompanyListViewController *>(ScreenTestHelpers::topScreen(window));
        return list && list->coInfos().size() == 3;
    }, 20000));
    int studio = -1;
    for (int i = 0; i < list->coInfos().size(); ++i)
        if (list->coInfos().at(i)->coName == QStringLiteral("示例设计工作室"))
            studio = i;
    ASSERT_GE(studio, 0);
    ASSERT_TRUE(ScreenTestHelpers::tapRow(list->tableView(), IndexPath{0, studio}));
    ASSERT_TRUE(waitUntil([&] {
        return ScreenTestHelpers::topScreen(window) == work && header(work)
               && header(work)->name()->text().contains(QStringLiteral("示例设计工作室"));
    }, 20000));
    E2eLaunch::waitForQuiet(run.gateway);

    // 我 → 设置 → 退出登录, confirmed on the sheet, and the password again.
    tapTab(run.mainTabs(), 3);
    ASSERT_TRUE(tapSettingRow(window, QStringLiteral("settings")));
    ASSERT_TRUE(tapSettingRow(window, QStringLiteral("exit")));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("退出登录"), window));
    LoginViewController *login = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (login = qobject_cast<LoginViewController *>(ScreenTestHelpers::topScreen(window))); },
                          20000));
    // The account stays filled in.
    ASSERT_TRUE(ScreenTestHelpers::typeText(ScreenTestHelpers::findTextInput(login, QStringLiteral("etPassword")),
                                            QStringLiteral("zhang123")));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(login, QStringLiteral("btLogin")));
    ASSERT_TRUE(waitUntil([&] { return run.mainTabs() != nullptr; }, 30000));

    EXPECT_TRUE(showWork(window, QStringLiteral("示例设计工作室"))) << "the work tab is back in the old company";
    EXPECT_EQ(currentCoId(), QStringLiteral("20002"));
    E2eLaunch::saveScreenshotAfter(window, QStringLiteral("company-switch-after-login-again"), 600);
    E2eLaunch::waitForQuiet(run.gateway);
}
