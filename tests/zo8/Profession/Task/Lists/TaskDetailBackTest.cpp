// What the detail screen's buttons change shows in the list below once the
// member goes back: a task finished or deleted on the information tab, and
// a task finished on the status strip.

#include "TaskListsFixture.h"

#include "Profession/Task/Lists/TaskListBaseTableViewCell.h"
#include "Profession/Task/Lists/SonTaskViewController.h"
#include "Profession/Task/Lists/TaskListViewController.h"
#include "Profession/Task/Model/TaskAlertData.h"
#include "Profession/Task/Screens/AlertSettingViewController.h"
#include "Profession/Task/Screens/TaskDetailViewController.h"

#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QScrollArea>
#include <QTest>

namespace {

// Gives null when the top screen is of another kind, so callers also use it to test whether a
// detail screen is showing.
TaskDetailViewController *topDetail(Window *window)
{
    return qobject_cast<TaskDetailViewController *>(ScreenTestHelpers::topScreen(window));
}

}  // namespace

// The cases share one path: openList(), openRow() to reach the detail, a change made there, then
// back() and a look at the list. Requests are counted as soon as they are sent, so the cases also
// wait for a visible or stored effect before they go on.
class TaskDetailBackTest : public TaskListsTest {
protected:
    TaskListViewController *openList()
    {
        auto *screen = qobject_cast<TaskListViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(TaskListViewController::kIdentifier));
        home->pushViewController(screen, false);
        waitForRequests(701, 1);
        return screen;
    }
    // Taps the list's row of the task and waits for its detail to load.
    TaskDetailViewController *openRow(TaskListViewController *list, const QString &tkId)
    {
        // Looked up at the moment of the tap, since the place of a task can change whenever the
        // list loads again.
        const int row = list->rowOfTask(tkId);
        EXPECT_GE(row, 0) << qPrintable(tkId);
        // ASSERT macros cannot be used in a function that returns a value, so this return keeps
        // the tap from going to row -1. Callers assert the returned pointer instead.
        if (row < 0)
            return nullptr;
        EXPECT_TRUE(ScreenTestHelpers::tapRow(ScreenTestHelpers::findTable(list), IndexPath{0, row}));
        // Loaded, and its opening tab chosen (the bottom bar shows then).
        for (int i = 0; i < 300 && !(topDetail(window.get()) && topDetail(window.get())->bottomHeight() > 0); ++i)
            QTest::qWait(10);
        // The loop above gives up after 300 rounds of 10 ms, about three seconds, without failing
        // by itself. The result is then whatever topDetail() finds, possibly null.
        ScreenTestHelpers::settle();
        return topDetail(window.get());
    }
    // Presses a button of the information tab, scrolled into view first.
    static bool pressInfoButton(TaskDetailViewController *detail, const QString &name)
    {
        // The tab is chosen first, so that its buttons are there to be found. A false result means
        // that the tab or the button was missing and nothing else was pressed.
        if (!ScreenTestHelpers::pressButton(detail, QStringLiteral("信息")))
            return false;
        ScreenTestHelpers::settle();
        auto *button = qobject_cast<Button *>(ScreenTestHelpers::findButton(detail, name));
        if (!button)
            return false;
        // A scroll area keeps its content inside a viewport widget, so the area itself is two
        // parents above infoRows. Without the scrolling, the button could lie outside the visible
        // part when it is clicked.
        if (auto *scroll = qobject_cast<QScrollArea *>(detail->findChild<QWidget *>(QStringLiteral("infoRows"))->parentWidget()->parentWidget()))
            scroll->ensureWidgetVisible(button);
        ScreenTestHelpers::settle();
        ScreenTestHelpers::click(button);
        return true;
    }
    // The detail's own back button (the bar's standard one is not used).
    static void back(TaskDetailViewController *detail) { ScreenTestHelpers::click(UIViewControllerPelmo::backBtn(detail)); }
    // A missing row gives -1 instead of reading the list at a negative index, so a poll for a
    // certain status just goes on waiting.
    static qint64 statusInList(TaskListViewController *list, const QString &tkId)
    {
        const int row = list->rowOfTask(tkId);
        return row < 0 ? -1 : list->tasks()->taskAtIndex(row).task->status;
    }
};

TEST_F(TaskDetailBackTest, TheInformationTabFinishesAndTheListShowsItAfterBack)
{
    TaskListViewController *list = openList();
    // 全部 seen once, so it holds a list of its own.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(list, QStringLiteral("btnAll")));
    waitForRequests(701, 2);
    ASSERT_EQ(statusInList(list, kSales), 1);
    // Both tabs have now shown the task with status 1, so the later checks prove a change in each
    // of the two lists.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(list, QStringLiteral("btnResponsible")));
    ScreenTestHelpers::settle();
    ASSERT_EQ(statusInList(list, kSales), 1);
    TaskDetailViewController *detail = openRow(list, kSales);
    ASSERT_TRUE(detail);
    // zhangwei is the principal: no delete for him, but he may finish.
    ASSERT_TRUE(pressInfoButton(detail, QStringLiteral("完成任务")));
    EXPECT_FALSE(ScreenTestHelpers::findButton(detail, QStringLiteral("删除任务")));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    waitForRequests(TaskDetailViewController::kCompleteRequest, 1);
    EXPECT_EQ(gateway.requests(TaskDetailViewController::kCompleteRequest).last().value("tkId"), kSales);
    // The new caption shows that the answer has been worked in. Waiting for the request alone
    // would let back() run while the finish is still under way.
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::findButton(detail, QStringLiteral("重启任务")); }, 20000))
;
    back(detail);
    // Finishing does not close the task at once here: it goes on to kToAccept, which is the status
    // the row must show.
    ASSERT_TRUE(waitUntil([&] { return statusInList(list, kSales) == TaskData::kToAccept; }, 20000));
    // 全部 shows it too.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(list, QStringLiteral("btnAll")));
    ASSERT_TRUE(waitUntil([&] { return statusInList(list, kSales) == TaskData::kToAccept; }, 20000));
}

TEST_F(TaskDetailBackTest, TheStripFinishesAndTheListShowsItAfterBack)
{
    TaskListViewController *list = openList();
    TaskDetailViewController *detail = openRow(list, kSales);
    ASSERT_TRUE(detail);
    // Place 2 on the strip finishes the task and afterwards offers the restart, so its label
    // turning to 重启 is the sign that the finish went through.
    ScreenTestHelpers::click(detail->stateButton(2));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    ASSERT_TRUE(waitUntil([&] { return detail->stateLabel(2)->text() == QStringLiteral("重启"); }, 20000));
    back(detail);
    ASSERT_TRUE(waitUntil([&] { return statusInList(list, kSales) == TaskData::kToAccept; }, 20000));
}

TEST_F(TaskDetailBackTest, TheInformationTabDeletesAndTheRowGoes)
{
    TaskListViewController *list = openList();
    ScreenTestHelpers::pressButton(list, QStringLiteral("btnMine"));
    waitForRequests(701, 2);
    TaskDetailViewController *detail = openRow(list, kMeeting);  // zhangwei's own
    ASSERT_TRUE(detail);
    ASSERT_TRUE(pressInfoButton(detail, QStringLiteral("删除任务")));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    waitForRequests(707, 1);
    // Deleted: the detail goes and the row with it.
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window.get()) == list; }, 20000));
    ASSERT_TRUE(waitUntil([&] { return list->rowOfTask(kMeeting) < 0; }, 20000));
    // The task must be gone from the gateway and from the local store as well, not just from the
    // rows on show.
    EXPECT_TRUE(serverTask(kMeeting).isEmpty());
    EXPECT_TRUE(stored(kMeeting).isEmpty());
}

TEST_F(TaskDetailBackTest, AReminderSetInTheDetailShowsItsClockOnTheRowAfterBack)
{
    TaskListViewController *list = openList();
    // Finds the row and its cell anew on each call, because a reload may move the row or replace
    // the cell. No row or no fitting cell counts as no clock.
    const auto clockShown = [&] {
        const int row = list->rowOfTask(kSales);
        auto *cell = row < 0 ? nullptr
                             : dynamic_cast<TaskListBaseTableViewCell *>(
                                   ScreenTestHelpers::findTable(list)->cellForRow(IndexPath{0, row}));
        return cell && cell->imageClock()->isVisible();
    };
    ASSERT_FALSE(clockShown());
    TaskDetailViewController *detail = openRow(list, kSales);
    ASSERT_TRUE(detail);
    ASSERT_TRUE(pressInfoButton(detail, QStringLiteral("cellAlertTap")));
    ASSERT_TRUE(waitUntil([&] { return window->findChild<AlertSettingViewController *>() != nullptr; }, 5000));
    auto *setting = window->findChild<AlertSettingViewController *>();
    ASSERT_TRUE(ScreenTestHelpers::pressButton(setting, QStringLiteral("1小时后")));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("确定")));
    waitForRequests(AlertSettingViewController::kSetRequest, 1);
    // The reminder must be in the local store before the detail is left; the request being counted
    // does not show that yet.
    ASSERT_TRUE(waitUntil([&] { return !db()->search<TaskAlertData>(QVRDBWhere(QStringLiteral("tkId=?"), {kSales})).isEmpty(); }, 20000));
    ScreenTestHelpers::settle();
    back(detail);
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window.get()) == list; }, 20000));
    EXPECT_TRUE(waitUntil(clockShown, 3000));
}

TEST_F(TaskDetailBackTest, ASubTaskFinishedFromItsDetailShowsInTheParentsListAfterBack)
{
    TaskListViewController *list = openList();
    // zhangwei created it; its children are his too.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(list, QStringLiteral("btnMine")));
    waitForRequests(701, 2);
    TaskDetailViewController *parent = openRow(list, kRelease);
    ASSERT_TRUE(parent);
    // The sub-tasks are a screen of their own inside the parent's detail, so they are found by
    // type among its children.
    auto *sons = parent->findChild<SonTaskViewController *>();
    ASSERT_TRUE(sons);
    // The id is worked out as a number and turned back into text, because tkId is compared as
    // text.
    const QString eighth = QString::number(kRelease.toLongLong() + 8);
    const auto rowOf = [&] {
        const QList<TaskDataPtr> rows = sons->datas();
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i)->tkId == eighth)
                return i;
        return -1;
    };
    ASSERT_TRUE(waitUntil([&] { return rowOf() >= 0; }, 20000));
    // Goes through rowOf() each time, so it follows the sub-task even if the parent's list is
    // loaded again in between.
    const auto statusShown = [&] { return rowOf() < 0 ? -1 : sons->datas().at(rowOf())->status; };
    ASSERT_EQ(statusShown(), 2);
    ASSERT_TRUE(ScreenTestHelpers::tapRow(ScreenTestHelpers::findTable(sons), IndexPath{0, rowOf()}));
    // Parent and child are the same kind of screen, so the type alone would be satisfied before
    // the child has opened. The comparison with parent makes the wait real.
    ASSERT_TRUE(waitUntil([&] { return topDetail(window.get()) && topDetail(window.get()) != parent; }, 20000));
    TaskDetailViewController *child = topDetail(window.get());
    // The strip's button may be missing or hidden until the child has loaded, so both are polled
    // before the click.
    ASSERT_TRUE(waitUntil([&] { return child->stateButton(2) && child->stateButton(2)->isVisible(); }, 20000));
    ScreenTestHelpers::settle();
    ScreenTestHelpers::click(child->stateButton(2));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    ASSERT_TRUE(waitUntil([&] { return child->stateLabel(2)->text() == QStringLiteral("重启"); }, 20000));
    // Checked before going back: if the last expectation fails, the finish itself did arrive and
    // the parent's list is what lags behind.
    ASSERT_EQ(serverTask(eighth).value("status").toInt(), TaskData::kToAccept);
    back(child);
    ASSERT_TRUE(waitUntil([&] { return topDetail(window.get()) == parent; }, 20000));
    EXPECT_TRUE(waitUntil([&] { return statusShown() == TaskData::kToAccept; }, 5000)) << statusShown();
}
