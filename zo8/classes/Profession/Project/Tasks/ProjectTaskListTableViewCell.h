#pragma once

// The rows of a project's task list: a parent row per root task (urgent
// mark, add-child button) and a child row per child task. Both show the
// title, "<name>负责", the reminder clock of the login member and a check
// box that completes or restarts the task; the swipe buttons are delete,
// reminder and move. The check box sends its request itself and changes
// the task only once the server agreed.

#include "Profession/Task/Lists/TaskListBaseTableViewCell.h"

class ProjectTaskListBaseTableViewCell : public TaskListBaseTableViewCell {
    Q_OBJECT
public:
    explicit ProjectTaskListBaseTableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    void configuration(const TaskDataPtr &task) override;
    QStringList rightButtonTitles() const override;
    // The titles every project row offers for a task: "删除", "提醒", "移到"
    // by the task's rights ("移到" only where the project picker exists).
    static QStringList titlesFor(const TaskData &task);
    // Completes (709) or restarts (710, from status 3 or 7) the task.
    void btnCompleteAction();
    // Whether the box shows ticked: awaiting acceptance or accepted.
    static bool isChecked(const TaskData &task);

protected:
    // The clock follows the shorter principal line.
    void layoutSubviews() override;
};

class ProjectTaskListFatherTableViewCell : public ProjectTaskListBaseTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectTaskListFatherTableViewCell");

    explicit ProjectTaskListFatherTableViewCell(QWidget *parent = nullptr);

    void configuration(const TaskDataPtr &task) override;
    Button *btnAdd() const { return m_btnAdd; }
    void btnAddAction();

protected:
    void layoutSubviews() override;

private:
    Button *m_btnAdd;
};

class ProjectTaskListChildTableViewCell : public ProjectTaskListBaseTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectTaskListChildTableViewCell");

    explicit ProjectTaskListChildTableViewCell(QWidget *parent = nullptr);

protected:
    void layoutSubviews() override;
};
