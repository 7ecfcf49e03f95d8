// The whole program against the seeded world: the work bench's "任务" entry
// opens the task list on the tasks in the member's charge; another tab, a
// swipe complete, the deleted tasks with a restore and the search run
// against the gateway. With ZO_E2E_SCREENSHOT_DIR set, the screens are
// saved there.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Controls/QVRBasePupopItem.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/MainTab/MainViewController.h"
#include "Profession/Task/Lists/TaskDeletedViewController.h"
#include "Profession/Task/Lists/TaskListViewController.h"
#include "Profession/Task/Lists/TaskSearchViewController.h"
#include "Profession/Task/Lists/ZTTaskScreenView.h"
#include "Profession/WorkBench/WorkViewController.h"
#include "Core/Company/PelmoModulePlugData.h"
#include "component/control/KDSearchBar.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "GatewayTasks.h"
#include "GatewayWorkBench.h"
#include "TestSupport.h"

#include "ui/AlertView.h"
#include "ui/CollectionView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives one long session through the real screens and checks it from two sides: what the screens
// hold and what the fake gateway has received or stores. The steps build on each other, because
// the list controller found after login is used to the end and a sub-screen has to be left before
// the list is worked on again. Answers arrive asynchronously, so the test polls conditions with a
// timeout instead of reading state straight after an action. The helpers let a window come to rest
// before its picture is taken and turn a task list into comparable titles.
void save(QWidget *window, const QString &name)
{
    // The event loop keeps running for these 400 ms, so timed work such as an animation can move
    // on before the picture is taken.
    QTest::qWait(400);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, name);
}

// A null list gives an empty result, since the loop condition tests the pointer before it asks for
// the count. Rows that carry no task are skipped, so the result can be shorter than taskCount()
// and its indexes must not be used as row numbers.
QStringList titles(const TaskArrayPtr &list)
{
    QStringList out;
    for (int row = 0; list && row < list->taskCount(); ++row)
        if (const TaskDataPtr task = list->taskAtIndex(row).task)
            out << task->title;
    return out;
}

}  // namespace

TEST(TaskListsWholeProgram, TheWorkBenchEntryOpensTheListAndItsScreensWork)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayMessages &messages = run.install<GatewayMessages>();
    run.install<GatewayContacts>();
    run.install<GatewayWorkBench>();
    // The tasks module is built on the messages module, which therefore has to be installed first.
    // The reference is kept because the swipe step later reads the task's state on the gateway
    // side.
    GatewayTasks &tasks = run.install<GatewayTasks>(messages);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    E2eLaunch::waitForQuiet(gateway);
    ASSERT_TRUE(E2eLaunch::openWorkBenchEntry(window, QStringLiteral("任务")));
    TaskListViewController *list = nullptr;
    // The pointer is looked up anew on each poll, and the cast gives null until a task list is on
    // top, which the && chain relies on. The count is compared only once the root load has ended,
    // so a list that is still filling cannot match by chance.
    ASSERT_TRUE(waitUntil([&] {
        list = qobject_cast<TaskListViewController *>(ScreenTestHelpers::topScreen(window));
        return list && list->tasks() && !list->tasks()->loadingRoot() && list->tasks()->taskCount() == 4;
    }, 20000));
    EXPECT_TRUE(titles(list->tasks()).contains(QStringLiteral("客户回访计划")));
    save(window, QStringLiteral("tasklists-responsible"));

    // My tasks: the release task with its children and a load-more row.
    ScreenTestHelpers::pressButton(list, QStringLiteral("btnMine"));
    // The list of the former tab may still be showing after the press. The wait therefore asks for
    // both a stored list for owner type 0 and a title that belongs to this tab.
    ASSERT_TRUE(waitUntil([&] { return list->cachedList(0) && titles(list->tasks()).contains(QStringLiteral("新版本发布")); },
                          10000));
    save(window, QStringLiteral("tasklists-mine"));

    // Complete the meeting task by its swipe button.
    const int row = list->rowOfTask(QStringLiteral("7000000002"));
    // A negative row means the task is not listed. Stopping here keeps an invalid index path out
    // of the table calls below.
    ASSERT_GE(row, 0);
    TableView *table = ScreenTestHelpers::findTable(list);
    // The row may lie outside the visible part, so it is scrolled in and the layout settled before
    // its swipe buttons are revealed and pressed.
    table->scrollToRow(IndexPath{0, row});
    ScreenTestHelpers::settle();
    ASSERT_TRUE(table->revealSwipeActions(IndexPath{0, row}));
    save(window, QStringLiteral("tasklists-swipe"));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(table, QStringLiteral("完成")));
    // Reads the gateway's own record, so a change made on the screen alone would not pass.
    // Completing leads to status 3, the same value the filter step at the end selects as awaiting
    // acceptance.
    ASSERT_TRUE(waitUntil([&] { return tasks.task(QStringLiteral("7000000002")).value("status").toInt() == 3; }, 10000));

    // Deleted tasks: restore one, the list below reloads.
    list->addTaskAction();
    ScreenTestHelpers::settle();
    ASSERT_TRUE(list->pupopView());
    // The entry is tapped by position below, so its title is checked first. A reordered menu then
    // fails here instead of opening some other screen.
    ASSERT_EQ(list->pupopView()->items().value(1)->title, QStringLiteral("已删除任务"));
    list->pupopView()->tableView()->tapRow(IndexPath{0, 1});
    TaskDeletedViewController *deleted = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        deleted = qobject_cast<TaskDeletedViewController *>(ScreenTestHelpers::topScreen(window));
        return deleted && deleted->datas().size() == 2;
    }, 10000));
    save(window, QStringLiteral("tasklists-deleted"));
    TableView *deletedTable = ScreenTestHelpers::findTable(deleted);
    ASSERT_TRUE(deletedTable->revealSwipeActions(IndexPath{0, 0}));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(deletedTable, QStringLiteral("恢复")));
    // The swipe button and the alert button carry the same title. The first press only asks for
    // confirmation; this one, looked up in the window's alert, lets the restore go ahead, and the
    // list of deleted tasks drops from two to one.
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("恢复"), window));
    ASSERT_TRUE(waitUntil([&] { return deleted->datas().size() == 1; }, 10000));
    const int before = int(gateway.requests(701).size());
    ASSERT_TRUE(waitUntil([&] { return int(gateway.requests(701).size()) > before; }, 5000));
    deleted->navigationController()->popViewController(false);
    ScreenTestHelpers::settle();

    // Search by title.
    list->tapSearch();
    TaskSearchViewController *search = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        search = qobject_cast<TaskSearchViewController *>(ScreenTestHelpers::topScreen(window));
        return search != nullptr;
    }, 10000));
    search->searchBar()->textField()->setText(QStringLiteral("季度"));
    // Calls the search bar's handler directly in place of a key press. The text has to be in the
    // field by then.
    search->searchBarSearchButtonClicked(search->searchBar());
    // The result list may be null until an answer is in, hence the test before isEmpty(). A search
    // without hits would run into the timeout.
    ASSERT_TRUE(waitUntil([&] { return search->searchDatas() && !search->searchDatas()->isEmpty(); }, 10000));
    save(window, QStringLiteral("tasklists-search"));
    search->searchBarCancelButtonClicked(search->searchBar());
    // Compares with the pointer from the start of the test: cancelling has to return to the same
    // list controller, not to a new one.
    EXPECT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == list; }, 5000));
    E2eLaunch::waitForQuiet(gateway);

    // The filter panel: the tasks awaiting acceptance, on the all tab.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(list->headSearchBarView(), QStringLiteral("btnFiltration")));
    // The pointer is kept so that the same panel can be checked again after the filter is applied,
    // when it must be hidden.
    ZTTaskScreenView *panel = list->taskScreenView();
    ASSERT_TRUE(panel && panel->isVisible());
    ASSERT_TRUE(ScreenTestHelpers::pressButton(panel, QStringLiteral("stateBtn_3")));
    save(window, QStringLiteral("tasklists-filter"));
    // The log already holds earlier list loads, so the count is taken before the apply button is
    // pressed. With 6 requests logged here, the wait below needs at least a seventh.
    const int asked = int(gateway.requests(701).size());
    ASSERT_TRUE(ScreenTestHelpers::pressButton(panel, QStringLiteral("makeBtn")));
    // A new request alone does not show that its answer has arrived. The list must also have moved
    // to owner type 3, show the very list stored for that type and hold at least one row.
    ASSERT_TRUE(waitUntil([&] {
        return int(gateway.requests(701).size()) > asked && list->ownerType() == 3 && list->tasks()
               && list->tasks() == list->cachedList(3) && list->tasks()->taskCount() > 0;
    }, 20000));
    EXPECT_FALSE(panel->isVisible());
    // The chosen state travels as text: button stateBtn_3 becomes the request value "3".
    EXPECT_EQ(gateway.lastRequest(701)->value(QStringLiteral("tstatus")), QStringLiteral("3"));
    EXPECT_TRUE(titles(list->tasks()).contains(QStringLiteral("客户回访计划")));
    // Only rows marked isRootShow are held to the filter; rows without a task and tasks without
    // that mark are passed over, whatever their status.
    for (int row = 0; row < list->tasks()->taskCount(); ++row)
        if (const TaskDataPtr task = list->tasks()->taskAtIndex(row).task; task && task->isRootShow) {
            // EXPECT lets the loop go on after a mismatch, and the title added to the message
            // tells which task had the wrong status.
            EXPECT_EQ(task->status, 3) << task->title.toStdString();
        }
    save(window, QStringLiteral("tasklists-filtered"));
    E2eLaunch::waitForQuiet(gateway);
}
