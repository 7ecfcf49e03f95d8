// The whole program against the seeded world: "发进展" on the sales task and
// the publish button of a project's progress tab post entries that show as
// pending, then as sent; a colleague's entry on the project raises the tab's
// unread banner, whose message centre opens that single entry. With
// ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Company/PelmoModulePlugData.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Message/MessageCentre/PelmoMessageViewController.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Project/Detail/ProjectDetailViewController.h"
#include "Profession/Project/Lists/ProjectListViewController.h"
#include "Core/Model/Project/ProjectData.h"
#include "Profession/Project/Model/ProjectProgressData.h"
#include "Profession/Project/Progress/ProjectDetailProgressViewController.h"
#include "Profession/Project/Progress/ProjectReplyProgressViewController.h"
#include "Profession/Project/Progress/ProjectSingleDetailProgressViewController.h"
#include "Profession/Task/Detail/TaskDetailPorgressViewController.h"
#include "Profession/Task/Lists/TaskListViewController.h"
#include "Profession/Task/Model/TaskData.h"
#include "Profession/Task/Model/TaskProgressData.h"
#include "Profession/Task/Progress/ReplyProgressViewController.h"
#include "Profession/Task/Screens/TaskDetailViewController.h"
#include "Profession/WorkBench/WorkViewController.h"
#include "UIKit/QVRTextView.h"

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
#include <atomic>
#include <memory>
#include <gtest/gtest.h>

namespace {

const QString kSalesTask = QStringLiteral("7000000001");
const QString kMeeting = QStringLiteral("8000000002");

void save(QWidget *window, const QString &name)
{
    E2eLaunch::saveScreenshotAfter(window, name, 400);
}

// Screens come within 20 s even on a loaded machine.
template <class T>
T *waitForTop(PelmoWindow *window)
{
    // Callers check the result for null before using it, because a screen that does not come in
    // time leaves nothing to return.
    return E2eLaunch::waitForTop<T>(window, 20000);
}

// The shown root with that text; null when none.
template <class Entries>
auto entryWithText(const std::optional<Entries> &entries, const QString &text) -> typename Entries::value_type
{
    // A list without a value falls through to the null return just as a list without the text
    // does, so the waits can poll this before the first load. Null entries are skipped, the text
    // must match in full, and the first match wins.
    if (entries)
        for (const auto &entry : *entries)
            if (entry && entry->content == text)
                return entry;
    return nullptr;
}

}  // namespace

TEST(ProgressWholeProgram, TaskAndProjectEntriesGoOutAndANoticeOpensItsEntry)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    // Messages come as they are queued, as on a phone woken by its push.
    ASSERT_TRUE(run.startMessaging());
    run.install<GatewayWorkBench>();
    run.install<GatewayTasks>(run.messages());
    run.install<GatewayProjects>(run.messages());

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    ASSERT_NE(run.mainTabs(), nullptr);
    // Lets the requests that follow the login come to rest before the work bench is driven.
    E2eLaunch::waitForQuiet(gateway);

    // --- The sales task: "发进展" opens the composer; the entry goes out.
    ASSERT_TRUE(E2eLaunch::openWorkBenchEntry(window, QStringLiteral("任务")));
    TaskListViewController *taskList = nullptr;
    int row = -1;
    // Each poll looks up the screen and the row afresh, and both results land in the outer
    // variables. The row is asked for only when the list exists and is no longer loading its root;
    // otherwise it stays -1 and the polling goes on.
    ASSERT_TRUE(waitUntil([&] {
        taskList = qobject_cast<TaskListViewController *>(ScreenTestHelpers::topScreen(window));
        row = taskList && taskList->tasks() && !taskList->tasks()->loadingRoot() ? taskList->rowOfTask(kSalesTask) : -1;
        return row >= 0;
    }, 20000));
    ScreenTestHelpers::tapRow(ScreenTestHelpers::findTable(taskList), {0, row});
    TaskDetailViewController *taskDetail = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        taskDetail = qobject_cast<TaskDetailViewController *>(ScreenTestHelpers::topScreen(window));
        return taskDetail && taskDetail->loaded();
    }, 20000));
    // The sales task has sub-tasks, so the detail turns to them once they
    // are read; the member then taps "进展".
    waitUntil([&] { return taskDetail->currentTab() == TaskDetailViewController::SonTask; }, 10000);
    // The wait above is not asserted, so it may run out without failing the test. It is there
    // because a tap made before the detail's own switch to the sub-tasks would be overridden by
    // that switch.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(taskDetail, QStringLiteral("btnProgress")));
    ASSERT_EQ(taskDetail->currentTab(), TaskDetailViewController::Progress);
    auto *taskTab =
        qobject_cast<TaskDetailPorgressViewController *>(taskDetail->tabScreen(TaskDetailViewController::Progress));
    ASSERT_NE(taskTab, nullptr);
    // A list that is present but empty is not enough here: the seeded entries have to be in before
    // a new one is composed, so that the later lookups by text run on a loaded list.
    ASSERT_TRUE(waitUntil([&] { return taskTab->progressDatas() && !taskTab->progressDatas()->isEmpty(); }, 20000));

    // The server holds the entry until the pending state is seen.
    const auto released = std::make_shared<std::atomic<bool>>(false);
    // The present handler is taken before onRaw replaces it, as the replacement calls it to do the
    // real publishing. The check below stops the test early when there is none to wrap.
    const FakeGateway::RawHandler publish = gateway.rawHandler(ReplyProgressViewController::kPublishRequest);
    ASSERT_TRUE(publish);
    // Holds the request until the flag is set, or for 30 s at most, then answers through the
    // wrapped handler. The flag and the handler are captured by value because the gateway keeps
    // this lambda after the enclosing statement ends. The flag is atomic and shared, so it stays
    // valid and can be read from whichever thread serves the request.
    gateway.onRaw(ReplyProgressViewController::kPublishRequest, [&gateway, released, publish](const GatewayRequest &r) {
        gateway.waitFor(30000, [released] { return released->load(); });
        return publish(r);
    });
    // The hold must be in place before the composer can publish; installed later, the entry could
    // be sent before its pending state is ever seen.
    taskDetail->addAction();
    auto *taskComposer = waitForTop<ReplyProgressViewController>(window);
    ASSERT_NE(taskComposer, nullptr);
    const QString taskText = QStringLiteral("报价单已发给客户，等回复");
    taskComposer->textView()->setPlainText(taskText);
    save(window, QStringLiteral("progress-task-composer"));
    taskComposer->publicAction();
    // The composer closes while the server still holds the request, which shows that going back to
    // the detail does not wait for the answer. The limit of 20 s stays below the 30 s of the hold.
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == taskDetail; }, 20000));
    // Pending while the server holds the request: a pull-down shows it first.
    taskTab->loadDataFromService(QVariant(), {});
    // Both conditions count: the entry is listed with its text, and its local flag marks it as not
    // yet sent.
    ASSERT_TRUE(waitUntil([&] {
        const auto entry = entryWithText(taskTab->progressDatas(), taskText);
        return entry && entry->local;
    }, 20000));
    save(window, QStringLiteral("progress-task-pending"));
    *released = true;
    // The flag is set before the waiters are woken. The other way round, a waiter could wake,
    // still read false and go back to waiting.
    gateway.notifyWaiters();
    // The same text is looked up again, now with the local flag cleared and an rpId present, so
    // the pending entry has given way to one the server knows.
    ASSERT_TRUE(waitUntil([&] {
        const auto entry = entryWithText(taskTab->progressDatas(), taskText);
        return entry && !entry->local && !entry->rpId.isEmpty();
    }, 20000));
    // The reload made while the entry was pending must not have sent it a second time, so exactly
    // one publish request is expected.
    EXPECT_EQ(gateway.requests(ReplyProgressViewController::kPublishRequest).size(), 1);
    save(window, QStringLiteral("progress-task-sent"));
    UIViewControllerPelmo::backAction(taskDetail);
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == taskList; }, 20000));
    UIViewControllerPelmo::backAction(taskList);
    // The next work bench entry can only be opened from the work bench, so the test waits until
    // both task screens are gone.
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<WorkViewController *>(ScreenTestHelpers::topScreen(window)); },
                          20000));

    // --- The meeting project: the progress tab's publish button.
    ASSERT_TRUE(E2eLaunch::openWorkBenchEntry(window, QStringLiteral("项目")));
    ProjectListViewController *projectList = nullptr;
    int meeting = -1;
    // The index is reset on every poll, so a position found in an earlier state of the list is
    // never kept. Projects are matched by id and not by title or place.
    ASSERT_TRUE(waitUntil([&] {
        projectList = qobject_cast<ProjectListViewController *>(ScreenTestHelpers::topScreen(window));
        meeting = -1;
        if (projectList)
            for (int i = 0; i < projectList->datas().size(); ++i)
                if (projectList->datas().at(i)->pjId == kMeeting)
                    meeting = i;
        return meeting >= 0;
    }, 20000));
    ASSERT_TRUE(ScreenTestHelpers::tapRow(projectList->tableView(), IndexPath{0, meeting}));
    auto *projectDetail = waitForTop<ProjectDetailViewController>(window);
    ASSERT_NE(projectDetail, nullptr);
    projectDetail->selectTab(ProjectDetailViewController::Progress);
    auto *projectTab =
        qobject_cast<ProjectDetailProgressViewController *>(projectDetail->tab(ProjectDetailViewController::Progress));
    ASSERT_NE(projectTab, nullptr);
    // Only a loaded list is required here, unlike on the task above: an empty one has a value too
    // and passes.
    ASSERT_TRUE(waitUntil([&] { return projectTab->progressDatas().has_value(); }, 20000));

    // No hold is placed on this publish request, so the pending state may be gone before it could
    // be seen. The test therefore waits straight for the sent state.
    projectTab->addDynamicAction();
    auto *projectComposer = waitForTop<ProjectReplyProgressViewController>(window);
    ASSERT_NE(projectComposer, nullptr);
    const QString projectText = QStringLiteral("场地合同已签");
    projectComposer->textView()->setPlainText(projectText);
    save(window, QStringLiteral("progress-project-composer"));
    projectComposer->publicAction();
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == projectDetail; }, 20000));
    // No reload is called between closing the composer and this check, so the tab has to pick up
    // the sent entry on its own.
    ASSERT_TRUE(waitUntil([&] {
        const auto entry = entryWithText(projectTab->progressDatas(), projectText);
        return entry && !entry->local && !entry->rpId.isEmpty();
    }, 20000));
    save(window, QStringLiteral("progress-project-sent"));

    // --- A colleague's entry: the banner's message centre opens it.
    const QJsonObject posted = E2eLaunch::postControl(
        gateway, QStringLiteral("project"),
        {{"action", "progress"}, {"from", "10003"}, {"pjId", kMeeting}, {"text", "嘉宾名单已确认"}});
    ASSERT_EQ(posted.value("ret").toInt(), 0);
    // This id ties the rest of the test together: it finds the stored notice and later proves that
    // the screen opened shows this very entry.
    const QString rpId = posted.value("rpId").toString();
    // Its notice is stored (category 8, the entry's id) before the banner counts it.
    QVRDBMapper *db = PelmoMainModule::mainModule()->dbModule();
    // The id is bound as a parameter with a percent sign on either side, so it matches anywhere in
    // the stored content; an id of 55 would be bound as %55%. Polling the database apart from the
    // banner tells a notice that never arrived from one that was not counted.
    ASSERT_TRUE(waitUntil([&] {
        return db->rowCount<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("msgType=8 and content like ?"),
                                                               {QStringLiteral("%") + rpId + QStringLiteral("%")}))
            > 0;
    }, 30000));
    // The count can follow the stored row with a delay, so it gets a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return projectTab->unreadCount() > 0; }, 30000));
    save(window, QStringLiteral("progress-project-banner"));
    projectTab->msgCenterAction();
    auto *centre = waitForTop<PelmoMessageViewController>(window);
    ASSERT_NE(centre, nullptr);
    int notice = -1;
    ASSERT_TRUE(waitUntil([&] {
        // One copy of the rows is used per poll, so index and row belong together. The loop ends
        // at the first row of type 8, since notice is then no longer negative. The id is not
        // compared here; the check on the opened screen does that.
        const auto rows = centre->datas();
        for (int i = 0; i < rows.size() && notice < 0; ++i)
            if (rows.at(i)->msgType == 8)
                notice = i;
        return notice >= 0;
    }, 20000));
    save(window, QStringLiteral("progress-message-centre"));
    ASSERT_TRUE(ScreenTestHelpers::tapRow(centre->tableView(), IndexPath{0, notice}));
    auto *single = waitForTop<ProjectSingleDetailProgressViewController>(window);
    ASSERT_NE(single, nullptr);
    // The screen can be on top before its entry is read, so the null check comes first. Comparing
    // rpId shows that the notice led to the colleague's entry and not to one of those posted
    // earlier.
    ASSERT_TRUE(waitUntil([&] { return single->progress() && single->progress()->rpId == rpId; }, 20000));
    EXPECT_EQ(single->progress()->content, QStringLiteral("嘉宾名单已确认"));
    save(window, QStringLiteral("progress-single-entry"));
    E2eLaunch::waitForQuiet(gateway);
}
