/*
 * Lists deleted tasks page by page and restores one on request. The cell reports a press on its
 * swipe button to tableViewCell, which asks the user and hands a confirmed task to restore. Only
 * the server's success removes the row; a failure shows a message. The question, the request and
 * the delayed reload can each end after the screen is gone, so their callbacks hold a guarded
 * pointer and test it.
 */
#include "TaskDeletedViewController.h"

#include "TaskDeletedTableViewCell.h"
#include "TaskListRequests.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/ServiceParam.h"
#include "Profession/Task/TaskModule.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/AlertView.h"
#include "ui/NavigationItem.h"

#include <QPointer>
#include <QTimer>

TaskDeletedViewController::TaskDeletedViewController(QWidget *parent) : PagedRecordListViewController(parent)
{
    setObjectName(kIdentifier);
}

TaskDeletedViewController::~TaskDeletedViewController() = default;

void TaskDeletedViewController::viewDidLoad()
{
    PagedRecordListViewController::viewDidLoad();
    followChanges({PelmoRecordChange::Kind::Task});
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("已删除任务"));
    // Registered before the first load, because cellForRow dequeues by this identifier and casts
    // the result to this type without a check.
    tableView()->registerCell(TaskDeletedTableViewCell::kIdentifier, [] { return new TaskDeletedTableViewCell(); });
    installEmptyPicture();
    loadDataFromServiceWithPage(1, nullptr);
}

std::shared_ptr<ServiceParam> TaskDeletedViewController::pageRequest(int page, int size)
{
    auto param = ServiceParam::param(kListRequest, UIViewControllerPelmo::coId(this));
    param->setSize(size);
    param->put(QStringLiteral("page"), QString::number(page));
    return param;
}

TableViewCell *TaskDeletedViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<TaskDeletedTableViewCell *>(tableView->dequeueReusableCell(TaskDeletedTableViewCell::kIdentifier));
    cell->setContainerViewController(this);
    cell->setDelegate(this);
    cell->configuration(recordAt<TaskData>(indexPath.row));
    return cell;
}

int TaskDeletedViewController::heightForRow(TableView *, const IndexPath &)
{
    return TaskDeletedTableViewCell::calculate(QVariant());
}

QList<TableViewRowAction> TaskDeletedViewController::trailingSwipeActions(TableView *tableView, const IndexPath &indexPath)
{
    // With no cell of this type at the path the cast gives null, and the row offers no buttons.
    if (auto *cell = qobject_cast<TaskDeletedTableViewCell *>(tableView->cellForRow(indexPath)))
        return cell->rightUtilityButtons();
    return {};
}

void TaskDeletedViewController::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    const TaskDataPtr task = object.value<TaskDataPtr>();
    // Other operations, and a variant that holds no task, end here, so restore can use its task
    // without a null test.
    if (operationType != TaskDeletedTableViewCell::kRecovery || !task)
        return;
    QPointer<TaskDeletedViewController> self(this);
    auto *alert = new AlertView(QStringLiteral("提示"), QStringLiteral("确定恢复此任务吗？"), QStringLiteral("取消"),
                                {QStringLiteral("恢复")}, [self, task](int, const QString &title) {
                                    if (!self)
                                        return;
                                    // The answer is told by its title, not its index: anything but
                                    // "恢复" closes the open swipe buttons and sends nothing.
                                    if (title != QStringLiteral("恢复")) {
                                        self->tableView()->hideSwipeActions();
                                        return;
                                    }
                                    self->restore(task);
                                });
    alert->show();
}

void TaskDeletedViewController::restore(const TaskDataPtr &task)
{
    // The company comes from the task itself, while the list request takes it from the screen.
    auto param = ServiceParam::param(kRestoreRequest, task->coId());
    param->put(QStringLiteral("tkId"), task->tkId);
    QPointer<TaskDeletedViewController> self(this);
    TaskListRequests::send(
        param, this,
        [self, task](const QVRResponsePtr &) {
            // Its reminders were cancelled here with it; the server kept them.
            if (const auto tasks = PelmoMainModule::mainModule()->taskModule())
                tasks->restoredTaskArrived();
            // The task module has been told by now even if this screen has closed; what follows
            // concerns only the screen.
            if (!self)
                return;
            // Rows are matched by numeric id, not by pointer, so the row is found even if a reload
            // has put another object in its place. A negative result means no row matched, and the
            // table is left as it is.
            const qint64 id = task->tkId.toLongLong();
            if (self->removeRowOf<TaskData>([id](const TaskDataPtr &row) { return row->tkId.toLongLong() == id; }) >= 0)
                self->tableView()->reloadData();
            // The screen is also the timer's context, so destroying it within the second cancels
            // the call.
            QTimer::singleShot(1000, self, [self] {
                if (self)
                    self->UpDataAction();
            });
        },
        [self](const QVRResponsePtr &error) {
            // The records are untouched here, so the row stays and the restore can be tried again.
            if (self)
                TaskListRequests::toast(self, TaskListRequests::failureMessage(error));
        });
}

void TaskDeletedViewController::UpDataAction()
{
    updateScreenBelow();
}
