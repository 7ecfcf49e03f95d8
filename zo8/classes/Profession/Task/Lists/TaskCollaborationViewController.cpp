/*
 * Lists the tasks of the chosen status and lets the user open, add, remind of, edit or delete
 * them. The base classes keep the pages and the status title; this class supplies the two
 * statuses, the request and the rows. Swipe buttons are answered in swipeButton by their title,
 * while the check box reports through tableViewCell. A deleted, completed or restarted task is
 * taken out by removeTask without a new load, whereas a published record or a finished detail
 * screen causes a reload.
 */
#include "TaskCollaborationViewController.h"

#include "TaskCollaborationTableViewCell.h"
#include "TaskListRequests.h"
#include "TaskRowOperations.h"

#include "Profession/Task/Model/TaskArray.h"
#include "Profession/Task/TaskModule.h"

#include "Core/Controls/QVRBasePupopItem.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "foundation/NotificationCenter.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"


TaskCollaborationViewController::TaskCollaborationViewController(QWidget *parent) : StatusListViewController(parent)
{
    setObjectName(kIdentifier);
}

TaskCollaborationViewController::~TaskCollaborationViewController() = default;

void TaskCollaborationViewController::viewDidLoad()
{
    StatusListViewController::viewDidLoad();
    // Follows task changes only; member changes are not asked for here.
    followChanges({PelmoRecordChange::Kind::Task});
    UIViewControllerPelmo::setBackButton(this);
    QPointer<TaskCollaborationViewController> self(this);
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
        if (self)
            self->addTaskAction();
    });
    UIViewControllerPelmo::setRightBtnType(this, 1);
    navigationItem()->setTitle(QStringLiteral("任务"));
    installEmptyPicture();
    // Registered before the first load, since cellForRow dequeues by this identifier.
    tableView()->registerCell(TaskCollaborationTableViewCell::kIdentifier, [] { return new TaskCollaborationTableViewCell(); });
    // Comes before the load, so that the title and the first request agree on the status.
    installStatusTitle();
    loadDataFromServiceWithPage(1, nullptr);
}

// The order matters: the first entry is the status shown when the screen opens. The second string
// of each pair goes to the server as tstatus.
QList<StatusListViewController::StatusEntry> TaskCollaborationViewController::statusEntries() const
{
    return {{QStringLiteral("进行中"), QStringLiteral("2")}, {QStringLiteral("已完成"), QStringLiteral("3")}};
}

// The status is read while the request is built, so after a switch to "已完成" page 1 goes out with
// tstatus 3.
std::shared_ptr<ServiceParam> TaskCollaborationViewController::pageRequest(int page, int size)
{
    auto param = ServiceParam::param(TaskArray::kListRequest);
    param->setSize(size);
    param->put(QStringLiteral("page"), QString::number(page));
    param->put(QStringLiteral("btype"), QStringLiteral("4"));
    param->put(QStringLiteral("st"), QStringLiteral("2"));
    param->put(QStringLiteral("tstatus"), listStatus());
    return param;
}

void TaskCollaborationViewController::uploadStatusChanged(const Notification &notification)
{
    const auto record = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(notification.object));
    // Both conditions must hold: type 4 or 5, and transport status 2 or 3. Type 5 with status 2
    // reloads, type 6 with status 3 does not.
    if (!record || (record->msgType != 4 && record->msgType != 5)
        || (record->transportStatus() != 3 && record->transportStatus() != 2))
        return;
    update();
}

void TaskCollaborationViewController::addTaskAction()
{
    // The menu is built at the first press and reused afterwards.
    if (!m_pupopView) {
        m_pupopView = new QVRShortcutsPupopViewController(this);
        QPointer<TaskCollaborationViewController> self(this);
        // Copied into both items, so it guards the screen with a QPointer. The coId is read when
        // the screen opens, not when the menu is built.
        const auto open = [self](const QString &identifier, bool modal) {
            if (self)
                TaskRowOperations::openScreen(
                    self, identifier,
                    [self](ViewController *s) { UIViewControllerPelmo::setCoId(s, UIViewControllerPelmo::coId(self)); }, modal);
        };
        m_pupopView->setItems(
            {std::make_shared<QVRBasePupopItem>(QStringLiteral("新建任务"), QImage(),
                                                [open] { open(QStringLiteral("TaskNewOrEditViewController"), true); }, 0),
             std::make_shared<QVRBasePupopItem>(QStringLiteral("已删除任务"), QImage(),
                                                [open] { open(QStringLiteral("TaskDeletedViewController"), false); }, 2)});
    }
    // A second press on the button closes an open menu.
    if (m_pupopView->show()) {
        m_pupopView->hide();
        return;
    }
    // Shown over the whole navigation controller where there is one, else over the parent, and
    // over this screen as the last resort.
    QWidget *host = navigationController() ? static_cast<QWidget *>(navigationController()) : parentWidget();
    m_pupopView->showInView(host ? host : this);
}

// ---------------------------------------------------------------- rows

TableViewCell *TaskCollaborationViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    // The static cast holds because viewDidLoad registered this identifier with exactly this cell
    // class.
    auto *cell = static_cast<TaskCollaborationTableViewCell *>(
        tableView->dequeueReusableCell(TaskCollaborationTableViewCell::kIdentifier));
    cell->setContainerViewController(this);
    cell->setDelegate(this);
    cell->configuration(recordAt<TaskData>(indexPath.row));
    return cell;
}

int TaskCollaborationViewController::heightForRow(TableView *, const IndexPath &)
{
    // A fixed height that, unlike the sub-task list's, does not follow the font factor.
    return TaskCollaborationTableViewCell::kHeight;
}

void TaskCollaborationViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const TaskDataPtr task = recordAt<TaskData>(indexPath.row);
    // No record at this row, so there is nothing to open.
    if (!task)
        return;
    QPointer<TaskCollaborationViewController> self(this);
    TaskRowOperations::openScreen(
        this, QStringLiteral("TaskDetailViewController"),
        [task, self](ViewController *screen) {
            screen->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task)));
            // A screen that implements the protocol gets a callback that reloads this list when it
            // finishes. The callback checks self, as the list may be gone by then.
            if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(screen))
                comm->setFinishActionCallback([self](const QVariant &) {
                    if (self)
                        self->update();
                });
        },
        false);
}

QList<TableViewRowAction> TaskCollaborationViewController::trailingSwipeActions(TableView *tableView,
                                                                                const IndexPath &indexPath)
{
    // The screen answers the buttons itself, by title.
    const TaskDataPtr task = recordAt<TaskData>(indexPath.row);
    // The buttons themselves come from the cell's helper; only their handlers are replaced below.
    QList<TableViewRowAction> actions = TaskListBaseTableViewCell::trailingActions(tableView, indexPath);
    QPointer<TaskCollaborationViewController> self(this);
    for (TableViewRowAction &action : actions) {
        const QString title = action.title;
        // The task is captured when the row is swiped, so the button still acts on that task if a
        // reload moves the rows in between.
        action.handler = [self, task, title](const IndexPath &) {
            if (self)
                self->swipeButton(task, title);
        };
    }
    return actions;
}

// The titles compared here must stay the same as those in
// TaskCollaborationTableViewCell::collaborationTitles; a button with any other title does nothing.
void TaskCollaborationViewController::swipeButton(const TaskDataPtr &task, const QString &title)
{
    if (!task)
        return;
    if (title == QStringLiteral("删除")) {
        PelmoMainModule *hub = PelmoMainModule::mainModule();
        const auto module = hub ? hub->taskModule() : nullptr;
        if (!module)
            return;
        QPointer<TaskCollaborationViewController> self(this);
        // The row goes only after the deletion has succeeded. On failure it stays and the message
        // is shown as a toast.
        module->deleteTask(task, [self, task](bool ok, const QVRResponsePtr &answer) {
            if (!self)
                return;
            if (ok)
                self->removeTask(task);
            else
                TaskListRequests::toast(self, TaskListRequests::failureMessage(answer));
        });
    } else if (title == QStringLiteral("提醒")) {
        // Made for this one call, with only the screen set and no callbacks.
        TaskRowOperations::Host host;
        host.screen = this;
        TaskRowOperations(host).alertSettingAction(task);
    } else if (title == QStringLiteral("编辑")) {
        // The editor gets the task's id rather than the record, together with the coId of this
        // screen.
        const QString coId = UIViewControllerPelmo::coId(this);
        TaskRowOperations::openScreen(
            this, QStringLiteral("TaskNewOrEditViewController"),
            [task, coId](ViewController *s) {
                s->setProperty("tkId", task->tkId);
                UIViewControllerPelmo::setCoId(s, coId);
            },
            true);
    }
}

void TaskCollaborationViewController::removeTask(const TaskDataPtr &task)
{
    // The id is compared besides the pointer, because a reload may have put a new object for the
    // same task into the list.
    const qint64 id = task->tkId.toLongLong();
    removeRowOf<TaskData>([&task, id](const TaskDataPtr &row) { return row == task || row->tkId.toLongLong() == id; });
    tableView()->reloadData();
}

// Completing and restarting are treated alike: a task completed under "进行中" or restarted under
// "已完成" no longer belongs to the status shown. Other operations are ignored.
void TaskCollaborationViewController::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    // The check box already sent its request: the row leaves this status.
    if (operationType != TaskListBaseTableViewCell::kCompleted && operationType != TaskListBaseTableViewCell::kReStarted)
        return;
    // A value that holds no TaskDataPtr gives null and removes nothing.
    if (const TaskDataPtr task = object.value<TaskDataPtr>())
        removeTask(task);
}
