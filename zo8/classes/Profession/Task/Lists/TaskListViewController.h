#pragma once

// The task list: the member's tasks by owner tab as groups of a root task
// and its children, with a search entry, a filter for the all tab, an add
// menu (new task, deleted tasks), a mark for tasks awaiting acceptance and
// the row operations. Each tab keeps its own list once loaded; an answer
// lands in the list of the tab it was asked for and shows only while that
// tab is selected.

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "component/control/CRMHeadSearchBarView.h"
#include "Profession/Task/Model/TaskArray.h"

#include "TaskListClocks.h"

#include <QPointer>
#include <array>

class BarButtonItem;
class Button;
class ImageView;
class QVRActivityIndicatorView;
class QVRShortcutsPupopViewController;
class TaskFailedSendsView;
class TaskRowOperations;
class ZTTaskScreenView;

class TaskListViewController : public QVRRefreshBaseViewController,
                               public PelmoTableViewCellDelegate,
                               public CRMSearchBarDelegate {
    Q_OBJECT
    Q_PROPERTY(QString pjId READ pjId WRITE setPjId)
public:
    static inline const QString kIdentifier = QStringLiteral("TaskListViewController");
    static inline const QString kNavIdentifier = QStringLiteral("TaskNavViewController");
    static constexpr qint64 kWaitingCountRequest = 735;
    static constexpr int kTabCount = 5;
    static constexpr int kTabHeight = 44;

    explicit TaskListViewController(QWidget *parent = nullptr);
    ~TaskListViewController() override;

    qint64 ownerType() const { return m_ownerType; }
    void setOwnerType(qint64 ownerType);
    QString pjId() const { return m_pjId; }
    void setPjId(const QString &pjId) { m_pjId = pjId; }
    TaskArrayPtr tasks() const { return m_tasks; }
    // The cached list of a tab; null until it was loaded.
    TaskArrayPtr cachedList(qint64 ownerType) const;
    TaskDataPtr taskScreenData() const { return m_taskScreenData; }
    void setTaskScreenData(const TaskDataPtr &filter) { m_taskScreenData = filter; }
    Button *tabButton(qint64 ownerType) const;
    ImageView *countImage() const { return m_countImage; }
    CRMHeadSearchBarView *headSearchBarView() const { return m_headSearchBarView; }
    // The filter panel; null until the filter button was first tapped.
    ZTTaskScreenView *taskScreenView() const;
    bool taskScreen() const { return m_taskScreen; }
    const TaskListClocks &clocks() const { return m_clocks; }
    // The add menu; null until first used.
    QVRShortcutsPupopViewController *pupopView() const;

    // Tabs.
    void btnMineAction() { selectTab(0); }
    void btnMyOutAction() { selectTab(1); }
    void btnResponsibleAction() { selectTab(2); }
    void btnAllAction() { selectTab(3); }
    void btnAchieveAction() { selectTab(4); }

    // Reloads the selected tab from its first page.
    void update() override;
    void UpDataAction() { update(); }
    void uploadStatusChanged(const Notification &notification) override;
    void calculationCount();
    void loadHandle();
    void addTaskAction();
    // The company the screen's counts use: its own, else the current one.
    QString countCoId() const;

    // Search header.
    void filtrationClientButtonClicked(CRMHeadSearchBarView *bar) override;
    void tapSearch() override;
    // What the filter panel reports: a filter, or null after a reset.
    void filterChosen(const TaskDataPtr &filter);

    // Row operations.
    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;
    void editAction(const TaskDataPtr &task);
    void alertSettingAction(const TaskDataPtr &task);
    void moveTaskAction(const TaskDataPtr &task);
    void deleteAction(const TaskDataPtr &task);
    void moreAction(const TaskDataPtr &task);
    void completedAction(const TaskDataPtr &task);
    void reStartedAction(const TaskDataPtr &task);
    void topAction(const TaskDataPtr &task);
    void cancelAction(const TaskDataPtr &task);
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
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void selectTab(qint64 ownerType);
    void loadTab(qint64 ownerType, bool fullReload);
    void tookFirstPage(qint64 ownerType, const TaskArrayPtr &list, bool more, bool fullReload);
    TaskDataPtr filterFor(qint64 ownerType) const;
    void reloadList();
    void openScreen(const QString &identifier, const std::function<void(ViewController *)> &prepare, bool modal);
    TaskRowOperations &operations();
    void setCount(int count);

    qint64 m_ownerType = -1;
    QString m_pjId;
    TaskArrayPtr m_tasks;
    std::array<TaskArrayPtr, kTabCount> m_cached;
    int m_currentPage = 1;
    TaskDataPtr m_taskScreenData;
    QPointer<ZTTaskScreenView> m_taskScreenView;
    bool m_taskScreen = false;
    bool m_viewDidAppeard = false;
    CRMHeadSearchBarView *m_headSearchBarView = nullptr;
    TaskFailedSendsView *m_failedSends = nullptr;
    QPointer<QVRShortcutsPupopViewController> m_pupopView;
    QPointer<QVRActivityIndicatorView> m_activity;
    BarButtonItem *m_activityItem = nullptr;
    QWidget *m_tabs;
    std::array<Button *, kTabCount> m_buttons{};
    ImageView *m_countImage;
    TaskListClocks m_clocks;
    std::unique_ptr<TaskRowOperations> m_operations;
};
