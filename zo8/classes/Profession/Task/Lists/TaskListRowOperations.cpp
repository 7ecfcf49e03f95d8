// The task list's answers to its rows: the shared operations, with the
// list's own refresh after each change.

#include "TaskListViewController.h"

#include "TaskListBaseTableViewCell.h"
#include "TaskRowOperations.h"

// Built on first use and then kept for the screen's life. The callbacks hold a guarded pointer, so
// an answer that arrives after the screen is gone does nothing.
TaskRowOperations &TaskListViewController::operations()
{
    if (!m_operations) {
        TaskRowOperations::Host host;
        host.screen = this;
        QPointer<TaskListViewController> self(this);
        // A delete takes out just the one row by its id, while a status change or a pin reloads
        // the list. The task must not be null here.
        host.deleted = [self](const TaskDataPtr &task) {
            if (self)
                self->removeTaskRow(task->tkId);
        };
        host.statusChanged = [self](const TaskDataPtr &, bool) {
            if (self)
                self->reloadList();
        };
        host.pinned = [self](const TaskDataPtr &) {
            if (self)
                self->reloadList();
        };
        m_operations = std::make_unique<TaskRowOperations>(host);
    }
    return *m_operations;
}

void TaskListViewController::tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object)
{
    // Null for a cell of another kind, which then counts as not reporting its check box. The flag
    // tells dispatch that the row has already sent the status request itself.
    const auto *row = qobject_cast<TaskListBaseTableViewCell *>(cell);
    operations().dispatch(operationType, object.value<TaskDataPtr>(), row && row->reportingCheckBox());
}

void TaskListViewController::editAction(const TaskDataPtr &task) { operations().editAction(task); }
void TaskListViewController::alertSettingAction(const TaskDataPtr &task) { operations().alertSettingAction(task); }
void TaskListViewController::moveTaskAction(const TaskDataPtr &task) { operations().moveTaskAction(task); }
void TaskListViewController::deleteAction(const TaskDataPtr &task) { operations().deleteAction(task); }
void TaskListViewController::moreAction(const TaskDataPtr &task) { operations().moreAction(task); }
// The flag of sendStatus means restart: false completes the task, true starts it again. In sendPin
// below, true pins and false takes the pin off.
void TaskListViewController::completedAction(const TaskDataPtr &task) { operations().sendStatus(task, false); }
void TaskListViewController::reStartedAction(const TaskDataPtr &task) { operations().sendStatus(task, true); }
void TaskListViewController::topAction(const TaskDataPtr &task) { operations().sendPin(task, true); }
void TaskListViewController::cancelAction(const TaskDataPtr &task) { operations().sendPin(task, false); }
