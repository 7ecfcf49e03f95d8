// The deleted tasks against the gateway: the seeded deleted tasks, a
// restore that removes exactly its row and reloads the list below, a
// cancelled question that sends nothing, and a failed load-more that asks
// for the same page again.

#include "TaskListsFixture.h"

#include "Profession/Task/Lists/TaskDeletedTableViewCell.h"
#include "Profession/Task/Lists/TaskDeletedViewController.h"

#include "GatewayValues.h"

#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <QTest>

// Opens the deleted tasks on top of another screen and follows a restore from its question to the
// gateway's answer, the row and the list below. open() returns once the first 736 request is
// counted, and titles() gives the rows in screen order for comparison. Special gateway answers are
// set after open(), so the first page still loads as usual. The other screen's update count,
// below->updates, tells whether and when the restore reached it.
class TaskDeletedScreenTest : public TaskListsTest {
protected:
    TaskDeletedViewController *open()
    {
        auto *screen = qobject_cast<TaskDeletedViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(TaskDeletedViewController::kIdentifier));
        // Set before the push, so the company is in place when the pushed screen asks for its
        // first page.
        UIViewControllerPelmo::setCoId(screen, kCoId);
        home->pushViewController(screen, false);
        waitForRequests(736, 1);
        return screen;
    }
    static QStringList titles(const TaskDeletedViewController *screen)
    {
        QStringList out;
        for (const TaskDataPtr &t : screen->datas())
            out << t->title;
        return out;
    }

};

TEST_F(TaskDeletedScreenTest, RestoreRemovesItsRowAndReloadsTheListBelow)
{
    // One more deleted through the list's road.
    ASSERT_EQ(tasksGateway->apply(QJsonObject{{"action", "delete"}, {"from", kMid}, {"tkId", "7000000004"}}).value("ret").toInt(),
              0);
    // Opened only after the extra deletion, so the first page holds three rows where the seeded
    // data alone gives two.
    TaskDeletedViewController *screen = open();
    ASSERT_EQ(titles(screen).size(), 3) << titles(screen).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(titles(screen).first(), QStringLiteral("官网改版验收")) << "latest deletion first";
    TableView *table = ScreenTestHelpers::findTable(screen);
    // Taken before the restore, because the row is gone from datas() afterwards while its id and
    // title are still needed for the checks.
    const TaskDataPtr restored = screen->datas().at(1);

    // Cancel sends nothing.
    ASSERT_TRUE(table->revealSwipeActions(IndexPath{0, 1}));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(table, QStringLiteral("恢复")));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消"), window.get()));
    ScreenTestHelpers::settle();
    EXPECT_EQ(gateway.requests(737).size(), 0);

    // The caption 恢复 is met twice on this path, first on the swipe button and then as the
    // confirming choice of the question.
    ASSERT_TRUE(table->revealSwipeActions(IndexPath{0, 1}));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(table, QStringLiteral("恢复")));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("恢复"), window.get()));
    waitForRequests(737, 1);
    EXPECT_EQ(gateway.lastRequest(737)->value(QStringLiteral("tkId")), restored->tkId);
    EXPECT_EQ(titles(screen).size(), 2);
    EXPECT_FALSE(titles(screen).contains(restored->title));
    EXPECT_FALSE(serverTask(restored->tkId).isEmpty());
    // The reload below is delayed: nothing has happened right after the restore, and a little over
    // a second later there has been exactly one update.
    EXPECT_EQ(below->updates, 0);
    QTest::qWait(1100);
    EXPECT_EQ(below->updates, 1);
}

TEST_F(TaskDeletedScreenTest, ARefusedRestoreKeepsTheRow)
{
    TaskDeletedViewController *screen = open();
    gateway.on(737, [](const GatewayRequest &) { return GatewayValues::failure(QStringLiteral("没有权限恢复该任务")); });
    TaskDataPtr lina;
    // The row is found by its creator, not by its place, so the case does not depend on the order
    // of the list.
    for (const TaskDataPtr &t : screen->datas())
        if (t->cId == QLatin1String("10002"))
            lina = t;
    ASSERT_TRUE(lina);
    screen->tableViewCell(nullptr, TaskDeletedTableViewCell::kRecovery, QVariant::fromValue(lina));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("恢复"), window.get()));
    waitForRequests(737, 1);
    // The row may leave only on a successful answer; after a refusal it stays and the gateway's
    // own message is shown as the toast.
    EXPECT_TRUE(titles(screen).contains(lina->title));
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("没有权限恢复该任务"));
}

TEST_F(TaskDeletedScreenTest, AFailedPageIsAskedForAgain)
{
    TaskDeletedViewController *screen = open();
    EXPECT_EQ(screen->currentPage(), 1);
    gateway.on(736, [](const GatewayRequest &) { return GatewayValues::failure(QStringLiteral("稍后再试")); });
    screen->loadDataFromServiceWithPage(screen->currentPage() + 1, nullptr);
    waitForRequests(736, 2);
    // The page number moves on only with a successful answer. It is still 1 after page 2 failed,
    // so currentPage() + 1 asks for 2 again; a number raised on sending would ask for 3 and skip a
    // page.
    EXPECT_EQ(screen->currentPage(), 1);
    EXPECT_EQ(titles(screen).size(), 2) << "the rows shown stay";
    screen->loadDataFromServiceWithPage(screen->currentPage() + 1, nullptr);
    waitForRequests(736, 3);
    EXPECT_EQ(gateway.requests(736).last().value(QStringLiteral("page")), QStringLiteral("2"));
}
