#include "TaskListViewController.h"
#include "TaskFailedSendsView.h"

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

namespace {
const QColor kTabSelectedColor(0x5E, 0x7F, 0xAC);
const QColor kTabOtherColor(Qt::darkGray);

}  // namespace

TaskListViewController::TaskListViewController(QWidget *parent)
    : QVRRefreshBaseViewController(parent), m_tabs(new QWidget(this)), m_countImage(new ImageView(PelmoImage::imageNamed(QStringLiteral("tab_unread_small_bg"))))
{
    setObjectName(kIdentifier);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->setAutoFillBackground(true);
    QPalette palette = m_tabs->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_tabs->setPalette(palette);
    const struct {
        const char *title;
        const char *name;
    } tabs[kTabCount] = {{"我的", "btnMine"},
                         {"我发出的", "btnMyOut"},
                         {"我负责的", "btnResponsible"},
                         {"全部", "btnAll"},
                         {"已完成", "btnAchieve"}};
    QPointer<TaskListViewController> self(this);
    for (int i = 0; i < kTabCount; ++i) {
        auto *button = new Button(QString::fromUtf8(tabs[i].title), m_tabs);
        button->setObjectName(QLatin1String(tabs[i].name));
        button->setTitleColor(kTabOtherColor);
        QFont font;
        font.setPixelSize(14);
        button->setTitleFont(font);
        button->setAction([self, i] {
            if (self)
                self->selectTab(i);
        });
        m_buttons[size_t(i)] = button;
    }
    m_countImage->setParent(m_tabs);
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
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("任务"));
    navigationItem()->setTitle(QStringLiteral("任务"));
    tableView()->registerCell(TaskListChildTableViewCell::kIdentifier, [] { return new TaskListChildTableViewCell(); });
    tableView()->registerCell(TaskListFatherTableViewCell::kIdentifier, [] { return new TaskListFatherTableViewCell(); });
    tableView()->registerCell(TaskLoadMoreTableViewCell::kIdentifier, [] { return new TaskLoadMoreTableViewCell(); });
    setOwnerType(2);
    m_currentPage = 1;
    m_taskScreenData = std::make_shared<TaskData>();
    m_headSearchBarView = CRMHeadSearchBarView::newSearchBar(1);
    m_headSearchBarView->setDelegate(this);
    // New tasks that failed to send, above the search bar.
    m_failedSends = new TaskFailedSendsView(m_headSearchBarView, tableView());
    QPointer<TaskListViewController> list(this);
    m_failedSends->setChanged([list] {
        if (list)
            list->tableView()->setTableHeaderView(list->m_failedSends);
    });
    tableView()->setTableHeaderView(m_failedSends);
    m_activity = new QVRActivityIndicatorView();
    m_activity->setObjectName(QStringLiteral("activity"));
    m_activity->resize(32, 32);
    QList<BarButtonItem *> left = navigationItem()->leftBarButtonItems();
    m_activityItem = new BarButtonItem(m_activity, this);
    left.append(m_activityItem);
    navigationItem()->setLeftBarButtonItems(left);
    m_activity->startAnimating();
    QPointer<TaskListViewController> self(this);
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
        if (self)
            self->addTaskAction();
    });
    UIViewControllerPelmo::setRightBtnType(this, 1);
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
}

void TaskListViewController::viewWillAppear(bool animated)
{
    QVRRefreshBaseViewController::viewWillAppear(animated);
    m_failedSends->reload();
    calculationCount();
}

void TaskListViewController::viewDidAppear(bool animated)
{
    QVRRefreshBaseViewController::viewDidAppear(animated);
    if (!m_viewDidAppeard) {
        m_viewDidAppeard = true;
        update();
    }
}

void TaskListViewController::resizeEvent(QResizeEvent *event)
{
    QVRRefreshBaseViewController::resizeEvent(event);
    const int w = width();
    m_tabs->setGeometry(0, 0, w, kTabHeight);
    for (int i = 0; i < kTabCount; ++i) {
        const int x = w * i / kTabCount;
        m_buttons[size_t(i)]->setGeometry(x, 0, w * (i + 1) / kTabCount - x, kTabHeight);
    }
    m_countImage->setGeometry(w * 2 / kTabCount - 12, 10, 8, 8);
    m_countImage->raise();
    tableView()->setGeometry(0, kTabHeight, w, qMax(0, height() - kTabHeight));
    m_tabs->raise();
    if (m_taskScreenView)
        m_taskScreenView->raise();
}

Button *TaskListViewController::tabButton(qint64 ownerType) const
{
    return ownerType >= 0 && ownerType < kTabCount ? m_buttons[size_t(ownerType)] : nullptr;
}

TaskArrayPtr TaskListViewController::cachedList(qint64 ownerType) const
{
    return ownerType >= 0 && ownerType < kTabCount ? m_cached[size_t(ownerType)] : nullptr;
}

void TaskListViewController::setOwnerType(qint64 ownerType)
{
    m_ownerType = ownerType;
    if (ownerType < 0 || ownerType >= kTabCount)
        return;
    for (int i = 0; i < kTabCount; ++i)
        m_buttons[size_t(i)]->setTitleColor(i == ownerType ? kTabSelectedColor : kTabOtherColor);
}

TaskDataPtr TaskListViewController::filterFor(qint64 ownerType) const
{
    return ownerType == 3 ? m_taskScreenData : nullptr;
}

QString TaskListViewController::countCoId() const
{
    const QString own = UIViewControllerPelmo::coId(this);
    if (!own.isEmpty())
        return own;
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->coId() : QString();
}

// ---------------------------------------------------------------- loading

void TaskListViewController::selectTab(qint64 ownerType)
{
    if (m_ownerType == ownerType)
        return;
    setOwnerType(ownerType);
    if (footView())
        footView()->setHasMore(true);
    if (const TaskArrayPtr cached = cachedList(ownerType)) {
        m_tasks = cached;
        reloadList();
        if (footView())
            footView()->loadFinish();
        if (headView())
            headView()->loadFinish();
        tableView()->setContentOffsetY(0);
        return;
    }
    loadTab(ownerType, false);
}

void TaskListViewController::update()
{
    if (m_ownerType < 0 || m_ownerType >= kTabCount)
        return;
    // Something changed: the other tabs load again when next shown, so a
    // finished, restored or deleted task shows in each of them.
    for (int i = 0; i < kTabCount; ++i)
        if (i != m_ownerType)
            m_cached[size_t(i)].reset();
    loadTab(m_ownerType, true);
}

void TaskListViewController::loadTab(qint64 ownerType, bool fullReload)
{
    UIViewControllerPelmo::setDataSource(this, 0);
    ProgressHUD::showHUDAddedTo(this, true);
    const TaskArrayPtr list = TaskArray::newTaskArray(m_pjId, quint64(ownerType), m_currentPage);
    QPointer<TaskListViewController> self(this);
    list->loadRootTasksFromServer(
        [self, ownerType, list, fullReload](bool more) {
            if (self)
                self->tookFirstPage(ownerType, list, more, fullReload);
        },
        UIViewControllerPelmo::coId(this), QVariant(), filterFor(ownerType), m_currentPage);
}

void TaskListViewController::tookFirstPage(qint64 ownerType, const TaskArrayPtr &list, bool more, bool fullReload)
{
    m_cached[size_t(ownerType)] = list;
    // An answer for a tab left meanwhile waits in its cache.
    if (ownerType != m_ownerType)
        return;
    UIViewControllerPelmo::setDataSource(this, UIViewControllerPelmo::kDataSourceServer);
    ProgressHUD::hideAllHUDsForView(this, true);
    m_tasks = list;
    if (headView())
        headView()->loadFinish();
    if (footView()) {
        footView()->loadFinish();
        footView()->setHasMore(more);
    }
    if (fullReload || ownerType == 1)
        calculationCount();
    reloadList();
    if (fullReload && m_activity) {
        m_activity->stopAnimating();
        // The bar shows its items again on every appearance; the mark
        // leaves it for good.
        QList<BarButtonItem *> left = navigationItem()->leftBarButtonItems();
        left.removeAll(m_activityItem);
        navigationItem()->setLeftBarButtonItems(left);
    }
    tableView()->setContentOffsetY(0);
}

void TaskListViewController::reloadList()
{
    QStringList ids;
    if (m_tasks)
        for (int row = 0; row < m_tasks->taskCount(); ++row)
            if (const TaskDataPtr task = m_tasks->taskAtIndex(row).task)
                ids.append(task->tkId);
    m_clocks.load(PelmoMainModuleProtocol::currentMid(), ids);
    tableView()->reloadData();
}

void TaskListViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView())) {
        update();
        return;
    }
    if (!control || control != static_cast<QVRRefreshControlProtocol *>(footView()) || !m_tasks)
        return;
    const TaskArrayPtr list = m_tasks;
    QPointer<TaskListViewController> self(this);
    list->loadRootTasksFromServer(
        [self, list](bool more) {
            if (!self)
                return;
            if (self->footView()) {
                self->footView()->loadFinish();
                if (list == self->m_tasks)
                    self->footView()->setHasMore(more);
            }
            if (list == self->m_tasks)
                self->reloadList();
        },
        UIViewControllerPelmo::coId(this), QVariant(), filterFor(m_ownerType), list->currentPage + 1);
}

void TaskListViewController::uploadStatusChanged(const Notification &notification)
{
    const auto record = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(notification.object));
    if (!record || (record->msgType != 4 && record->msgType != 5) || record->transportStatus() != 3)
        return;
    QPointer<TaskListViewController> self(this);
    QTimer::singleShot(1000, this, [self] {
        if (self)
            self->UpDataAction();
    });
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
                      const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
                      if (self && answer)
                          self->setCount(answer->object.toInt());
                  },
                  nullptr));
}

void TaskListViewController::setCount(int count)
{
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
    if (m_pupopView->show()) {
        m_pupopView->hide();
        return;
    }
    QWidget *host = navigationController() ? static_cast<QWidget *>(navigationController()) : parentWidget();
    m_pupopView->showInView(host ? host : this);
}

void TaskListViewController::tapSearch()
{
    openScreen(QStringLiteral("TaskSearchViewController"), nullptr, true);
}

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
        const int top = kTabHeight + m_failedSends->height();
        m_taskScreenView->setGeometry(0, top, width(), qMax(0, height() - top));
        m_taskScreenView->raise();
    }
}

void TaskListViewController::filterChosen(const TaskDataPtr &filter)
{
    if (!filter) {
        m_taskScreenData = nullptr;
        return;
    }
    m_taskScreenData = filter;
    setOwnerType(3);
    update();
    if (m_taskScreenView)
        m_taskScreenView->hide();
    m_taskScreen = false;
}

// ---------------------------------------------------------------- table

int TaskListViewController::numberOfRowsInSection(TableView *, int)
{
    const int count = m_tasks ? m_tasks->taskCount() : 0;
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer && count == 0);
    return count;
}

TableViewCell *TaskListViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    const TaskArray::Item item = m_tasks ? m_tasks->taskAtIndex(indexPath.row) : TaskArray::Item();
    if (item.task) {
        auto *cell = static_cast<TaskListBaseTableViewCell *>(tableView->dequeueReusableCell(
            item.task->isRootShow ? TaskListFatherTableViewCell::kIdentifier : TaskListChildTableViewCell::kIdentifier));
        cell->setContainerViewController(this);
        cell->setDelegate(this);
        cell->setClocks(&m_clocks);
        cell->configuration(item.task);
        return cell;
    }
    auto *cell = static_cast<TaskLoadMoreTableViewCell *>(tableView->dequeueReusableCell(TaskLoadMoreTableViewCell::kIdentifier));
    cell->configuration(item.group);
    return cell;
}

int TaskListViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    const TaskArray::Item item = m_tasks ? m_tasks->taskAtIndex(indexPath.row) : TaskArray::Item();
    if (item.task)
        return item.task->isRootShow ? qRound(65 * TaskListBaseTableViewCell::fontFactor()) : 44;
    return 30;
}

void TaskListViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const TaskArray::Item item = m_tasks ? m_tasks->taskAtIndex(indexPath.row) : TaskArray::Item();
    if (item.task) {
        const TaskDataPtr task = item.task;
        openScreen(QStringLiteral("TaskDetailViewController"),
                   [task](ViewController *s) { s->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task))); }, false);
        return;
    }
    if (!item.group || !m_tasks)
        return;
    const TaskArrayPtr list = m_tasks;
    QString parentCoId;
    if (auto *father = qobject_cast<ViewController *>(parentWidget()))
        parentCoId = UIViewControllerPelmo::coId(father);
    QPointer<TaskListViewController> self(this);
    list->loadChildTasksFromServer(
        item.group->tkId,
        [self, list] {
            if (self && list == self->m_tasks)
                self->reloadList();
        },
        parentCoId, list->currentPage);
    tableView->reloadData();
}

QList<TableViewRowAction> TaskListViewController::trailingSwipeActions(TableView *tableView, const IndexPath &indexPath)
{
    return TaskListBaseTableViewCell::trailingActions(tableView, indexPath);
}
