#pragma once

// Where a task is moved: the projects of the task's company, paged by the
// last project's id. A tapped project moves the task into it (730, after a
// question; the picker closes a second after "转移成功") or, for a task
// without children, hands over to the task picker to move it under one of
// the project's tasks.

#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Core/Model/Project/ProjectData.h"
#include "Profession/Task/Model/TaskData.h"

#include <memory>

class PelmoRecordChangeFollower;

class ProjectSelectViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant task READ taskValue WRITE setTaskValue)
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectSelectViewController");
    static constexpr qint64 kPageRequest = 851;
    static constexpr qint64 kMoveRequest = 730;
    static constexpr int kRowHeight = 61;
    static inline const QString kIntoProject = QStringLiteral("移到该项目");
    static inline const QString kUnderTask = QStringLiteral("移到该项目任务下");

    explicit ProjectSelectViewController(QWidget *parent = nullptr);
    ~ProjectSelectViewController() override;

    TaskDataPtr task() const { return m_task; }
    QList<ProjectDataPtr> datas() const { return m_datas; }
    // The sheet's choices for the task: under a task only without children.
    static QStringList choicesFor(const TaskData &task);

    void loadDataFromService(const QVariant &nextId, Completion complete) override;
    QVariant nextId() override;
    int pageSize() const override;
    // The sheet's answer for a project.
    void choose(const ProjectDataPtr &project, const QString &choice);
    // Moves the task into the project (no question).
    void moveInto(const ProjectDataPtr &project);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QVariant taskValue() const;
    void setTaskValue(const QVariant &value);

    TaskDataPtr m_task;
    QList<ProjectDataPtr> m_datas;
    std::unique_ptr<PelmoRecordChangeFollower> m_peopleFollower;
};
