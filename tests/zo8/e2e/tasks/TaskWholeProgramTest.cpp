// The whole program against the seeded world: the conversation tab's task
// row shows the seeded task messages with their unread count; a task a
// colleague creates through the gateway's control endpoint and the task
// events of the timeline update it; the row opens the task notification
// list, and reading its rows clears the count. With ZO_E2E_SCREENSHOT_DIR
// set, the screens are saved there.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Profession/Home/PelmoViewController.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Task/Model/TaskMsgGroupData.h"
#include "Profession/Task/Screens/TaskDetailViewController.h"
#include "Profession/Task/Screens/TaskNewMsgGroupViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "GatewayTasks.h"
#include "TestSupport.h"

#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

void save(QWidget *window, const QString &name)
{
    QTest::qWait(300);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, name);
}

// The screen of that class once it is on top; null when none came.
template <class Screen>
Screen *waitForTop(Window *window)
{
    Screen *top = nullptr;
    waitUntil(
        [&] {
            top = qobject_cast<Screen *>(ScreenTestHelpers::topScreen(window));
            return top != nullptr;
        },
        10000);
    return top;
}

// The task row of the conversation list and its index; null when none.
std::shared_ptr<PelmoMsgGroupData> taskRow(PelmoViewController *list, int *index = nullptr)
{
    const auto rows = list->datas();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i)->dataType == PelmoMsgGroupData::kTypeTask) {
            if (index)
                *index = i;
            return rows.at(i);
        }
    }
    return nullptr;
}

int unreadOf(PelmoViewController *list)
{
    const auto row = taskRow(list);
    return row ? row->unReadCount : -1;
}

}  // namespace

TEST(TaskWholeProgram, TheTaskRowFollowsTaskEventsAndClearsWhenRead)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayMessages &messages = run.install<GatewayMessages>();
    run.install<GatewayContacts>();
    run.install<GatewayTasks>(messages);
    E2eLaunch::usePushWakeUp(gateway);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    ASSERT_NE(main, nullptr);
    main->setSelectedIndex(0);

    // The seeded messages: two new tasks (one in the second company) and a
    // progress entry.
    PelmoViewController *list = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            list = qobject_cast<PelmoViewController *>(ScreenTestHelpers::topScreen(window));
            return list && unreadOf(list) >= 3;
        },
        60000));
    EXPECT_EQ(taskRow(list)->title, QStringLiteral("任务"));
    save(window, QStringLiteral("task-conversation-row"));

    // A colleague creates a task for the member.
    const QJsonObject made = E2eLaunch::postControl(
        gateway, QStringLiteral("task"),
        {{"action", "create"}, {"from", "10003"}, {"title", "整理客户反馈"}, {"prinId", "10001"}, {"tType", 2}});
    ASSERT_EQ(made.value("ret").toInt(), 0);
    const QString created = made.value("tkId").toString();
    ASSERT_TRUE(waitUntil([&] { return unreadOf(list) >= 4; }, 30000));
    // The timeline's progress entry (on a task nothing is stored of) and urge.
    ASSERT_TRUE(waitUntil([&] { return unreadOf(list) >= 6; }, 60000));
    save(window, QStringLiteral("task-conversation-row-updated"));

    // The row opens the notification list, one row per task.
    int index = -1;
    ASSERT_TRUE(taskRow(list, &index));
    ScreenTestHelpers::tapRow(list->tableView(), {0, index});
    auto *tasksList = waitForTop<TaskNewMsgGroupViewController>(window);
    ASSERT_NE(tasksList, nullptr);
    ASSERT_TRUE(waitUntil([&] { return tasksList->datas().size() >= 4; }, 10000));
    QStringList ids;
    int unread = 0;
    for (const auto &r : tasksList->datas()) {
        const auto row = std::dynamic_pointer_cast<TaskMsgGroupData>(r);
        ids.append(row->tkId);
        unread += row->unReadCount;
    }
    ASSERT_TRUE(ids.contains(created));
    EXPECT_EQ(std::dynamic_pointer_cast<TaskMsgGroupData>(tasksList->datas().value(int(ids.indexOf(created))))->lastMessage,
              QStringLiteral("启动了任务"));
    EXPECT_EQ(std::dynamic_pointer_cast<TaskMsgGroupData>(tasksList->datas().value(int(ids.indexOf("7000000001"))))
                  ->lastMessage,
              QStringLiteral("李娜催办了任务：整理季度销售报表"));
    EXPECT_TRUE(ids.contains(QStringLiteral("7000000003")));
    EXPECT_TRUE(ids.contains(QStringLiteral("7000000006")));
    EXPECT_EQ(unread, unreadOf(list));
    save(window, QStringLiteral("task-notification-list"));

    // Reading every row clears the conversation row's count; each row opens
    // its task's detail.
    for (int i = 0; i < tasksList->datas().size(); ++i) {
        ScreenTestHelpers::tapRow(tasksList->tableView(), {0, i});
        auto *detail = waitForTop<TaskDetailViewController>(window);
        ASSERT_NE(detail, nullptr);
        if (i == 0) {
            waitUntil([&] { return detail->loaded(); }, 10000);
            save(window, QStringLiteral("task-detail"));
        }
        detail->backAction();
        ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == tasksList; }, 10000));
    }
    save(window, QStringLiteral("task-notification-list-read"));
    tasksList->backAction();  // the back button of the bar
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == list && unreadOf(list) == 0; }, 20000));
    save(window, QStringLiteral("task-conversation-row-read"));
    E2eLaunch::waitForQuiet(gateway);
}
