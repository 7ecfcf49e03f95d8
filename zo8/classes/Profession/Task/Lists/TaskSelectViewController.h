#pragma once

// The last step of moving a task under another task: the chosen project's
// tasks, in pages; picking one and confirming moves the task there (730),
// shows "转移成功" and closes the whole move flow a second later. The task
// being moved is left out, so it cannot be moved under itself.

#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Profession/Task/Model/TaskData.h"

#include <functional>
#include <optional>

class ProjectData;

class TaskSelectViewController : public QVRRefreshBaseViewController {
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
    QList<TaskDataPtr> datas() const { return m_datas; }
    int currentPage() const { return m_currentPage; }

    using PageLoaded = std::function<void(const std::optional<QList<TaskDataPtr>> &records)>;
    void loadDataFromServiceWithPage(int page, PageLoaded complete);
    void update() override { loadDataFromServiceWithPage(1, nullptr); }
    // Asks, then moves the task under `target`.
    void pick(const TaskDataPtr &target);

    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QVariant taskValue() const;
    void setTaskValue(const QVariant &value);
    QVariant projectValue() const;
    void setProjectValue(const QVariant &value);

    TaskDataPtr m_task;
    std::shared_ptr<ProjectData> m_project;
    QList<TaskDataPtr> m_datas;
    int m_currentPage = 1;
};
