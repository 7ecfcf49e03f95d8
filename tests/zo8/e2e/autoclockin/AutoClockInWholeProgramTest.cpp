// The whole program against the seeded world: zhangwei, whose setting asks
// for automatic clock-in and whose rule starts at the gateway's start, logs
// in at the run script's fixed place; the next activation loads setting and
// rule, sends one punch and shows the automatic clock-in notice over the
// main tabs. Activating again sends no second punch.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayAttendance.h"
#include "TestSupport.h"
#include "services/UserNotificationCenter.h"
#include "ui/AlertView.h"
#include "ui/ScreenTestHelpers.h"

#include <gtest/gtest.h>

TEST(AutoClockInWholeProgram, AnActivationAtTheFixedPlaceClocksInOnceAndSaysSo)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayAttendance &attendance = run.install<GatewayAttendance>();
    E2eLaunch::useSeededPosition();

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoAppDelegate &delegate = run.delegate();
    E2eLaunch::waitForQuiet(gateway);

    delegate.applicationDidBecomeActive();
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(GatewayAttendance::kPunch).isEmpty(); }, 30000));
    E2eLaunch::waitForQuiet(gateway);
    const auto punch = gateway.lastRequest(GatewayAttendance::kPunch);
    EXPECT_EQ(punch->value("aType"), "1");
    EXPECT_EQ(punch->value("recordDate"), QVRTimeUtil::getTodayStamp());
    EXPECT_FALSE(punch->value("adName").isEmpty());
    const QJsonObject day = attendance.day(QStringLiteral("10001"), QVRTimeUtil::getTodayStamp().toLongLong());
    EXPECT_EQ(day.value("statusOn").toInt(), 1);
    EXPECT_EQ(day.value("locusErrOn").toInt(), 1);

    AlertView *notice = ScreenTestHelpers::visibleAlert(delegate.window());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title(), QStringLiteral("自动打卡成功！"));
    const QString dir = qEnvironmentVariable("ZO_E2E_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        delegate.window()->grab().save(dir + QStringLiteral("/attend_auto_clock_in.png"));
    EXPECT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("查看"), delegate.window()));

    // The week's reminders are pending; today's on-duty one is not.
    int reminders = 0;
    for (const LocalNotification &n : UserNotificationCenter::current()->pendingNotifications())
        reminders += n.userInfo.value("type").toString() == QLatin1String("AttendAlert") ? 1 : 0;
    EXPECT_GE(reminders, 10);

    delegate.applicationDidBecomeActive();
    E2eLaunch::waitForQuiet(gateway);
    EXPECT_EQ(gateway.requests(GatewayAttendance::kPunch).size(), 1);
}
