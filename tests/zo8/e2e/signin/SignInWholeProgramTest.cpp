// The whole program against the seeded world with attendance and field
// sign-in: a report-rule message from the timeline makes the client report
// the member's position (1937), and a ranking message creates the
// conversation row "考勤". With ZO_E2E_SCREENSHOT_DIR set, the list is saved.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Profession/Home/PelmoViewController.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayAttendRank.h"
#include "GatewayAttendance.h"
#include "GatewayMessages.h"
#include "GatewaySignIn.h"
#include "TestSupport.h"

#include "ui/ScreenTestHelpers.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(SignInWholeProgram, ARuleMessageStartsReportingAndARankingMessageMakesTheAttendanceRow)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayMessages &messages = run.install<GatewayMessages>();
    GatewayAttendance &attendance = run.install<GatewayAttendance>();
    GatewaySignIn &signIn = run.install<GatewaySignIn>(attendance, messages);
    // The world's praise messages take their text from the ranking.
    run.install<GatewayAttendRank>(attendance, messages);
    messages.addTimeline(
        {QJsonObject{{"afterSeconds", 1},
                     {"to", "10001"},
                     {"btype", GatewaySignIn::kSaveReport},
                     {"coId", "20001"},
                     {"warn_type", 0},
                     {"content", QJsonObject{{"aOpen", "1"}, {"part", "1"}, {"aTimeType", "1"}, {"coId", "20001"}}}},
         QJsonObject{{"afterSeconds", 2},
                     {"to", "10001"},
                     {"btype", GatewaySignIn::kRank},
                     {"coId", "20001"},
                     {"warn_type", 1},
                     {"warn_content", QStringLiteral("今天第一个打卡")},
                     {"content", QJsonObject{{"coId", "20001"}}}}});
    E2eLaunch::usePushWakeUp(gateway);
    E2eLaunch::useSeededPosition();

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    ASSERT_NE(main, nullptr);
    main->setSelectedIndex(0);

    EXPECT_TRUE(waitUntil([&] { return !gateway.requests(GatewaySignIn::kPositions).isEmpty(); }, 30000));
    EXPECT_TRUE(waitUntil([&] { return !signIn.positions("10001", QDateTime::currentMSecsSinceEpoch()).isEmpty(); },
                          5000));

    PelmoViewController *list = nullptr;
    const auto attendanceRow = [&]() -> PelmoViewController::Row {
        list = qobject_cast<PelmoViewController *>(ScreenTestHelpers::topScreen(window));
        if (list)
            for (const auto &row : list->datas())
                if (row->dataType == PelmoMsgGroupData::kTypeAttendance)
                    return row;
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return attendanceRow() != nullptr; }, 30000));
    EXPECT_EQ(attendanceRow()->title, QStringLiteral("考勤"));
    // Ours, the world's ranking and praise messages arrive in any order; each
    // of them speaks of the clock-in.
    EXPECT_TRUE(waitUntil([&] { return attendanceRow()->lastMessage.contains(QStringLiteral("打卡")); }, 5000))
        << qPrintable(attendanceRow()->lastMessage);
    QTest::qWait(300);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, QStringLiteral("signin-attendance-row"));
}
