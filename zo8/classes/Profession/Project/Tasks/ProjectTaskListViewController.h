#pragma once

// The tasks tab of a project's detail: the project's root tasks, each with
// its loaded children and a load-more row while the server holds more, by
// five owner filters with a cached list each. Rows open the task, add a
// child task, set a reminder, move or delete a task; a new task sent from
// the outbox reloads the list a second later.

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Profession/Project/Detail/ProjectDetailTab.h"
#include "Profession/Task/Lists/TaskListClocks.h"
#include "Profession/Task/Model/TaskArray.h"

#include <QPointer>
#include <array>

class BarButtonItem;
class Button;
class QVRActivityIndicatorView;

class ProjectTaskListViewController : public QVRRefreshBaseViewController,
                                      public PelmoTableViewCellDelegate,
                                      public ProjectDetailPjIdTab {
    Q_OBJECT
    Q_PROPERTY(QString pjId READ pjId WRITE setPjId)
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectTaskListViewController");
    static constexpr qint64 kDeleteRequest = 707;
    static constexpr int kFilterCount = 5;
    static constexpr int kFilterHeight = 40;

    explicit ProjectTaskListViewController(QWidget *parent = nullptr);
    ~ProjectTaskListViewController() override;

    QString pjId() const { return m_pjId; }
    void setPjId(const QString &pjId) override { m_pjId = pjId; }
    qint64 ownerType() const { return m_ownerType; }
    void setOwnerType(qint64 ownerType);
    TaskArrayPtr tasks() const { return m_tasks; }
    // The list last loaded for a filter; null until then.
    TaskArrayPtr cachedList(qint64 ownerType) const;
    Button *filterButton(qint64 ownerType) const;
    const TaskListClocks &clocks() const { return m_clocks; }
    // The screen's company, else the detail's.
    QString listCoId() const;

    void btnMineAction() { selectFilter(0); }
    void btnMyOutAction() { selectFilter(1); }
    void btnResponsibleAction() { selectFilter(2); }
    void btnAllAction() { selectFilter(3); }
    void btnAchieveAction() { selectFilter(4); }

    void update() override;
    void UpDataAction() { update(); }
    void uploadStatusChanged(const Notification &notification) override;

    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;
    void alertSettingAction(const TaskDataPtr &task);
    void deleteAction(const TaskDataPtr &task);
    void addTaskAction(const TaskDataPtr &root);
    void moveTaskAction(const TaskDataPtr &task);
    // The row of a task in the shown list; -1 when it is not there.
    int rowOfTask(const QString &tkId) const;

    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void selectFilter(qint64 ownerType);
    void load(qint64 ownerType, bool fromUpdate);
    void tookFirstPage(qint64 ownerType, const TaskArrayPtr &list, bool more, bool fromUpdate);
    void reloadList();
    void stopActivity();

    QString m_pjId;
    qint64 m_ownerType = -1;
    TaskArrayPtr m_tasks;
    std::array<TaskArrayPtr, kFilterCount> m_cached;
    std::array<Button *, kFilterCount> m_buttons{};
    QWidget *m_filters;
    QPointer<QVRActivityIndicatorView> m_activity;
    BarButtonItem *m_activityItem = nullptr;
    bool m_viewDidAppeard = false;
    int m_currentPage = 1;
    TaskListClocks m_clocks;
};
