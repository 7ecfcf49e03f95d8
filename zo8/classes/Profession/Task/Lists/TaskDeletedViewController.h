#pragma once

// A company's deleted tasks, in the server's order, paged (736). Swiping a
// row offers "恢复": after a question the task is restored (737), its row
// leaves and the screen below reloads a second later.

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "PagedRecordListViewController.h"
#include "Profession/Task/Model/TaskData.h"

class TaskDeletedViewController : public PagedRecordListViewController, public PelmoTableViewCellDelegate {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TaskDeletedViewController");
    static constexpr qint64 kListRequest = 736;
    static constexpr qint64 kRestoreRequest = 737;

    explicit TaskDeletedViewController(QWidget *parent = nullptr);
    ~TaskDeletedViewController() override;

    QList<TaskDataPtr> datas() const { return recordsAs<TaskData>(); }
    // The screen directly below reloads.
    void UpDataAction();

    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    std::shared_ptr<ServiceParam> pageRequest(int page, int size) override;
    const QMetaObject *recordClass() const override { return &TaskData::staticMetaObject; }
    bool stampsCompany() const override { return true; }

private:
    void restore(const TaskDataPtr &task);
};
