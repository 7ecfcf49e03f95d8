#pragma once

// The task lists by owner tab (the task list and a project's tasks tab):
// five tabs, "我的" to "已完成", each keeping the TaskArray it last loaded. An
// answer lands in the cache of the tab it was asked for and shows only while
// that tab is selected; a full reload (`update`: a pull, or the screen above
// changed something) drops the other tabs' caches. A tab whose load fails
// keeps showing what it showed last (also a list a full reload dropped),
// else an empty list without the no-data picture, and loads again once the
// server answers. Rows are groups of a root task, its loaded children and a
// load-more row. Reminder clocks load once per list change. The first
// appearance loads in full.

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Profession/Task/Model/TaskArray.h"

#include "TaskListClocks.h"

#include <QPointer>
#include <array>
#include <memory>
#include <optional>

class BarButtonItem;
class Button;
class PelmoRecordChangeFollower;
class QVRActivityIndicatorView;
class TaskListBaseTableViewCell;

class TaskTabsListViewController : public QVRRefreshBaseViewController, public PelmoTableViewCellDelegate {
    Q_OBJECT
public:
    static constexpr int kTabCount = 5;
    // The least room between two titles while the tabs share the row
    // equally.
    static constexpr int kLeastTitleGap = 8;

    ~TaskTabsListViewController() override;

    QString pjId() const { return m_pjId; }
    void setPjId(const QString &pjId) { m_pjId = pjId; }
    qint64 ownerType() const { return m_ownerType; }
    void setOwnerType(qint64 ownerType);
    TaskArrayPtr tasks() const { return m_tasks; }
    // The list last loaded for a tab; null until then.
    TaskArrayPtr cachedList(qint64 ownerType) const;
    Button *tabButton(qint64 ownerType) const;
    const TaskListClocks &clocks() const { return m_clocks; }
    // The company the list is asked in.
    virtual QString listCoId() const = 0;

    void btnMineAction() { selectTab(0); }
    void btnMyOutAction() { selectTab(1); }
    void btnResponsibleAction() { selectTab(2); }
    void btnAllAction() { selectTab(3); }
    void btnAchieveAction() { selectTab(4); }

    // Reloads the selected tab from its first page.
    void update() override;
    void UpDataAction() { update(); }
    // A task sent from the outbox reloads the list a second later.
    void uploadStatusChanged(const Notification &notification) override;
    // The row of a task in the shown list; -1 when it is not there.
    int rowOfTask(const QString &tkId) const;

    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    // `tabsName` names the tab bar, `tabHeight` its height.
    TaskTabsListViewController(QWidget *parent, const QString &tabsName, int tabHeight);

    // --- hooks
    // The company a group's children are asked in.
    virtual QString childCoId() const = 0;
    // The filter a tab's pages carry; none by default.
    virtual TaskDataPtr filterFor(qint64) const { return nullptr; }
    // Whether a full reload shows the busy overlay too (a tab's first load does).
    virtual bool coversFullReload() const = 0;
    // The outbox kinds whose sending reloads the list.
    virtual bool reloadsAfterSending(int msgType) const = 0;
    // A dequeued cell for a task row; the base configures it.
    virtual TaskListBaseTableViewCell *taskCell(TableView *tableView, const TaskDataPtr &task) = 0;
    virtual void openTask(const TaskDataPtr &task) = 0;
    // The selected tab's first page is shown.
    virtual void firstPageShown(qint64, bool) {}

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

    void selectTab(qint64 ownerType);
    void reloadList();
    // The task's row goes, found again by id: the list may have been reloaded meanwhile.
    void removeTaskRow(const QString &tkId);
    // A spinner at the left of the bar until the first full reload is shown.
    void startActivity();
    QWidget *tabsBar() const { return m_tabsBar; }

    TaskArrayPtr m_tasks;

private:
    // Another member changed a task: its shown row loads again in place,
    // anything else reloads the first page at the same scroll offset.
    void followChange(const QString &tkId);
    void loadTab(qint64 ownerType, bool fullReload);
    void tookFirstPage(qint64 ownerType, const TaskArrayPtr &list, bool more, bool fullReload);
    // The first page could not be had: the shown tab keeps its own rows, or
    // the rows it showed before a full reload dropped its list.
    void keepAfterFailure(qint64 ownerType, const TaskArrayPtr &list, bool fullReload);
    // The tab's key among the rows kept for the session.
    QString shownKey(qint64 ownerType) const;
    void stopActivity();

    QString m_pjId;
    qint64 m_ownerType = -1;
    std::array<TaskArrayPtr, kTabCount> m_cached;
    // What each tab showed when a full reload dropped its list.
    std::array<TaskArrayPtr, kTabCount> m_dropped;
    // The tab's last first-page load failed.
    std::array<bool, kTabCount> m_failed{};
    quint64 m_regainedToken = 0;
    int m_currentPage = 1;
    QWidget *m_tabsBar;
    const int m_tabHeight;
    std::array<Button *, kTabCount> m_buttons{};
    QPointer<QVRActivityIndicatorView> m_activity;
    BarButtonItem *m_activityItem = nullptr;
    bool m_viewDidAppeard = false;
    TaskListClocks m_clocks;
    std::optional<int> m_keptOffsetY;  // the next first page shows here, not at the top
    std::unique_ptr<PelmoRecordChangeFollower> m_follower;
};
