#pragma once

// The tasks the member takes part in, "进行中" or "已完成" as chosen under
// the title, paged from the server and held in memory. Rows delete at once
// (the server confirms first), open the reminder setting or the edit form;
// a completed or restarted row leaves the list.

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Profession/Task/Model/TaskData.h"

#include <QPointer>
#include <functional>
#include <optional>

class QVRNavBarTitleSubViewController;
class QVRShortcutsPupopViewController;
class QVRTopPupopTableViewController;

class TaskCollaborationViewController : public QVRRefreshBaseViewController, public PelmoTableViewCellDelegate {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TaskCollaborationViewController");

    explicit TaskCollaborationViewController(QWidget *parent = nullptr);
    ~TaskCollaborationViewController() override;

    QList<TaskDataPtr> datas() const { return m_datas; }
    QString tstatus() const { return m_tstatus; }
    int currentPage() const { return m_currentPage; }
    QVRTopPupopTableViewController *topPupopView() const;

    using PageLoaded = std::function<void(const std::optional<QList<TaskDataPtr>> &records)>;
    void loadDataFromServiceWithPage(int page, PageLoaded complete);
    void update() override { loadDataFromServiceWithPage(1, nullptr); }
    // "2" in progress, "3" completed; the same status changes nothing.
    void finishSelectItem(const QString &tstatus);
    void addTaskAction();
    void uploadStatusChanged(const Notification &notification) override;
    // A swipe button of a row, by its title.
    void swipeButton(const TaskDataPtr &task, const QString &title);

    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void setNavTitileView();
    void removeTask(const TaskDataPtr &task);

    QList<TaskDataPtr> m_datas;
    QString m_tstatus = QStringLiteral("2");
    int m_currentPage = 1;
    QPointer<QVRTopPupopTableViewController> m_topPupopView;
    QPointer<QVRNavBarTitleSubViewController> m_titleView;
    QPointer<QVRShortcutsPupopViewController> m_pupopView;
};
