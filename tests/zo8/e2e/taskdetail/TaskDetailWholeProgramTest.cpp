// The whole program against the seeded world: the "+" menu's "新建任务"
// opens the task form, a task is published and reaches the gateway and the
// task conversation row; from the work bench's task list the meeting task's
// detail shows its voice note and its information tab. With
// ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Company/PelmoModulePlugData.h"
#include "Core/Controls/QVRBasePupopItem.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/MainTab/MainShortcutTool.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Home/PelmoViewController.h"
#include "Profession/Task/Form/TaskNewOrEditViewController.h"
#include "Profession/Task/Lists/TaskListViewController.h"
#include "Profession/Task/Model/TaskData.h"
#include "Profession/Task/Model/TaskMsgGroupData.h"
#include "Profession/Task/Screens/TaskDetailViewController.h"
#include "Profession/Task/Screens/TaskVoiceNotePanel.h"
#include "Profession/WorkBench/WorkViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "GatewayTasks.h"
#include "GatewayWorkBench.h"
#include "TestSupport.h"

#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/TextView.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Gives running animations a fixed 400 ms and then settles the screen before the picture is taken.
// The wait checks for nothing, so anything that depends on loaded data must be awaited by the
// caller first.
void save(QWidget *window, const QString &name)
{
    QTest::qWait(400);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, name);
}

}  // namespace

// Runs in two halves over one login. The first publishes a task through the form and follows it to
// both ends, the gateway's store and the client's conversation row. The second goes to the work
// bench's list and opens a different, seeded task by its id alone, leaving the detail screen to
// load the rest. Each half polls for the screen or data it needs before touching it.
TEST(TaskDetailWholeProgram, ThePlusMenuPublishesATaskAndTheDetailPlaysItsVoiceNote)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayMessages &messages = run.install<GatewayMessages>();
    run.install<GatewayContacts>();
    run.install<GatewayWorkBench>();
    // The task service is built on the message service, so that one has to be installed first.
    GatewayTasks &tasks = run.install<GatewayTasks>(messages);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    E2eLaunch::waitForQuiet(gateway);

    // "+" → "新建任务": the form, in the current company.
    auto *conversations = qobject_cast<PelmoViewController *>(ScreenTestHelpers::topScreen(window));
    // The && stops at a null cast, so shortCutTool() is never called on a missing screen.
    ASSERT_TRUE(conversations && conversations->shortCutTool());
    MainShortcutTool *tool = conversations->shortCutTool();
    // This call toggles the menu, so it opens only because the menu is still closed here; the next
    // line confirms that it is showing.
    tool->showOrHide();
    ASSERT_TRUE(tool->pupopView() && tool->pupopView()->show());
    // Starts out null and stays so when no item has the title, which the assertion after the loop
    // catches before the action is run.
    QVRBasePupopItemPtr newTask;
    for (const auto &item : tool->pupopView()->items())
        if (item->title == QStringLiteral("新建任务"))
            newTask = item;
    ASSERT_TRUE(newTask);
    newTask->selectAction();
    TaskNewOrEditViewController *form = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        form = qobject_cast<TaskNewOrEditViewController *>(ScreenTestHelpers::topScreen(window));
        return form != nullptr;
    }, 10000)) << "新建任务 opened no form";
    // The title doubles as the key by which the task is found on the gateway further down, so it
    // must differ from the titles of the seeded tasks.
    form->textName()->setText(QStringLiteral("周五前整理客户名单"));
    form->btnDegreeBtn();
    save(window, QStringLiteral("taskdetail-form"));
    form->btnPublishAction();
    // Request 704 carries the published task. This wait proves only that it was sent; the next one
    // checks what became of it.
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(704).isEmpty(); }, 20000)) << "no task was sent";
    QString created;
    // Both sides must agree before the wait ends: the gateway holds a task with the title, and the
    // client has a conversation row for that task's id. The id is kept between polls, and the row
    // is not looked up while it is still empty.
    ASSERT_TRUE(waitUntil([&] {
        for (const QString &id : tasks.taskIds())
            if (tasks.task(id).value("title").toString() == QStringLiteral("周五前整理客户名单"))
                created = id;
        return !created.isEmpty() && TaskMsgGroupData::rowOf(created) != nullptr;
    }, 20000)) << "the task did not reach its conversation row";
    EXPECT_EQ(tasks.task(created).value("tType").toInt(), 2);
    save(window, QStringLiteral("taskdetail-after-publish"));

    // The work bench's task list, the meeting task's detail with its voice note.
    ASSERT_TRUE(E2eLaunch::openWorkBenchEntry(window, QStringLiteral("任务")));
    TaskListViewController *list = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        list = qobject_cast<TaskListViewController *>(ScreenTestHelpers::topScreen(window));
        // The order matters: the screen must exist before tasks() is asked, and tasks() must be
        // non-null before its loading state is read. Loading has to be over before the picture.
        return list && list->tasks() && !list->tasks()->loadingRoot();
    }, 20000));
    save(window, QStringLiteral("taskdetail-list"));
    // The meeting task (created by zhangwei, in wangqiang's charge) as a row
    // of the list opens it.
    auto given = std::make_shared<TaskData>();
    // Only the id is filled in, so what the detail shows later cannot come from this object.
    given->tkId = QStringLiteral("7000000002");
    ViewController *opened = ControllerManager::instantiateViewControllerWithIdentifier(TaskDetailViewController::kIdentifier);
    ASSERT_NE(opened, nullptr);
    // QVariant stores the exact static type it is given, so the TaskData pointer is first
    // converted to the base type QVRJsonModelPtr. It is set before the push so that the screen has
    // its task when it appears.
    opened->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(given)));
    list->navigationController()->pushViewController(opened, false);
    TaskDetailViewController *detail = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        detail = qobject_cast<TaskDetailViewController *>(ScreenTestHelpers::topScreen(window));
        // Being on top is not enough: the voice panel is looked up below only after the task's
        // data has loaded.
        return detail && detail->loaded();
    }, 20000));
    auto *voice = detail->findChild<TaskVoiceNotePanel *>();
    ASSERT_NE(voice, nullptr);
    // Finding the panel shows only that it exists, so its visibility is checked separately.
    EXPECT_TRUE(voice->isVisible());
    // The length is shown as minutes and seconds, so a note of three seconds reads 00:03.
    EXPECT_EQ(voice->timeLab()->text(), QStringLiteral("00:03"));
    save(window, QStringLiteral("taskdetail-voice"));

    // Switches the detail to its information tab, after the voice panel has been checked and
    // pictured.
    ScreenTestHelpers::pressButton(detail, QStringLiteral("btnDetail"));
    save(window, QStringLiteral("taskdetail-info"));
    E2eLaunch::waitForQuiet(gateway);
}
