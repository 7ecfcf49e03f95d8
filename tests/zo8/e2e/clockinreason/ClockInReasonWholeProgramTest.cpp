// The whole program against the seeded world: wangqiang's on-duty time is
// moved an hour before now through the control route; his on-duty tap opens
// the reason screen, where he takes a photo and writes why; the punch
// carries both and the slot shows "迟到"; a tap on it shows the note. With
// ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "../clockin/ClockInSteps.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Profession/Attendance/Screens/AttendAddReasonViewController.h"
#include "Profession/Attendance/Model/AttendRecordDetailsData.h"
#include "Profession/Attendance/Report/AttendReportDetailsViewController.h"
#include "UIKit/QVRTextView.h"
#include "component/control/attach/QVRAddFileSubView.h"


#include "ui/Button.h"
#include "ui/NavigationController.h"

#include <gtest/gtest.h>

using namespace ClockInSteps;

TEST(ClockInReasonWholeProgram, ALatePunchGoesThroughTheReasonScreenWithAPhoto)
{
    SeededClockIn world;
    ASSERT_TRUE(world.start());
    FakeGateway &gateway = world.gateway;
    GatewayAttendance &attendance = world.attendance;
    const auto camera = world.camera;
    // The on-duty time an hour before now: past the ten minutes allowed
    // (in the first hour of a day that time would lie on the day before).
    if (QTime::currentTime().hour() < 1)
        GTEST_SKIP() << "an hour back is yesterday";
    const QTime onTime = QTime::currentTime().addSecs(-3600);
    ASSERT_EQ(world.control({{"action", "rule"}, {"rId", "5003"}, {"onTime", onTime.toString("HH:mm")}})
                  .value("ret")
                  .toInt(),
              0);

    PelmoAppDelegate delegate;
    ASSERT_TRUE(E2eLaunch::logInToMainTabs(delegate, QStringLiteral("wangqiang"), QStringLiteral("wang123")));
    PelmoWindow *window = delegate.window();
    AttendanceIndexViewController *clockIn = openClockIn(window);
    ASSERT_TRUE(clockIn);
    ASSERT_TRUE(waitUntil([&] { return clockIn->slotTimeLabel(1)->text() == onTime.toString("HH:mm"); }, 20000));

    clockIn->slotButton(1)->click();
    // Once it has located the member.
    AttendAddReasonViewController *reason =
        waitForTop<AttendAddReasonViewController>(window, [](auto *r) { return r->address() != nullptr; });
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->type, 1);
    EXPECT_EQ(reason->textView()->placeholder(), QStringLiteral("你迟到啦，请补充理由"));
    EXPECT_FALSE(reason->kuaijieCell()->isVisibleTo(reason));
    // The add cell opens the camera at once.
    reason->addFileController()->addAction();
    ASSERT_TRUE(waitUntil([&] { return !camera->requests.isEmpty(); }, 5000));
    QImage board(640, 480, QImage::Format_RGB32);
    board.fill(QColor(0x60, 0x90, 0xC0));
    camera->answerImage(board);
    ASSERT_EQ(reason->addFileController()->getFilesCount(), 1);
    ScreenTestHelpers::typeText(reason->textView(), QStringLiteral("地铁故障晚到"));
    save(window, QStringLiteral("clockin-reason"));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(reason->navigationController(), QStringLiteral("完成")));

    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == clockIn; }, 30000));
    ASSERT_TRUE(waitUntil([&] { return clockIn->slotResultLabel(1)->text() == QStringLiteral("迟到"); }, 20000));
    const auto punch = gateway.lastRequest(GatewayAttendance::kPunch);
    ASSERT_TRUE(punch);
    EXPECT_EQ(punch->value("aType"), "1");
    EXPECT_EQ(punch->value("comm"), QStringLiteral("地铁故障晚到"));
    EXPECT_FALSE(punch->value("fiIds").isEmpty());
    EXPECT_FALSE(punch->value("aTime").isEmpty());
    const QJsonObject day = attendance.day(QStringLiteral("10003"), QVRTimeUtil::getTodayStamp().toLongLong());
    EXPECT_EQ(day.value("statusOn").toInt(), 2);
    EXPECT_EQ(day.value("commOn").toString(), QStringLiteral("地铁故障晚到"));
    EXPECT_EQ(day.value("photosOn").toString(), punch->value("fiIds"));
    save(window, QStringLiteral("clockin-late"));

    // The slot opens the day's punch detail, the late punch waiting for handling.
    ScreenTestHelpers::click(clockIn->slotResultLabel(1)->parentWidget(), QPoint(300, 25));
    AttendReportDetailsViewController *detail = waitForTop<AttendReportDetailsViewController>(window);
    ASSERT_TRUE(detail);
    ASSERT_TRUE(waitUntil([&] { return detail->dayAnswered() && !detail->waitForHandleEexption().isEmpty(); }, 20000));
    EXPECT_EQ(detail->waitForHandleEexption().first()->onOff, QStringLiteral("1"));
    EXPECT_EQ(detail->waitForHandleEexption().first()->common, QStringLiteral("地铁故障晚到"));
    save(window, QStringLiteral("clockin-late-detail"));
    E2eLaunch::waitForQuiet(gateway);
}
