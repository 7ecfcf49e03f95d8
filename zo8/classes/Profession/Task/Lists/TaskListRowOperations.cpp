// The row operations of the task list: each swipe button or sheet choice
// becomes a request, a confirmation or another screen.

#include "TaskListViewController.h"

#include "TaskListBaseTableViewCell.h"
#include "TaskListRequests.h"

#include "Profession/Task/TaskModule.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/NavigationItem.h"

void TaskListViewController::tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object)
{
    const TaskDataPtr task = object.value<TaskDataPtr>();
    if (!task)
        return;
    using Cell = TaskListBaseTableViewCell;
    const auto *row = qobject_cast<Cell *>(cell);
    const bool fromCheckBox = row && row->reportingCheckBox();
    if (operationType == Cell::kAlert)
        alertSettingAction(task);
    else if (operationType == Cell::kDelete)
        deleteAction(task);
    else if (operationType == Cell::kEdit)
        editAction(task);
    else if (operationType == Cell::kAdd)
        return;
    else if (operationType == Cell::kMove)
        moveTaskAction(task);
    else if (operationType == Cell::kMore)
        moreAction(task);
    else if (operationType == Cell::kTop)
        topAction(task);
    else if (operationType == Cell::kCancelTop)
        cancelAction(task);
    else if (operationType == Cell::kCompleted || operationType == Cell::kReStarted) {
        const bool restart = operationType == Cell::kReStarted;
        // The check box already sent its request; only the screen catches up.
        if (fromCheckBox) {
            reloadList();
            TaskListRequests::showStatusNotice(this, !restart);
            if (restart)
                if (auto *father = qobject_cast<ViewController *>(parentWidget()))
                    UIViewControllerPelmo::update(father);
            return;
        }
        sendStatus(task, restart);
    }
}

int TaskListViewController::rowOfTask(const QString &tkId) const
{
    if (!m_tasks)
        return -1;
    const qint64 id = tkId.toLongLong();
    for (int row = 0; row < m_tasks->taskCount(); ++row)
        if (const TaskDataPtr task = m_tasks->taskAtIndex(row).task)
            if (task->tkId.toLongLong() == id)
                return row;
    return -1;
}

void TaskListViewController::editAction(const TaskDataPtr &task)
{
    openScreen(QStringLiteral("TaskNewOrEditViewController"),
               [task](ViewController *s) {
                   s->setProperty("tkId", task->tkId);
                   UIViewControllerPelmo::setCoId(s, task->coId());
               },
               true);
}

void TaskListViewController::alertSettingAction(const TaskDataPtr &task)
{
    openScreen(QStringLiteral("AlertSettingViewController"),
               [task](ViewController *s) {
                   s->navigationItem()->setTitle(QStringLiteral("提醒设置"));
                   s->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task)));
               },
               true);
}

void TaskListViewController::moveTaskAction(const TaskDataPtr &task)
{
    openScreen(QStringLiteral("ProjectSelectViewController"),
               [task](ViewController *s) { s->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task))); }, true);
}

void TaskListViewController::deleteAction(const TaskDataPtr &task)
{
    QPointer<TaskListViewController> self(this);
    auto *alert = new AlertView(QStringLiteral("是否删除此任务？"), QString(), QStringLiteral("取消"), {QStringLiteral("确定")},
                                [self, task](int, const QString &title) {
                                    if (!self || title != QStringLiteral("确定"))
                                        return;
                                    PelmoMainModule *hub = PelmoMainModule::mainModule();
                                    const auto module = hub ? hub->taskModule() : nullptr;
                                    if (!module)
                                        return;
                                    module->deleteTask(task, [self, task](bool ok, const QVRResponsePtr &answer) {
                                        if (!self)
                                            return;
                                        if (!ok) {
                                            TaskListRequests::toast(
                                                self, TaskListRequests::failureMessage(answer));
                                            return;
                                        }
                                        // Found again by id: the list may have been reloaded meanwhile.
                                        const int row = self->rowOfTask(task->tkId);
                                        if (row >= 0 && self->m_tasks)
                                            self->m_tasks->removeTaskAtIndex(row);
                                        self->reloadList();
                                    });
                                });
    alert->show();
}

void TaskListViewController::moreAction(const TaskDataPtr &task)
{
    QStringList titles;
    if (task->couldDelete())
        titles << QStringLiteral("删除");
    if (task->status != TaskData::kToAccept && task->isParticipant())
        titles << QStringLiteral("提醒");
    if (task->couldEdit())
        titles << QStringLiteral("移到");
    QPointer<TaskListViewController> self(this);
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(), titles, [self, task](int, const QString &title) {
        if (!self)
            return;
        if (title == QStringLiteral("删除"))
            self->deleteAction(task);
        else if (title == QStringLiteral("提醒"))
            self->alertSettingAction(task);
        else if (title == QStringLiteral("移到"))
            self->moveTaskAction(task);
    });
    sheet->show(this);
}

void TaskListViewController::completedAction(const TaskDataPtr &task)
{
    sendStatus(task, false);
}

void TaskListViewController::reStartedAction(const TaskDataPtr &task)
{
    sendStatus(task, true);
}

void TaskListViewController::sendStatus(const TaskDataPtr &task, bool restart)
{
    // Restarting names no company; completing names the task's.
    auto param = restart ? ServiceParam::param(TaskListBaseTableViewCell::kRestartRequest)
                         : ServiceParam::param(TaskListBaseTableViewCell::kCompleteRequest, task->coId());
    param->put(QStringLiteral("tkId"), task->tkId);
    QPointer<TaskListViewController> self(this);
    TaskListRequests::send(
        param, this,
        [self, task, restart](const QVRResponsePtr &) {
            task->status = restart ? TaskData::kToComplete : TaskData::kToAccept;
            if (!self)
                return;
            self->reloadList();
            TaskListRequests::showStatusNotice(self, !restart);
            if (restart)
                if (auto *father = qobject_cast<ViewController *>(self->parentWidget()))
                    UIViewControllerPelmo::update(father);
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                TaskListRequests::toast(self, TaskListRequests::failureMessage(error));
        });
}

void TaskListViewController::topAction(const TaskDataPtr &task)
{
    sendPin(task, true);
}

void TaskListViewController::cancelAction(const TaskDataPtr &task)
{
    sendPin(task, false);
}

void TaskListViewController::sendPin(const TaskDataPtr &task, bool pin)
{
    auto param = ServiceParam::param(kPinRequest, task->coId());
    param->put(QStringLiteral("tkId"), task->tkId);
    param->put(QStringLiteral("isTop"), pin ? QStringLiteral("1") : QStringLiteral("2"));
    QPointer<TaskListViewController> self(this);
    TaskListRequests::send(
        param, this,
        [self, task, pin](const QVRResponsePtr &) {
            // Kept as the request said it: 1 pinned, 2 not.
            task->isTop = pin ? 1 : 2;
            if (self)
                self->reloadList();
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                TaskListRequests::toast(self, TaskListRequests::failureMessage(error));
        });
}
