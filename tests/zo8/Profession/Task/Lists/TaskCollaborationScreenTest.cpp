// The tasks the member takes part in: the status switch and its requests,
// a row completed by its check box leaving the list, and the swipe titles.

#include "TaskListsFixture.h"

#include "Profession/Task/Lists/TaskCollaborationTableViewCell.h"
#include "Profession/Task/Lists/TaskCollaborationViewController.h"

#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/TableView.h"

// Runs the collaboration screen against the test gateway and compares the 701 requests it sends
// with the rows it holds. Apart from the swipe title case, the cases start from open(), which
// returns once the first 701 request is counted, so later counts build on 1. A case then changes
// the status, reports a finished row or pulls the table, and waits again before it reads the rows.
class TaskCollaborationScreenTest : public TaskListsTest {
protected:
    TaskCollaborationViewController *open()
    {
        auto *screen = qobject_cast<TaskCollaborationViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(TaskCollaborationViewController::kIdentifier));
        home->pushViewController(screen, false);
        waitForRequests(701, 1);
        return screen;
    }
};

TEST_F(TaskCollaborationScreenTest, StatusSwitchAsksAgainOnlyForANewStatus)
{
    TaskCollaborationViewController *screen = open();
    GatewayRequest sent = gateway.requests(701).last();
    EXPECT_EQ(sent.value(QStringLiteral("btype")), QStringLiteral("4"));
    EXPECT_EQ(sent.value(QStringLiteral("st")), QStringLiteral("2"));
    EXPECT_EQ(sent.value(QStringLiteral("tstatus")), QStringLiteral("2"));
    // zhangwei takes part in the release task only.
    ASSERT_EQ(screen->datas().size(), 1);
    EXPECT_EQ(screen->datas().first()->title, QStringLiteral("新版本发布"));

    // Status 2 is what the first request already carried as tstatus, so the count has to stay at
    // 1. Settling first gives an unwanted request time to show up.
    screen->finishSelectItem(QStringLiteral("2"));
    ScreenTestHelpers::settle();
    EXPECT_EQ(gateway.requests(701).size(), 1);
    screen->finishSelectItem(QStringLiteral("3"));
    // Read before any wait: the old rows must be gone while the answer for status 3 is still to
    // come.
    EXPECT_TRUE(screen->datas().isEmpty()) << "the rows go at once";
    waitForRequests(701, 2);
    EXPECT_EQ(gateway.requests(701).last().value(QStringLiteral("tstatus")), QStringLiteral("3"));
    EXPECT_TRUE(screen->datas().isEmpty());
}

TEST_F(TaskCollaborationScreenTest, ACheckBoxReportRemovesTheRowWithoutARequest)
{
    TaskCollaborationViewController *screen = open();
    ASSERT_EQ(screen->datas().size(), 1);
    // Counted over all request numbers, not just 701, so the removal may not send anything at all.
    const auto sent = gateway.requests().size();
    // Calls the report handler directly with no cell, so the row to remove can only be told from
    // the task in the variant.
    screen->tableViewCell(nullptr, TaskListBaseTableViewCell::kCompleted, QVariant::fromValue(screen->datas().first()));
    ScreenTestHelpers::settle();
    EXPECT_TRUE(screen->datas().isEmpty());
    EXPECT_EQ(gateway.requests().size(), sent);
}

TEST_F(TaskCollaborationScreenTest, EditNeedsTheDeleteRightToo)
{
    TaskData task;
    task.status = TaskData::kToComplete;
    task.cId = QStringLiteral("10003");
    task.prinId = kMid;
    task.setCoId(kCoId);
    contacts->role = 1;
    EXPECT_EQ(TaskCollaborationTableViewCell::collaborationTitles(task), QStringList{QStringLiteral("提醒")});
    // Only the role changes between the two calls, so the two added titles come from it alone.
    // Comparing whole lists also fixes their order.
    contacts->role = 2;
    EXPECT_EQ(TaskCollaborationTableViewCell::collaborationTitles(task),
              (QStringList{QStringLiteral("删除"), QStringLiteral("提醒"), QStringLiteral("编辑")}));
}

TEST_F(TaskCollaborationScreenTest, APullAnsweredWithNoRowsEmptiesTheList)
{
    TaskCollaborationViewController *screen = open();
    ASSERT_EQ(screen->datas().size(), 1);
    // The member's last task left the list elsewhere: the pull finds none.
    gateway.on(701, [](const GatewayRequest &) { return QJsonObject{{"ret", 0}, {"list", QJsonArray()}, {"total", 0}}; });
    // The finger moves 200 pixels down, from y 40 to y 240, which is the pull that sends the
    // second request.
    ScreenTestHelpers::drag(screen->tableView()->viewport(), QPoint(187, 40), QPoint(187, 240));
    waitForRequests(701, 2);
    // The request is counted before its answer has been worked in, so the emptying has to be
    // waited for separately.
    EXPECT_TRUE(gateway.waitFor(3000, [&] { return screen->datas().isEmpty(); })) << "no stale row stays";
    EXPECT_TRUE(ScreenTestHelpers::tableRowTexts(screen->tableView()).isEmpty());
    EXPECT_TRUE(UIViewControllerPelmo::noDataView(screen)->isVisible());
}
