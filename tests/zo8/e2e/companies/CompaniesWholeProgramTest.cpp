// A program of its own, as it leaves a stored login behind.
// The whole program against the seeded companies: after 张伟's login the
// work bench's header shows his current company, the list switches to
// another and back, the header opens the company's information where the
// super administrator renames the company, and a company that is not the
// current one is quit from its information screen. With
// ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Profession/Company/CompanyInfoViewController.h"
#include "Profession/Company/CompanyListViewController.h"
#include "Profession/Contact/Screens/FriendContactsViewController.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Profession/WorkBench/WorkCurrentCompanyTableViewCell.h"
#include "Profession/WorkBench/WorkViewController.h"

#include "../E2eLaunch.h"
#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayCompanies.h"
#include "GatewayContacts.h"
#include "GatewayWorkBench.h"
#include "TestSupport.h"

#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives one logged-in session through switching, renaming and quitting companies, and compares
// what the screens show with the session's company id and the fake gateway's records. The steps
// build on each other: the session has to be back in company 20001 before the rename, and the user
// must still belong to the studio when it is quit. Screens are found as the top screen of the
// window, and as their content arrives with a delay, the steps poll until the expected text or
// count is there.
void save(QWidget *window, const QString &name)
{
    QTest::qWait(600);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, name);
}

// Looks the cell up anew on each call and gives null while the collection view has none, so the
// waits test it before reading the name.
WorkCurrentCompanyTableViewCell *header(WorkViewController *work)
{
    return work->collectionView()->findChild<WorkCurrentCompanyTableViewCell *>();
}

// Reads the company id from the login user and not from a screen; it is empty when there is no hub
// or no login user.
QString currentCoId()
{
    auto *hub = dynamic_cast<PelmoMainModule *>(PelmoMainModuleProtocol::mainModule());
    const auto user = hub ? hub->loginUser() : nullptr;
    return user ? user->coId() : QString();
}

}  // namespace

TEST(CompaniesWholeProgram, TheHeaderSwitchesOpensTheInformationAndAMemberRenamesAndQuits)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayContacts &contacts = run.install<GatewayContacts>();
    run.install<GatewayWorkBench>();
    // Takes the contacts part by pointer, so that one is installed first. The reference is kept to
    // read the gateway's own company and membership records later.
    GatewayCompanies &companies = run.install<GatewayCompanies>(&contacts);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    main->setSelectedIndex(2);
    WorkViewController *work = nullptr;
    // The lambda sets work as it polls; later waits compare the top screen with this pointer to
    // tell that the company list has closed.
    ASSERT_TRUE(waitUntil([&] {
        work = qobject_cast<WorkViewController *>(ScreenTestHelpers::topScreen(window));
        return work && header(work) && header(work)->name()->text().contains(QStringLiteral("示例科技有限公司"));
    }, 30000));
    save(window, QStringLiteral("companies-header"));

    // Waits for exactly three entries, so this helper fits only while the user still belongs to
    // all three companies.
    auto openList = [&] {
        header(work)->switchCorporationAction();
        CompanyListViewController *list = nullptr;
        waitUntil([&] {
            list = qobject_cast<CompanyListViewController *>(ScreenTestHelpers::topScreen(window));
            return list && list->coInfos().size() == 3;
        }, 20000);
        return list;
    };
    CompanyListViewController *list = openList();
    ASSERT_TRUE(list);
    save(window, QStringLiteral("companies-list"));
    // Entry 1 is the studio, 20002, and entry 0 the first company, 20001, as the checks after each
    // change show.
    list->changeCo(list->coInfos().at(1));
    ASSERT_TRUE(waitUntil([&] {
        return ScreenTestHelpers::topScreen(window) == work && header(work)
               && header(work)->name()->text().contains(QStringLiteral("示例设计工作室"));
    }, 20000));
    EXPECT_EQ(currentCoId(), QStringLiteral("20002"));
    list = openList();
    ASSERT_TRUE(list);
    list->changeCo(list->coInfos().at(0));
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == work && currentCoId() == "20001"; }, 20000));

    // The contacts tab lists the companies before the rename.
    const auto contactsShow = [&](const QString &text) {
        auto *tab = qobject_cast<FriendContactsViewController *>(ScreenTestHelpers::topScreen(window));
        return tab && ScreenTestHelpers::tableRowTexts(tab->tableView()).join(QLatin1Char('\n')).contains(text);
    };
    // Seeing the old name here first means the later check watches this tab change its text, not
    // load it for the first time.
    main->setSelectedIndex(1);
    ASSERT_TRUE(waitUntil([&] { return contactsShow(QStringLiteral("示例科技有限公司")); }, 20000));
    main->setSelectedIndex(2);
    ScreenTestHelpers::settle();

    // The header opens the information; the super administrator renames.
    ASSERT_TRUE(waitUntil([&] { return header(work) != nullptr; }, 5000));
    header(work)->tapAction();
    CompanyInfoViewController *info = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        info = qobject_cast<CompanyInfoViewController *>(ScreenTestHelpers::topScreen(window));
        return info && !info->administratorName().isEmpty();
    }, 20000));
    EXPECT_EQ(info->administratorName(), QStringLiteral("张伟"));
    EXPECT_FALSE(info->isLocked(CompanyInfoViewController::Name));
    info->setMName(QStringLiteral("示例科技集团"));
    save(window, QStringLiteral("companies-info"));
    info->backAction();
    // The gateway's record is checked before the header, so a rename that never arrived is told
    // apart from one the screen did not show.
    ASSERT_TRUE(waitUntil([&] { return companies.company("20001").value("coName").toString() == QStringLiteral("示例科技集团"); },
                          20000));
    ASSERT_TRUE(waitUntil([&] {
        work->update();
        return ScreenTestHelpers::topScreen(window) == work && header(work)
               && header(work)->name()->text().contains(QStringLiteral("示例科技集团"));
    }, 20000));
    // So do the contacts tab's companies.
    main->setSelectedIndex(1);
    EXPECT_TRUE(waitUntil([&] { return contactsShow(QStringLiteral("示例科技集团")); }, 5000));
    main->setSelectedIndex(2);
    ScreenTestHelpers::settle();

    // Quitting the design studio from its information keeps the current company.
    list = openList();
    ASSERT_TRUE(list);
    list->onClickImage(1);
    ASSERT_TRUE(waitUntil([&] {
        info = qobject_cast<CompanyInfoViewController *>(ScreenTestHelpers::topScreen(window));
        // Until this wait sets it, info still points to the earlier screen; the id check makes
        // sure the studio's information is open before quitting.
        return info && info->coIf() && info->coIf()->coId() == "20002";
    }, 20000));
    info->quitCompnay();
    ASSERT_TRUE(waitUntil([&] { return companies.membership("10001", "20002").isEmpty(); }, 20000));
    // The same list screen drops from three entries to two without being opened again.
    ASSERT_TRUE(waitUntil([&] { return list->coInfos().size() == 2; }, 20000));
    EXPECT_EQ(currentCoId(), QStringLiteral("20001"));
    save(window, QStringLiteral("companies-after-quit"));
    // Waits here while run and its gateway still exist; both end with the test body.
    E2eLaunch::waitForQuiet(gateway);
}
