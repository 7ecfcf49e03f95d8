// The whole program against the seeded world: lina's two-shift rule ends at
// 26:00, so her clock-in screen shows four slots and the day switch; her
// seeded yesterday shows a late, an early, an out-of-range and an excused
// slot. At the run script's place, far from her store, an on-duty tap goes
// through the reason screen's out-of-range shortcut and is recorded out of
// range. With ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "../clockin/ClockInSteps.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Profession/Attendance/Screens/AttendAddReasonViewController.h"
#include "UIKit/QVRTextView.h"

#include "ui/Button.h"
#include "ui/NavigationController.h"

#include <gtest/gtest.h>

using namespace ClockInSteps;

TEST(ClockInShiftsWholeProgram, TwoShiftsYesterdaysStatesAndAnOutOfRangePunch)
{
    SeededClockIn world;
    ASSERT_TRUE(world.start());
    PelmoAppDelegate delegate;
    ASSERT_TRUE(E2eLaunch::logInToMainTabs(delegate, QStringLiteral("lina"), QStringLiteral("lina123")));
    PelmoWindow *window = delegate.window();
    AttendanceIndexViewController *clockIn = openClockIn(window);
    ASSERT_TRUE(clockIn);
    ASSERT_TRUE(waitUntil([&] { return clockIn->slotTimeLabel(4)->text() == QStringLiteral("次日2:00"); }, 20000));
    EXPECT_EQ(clockIn->type(), 2);
    EXPECT_EQ(clockIn->slotTimeLabel(1)->text(), QStringLiteral("10:00"));
    ASSERT_TRUE(waitUntil([&] { return clockIn->crossDay(); }, 20000));
    save(window, QStringLiteral("clockin-two-shifts"));

    clockIn->yestodayClick();
    ASSERT_TRUE(waitUntil([&] { return clockIn->slotResultLabel(1)->text() == QStringLiteral("迟到"); }, 20000));
    EXPECT_EQ(clockIn->slotResultLabel(2)->text(), QStringLiteral("早退"));
    EXPECT_EQ(clockIn->slotResultLabel(3)->text(), QStringLiteral("范围外"));
    EXPECT_EQ(clockIn->slotResultLabel(4)->text(), QStringLiteral("出差"));
    save(window, QStringLiteral("clockin-yesterday"));
    clockIn->todayClick();
    ASSERT_TRUE(waitUntil([&] { return clockIn->slotResultLabel(1)->text().isEmpty(); }, 20000));

    clockIn->slotButton(1)->click();
    // Once it has located the member.
    AttendAddReasonViewController *reason =
        waitForTop<AttendAddReasonViewController>(window, [](auto *r) { return r->address() != nullptr; });
    ASSERT_TRUE(reason);
    // A Sunday is no work day of the store: then the punch counts as overtime.
    const bool sunday = QDate::currentDate().dayOfWeek() == 7;
    EXPECT_EQ(reason->type, sunday ? 3 : 4);
    if (!sunday) {
        ASSERT_TRUE(reason->kuaijieCell()->isVisibleTo(reason));
        ASSERT_TRUE(ScreenTestHelpers::pressButton(reason->kuaijieCell(), QStringLiteral("出差")));
        EXPECT_EQ(reason->textView()->text(), QStringLiteral("今天出差了"));
    }
    save(window, QStringLiteral("clockin-out-of-range"));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(reason->navigationController(), QStringLiteral("完成")));
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == clockIn; }, 30000));
    const QJsonObject day = world.attendance.day(QStringLiteral("10002"), QVRTimeUtil::getTodayStamp().toLongLong());
    EXPECT_EQ(day.value("locusErrOn").toInt(), 2);
    if (!sunday) {
        EXPECT_EQ(day.value("commOn").toString(), QStringLiteral("今天出差了"));
    }
    ASSERT_TRUE(waitUntil([&] { return clockIn->slotResultLabel(1)->text().contains(QStringLiteral("范围外")); }, 20000));
    save(window, QStringLiteral("clockin-two-shifts-punched"));
    E2eLaunch::waitForQuiet(world.gateway);
}
