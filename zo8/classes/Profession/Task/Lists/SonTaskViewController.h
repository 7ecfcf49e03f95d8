#pragma once

// A task's sub-tasks, page by page from the server (701 under the task, or
// under its parent for a task that has one), with the task list's row
// operations but no pinning. It lives as a tab of the screen that shows the
// task: that screen sets "task" and itself as father, asks for page 1 and
// answers SonTaskHost (header slide, update after a restart). Nothing is
// loaded when the view loads.

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Profession/Task/Model/TaskData.h"

#include "SonTaskHost.h"
#include "TaskListClocks.h"

#include <functional>
#include <memory>
#include <optional>

class PelmoRecordChangeFollower;
class TaskRowOperations;

class SonTaskViewController : public QVRRefreshBaseViewController, public PelmoTableViewCellDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant task READ taskValue WRITE setTaskValue)
public:
    static inline const QString kIdentifier = QStringLiteral("SonTaskViewController");
    static constexpr qint64 kListRequest = 701;
    static constexpr int kRowHeight = 65;

    explicit SonTaskViewController(QWidget *parent = nullptr);
    ~SonTaskViewController() override;

    QVariant taskValue() const;
    void setTaskValue(const QVariant &value);
    TaskDataPtr task() const { return m_task; }
    QList<TaskDataPtr> datas() const { return m_datas; }
    int currentPage() const { return m_currentPage; }
    // Records a full page holds: 20 on a 414-point-wide screen, else 14.
    static int pageSizeFor(int screenWidth);
    // What a scroll to this offset does to the host's header: hide (true),
    // show (false) or nothing. The list never scrolls above its top, so the
    // top itself brings the header back.
    static std::optional<bool> headMove(int contentOffsetY);

    // Records of the page, or nothing when the request failed or the answer
    // held no list.
    using PageLoaded = std::function<void(const std::optional<QList<TaskDataPtr>> &records)>;
    void loadDataFromServiceWithPage(int page, PageLoaded complete);
    void update() override { loadDataFromServiceWithPage(1, nullptr); }
    void UpDataAction() { loadDataFromServiceWithPage(1, nullptr); }
    void uploadStatusChanged(const Notification &notification) override;

    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;
    void scrollViewDidScroll(TableView *tableView) override;

protected:
    void viewDidLoad() override;

private:
    SonTaskHost *host() const;
    TaskRowOperations &operations();
    void reloadList();

    TaskDataPtr m_task;
    QList<TaskDataPtr> m_datas;
    int m_currentPage = 1;
    TaskListClocks m_clocks;
    std::unique_ptr<TaskRowOperations> m_operations;
    std::unique_ptr<PelmoRecordChangeFollower> m_follower;  // another member's change of a listed task
    std::unique_ptr<PelmoRecordChangeFollower> m_memberFollower;
};
