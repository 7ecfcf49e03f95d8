#pragma once

// The last step of moving a task under another task: the chosen project's
// tasks, in pages; picking one and confirming moves the task there (730),
// shows "转移成功" and closes the whole move flow a second later. The task
// being moved is left out, so it cannot be moved under itself.

#include "PagedRecordListViewController.h"
#include "Profession/Task/Model/TaskData.h"

class PelmoRecordChangeFollower;
class ProjectData;

class TaskSelectViewController : public PagedRecordListViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant task READ taskValue WRITE setTaskValue)
    Q_PROPERTY(QVariant project READ projectValue WRITE setProjectValue)
public:
    static inline const QString kIdentifier = QStringLiteral("TaskSelectViewController");
    static constexpr qint64 kMoveRequest = 730;
    static constexpr int kRowHeight = 61;

    explicit TaskSelectViewController(QWidget *parent = nullptr);
    ~TaskSelectViewController() override;

    TaskDataPtr task() const { return m_task; }
    std::shared_ptr<ProjectData> project() const { return m_project; }
    QList<TaskDataPtr> datas() const { return recordsAs<TaskData>(); }
    // Asks, then moves the task under `target`.
    void pick(const TaskDataPtr &target);

    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    // Nothing without a project.
    std::shared_ptr<ServiceParam> pageRequest(int page, int size) override;
    const QMetaObject *recordClass() const override { return &TaskData::staticMetaObject; }
    bool stampsCompany() const override { return true; }
    // The task being moved is no target.
    bool showsRecord(const QVRJsonModelPtr &record) const override;

private:
    QVariant taskValue() const;
    void setTaskValue(const QVariant &value);
    QVariant projectValue() const;
    void setProjectValue(const QVariant &value);

    TaskDataPtr m_task;
    std::shared_ptr<ProjectData> m_project;
    std::unique_ptr<PelmoRecordChangeFollower> m_peopleFollower;
};
