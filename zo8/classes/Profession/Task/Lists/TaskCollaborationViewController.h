#pragma once

// The tasks the member takes part in, "进行中" or "已完成" as chosen under
// the title, paged from the server and held in memory. Rows delete at once
// (the server confirms first), open the reminder setting or the edit form;
// a completed or restarted row leaves the list.

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "StatusListViewController.h"
#include "Profession/Task/Model/TaskData.h"

#include <QPointer>

class QVRShortcutsPupopViewController;

class TaskCollaborationViewController : public StatusListViewController, public PelmoTableViewCellDelegate {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TaskCollaborationViewController");

    explicit TaskCollaborationViewController(QWidget *parent = nullptr);
    ~TaskCollaborationViewController() override;

    QList<TaskDataPtr> datas() const { return recordsAs<TaskData>(); }
    // "2" in progress, "3" completed.
    QString tstatus() const { return listStatus(); }
    void addTaskAction();
    void uploadStatusChanged(const Notification &notification) override;
    // A swipe button of a row, by its title.
    void swipeButton(const TaskDataPtr &task, const QString &title);

    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    QList<StatusEntry> statusEntries() const override;
    std::shared_ptr<ServiceParam> pageRequest(int page, int size) override;
    const QMetaObject *recordClass() const override { return &TaskData::staticMetaObject; }

private:
    void removeTask(const TaskDataPtr &task);

    QPointer<QVRShortcutsPupopViewController> m_pupopView;
};
