#pragma once

// A company's deleted tasks, in the server's order, paged (736). Swiping a
// row offers "恢复": after a question the task is restored (737), its row
// leaves and the screen below reloads a second later.

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Profession/Task/Model/TaskData.h"

#include <functional>
#include <optional>

class TaskDeletedViewController : public QVRRefreshBaseViewController, public PelmoTableViewCellDelegate {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TaskDeletedViewController");
    static constexpr qint64 kListRequest = 736;
    static constexpr qint64 kRestoreRequest = 737;

    explicit TaskDeletedViewController(QWidget *parent = nullptr);
    ~TaskDeletedViewController() override;

    QList<TaskDataPtr> datas() const { return m_datas; }
    int currentPage() const { return m_currentPage; }

    using PageLoaded = std::function<void(const std::optional<QList<TaskDataPtr>> &records)>;
    void loadDataFromServiceWithPage(int page, PageLoaded complete);
    void update() override { loadDataFromServiceWithPage(1, nullptr); }
    // The screen directly below reloads.
    void UpDataAction();

    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void restore(const TaskDataPtr &task);

    QList<TaskDataPtr> m_datas;
    int m_currentPage = 0;
};
