// The whole program against the seeded world: from the work bench's task
// list, the sales task's detail shows its progress (entries, replies, a
// place with stars, the unread banner), its files and its members; an entry
// is deleted, a file is deleted and the principal handed on against the
// gateway. With ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Company/PelmoModulePlugData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Task/Detail/TaskDetailFileViewController.h"
#include "Profession/Task/Detail/TaskDetailManViewController.h"
#include "Profession/Task/Detail/TaskDetailPorgressViewController.h"
#include "Profession/Task/Detail/TaskMembersListViewController.h"
#include "Profession/Task/Lists/TaskListViewController.h"
#include "Profession/Task/Model/TaskData.h"
#include "Profession/Task/Model/TaskProgressData.h"
#include "Profession/Task/Screens/TaskDetailViewController.h"
#include "Profession/WorkBench/WorkViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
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

// Opens one task from the work bench's list and works through its progress, file and member tabs
// on a single detail controller. Each tab has its own screen object, fetched from the detail, and
// is awaited until its seeded data is in before anything is changed. A change is then checked by
// the request the gateway logged, by the data the gateway stores or by what the screen still
// holds. The tabs share the task, so handing it on in the member tab also has to show in the
// detail's own copy.
void save(QWidget *window, const QString &name)
{
    QTest::qWait(400);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, name);
}

}  // namespace

TEST(TaskTabsWholeProgram, TheSalesTaskShowsAndChangesItsProgressFilesAndMembers)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayMessages &messages = run.install<GatewayMessages>();
    run.install<GatewayContacts>();
    run.install<GatewayWorkBench>();
    GatewayTasks &tasks = run.install<GatewayTasks>(messages);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    E2eLaunch::waitForQuiet(gateway);
    ASSERT_TRUE(E2eLaunch::openWorkBenchEntry(window, QStringLiteral("任务")));
    TaskListViewController *list = nullptr;
    int row = -1;
    // Both variables are set anew on each poll. The row falls back to -1 while the list is missing
    // or its root load is running, so the tap below gets a row from a loaded list.
    ASSERT_TRUE(waitUntil([&] {
        list = qobject_cast<TaskListViewController *>(ScreenTestHelpers::topScreen(window));
        row = list && list->tasks() && !list->tasks()->loadingRoot() ? list->rowOfTask(QStringLiteral("7000000001")) : -1;
        return row >= 0;
    }, 20000));
    ScreenTestHelpers::tapRow(ScreenTestHelpers::findTable(list), {0, row});
    TaskDetailViewController *detail = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Being on top is not enough: the tabs are used only after the detail reports that its
        // task is loaded.
        detail = qobject_cast<TaskDetailViewController *>(ScreenTestHelpers::topScreen(window));
        return detail && detail->loaded();
    }, 10000));

    // Progress: the seeded entries with their replies, newest first.
    auto *progress = qobject_cast<TaskDetailPorgressViewController *>(detail->tabScreen(TaskDetailViewController::Progress));
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(waitUntil([&] { return progress->progressDatas() && progress->progressDatas()->size() >= 5; }, 10000));
    // Copies the list rather than holding on to the screen's own. The copy keeps its size and
    // order while the deletion below changes the screen's data, so it can serve both for iterating
    // and for the later count.
    const auto entries = *progress->progressDatas();
    // Starts at 1 to compare each entry with the one before it; ids must fall strictly, so a
    // duplicate fails too. They are compared as numbers because as text "9" would sort after "10".
    for (int i = 1; i < entries.size(); ++i)
        EXPECT_GT(entries.at(i - 1)->rpId.toLongLong(), entries.at(i)->rpId.toLongLong());
    // The replies are optional. An entry without them falls back to an empty list, which gives
    // size 0 and a plain failed check instead of a read of a missing value.
    EXPECT_EQ(entries.last()->replys.value_or(TaskDetailPorgressViewController::Entries()).size(), 1);
    save(window, QStringLiteral("tasktabs-progress"));
    TableView *progressTable = progress->tableView();
    progressTable->scrollToRow(IndexPath{1, 3});
    save(window, QStringLiteral("tasktabs-progress-scrolled"));

    // Deleting his own entry: gone from the list and from the server.
    QString own;
    // The isEmpty() test makes the first match stay. As the entries run from newest to oldest,
    // this picks the member's latest entry.
    for (const auto &entry : entries)
        if (entry->mid == QStringLiteral("10001") && own.isEmpty())
            own = entry->rpId;
    ASSERT_FALSE(own.isEmpty());
    // deleteProgress() takes the entry itself, not its id, so the entry is looked up again by the
    // id found above.
    for (const auto &entry : entries)
        if (entry->rpId == own)
            progress->deleteProgress(entry);
    // Exactly one request 708 must be logged, so a deletion sent twice would not pass unnoticed if
    // both were there at the poll.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(708).size() == 1; },
                          10000));
    // Measured against the copy made before the deletion: with five entries then, four must be
    // left.
    EXPECT_EQ(progress->progressDatas()->size(), entries.size() - 1);

    // Files: the seeded four, newest first.
    ScreenTestHelpers::pressButton(detail, QStringLiteral("btnFile"));
    auto *files = qobject_cast<TaskDetailFileViewController *>(detail->tabScreen(TaskDetailViewController::File));
    ASSERT_NE(files, nullptr);
    ASSERT_TRUE(waitUntil([&] { return files->fileDatas().size() == 4; }, 10000));
    save(window, QStringLiteral("tasktabs-files"));
    TableView *fileTable = files->tableView();
    // Row 0 is the newest file. The swipe button leads to a confirmation, and only after that is
    // answered does the count go from four to three.
    ASSERT_TRUE(fileTable->revealSwipeActions(IndexPath{0, 0}));
    save(window, QStringLiteral("tasktabs-files-swipe"));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(fileTable, QStringLiteral("删除")));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window));
    ASSERT_TRUE(waitUntil([&] { return files->fileDatas().size() == 3; }, 10000));

    // Members: the principal and the participant; hand the task to lina.
    ScreenTestHelpers::pressButton(detail, QStringLiteral("btnMan"));
    auto *members = qobject_cast<TaskDetailManViewController *>(detail->tabScreen(TaskDetailViewController::Man));
    ASSERT_NE(members, nullptr);
    ASSERT_TRUE(waitUntil([&] { return members->manDatas() && members->manDatas()->size() == 2; }, 10000));
    save(window, QStringLiteral("tasktabs-members"));
    // Opens the member list only to see that it comes up and to take its picture; the hand-over
    // below does not go through it.
    members->tableView()->tapRow(IndexPath{0, 1});
    TaskMembersListViewController *memberList = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        memberList = qobject_cast<TaskMembersListViewController *>(ScreenTestHelpers::topScreen(window));
        return memberList != nullptr;
    }, 5000));
    save(window, QStringLiteral("tasktabs-member-list"));
    // Leaves the member list without animation, so the detail is back on top before the principal
    // is changed.
    memberList->navigationController()->popViewController(false);
    ScreenTestHelpers::settle();
    // A contact is looked up by member and company together. The null check matters because the
    // contact is handed straight to changePrincipal().
    const auto lina = ContactData::getContact(QStringLiteral("10002"), QStringLiteral("20001"));
    ASSERT_NE(lina, nullptr);
    members->changePrincipal(lina);
    // The gateway's record is awaited first, then the detail's own task. The second wait shows
    // that the new principal also reached the client.
    ASSERT_TRUE(waitUntil([&] { return tasks.task(QStringLiteral("7000000001")).value("prinId").toString() == "10002"; }, 10000));
    ASSERT_TRUE(waitUntil([&] { return detail->task() && detail->task()->prinId == QStringLiteral("10002"); }, 10000));
    save(window, QStringLiteral("tasktabs-members-changed"));
    E2eLaunch::waitForQuiet(gateway);
}
