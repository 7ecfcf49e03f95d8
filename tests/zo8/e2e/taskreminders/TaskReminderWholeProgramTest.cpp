// The whole program against the seeded world: the full load after login
// schedules the member's seeded reminders, the one due a minute after login
// raises the in-app pop-up, and the pop-up leads to the reminder setting,
// which saves a new reminder with the gateway and schedules it. With
// ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "../E2eLaunch.h"
#include "../PendingReminders.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Profession/Task/Model/TaskAlertData.h"
#include "Profession/Task/Screens/AlertSettingViewController.h"
#include "Profession/Task/Screens/TaskAlertView.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "GatewayTasks.h"
#include "TestSupport.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "ui/Label.h"
#include "ui/ScreenTestHelpers.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kSales = QStringLiteral("7000000001");

QList<LocalNotification> pendingOf(const QString &tkId)
{
    return E2eLaunch::pendingRemindersOf(tkId);
}

}  // namespace

TEST(TaskReminderWholeProgram, ASeededReminderPopsUpAndLeadsToANewReminder)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayMessages &messages = run.install<GatewayMessages>();
    run.install<GatewayContacts>();
    GatewayTasks &tasks = run.add<GatewayTasks>(messages);
    tasks.install(GatewayTasks::Reminders::Seeded);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();

    // The full load: the working-day reminder as five notifications, the
    // never one as none.
    ASSERT_TRUE(waitUntil([] { return pendingOf(QStringLiteral("7000000003")).size() == 5; }, 20000));
    EXPECT_TRUE(pendingOf(QStringLiteral("7000000007")).isEmpty());
    ASSERT_EQ(pendingOf(kSales).size(), 1);

    // About a minute after login the once reminder pops up.
    ASSERT_TRUE(waitUntil([] { return TaskAlertView::showing() != nullptr; }, 90000));
    TaskAlertView *popUp = TaskAlertView::showing();
    EXPECT_EQ(popUp->title()->text(), QStringLiteral("整理季度销售报表"));
    ASSERT_TRUE(waitUntil([popUp] { return popUp->acceptsTaps(); }, 3000));
    E2eLaunch::saveScreenshot(window, QStringLiteral("task-reminder-popup"));

    ASSERT_TRUE(ScreenTestHelpers::pressButton(popUp, QStringLiteral("修改提醒")));
    AlertSettingViewController *setting = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            setting = qobject_cast<AlertSettingViewController *>(ScreenTestHelpers::topScreen(window));
            return setting != nullptr;
        },
        5000));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(setting, QStringLiteral("明天 09:00")));
    const QDateTime chosen = setting->workingDate();
    E2eLaunch::saveScreenshot(window, QStringLiteral("task-reminder-setting"));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window, QStringLiteral("确定")));

    // Accepted: stored and scheduled at the chosen time.
    ASSERT_TRUE(waitUntil([&] { return !pendingOf(kSales).isEmpty() && pendingOf(kSales).first().fireDate == chosen; }, 10000));
    ASSERT_EQ(gateway.requests(AlertSettingViewController::kSetRequest).size(), 1);
    const auto stored = PelmoMainModule::mainModule()->dbModule()->searchSingle<TaskAlertData>(
        QVRDBWhere(QStringLiteral("tkId=? and userMid=?"), {kSales, QStringLiteral("10001")}));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->rmDate, QString::number(chosen.toMSecsSinceEpoch()));
    EXPECT_FALSE(qobject_cast<AlertSettingViewController *>(ScreenTestHelpers::topScreen(window)));
    E2eLaunch::saveScreenshot(window, QStringLiteral("task-reminder-saved"));
    E2eLaunch::waitForQuiet(gateway);
}
