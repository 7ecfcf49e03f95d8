/*
 * Picks the swipe titles of a group's head row by priority, stopping once the row is full. Each
 * title is prepended, so the first one added ends up rightmost.
 */
#include "TaskListFatherTableViewCell.h"

TaskListFatherTableViewCell::TaskListFatherTableViewCell(QWidget *parent)
    : TaskListBaseTableViewCell(kIdentifier, parent)
{
}

QStringList TaskListFatherTableViewCell::rightButtonTitles() const
{
    return m_task ? rootTitles(*m_task) : QStringList();
}

// An editable task of the login member in a completable status gives 编辑, then 完成, and returns as
// 更多, 完成, 编辑. Delete and reminder get no button of their own there.
QStringList TaskListFatherTableViewCell::rootTitles(const TaskData &task)
{
    const bool edit = task.couldEdit();
    const bool remind = task.status != TaskData::kToAccept && task.isParticipant();
    const bool remove = task.couldDelete();
    QStringList titles;
    if (edit)
        titles.prepend(QStringLiteral("编辑"));
    if (isMine(task)) {
        if (task.status == TaskData::kToReceive || task.status == TaskData::kToComplete)
            titles.prepend(QStringLiteral("完成"));
        else if (task.status == TaskData::kToAccept || task.status == TaskData::kAccepted)
            titles.prepend(QStringLiteral("重启"));
    }
    if (titles.size() == 2) {
        if (remove || remind || edit)
            titles.prepend(QStringLiteral("更多"));
        return titles;
    }
    if (remove)
        titles.prepend(QStringLiteral("删除"));
    // Deletable and completable without edit or reminder stays at 删除, 完成, since nothing is left
    // for 更多 to offer.
    if (titles.size() == 2) {
        if (remind || edit)
            titles.prepend(QStringLiteral("更多"));
        return titles;
    }
    if (titles.size() > 2)
        return titles;
    if (remind)
        titles.prepend(QStringLiteral("提醒"));
    if (titles.size() == 2) {
        if (edit)
            titles.prepend(QStringLiteral("更多"));
        return titles;
    }
    if (titles.size() > 2)
        return titles;
    // Reached with at most one title so far: a task that can just be edited, and is not the
    // member's own, shows 移到, 编辑.
    if (edit)
        titles.prepend(QStringLiteral("移到"));
    return titles;
}
