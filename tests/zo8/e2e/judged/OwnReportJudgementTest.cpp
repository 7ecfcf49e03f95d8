// 我的考勤, opened from the clock-in screen's menu with no report row, takes
// the member's own row from its first answer. The stale-screen judgement
// compares it with a fresh copy opened as the menu opened it, so both say
// "我的考勤"; given the row the answer left, the fresh one was a report
// handed over by the company's report, titled "个人考勤报表".

#include "../clockin/ClockInSteps.h"

#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Profession/Attendance/Report/IndividualAttendReportViewController.h"

#include "GatewayAttendanceAdmin.h"
#include "GatewayAttendanceReports.h"
#include "ScreenJudge.h"

#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

#include <QTemporaryDir>

TEST(OwnReportJudgement, ComparesTheOwnMonthWithAFreshOneOpenedAsTheMenuOpenedIt)
{
    ScreenJudge::watchShownScreens();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    AppFolders::setDataRoot(root.path());
    UserDefaults::resetStandardUserDefaults();
    ClockInSteps::SeededClockIn world;
    ASSERT_TRUE(world.start());
    GatewayAttendanceAdmin admin(world.gateway, world.attendance);
    admin.install();
    GatewayAttendanceReports reports(world.gateway, world.attendance, admin);
    reports.install();

    PelmoAppDelegate delegate;
    const E2eLaunch::LogOutAtEnd logOut;
    ASSERT_TRUE(E2eLaunch::logInToMainTabs(delegate, QStringLiteral("wangqiang"), QStringLiteral("wang123")));
    PelmoWindow *window = delegate.window();
    window->resize(375, 667);
    AttendanceIndexViewController *clockIn = ClockInSteps::openClockIn(window);
    ASSERT_TRUE(clockIn);

    // The bar's menu, then its first row.
    clockIn->navigationItem()->rightBarButtonItems().first()->trigger();
    auto *menu = window->findChild<QVRShortcutsPupopViewController *>();
    ASSERT_TRUE(menu && menu->show());
    ASSERT_TRUE(waitUntil([&] { return menu->tableView()->numberOfRowsInSection(0) > 0; }, 5000));
    ASSERT_TRUE(ScreenTestHelpers::tapRow(menu->tableView(), {0, 0}));
    auto *own = ClockInSteps::waitForTop<IndividualAttendReportViewController>(
        window, [](IndividualAttendReportViewController *screen) { return screen->loadFinish(); });
    ASSERT_TRUE(own);
    ASSERT_TRUE(own->attendData());
    EXPECT_EQ(own->navigationItem()->title(), QStringLiteral("我的考勤"));
    E2eLaunch::waitForQuiet(world.gateway);

    QString finding;
    EXPECT_EQ(ScreenJudge::compareWithFresh(own, IndividualAttendReportViewController::kIdentifier, window->size(),
                                            &finding),
              StaleComparison::Same)
        << finding.toStdString();
}
