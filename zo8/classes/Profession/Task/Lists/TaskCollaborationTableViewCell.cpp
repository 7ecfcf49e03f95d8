/*
 * Chooses the swipe buttons of a collaboration row from the task's rights and status; a row
 * without a task has none.
 */
#include "TaskCollaborationTableViewCell.h"

TaskCollaborationTableViewCell::TaskCollaborationTableViewCell(QWidget *parent)
    : TaskListBaseTableViewCell(kIdentifier, parent)
{
}

QStringList TaskCollaborationTableViewCell::rightButtonTitles() const
{
    return m_task ? collaborationTitles(*m_task) : QStringList();
}

QStringList TaskCollaborationTableViewCell::collaborationTitles(const TaskData &task)
{
    QStringList titles;
    if (task.couldDelete())
        titles << QStringLiteral("删除");
    // A participant is offered this button once the task has left kToAccept, whether or not it may
    // be deleted.
    if (task.status != TaskData::kToAccept && task.isParticipant())
        titles << QStringLiteral("提醒");
    if (task.couldDelete() && task.couldEdit())
        titles << QStringLiteral("编辑");
    return titles;
}
