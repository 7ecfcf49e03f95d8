// The whole program against the seeded world: wangqiang, who has no
// automatic clock-in, opens "考勤" from the work bench at the run script's
// fixed place and clocks on; the slot shows the punch. His device is then
// made new through the control route and his off-duty time moved before
// now: the off-duty tap goes through the photo screen, whose punch carries
// the selfie. The menu opens the reminder settings. With
// ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "ClockInSteps.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/Controls/QVRBasePupopItem.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Profession/Attendance/Screens/AttendKuaijieViewController.h"
#include "Profession/Attendance/Screens/AttendTakePhotoViewController.h"


#include "ui/Button.h"
#include "ui/NavigationController.h"

#include <gtest/gtest.h>

using namespace ClockInSteps;

TEST(ClockInWholeProgram, OnTimeFromTheWorkBenchThenANewDeviceThroughThePhotoScreen)
{
    SeededClockIn world;
    ASSERT_TRUE(world.start());
    FakeGateway &gateway = world.gateway;
    GatewayAttendance &attendance = world.attendance;
    const auto camera = world.camera;

    PelmoAppDelegate delegate;
    ASSERT_TRUE(E2eLaunch::logInToMainTabs(delegate, QStringLiteral("wangqiang"), QStringLiteral("wang123")));
    PelmoWindow *window = delegate.window();
    AttendanceIndexViewController *clockIn = openClockIn(window);
    ASSERT_TRUE(clockIn);
    EXPECT_EQ(clockIn->type(), 1);
    save(window, QStringLiteral("clockin-one-shift"));

    // On time at the fixed place: punched, and the off-duty slot opens.
    clockIn->slotButton(1)->click();
    ASSERT_TRUE(waitUntil([&] { return clockIn->slotResultLabel(1)->text().startsWith(QStringLiteral("已打卡")); }, 20000));
    const qint64 today = QVRTimeUtil::getTodayStamp().toLongLong();
    QJsonObject day = attendance.day(QStringLiteral("10003"), today);
    EXPECT_EQ(day.value("statusOn").toInt(), 1);
    EXPECT_EQ(day.value("locusErrOn").toInt(), 1);
    EXPECT_TRUE(clockIn->slotButton(2)->isEnabled());
    save(window, QStringLiteral("clockin-punched"));

    // A device made new; the off-duty time already past, so the punch is
    // neither early nor out of range and the photo screen sends it itself.
    ASSERT_EQ(world.control({{"action", "newDevice"}, {"mid", "10003"}})
                  .value("ret")
                  .toInt(),
              0);
    if (QTime::currentTime() < QTime(0, 5))
        GTEST_SKIP() << "two minutes back is yesterday";
    const QTime past = QTime::currentTime().addSecs(-120);
    ASSERT_EQ(world.control({{"action", "rule"}, {"rId", "5003"}, {"offTime", past.toString("HH:mm")}})
                  .value("ret")
                  .toInt(),
              0);
    // The screen learns both on its next opening.
    clockIn->navigationController()->popViewController(false);
    clockIn = openClockIn(window);
    ASSERT_TRUE(clockIn);
    ASSERT_TRUE(waitUntil([&] { return clockIn->slotTimeLabel(2)->text() == past.toString("HH:mm"); }, 20000));
    clockIn->slotButton(2)->click();
    AttendTakePhotoViewController *photo = waitForTop<AttendTakePhotoViewController>(window);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->clickType, 2);
    EXPECT_TRUE(photo->isInScope);
    EXPECT_FALSE(photo->isTimeAvailable);
    ScreenTestHelpers::settle();
    // Without a photo the gateway would refuse: "完成" asks for one first.
    photo->finishTakePhoto();
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window), QStringLiteral("请添加照片"));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(photo, QStringLiteral("拍照")));
    ASSERT_TRUE(waitUntil([&] { return !camera->requests.isEmpty(); }, 5000));
    QImage selfie(480, 640, QImage::Format_RGB32);
    selfie.fill(QColor(0xF0, 0xC8, 0xA0));
    camera->answerImage(selfie);
    ASSERT_TRUE(photo->imageChanged());
    save(window, QStringLiteral("clockin-photo"));
    photo->finishTakePhoto();
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == clockIn; }, 20000));
    ASSERT_TRUE(waitUntil([&] { return clockIn->slotResultLabel(2)->text().startsWith(QStringLiteral("已打卡")); }, 20000));
    const auto punch = gateway.lastRequest(GatewayAttendance::kPunch);
    ASSERT_TRUE(punch);
    EXPECT_EQ(punch->value("aType"), "2");
    EXPECT_FALSE(punch->value("sFiIds").isEmpty());
    EXPECT_FALSE(gateway.requests(GatewayAttendance::kPhotoUpload).isEmpty());
    day = attendance.day(QStringLiteral("10003"), today);
    EXPECT_EQ(day.value("modelErrOff").toInt(), 2);
    EXPECT_EQ(day.value("statusOff").toInt(), 1);

    // The menu's reminder settings (beside the entries of the screens built).
    QStringList titles;
    for (const auto &item : clockIn->menuItems())
        titles << item->title;
    const qsizetype settings = titles.indexOf(QStringLiteral("打卡提醒设置"));
    ASSERT_GE(settings, 0) << qPrintable(titles.join(','));
    clockIn->showMenu();
    save(window, QStringLiteral("clockin-menu"));
    clockIn->showMenu();  // a second tap closes it
    clockIn->menuItems().at(settings)->selectAction();
    ASSERT_TRUE(waitForTop<AttendKuaijieViewController>(window));
    save(window, QStringLiteral("clockin-settings"));
    E2eLaunch::waitForQuiet(gateway);
}
