// A program of its own, as it leaves a stored login behind.
// The whole program against the seeded world: plug management opens the
// statistics entry; both pages show the gateway's figures with the names of
// the contact store. With ZO_E2E_SCREENSHOT_DIR set, the pages are saved
// there.

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Company/PelmoModulePlugData.h"
#include "Core/MainTab/MainViewController.h"
#include "Profession/Statistics/ContactWeeklyChartTableViewCell.h"
#include "Profession/Statistics/StatisticsCompanyViewController.h"
#include "Profession/Statistics/StatisticsData.h"
#include "Profession/Statistics/StatisticsPersonViewController.h"
#include "Profession/Statistics/StatisticsViewController.h"
#include "Profession/WorkBench/PlugManageViewController.h"
#include "Profession/WorkBench/WorkViewController.h"

#include "../E2eLaunch.h"
#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "GatewayStatistics.h"
#include "GatewayWorkBench.h"
#include "TestSupport.h"

#include "UIKit/QVRAnimationLabel.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/ScreenTestHelpers.h"

#include <QTest>
#include <gtest/gtest.h>

// Walks from login through the work bench and plug management to the statistics screen, then
// checks its personal page and its company page against fixed figures. The three gateway services
// are installed before login, so they are in place when the client starts asking. Screens are
// reached by polling the top screen until it casts to the expected type, and each one is then used
// to open the next. Figures that count up are polled for their final text, since a single early
// read could catch a value on the way. Going back at the end must reveal the same plug management
// screen.
TEST(StatisticsWholeProgram, PlugManagementOpensBothPagesWithTheGatewaysFigures)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    run.install<GatewayContacts>();
    run.install<GatewayWorkBench>();
    run.install<GatewayStatistics>();

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    // Start-up traffic is left to die down before the tab changes.
    E2eLaunch::waitForQuiet(gateway);
    main->setSelectedIndex(2);
    WorkViewController *work = nullptr;
    // The cast yields null while another screen is on top, so the assignment inside the condition
    // both ends the wait and leaves work pointing at the screen.
    ASSERT_TRUE(waitUntil([&] { return (work = qobject_cast<WorkViewController *>(ScreenTestHelpers::topScreen(window))); },
                          20000));
    work->functionSettingBut(nullptr);
    PlugManageViewController *manage = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        manage = qobject_cast<PlugManageViewController *>(ScreenTestHelpers::topScreen(window));
        return manage != nullptr;
    }, 20000));
    ScreenTestHelpers::settle();
    // Stays -1 when no plug has the title, which the check after the loop turns into a failure
    // before a bad index is tapped.
    int at = -1;
    const auto plugs = manage->visiblePlugs();
    for (int i = 0; i < plugs.size(); ++i)
        if (plugs.at(i)->plugName == QStringLiteral("统计"))
            at = i;
    ASSERT_GE(at, 0);
    // The index in visiblePlugs() is used directly as the item number in section 0: a plug found
    // third gives at = 2 and taps item 2. The list is therefore read after the screen has settled.
    manage->collectionView()->tapItem(IndexPath{0, at});
    StatisticsViewController *screen = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (screen = qobject_cast<StatisticsViewController *>(ScreenTestHelpers::topScreen(window)));
    }, 10000));

    StatisticsPersonViewController *mine = screen->personPage();
    ASSERT_TRUE(waitUntil([&] { return mine->charts().size() == 7; }, 20000));
    // The company in the first ranking request must be the seeded world's own, which shows that
    // the client asked for the company it is logged in to.
    EXPECT_EQ(gateway.requests(GatewayStatistics::kPostRanking).first().value(QStringLiteral("mCoId")),
              gateway.world().value("company").toObject().value("coId").toString());
    EXPECT_FALSE(mine->shareAlert()->text().isEmpty());
    // The count starts when the figures land, which may be after the charts: wait for where it ends.
    EXPECT_TRUE(waitUntil([&] { return mine->taskCompleteCount()->text() == QStringLiteral("1万+"); }, 15000))
        << mine->taskCompleteCount()->text().toStdString();
    int named = 0;
    for (ContactWeeklyChartTableViewCell *cell : mine->chartCells())
        named += cell->nameLabel()->text().isEmpty() ? 0 : 1;
    // With one cell for each of the seven charts, this lets a single cell go without a name.
    EXPECT_GE(named, 6);
    // Mid-growth, then grown.
    QTest::qWait(400);
    E2eLaunch::saveScreenshot(window, QStringLiteral("statistics-mine-growing"));
    // Only the first cell is watched; when it stops growing the second picture is taken.
    ASSERT_TRUE(waitUntil([&] { return !mine->chartCells().first()->isGrowing(); }, 15000));
    E2eLaunch::saveScreenshot(window, QStringLiteral("statistics-mine"));

    screen->btnCompanyAction();
    // The company page is fetched after the switch, and its labels are read only once its data has
    // arrived.
    StatisticsCompanyViewController *company = screen->companyPage();
    ASSERT_TRUE(waitUntil([&] { return company->data() != nullptr; }, 20000));
    // The exact text is awaited, so a lower percentage passed on the way up does not end the wait.
    EXPECT_TRUE(waitUntil([&] { return company->activeRadio()->text() == QStringLiteral("86%"); }, 15000));
    EXPECT_TRUE(waitUntil([&] { return company->employeeCount()->text() == QStringLiteral("200"); }, 15000));
    EXPECT_FALSE(company->activeMaxMan()->text().isEmpty());
    // Only the fixed prefix is compared, which leaves the rest of the text free.
    EXPECT_TRUE(company->activeMax()->text().startsWith(QStringLiteral("最活跃:")));
    QTest::qWait(700);
    E2eLaunch::saveScreenshot(window, QStringLiteral("statistics-company"));
    company->btnWeibo()->click();
    // Read straight after the click with no wait, so the shortened figure, 10万+ for more than
    // 100,000, must be in the label by the time click() returns.
    EXPECT_EQ(company->activeCount()->text(), QStringLiteral("10万+"));
    QTest::qWait(700);
    E2eLaunch::saveScreenshot(window, QStringLiteral("statistics-company-posts"));

    screen->backAction();
    ScreenTestHelpers::settle();
    // Compares pointers: the very screen that opened the statistics must still be on the stack,
    // not a new one of the same type.
    EXPECT_EQ(ScreenTestHelpers::topScreen(window), manage);
    E2eLaunch::waitForQuiet(gateway);
}
