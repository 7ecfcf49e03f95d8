// The task picker against the gateway: the project's tasks without the one
// being moved, "ft" on the first page only, a confirmed move with its keys
// and no company, and the gateway's refusal of a move under a descendant.

#include "TaskListsFixture.h"

#include "Core/Model/Project/ProjectData.h"
#include "Profession/Task/Lists/TaskSelectViewController.h"

#include "Core/Screens/ControllerManager.h"

// Runs the picker on a fake gateway from listing to move. open() hands the screen a task and a
// project, pushes it and returns after the first list request, so a test can read the rows
// straight away. The test then picks a parent, confirms the alert, waits for the move request and
// reads the server's own task record to see what changed. The requests pile up over the whole
// test, so later waits name running totals.
class TaskSelectScreenTest : public TaskListsTest {
protected:
    TaskSelectViewController *open(const QString &movingTkId)
    {
        auto *screen = qobject_cast<TaskSelectViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(TaskSelectViewController::kIdentifier));
        auto moving = std::make_shared<TaskData>();
        moving->tkId = movingTkId;
        moving->title = QStringLiteral("移动的任务");
        auto project = std::make_shared<ProjectData>();
        project->pjId = QStringLiteral("8000000001");
        // Both models go in before the push, so the screen already has them when it is shown.
        screen->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(moving)));
        screen->setProperty("project", QVariant::fromValue(QVRJsonModelPtr(project)));
        home->pushViewController(screen, false);
        waitForRequests(701, 1);
        return screen;
    }
};

TEST_F(TaskSelectScreenTest, ListsTheProjectsTasksButTheMovedOneAndMovesUnderThePicked)
{
    TaskSelectViewController *screen = open(QStringLiteral("7000000002"));
    const GatewayRequest first = gateway.requests(701).last();
    EXPECT_EQ(first.value(QStringLiteral("ft")), QStringLiteral("1"));
    EXPECT_EQ(first.value(QStringLiteral("pj")), QStringLiteral("1"));
    ASSERT_EQ(screen->datas().size(), 1) << "the task being moved is left out";
    EXPECT_EQ(screen->datas().first()->tkId, QStringLiteral("7000000004"));
    screen->loadDataFromServiceWithPage(2, nullptr);
    // The count is a total: one request from open() and one for page 2.
    waitForRequests(701, 2);
    EXPECT_FALSE(gateway.requests(701).last().pairs.contains(QStringLiteral("ft")));

    screen->pick(screen->datas().first());
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    waitForRequests(730, 1);
    const GatewayRequest move = *gateway.lastRequest(730);
    EXPECT_EQ(move.value(QStringLiteral("tkId")), QStringLiteral("7000000002"));
    EXPECT_EQ(move.value(QStringLiteral("prId")), QStringLiteral("7000000004"));
    EXPECT_EQ(move.value(QStringLiteral("pjId")), QStringLiteral("8000000001"));
    EXPECT_TRUE(move.value(QStringLiteral("mCoId")).isEmpty());
    // This stored parent is what makes the second half a loop: 7000000002 now hangs under
    // 7000000004.
    EXPECT_EQ(serverTask(QStringLiteral("7000000002")).value("prId").toString(), QStringLiteral("7000000004"));
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("转移成功"));

    // Now 7000000004 under 7000000002 would close a loop: refused, the picker stays.
    TaskSelectViewController *again = open(QStringLiteral("7000000004"));
    // The parent is built by hand; pick() takes it without its being a listed row.
    auto parent = std::make_shared<TaskData>();
    parent->tkId = QStringLiteral("7000000002");
    parent->title = QStringLiteral("准备周五例会材料");
    again->pick(parent);
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    waitForRequests(730, 2);
    // The refusal left the record untouched: 7000000004 still has no parent.
    EXPECT_TRUE(serverTask(QStringLiteral("7000000004")).value("prId").toString().isEmpty());
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("不能移到自己或子任务下"));
}
