#pragma once

// The row of a child task inside a group: delete, reminder and move.

#include "TaskListBaseTableViewCell.h"

class TaskListChildTableViewCell : public TaskListBaseTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TaskListChildTableViewCell");

    explicit TaskListChildTableViewCell(QWidget *parent = nullptr);

    QStringList rightButtonTitles() const override;
    static QStringList childTitles(const TaskData &task);

protected:
    // Children sit indented under their root.
    int rowIndent() const override { return 20; }
};
