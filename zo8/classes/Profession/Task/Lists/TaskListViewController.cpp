/*
 * Runs the task list screen: its tabs, the header with failed sends and search bar, the filter
 * panel, the add menu and the dot for waiting tasks. The owner type selects which list is loaded,
 * and type 3 is the one that uses the filter from the panel. The header and its failed sends view
 * are made in viewDidLoad, so that must run before the screen appears or the panel opens.
 * Callbacks that can outlive the screen go through a guarded pointer.
 */
#include "TaskListViewController.h"
#include "Profession/Message/Sender/OutboxFailedSendsView.h"
#include "Profession/Task/Form/TaskNewOrEditViewController.h"

#include "TaskListChildTableViewCell.h"
#include "TaskListFatherTableViewCell.h"
#include "TaskListRequests.h"
#include "TaskLoadMoreTableViewCell.h"
#include "TaskRowOperations.h"
#include "ZTTaskScreenView.h"

#include "Profession/Task/TaskModule.h"

#include "Core/Controls/QVRBasePupopItem.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "UIKit/QVRActivityIndicatorView.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"

#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"

#include <QTimer>

TaskListViewController::TaskListViewController(QWidget *parent)
    : TaskTabsListViewController(parent, QStringLiteral("tabs"), kTabHeight),
      m_countImage(new ImageView(PelmoImage::imageNamed(QStringLiteral("tab_unread_small_bg"))))
{
    setObjectName(kIdentifier);
    // A child of the tabs bar, so the dot is placed in the bar's coordinates. It stays hidden
    // until a count of at least one arrives.
    m_countImage->setParent(tabsBar());
    m_countImage->setObjectName(QStringLiteral("countImage"));
    m_countImage->hide();
}

TaskListViewController::~TaskListViewController() = default;

QVRShortcutsPupopViewController *TaskListViewController::pupopView() const
{
    return m_pupopView;
}

ZTTaskScreenView *TaskListViewController::taskScreenView() const
{
    return m_taskScreenView;
}

void TaskListViewController::viewDidLoad()
{
    TaskTabsListViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("任务"));
    navigationItem()->setTitle(QStringLiteral("任务"));
    // taskCell casts whatever the table returns for the first two identifiers to the base cell, so
    // their makers must create classes derived from it.
    tableView()->registerCell(TaskListChildTableViewCell::kIdentifier, [] { return new TaskListChildTableViewCell(); });
    tableView()->registerCell(TaskListFatherTableViewCell::kIdentifier, [] { return new TaskListFatherTableViewCell(); });
    tableView()->registerCell(TaskLoadMoreTableViewCell::kIdentifier, [] { return new TaskLoadMoreTableViewCell(); });
    setOwnerType(2);
    // An empty filter, so that owner type 3 has one to hand out before the panel has delivered a
    // choice.
    m_taskScreenData = std::make_shared<TaskData>();
    m_headSearchBarView = CRMHeadSearchBarView::newSearchBar(1);
    m_headSearchBarView->setDelegate(this);
    // New tasks that failed to send, above the search bar.
    m_failedSends = new OutboxFailedSendsView(TaskNewOrEditViewController::kNewMsgType, m_headSearchBarView, tableView());
    // The list shows no row of its own for a new task on its way.
    m_failedSends->setShowsPending(true);
    QPointer<TaskListViewController> list(this);
    // The header is set on the table again after each change of the failed sends, and the guard
    // covers a change reported after the screen is gone.
    m_failedSends->setChanged([list] {
        if (list)
            list->tableView()->setTableHeaderView(list->m_failedSends);
    });
    tableView()->setTableHeaderView(m_failedSends);
    startActivity();
    QPointer<TaskListViewController> self(this);
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
        if (self)
            self->addTaskAction();
    });
    UIViewControllerPelmo::setRightBtnType(this, 1);
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        // Moved into the table's viewport so that the picture lies over the row area, and hidden
        // until there is a reason to show it.
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
}

void TaskListViewController::viewWillAppear(bool animated)
{
    TaskTabsListViewController::viewWillAppear(animated);
    // Failed sends, dot and rows are all refreshed on each appearance, as screens opened from here
    // can change any of them.
    m_failedSends->reload();
    calculationCount();
    // A reminder set on a screen above shows its clock on the way back.
    reloadList();
}

void TaskListViewController::resizeEvent(QResizeEvent *event)
{
    TaskTabsListViewController::resizeEvent(event);
    // At the top right corner of 我发出的's title, clear of its glyphs.
    const Button *tab = tabButton(1);
    // The ink rectangle is in the button's own coordinates; moving it by the button's position
    // gives those of the tabs bar, the dot's parent.
    const QRect ink = tab->titleInkRect().translated(tab->pos());
    // QRect::right() is the last pixel inside, so ink starting at 130 and 40 wide ends at 169 and
    // the dot starts at 170. The top is held at 0 so the dot is not cut off by the bar's upper
    // edge.
    m_countImage->setGeometry(ink.right() + 1, qMax(0, ink.top() - kCountDotSize - 1), kCountDotSize, kCountDotSize);
    m_countImage->raise();
    if (m_taskScreenView)
        m_taskScreenView->raise();
}

// Null for the other owner types, and for type 3 too after the panel has reported a null filter.
TaskDataPtr TaskListViewController::filterFor(qint64 ownerType) const
{
    return ownerType == 3 ? m_taskScreenData : nullptr;
}

// Falls back to the hub's company when the screen has none, and is empty without a hub. listCoId
// below has no such fallback and may return an empty id.
QString TaskListViewController::countCoId() const
{
    const QString own = UIViewControllerPelmo::coId(this);
    if (!own.isEmpty())
        return own;
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->coId() : QString();
}

// ---------------------------------------------------------------- loading

QString TaskListViewController::listCoId() const
{
    return UIViewControllerPelmo::coId(this);
}

// Takes the company of the screen this one is embedded in, not its own; empty when the parent
// widget is no view controller.
QString TaskListViewController::childCoId() const
{
    if (auto *father = qobject_cast<ViewController *>(parentWidget()))
        return UIViewControllerPelmo::coId(father);
    return QString();
}

// The dot is counted again after a full reload or for owner type 1; a first page of another type
// leaves it alone.
void TaskListViewController::firstPageShown(qint64 ownerType, bool fullReload)
{
    if (fullReload || ownerType == 1)
        calculationCount();
}

// ---------------------------------------------------------------- acceptance mark

void TaskListViewController::calculationCount()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    if (db)
        setCount(db->rowCount<TaskData>(
            QVRDBWhere(QStringLiteral("userMid=? and coId=? and status=?"), {hub->mid(), countCoId(), 3})));
    loadHandle();
}

void TaskListViewController::loadHandle()
{
    auto param = ServiceParam::param(kWaitingCountRequest, UIViewControllerPelmo::coId(this));
    QPointer<TaskListViewController> self(this);
    UIViewControllerPelmo::setRequest(
        this, TaskListRequests::send(
                  param, nullptr,
                  [self](const QVRResponsePtr &response) {
                      // An answer of another type is ignored, and with no failure handler a failed
                      // request leaves the dot as the stored tasks set it.
                      const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
                      if (self && answer)
                          self->setCount(answer->object.toInt());
                  },
                  nullptr));
}

void TaskListViewController::setCount(int count)
{
    // The number itself is not shown: 1 and 50 give the same dot, and 0 hides it.
    m_countImage->setVisible(count >= 1);
}

// ---------------------------------------------------------------- navigation bar and header

void TaskListViewController::openScreen(const QString &identifier, const std::function<void(ViewController *)> &prepare,
                                        bool modal)
{
    TaskRowOperations::openScreen(this, identifier, prepare, modal);
}

void TaskListViewController::addTaskAction()
{
    // The menu is built once and used again. Its items read the company id when tapped, so a later
    // change of the screen's company still reaches the opened screen.
    if (!m_pupopView) {
        m_pupopView = new QVRShortcutsPupopViewController(this);
        QPointer<TaskListViewController> self(this);
        QList<QVRBasePupopItemPtr> items;
        items.append(std::make_shared<QVRBasePupopItem>(
            QStringLiteral("新建任务"), QImage(),
            [self] {
                if (self)
                    self->openScreen(QStringLiteral("TaskNewOrEditViewController"),
                                     [self](ViewController *s) { UIViewControllerPelmo::setCoId(s, UIViewControllerPelmo::coId(self)); },
                                     true);
            },
            0));
        items.append(std::make_shared<QVRBasePupopItem>(
            QStringLiteral("已删除任务"), QImage(),
            [self] {
                if (self)
                    self->openScreen(QStringLiteral("TaskDeletedViewController"),
                                     [self](ViewController *s) { UIViewControllerPelmo::setCoId(s, UIViewControllerPelmo::coId(self)); },
                                     false);
            },
            2));
        m_pupopView->setItems(items);
    }
    // A tap while the menu is open closes it, so the add button works as a toggle.
    if (m_pupopView->show()) {
        m_pupopView->hide();
        return;
    }
    // The navigation controller is preferred as host so that the menu can cover the bar too; the
    // parent widget and then this screen stand in when there is none.
    QWidget *host = navigationController() ? static_cast<QWidget *>(navigationController()) : parentWidget();
    m_pupopView->showInView(host ? host : this);
}

void TaskListViewController::tapSearch()
{
    openScreen(QStringLiteral("TaskSearchViewController"), nullptr, true);
}

// The filter button toggles the panel, which is made on first use. m_taskScreen holds the open
// state, so any other code that hides the panel must reset it as well.
void TaskListViewController::filtrationClientButtonClicked(CRMHeadSearchBarView *)
{
    if (!m_taskScreenView)
        m_taskScreenView = ZTTaskScreenView::newZTTaskScreenView(this);
    QPointer<TaskListViewController> self(this);
    m_taskScreenView->setZTTaskScreenViewBlock([self](const TaskDataPtr &filter) {
        if (self)
            self->filterChosen(filter);
    });
    m_taskScreen = !m_taskScreen;
    m_taskScreenView->setVisible(m_taskScreen);
    if (m_taskScreen) {
        // Below the header, so that its filter button closes the panel again.
        tableView()->setContentOffsetY(0);
        // With the table scrolled to its start, the header lies right under the tabs, so the panel
        // begins at the sum of both heights. If the header is taller than the space left, the
        // panel's height becomes 0 and not negative.
        const int top = kTabHeight + m_failedSends->height();
        m_taskScreenView->setGeometry(0, top, width(), qMax(0, height() - top));
        m_taskScreenView->raise();
    }
}

void TaskListViewController::filterChosen(const TaskDataPtr &filter)
{
    // A null filter drops the stored one but leaves the list type and the panel as they are.
    if (!filter) {
        m_taskScreenData = nullptr;
        return;
    }
    // Stored before the owner type changes, because filterFor hands this value out for type 3 and
    // would otherwise give the former filter.
    m_taskScreenData = filter;
    setOwnerType(3);
    update();
    if (m_taskScreenView)
        m_taskScreenView->hide();
    // Without this reset the next tap on the filter button would turn true into false and merely
    // hide a hidden panel.
    m_taskScreen = false;
}

// ---------------------------------------------------------------- table

TaskListBaseTableViewCell *TaskListViewController::taskCell(TableView *tableView, const TaskDataPtr &task)
{
    return static_cast<TaskListBaseTableViewCell *>(tableView->dequeueReusableCell(
        task->isRootShow ? TaskListFatherTableViewCell::kIdentifier : TaskListChildTableViewCell::kIdentifier));
}

int TaskListViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    const TaskArray::Item item = m_tasks ? m_tasks->taskAtIndex(indexPath.row) : TaskArray::Item();
    // A root row is 65 points times the font factor: at font size 16 that is 65, at 20 it is
    // 81.25, rounded to 81. A row without a task, or a table asked before any tasks exist, gets
    // 30.
    if (item.task)
        return item.task->isRootShow ? qRound(65 * TaskListBaseTableViewCell::fontFactor())
                                       : TaskListBaseTableViewCell::childRowHeight();
    return 30;
}

void TaskListViewController::openTask(const TaskDataPtr &task)
{
    // The property holds the base model pointer, not a TaskDataPtr, so the detail screen has to
    // read it as QVRJsonModelPtr and cast from there.
    openScreen(QStringLiteral("TaskDetailViewController"),
               [task](ViewController *s) { s->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task))); }, false);
}
