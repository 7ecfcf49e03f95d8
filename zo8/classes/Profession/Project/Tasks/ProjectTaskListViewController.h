#pragma once

// The tasks tab of a project's detail: the project's root tasks, each with
// its loaded children and a load-more row while the server holds more, by
// five owner filters with a cached list each. Rows open the task, add a
// child task, set a reminder, move or delete a task; a new task sent from
// the outbox reloads the list a second later.

#include "Profession/Project/Detail/ProjectDetailTab.h"
#include "Profession/Task/Lists/TaskTabsListViewController.h"

#include <memory>

class PelmoRecordChangeFollower;

class ProjectTaskListViewController : public TaskTabsListViewController, public ProjectDetailPjIdTab {
    Q_OBJECT
    Q_PROPERTY(QString pjId READ pjId WRITE setPjId)
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectTaskListViewController");
    static constexpr qint64 kDeleteRequest = 707;
    static constexpr int kFilterCount = kTabCount;
    static constexpr int kFilterHeight = 40;

    explicit ProjectTaskListViewController(QWidget *parent = nullptr);
    ~ProjectTaskListViewController() override;

    QString pjId() const { return TaskTabsListViewController::pjId(); }
    void setPjId(const QString &pjId) override { TaskTabsListViewController::setPjId(pjId); }
    Button *filterButton(qint64 ownerType) const { return tabButton(ownerType); }
    // The screen's company, else the detail's.
    QString listCoId() const override;

    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;
    void alertSettingAction(const TaskDataPtr &task);
    void deleteAction(const TaskDataPtr &task);
    void addTaskAction(const TaskDataPtr &root);
    void moveTaskAction(const TaskDataPtr &task);
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    QString childCoId() const override { return listCoId(); }
    // Only a filter's first load shows the busy overlay.
    bool coversFullReload() const override { return false; }
    // New tasks (4).
    bool reloadsAfterSending(int msgType) const override { return msgType == 4; }
    TaskListBaseTableViewCell *taskCell(TableView *tableView, const TaskDataPtr &task) override;
    void openTask(const TaskDataPtr &task) override;

private:
    std::unique_ptr<PelmoRecordChangeFollower> m_peopleFollower;
};
