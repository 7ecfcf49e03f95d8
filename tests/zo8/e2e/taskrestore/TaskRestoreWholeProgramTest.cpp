// The whole program against the seeded world: a task deleted and restored
// gets its reminder back on the member's device, whether another member
// restores it (his change message) or the member himself from 已删除任务.

#include "../E2eLaunch.h"
#include "../PendingReminders.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Task/Lists/TaskDeletedViewController.h"
#include "Profession/Task/Model/TaskAlertData.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "GatewayTasks.h"
#include "TestSupport.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TabBarController.h"
#include "ui/TableView.h"

#include <gtest/gtest.h>

namespace {

// Checks that a reminder follows its task through deletion and restore, reading both places where
// it lives on the device: the row in the local database and the pending local notifications. Two
// conditions built from these helpers, one for a reminder fully present and one for it fully gone,
// are awaited in turn. The first round drives the change through the gateway as another member,
// the second restores the task through the screen of deleted tasks. Each restore may start only
// after the reminder was seen to vanish.
QList<LocalNotification> pendingOf(const QString &tkId)
{
    return E2eLaunch::pendingRemindersOf(tkId);
}

// Looks for the row by task and by member 10001, the one logged in here, so a reminder stored for
// another member would not count.
bool storedReminder(const QString &tkId)
{
    return PelmoMainModule::mainModule()->dbModule()->rowCount<TaskAlertData>(
               QVRDBWhere(QStringLiteral("tkId=? and userMid=?"), {tkId, QStringLiteral("10001")}))
           > 0;
}

}  // namespace

TEST(TaskRestoreWholeProgram, ARestoredTaskGetsItsReminderBackWhoeverRestoresIt)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayMessages &messages = run.install<GatewayMessages>();
    run.install<GatewayContacts>();
    GatewayTasks &tasks = run.add<GatewayTasks>(messages);
    // The module is added first and installed in a separate step, because this test passes its own
    // choice of seeded reminders to install().
    tasks.install(GatewayTasks::Reminders::Seeded);
    E2eLaunch::usePushWakeUp(gateway);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    // wangqiang's task for zhangwei, with zhangwei's working-day reminder.
    const QString task = QStringLiteral("7000000003");
    // A working-day reminder is scheduled as five notifications, so the stored row together with
    // exactly five pending ones counts as complete.
    const auto remindedAgain = [&] { return storedReminder(task) && pendingOf(task).size() == 5; };
    // This is not the plain opposite of the condition above. With the row gone but two
    // notifications still pending, neither holds and the wait goes on.
    const auto forgotten = [&] { return !storedReminder(task) && pendingOf(task).isEmpty(); };
    ASSERT_TRUE(waitUntil(remindedAgain, 20000));
    // Applies the deletion to the gateway's data as member 10003, without using the client's
    // screens; a ret of 0 means it was accepted.
    const auto deleteAsWang = [&] {
        return tasks.apply(QJsonObject{{"action", "delete"}, {"from", "10003"}, {"tkId", task}}).value("ret").toInt() == 0;
    };

    // wangqiang deletes and restores it: zhangwei's client follows both.
    ASSERT_TRUE(deleteAsWang());
    // Without this wait the next check for the reminder could pass on the state from before the
    // deletion.
    ASSERT_TRUE(waitUntil(forgotten, 20000));
    ASSERT_EQ(tasks.apply(QJsonObject{{"action", "restore"}, {"from", "10003"}, {"tkId", task}}).value("ret").toInt(), 0);
    EXPECT_TRUE(waitUntil(remindedAgain, 20000)) << "a restore by another member";

    // Deleted again; zhangwei restores it himself from 已删除任务.
    ASSERT_TRUE(deleteAsWang());
    ASSERT_TRUE(waitUntil(forgotten, 20000));
    auto *main = qobject_cast<TabBarController *>(window->rootViewController());
    ASSERT_TRUE(main);
    auto *stack = qobject_cast<NavigationController *>(main->selectedViewController());
    ASSERT_TRUE(stack);
    auto *deleted = qobject_cast<TaskDeletedViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(TaskDeletedViewController::kIdentifier));
    ASSERT_TRUE(deleted);
    // The company is set before the push, so it is already in place when the screen appears and
    // loads its tasks.
    UIViewControllerPelmo::setCoId(deleted, QStringLiteral("20001"));
    stack->pushViewController(deleted, false);
    int row = -1;
    ASSERT_TRUE(waitUntil(
        [&] {
            // The row stays at -1 until the task turns up in the loaded data, which keeps the wait
            // polling while the list is empty or incomplete.
            for (int i = 0; i < deleted->datas().size(); ++i)
                if (deleted->datas().at(i)->tkId == task)
                    row = i;
            return row >= 0;
        },
        20000));
    TableView *table = ScreenTestHelpers::findTable(deleted);
    ASSERT_TRUE(table->revealSwipeActions(IndexPath{0, row}));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(table, QStringLiteral("恢复")));
    // The swipe button only raises the question; the button of the same title in the alert
    // confirms the restore.
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("恢复"), window));
    EXPECT_TRUE(waitUntil(remindedAgain, 20000)) << "his own restore";
    E2eLaunch::waitForQuiet(gateway);
}
