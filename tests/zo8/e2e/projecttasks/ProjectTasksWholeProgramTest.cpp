// The whole program against the seeded world: a project's tasks tab shows
// its tasks, a task row's move puts the task into another project, where
// that project's tasks tab shows it, and the members tab shows the
// principal and the members. With ZO_E2E_SCREENSHOT_DIR set, the screens
// are saved there.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Company/PelmoModulePlugData.h"
#include "Core/MainTab/MainViewController.h"
#include "Profession/Project/Detail/ProjectDetailViewController.h"
#include "Profession/Project/Lists/ProjectListViewController.h"
#include "Profession/Project/Members/ProjectDetailMainViewController.h"
#include "Profession/Project/Picker/ProjectSelectViewController.h"
#include "Profession/Project/Tasks/ProjectTaskListViewController.h"
#include "Profession/Task/Lists/TaskListBaseTableViewCell.h"
#include "Profession/WorkBench/WorkViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "GatewayProjects.h"
#include "GatewayTasks.h"
#include "GatewayWorkBench.h"
#include "TestSupport.h"

#include "ui/CollectionView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using E2eLaunch::waitForTop;

// The 400 ms wait keeps the event loop running, so a screen pushed or switched just before the
// call can finish drawing. It checks nothing, so callers wait for their own condition first.
void save(QWidget *window, const QString &name)
{
    QTest::qWait(400);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, name);
}

// A null tab or a tab with no list yet gives an empty result, and rows that hold no task are
// skipped, so the result can be shorter than taskCount().
QStringList taskTitles(ProjectTaskListViewController *tab)
{
    QStringList out;
    const TaskArrayPtr list = tab ? tab->tasks() : nullptr;
    for (int row = 0; list && row < list->taskCount(); ++row)
        if (const TaskDataPtr task = list->taskAtIndex(row).task)
            out << task->title;
    return out;
}

// Opens a project of the list on its tasks tab ("全部").
ProjectTaskListViewController *openTasks(QWidget *window, ProjectListViewController *list, const QString &title,
                                         ProjectDetailViewController **detailOut)
{
    // The row stays -1 when no title matches. The loop runs to the end, so of two projects with
    // the same title the last one is opened.
    int row = -1;
    for (int i = 0; i < list->datas().size(); ++i)
        if (list->datas().at(i)->title == title)
            row = i;
    // The position in datas() is used as the table row, so both must be in the same order. On this
    // and the later null returns the caller has to stop.
    if (row < 0 || !ScreenTestHelpers::tapRow(list->tableView(), IndexPath{0, row}))
        return nullptr;
    auto *detail = waitForTop<ProjectDetailViewController>(window);
    if (!detail)
        return nullptr;
    *detailOut = detail;
    // The first load picks its tab; the tasks tab is chosen after it.
    waitUntil([&] { return detail->project() && !detail->project()->coName.isEmpty(); }, 10000);
    ScreenTestHelpers::settle();
    detail->selectTab(ProjectDetailViewController::Tasks);
    auto *tab = qobject_cast<ProjectTaskListViewController *>(detail->tab(ProjectDetailViewController::Tasks));
    if (!tab)
        return nullptr;
    // The tab's opening list, number 2, has to arrive before "全部" is pressed. Neither wait's
    // result is checked: after a timeout the tab is still returned, and the caller's look at the
    // titles fails instead.
    waitUntil([&] { return tab->cachedList(2) != nullptr; }, 10000);
    tab->btnAllAction();
    // List 3 being cached is not enough. The tab must also show it, or taskTitles() could still
    // read the former list.
    waitUntil([&] { return tab->cachedList(3) != nullptr && tab->tasks() == tab->cachedList(3); }, 10000);
    return tab;
}

}  // namespace

TEST(ProjectTasksWholeProgram, ATaskMovesIntoAnotherProjectAndTheMembersTabShowsThePeople)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    // The messages service comes before tasks and projects, as both take a reference to it.
    GatewayMessages &messages = run.install<GatewayMessages>();
    run.install<GatewayContacts>();
    run.install<GatewayWorkBench>();
    GatewayTasks &tasks = run.install<GatewayTasks>(messages);
    run.install<GatewayProjects>(messages);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    E2eLaunch::waitForQuiet(gateway);
    ASSERT_TRUE(E2eLaunch::openWorkBenchEntry(window, QStringLiteral("项目")));
    ProjectListViewController *list = nullptr;
    // The cast gives null until the project list is on top. Waiting for all five rows matters
    // because openTasks() searches the rows once and does not retry.
    ASSERT_TRUE(waitUntil([&] {
        list = qobject_cast<ProjectListViewController *>(ScreenTestHelpers::topScreen(window));
        return list && list->datas().size() == 5;
    }, 20000));

    // The office project's tasks.
    ProjectDetailViewController *detail = nullptr;
    ProjectTaskListViewController *tab = openTasks(window, list, QStringLiteral("新办公区装修"), &detail);
    ASSERT_TRUE(tab);
    QStringList titles = taskTitles(tab);
    // Sorting makes the check independent of the order on screen. The expected titles stand in
    // code point order, 准 (U+51C6) before 官 (U+5B98), and a new title has to be put in its sorted
    // place.
    titles.sort();
    EXPECT_EQ(titles, (QStringList{"准备周五例会材料", "官网改版验收"}));
    save(window, QStringLiteral("projecttasks-tasks"));

    // Its members.
    detail->selectTab(ProjectDetailViewController::Members);
    auto *members = qobject_cast<ProjectDetailMainViewController *>(detail->tab(ProjectDetailViewController::Members));
    ASSERT_TRUE(members);
    ASSERT_TRUE(waitUntil([&] { return members->manDatas() && members->manDatas()->size() == 3; }, 10000));
    save(window, QStringLiteral("projecttasks-members"));

    // "移到" on the review: into the mobile project.
    detail->selectTab(ProjectDetailViewController::Tasks);
    TaskDataPtr review;
    for (int r = 0; r < tab->tasks()->taskCount(); ++r)
        if (const TaskDataPtr task = tab->tasks()->taskAtIndex(r).task)
            if (task->title == QStringLiteral("官网改版验收"))
                review = task;
    ASSERT_TRUE(review);
    tab->moveTaskAction(review);
    auto *picker = waitForTop<ProjectSelectViewController>(window);
    ASSERT_TRUE(picker);
    ASSERT_TRUE(waitUntil([&] { return !picker->datas().isEmpty(); }, 10000));
    save(window, QStringLiteral("projecttasks-picker"));
    ProjectDataPtr mobile;
    for (const auto &p : picker->datas())
        if (p->title == QStringLiteral("移动端二期"))
            mobile = p;
    ASSERT_TRUE(mobile);
    picker->moveInto(mobile);
    // The gateway's own record is checked first, since the target project's tab is loaded from it
    // later.
    ASSERT_TRUE(waitUntil([&] { return tasks.task(review->tkId).value("pjId").toString() == mobile->pjId; }, 10000));
    save(window, QStringLiteral("projecttasks-moved"));
    // The project's screen must be on top again before the pop below, which would otherwise take
    // away another screen.
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == detail; }, 10000));

    // The mobile project's tasks tab shows it.
    detail->navigationController()->popViewController(false);
    // The list is showing again after the pop, so openTasks() can tap a row of the same list
    // object.
    ScreenTestHelpers::settle();
    ProjectDetailViewController *target = nullptr;
    // The last argument must not be null, as openTasks() writes the opened screen through it.
    ProjectTaskListViewController *targetTab = openTasks(window, list, QStringLiteral("移动端二期"), &target);
    ASSERT_TRUE(targetTab);
    // Only the moved title is looked for, so other tasks of this project do not matter.
    EXPECT_TRUE(taskTitles(targetTab).contains(QStringLiteral("官网改版验收")));
    save(window, QStringLiteral("projecttasks-target"));
}
