#pragma once

// The row of a root task, the head of a group: at most three swipe buttons,
// "更多" on the left when more operations apply than fit.

#include "TaskListBaseTableViewCell.h"

class TaskListFatherTableViewCell : public TaskListBaseTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TaskListFatherTableViewCell");

    explicit TaskListFatherTableViewCell(QWidget *parent = nullptr);

    QStringList rightButtonTitles() const override;
    // The root-row titles of a task, as the row shows them.
    static QStringList rootTitles(const TaskData &task);
};
