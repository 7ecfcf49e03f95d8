/*
 * Chooses the swipe buttons of an indented child row from what the task allows; the base cell does
 * the rest.
 */
#include "TaskListChildTableViewCell.h"

#include "ui/Button.h"
#include "ui/Label.h"

TaskListChildTableViewCell::TaskListChildTableViewCell(QWidget *parent) : TaskListBaseTableViewCell(kIdentifier, parent)
{
}

QStringList TaskListChildTableViewCell::rightButtonTitles() const
{
    return m_task ? childTitles(*m_task) : QStringList();
}

QStringList TaskListChildTableViewCell::childTitles(const TaskData &task)
{
    QStringList titles;
    if (task.couldDelete())
        titles << QStringLiteral("删除");
    // Tested apart from the delete and edit rights, so a task may yield from none to three titles.
    if (task.status != TaskData::kToAccept && task.isParticipant())
        titles << QStringLiteral("提醒");
    if (task.couldEdit())
        titles << QStringLiteral("移到");
    return titles;
}
