#pragma once

// The task list: the member's tasks by owner tab as groups of a root task
// and its children, with a search entry, a filter for the all tab, an add
// menu (new task, deleted tasks), a mark for tasks awaiting acceptance and
// the row operations. Each tab keeps its own list once loaded; an answer
// lands in the list of the tab it was asked for and shows only while that
// tab is selected.

#include "component/control/CRMHeadSearchBarView.h"

#include "TaskTabsListViewController.h"

#include <QPointer>

class ImageView;
class QVRShortcutsPupopViewController;
class OutboxFailedSendsView;
class TaskRowOperations;
class ZTTaskScreenView;

class TaskListViewController : public TaskTabsListViewController, public CRMSearchBarDelegate {
    Q_OBJECT
    Q_PROPERTY(QString pjId READ pjId WRITE setPjId)
public:
    static inline const QString kIdentifier = QStringLiteral("TaskListViewController");
    static inline const QString kNavIdentifier = QStringLiteral("TaskNavViewController");
    static constexpr qint64 kWaitingCountRequest = 735;
    static constexpr int kTabHeight = 44;
    static constexpr int kCountDotSize = 8;

    explicit TaskListViewController(QWidget *parent = nullptr);
    ~TaskListViewController() override;

    TaskDataPtr taskScreenData() const { return m_taskScreenData; }
    void setTaskScreenData(const TaskDataPtr &filter) { m_taskScreenData = filter; }
    ImageView *countImage() const { return m_countImage; }
    CRMHeadSearchBarView *headSearchBarView() const { return m_headSearchBarView; }
    // The filter panel; null until the filter button was first tapped.
    ZTTaskScreenView *taskScreenView() const;
    bool taskScreen() const { return m_taskScreen; }
    // The add menu; null until first used.
    QVRShortcutsPupopViewController *pupopView() const;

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
    QString listCoId() const override;

    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;
    // The all tab carries the filter panel's choice.
    TaskDataPtr filterFor(qint64 ownerType) const override;
    // Children load in the company of the screen holding the list.
    QString childCoId() const override;
    bool coversFullReload() const override { return true; }
    // New (4) and edited (5) tasks.
    bool reloadsAfterSending(int msgType) const override { return msgType == 4 || msgType == 5; }
    TaskListBaseTableViewCell *taskCell(TableView *tableView, const TaskDataPtr &task) override;
    void openTask(const TaskDataPtr &task) override;
    // The acceptance mark counts again after a full reload and on the tab
    // of sent tasks.
    void firstPageShown(qint64 ownerType, bool fullReload) override;

private:
    void openScreen(const QString &identifier, const std::function<void(ViewController *)> &prepare, bool modal);
    TaskRowOperations &operations();
    void setCount(int count);

    TaskDataPtr m_taskScreenData;
    QPointer<ZTTaskScreenView> m_taskScreenView;
    bool m_taskScreen = false;
    CRMHeadSearchBarView *m_headSearchBarView = nullptr;
    OutboxFailedSendsView *m_failedSends = nullptr;
    QPointer<QVRShortcutsPupopViewController> m_pupopView;
    ImageView *m_countImage;
    std::unique_ptr<TaskRowOperations> m_operations;
};
