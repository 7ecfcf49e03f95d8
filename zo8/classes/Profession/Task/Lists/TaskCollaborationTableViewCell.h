#pragma once

// A row of the tasks the member takes part in: the task row with "编辑"
// only where the task may also be deleted, 55 points high.

#include "TaskListBaseTableViewCell.h"

class TaskCollaborationTableViewCell : public TaskListBaseTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TaskCollaborationTableViewCell");
    static constexpr int kHeight = 55;

    explicit TaskCollaborationTableViewCell(QWidget *parent = nullptr);

    QStringList rightButtonTitles() const override;
    static QStringList collaborationTitles(const TaskData &task);
};
