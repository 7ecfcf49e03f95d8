// The whole program against the seeded world: wangqiang's duty rule ends ten
// minutes after the gateway's start with ten minutes' allowance, so straight
// after logging in he clocks on and then off on time, and the off-duty punch
// says "打卡成功". With ZO_E2E_SCREENSHOT_DIR set, the screen is saved there.

#include "../clockin/ClockInSteps.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "ui/Button.h"

#include <gtest/gtest.h>

using namespace ClockInSteps;

TEST(ClockInOffWholeProgram, TheSeededDutyEndsOnTimeAtOnceAndSaysSo)
{
    SeededClockIn world;
    ASSERT_TRUE(world.start());
    PelmoAppDelegate delegate;
    ASSERT_TRUE(E2eLaunch::logInToMainTabs(delegate, QStringLiteral("wangqiang"), QStringLiteral("wang123")));
    PelmoWindow *window = delegate.window();
    AttendanceIndexViewController *clockIn = openClockIn(window);
    ASSERT_TRUE(clockIn);
    QTest::mouseClick(clockIn->slotButton(1), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return clockIn->slotResultLabel(1)->text().startsWith(QStringLiteral("已打卡")); }, 20000));
    ASSERT_TRUE(waitUntil([&] { return clockIn->slotButton(2)->isEnabled(); }, 20000));
    QTest::mouseClick(clockIn->slotButton(2), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window) == QStringLiteral("打卡成功"); }, 20000));
    ASSERT_TRUE(waitUntil([&] { return clockIn->slotResultLabel(2)->text().startsWith(QStringLiteral("已打卡")); }, 20000));
    EXPECT_EQ(ScreenTestHelpers::topScreen(window), clockIn);
    const QJsonObject day = world.attendance.day(QStringLiteral("10003"), QVRTimeUtil::getTodayStamp().toLongLong());
    EXPECT_EQ(day.value("statusOff").toInt(), 1);
    EXPECT_EQ(day.value("locusErrOff").toInt(), 1);
    save(window, QStringLiteral("clockin-off-on-time"));
    E2eLaunch::waitForQuiet(world.gateway);
}
