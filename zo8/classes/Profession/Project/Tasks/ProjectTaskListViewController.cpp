#include "ProjectTaskListViewController.h"

#include "ProjectTaskListTableViewCell.h"

#include "Profession/Task/Lists/TaskListRequests.h"
#include "Profession/Task/Lists/TaskLoadMoreTableViewCell.h"
#include "Profession/Task/Lists/TaskRowOperations.h"
#include "Profession/Task/TaskModule.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRActivityIndicatorView.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"

#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"

#include <QTimer>

namespace {
const QColor kFilterSelected(0x5E, 0x7F, 0xAC);
const QColor kFilterOther(Qt::darkGray);
// Button order on screen and the filter each one selects.
constexpr qint64 kButtonFilter[ProjectTaskListViewController::kFilterCount] = {0, 1, 2, 3, 4};
}  // namespace

ProjectTaskListViewController::ProjectTaskListViewController(QWidget *parent)
    : QVRRefreshBaseViewController(parent), m_filters(new QWidget(this))
{
    setObjectName(kIdentifier);
    m_filters->setObjectName(QStringLiteral("filters"));
    m_filters->setAutoFillBackground(true);
    QPalette palette = m_filters->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_filters->setPalette(palette);
    const struct {
        const char *title;
        const char *name;
    } buttons[kFilterCount] = {{"我的", "btnMine"},
                               {"我发出的", "btnMyOut"},
                               {"我负责的", "btnResponsible"},
                               {"全部", "btnAll"},
                               {"已完成", "btnAchieve"}};
    QPointer<ProjectTaskListViewController> self(this);
    for (int i = 0; i < kFilterCount; ++i) {
        auto *button = new Button(QString::fromUtf8(buttons[i].title), m_filters);
        button->setObjectName(QLatin1String(buttons[i].name));
        button->setTitleColor(kFilterOther);
        QFont font;
        font.setPixelSize(14);
        button->setTitleFont(font);
        const qint64 filter = kButtonFilter[i];
        button->setAction([self, filter] {
            if (self)
                self->selectFilter(filter);
        });
        m_buttons[size_t(i)] = button;
    }
}

ProjectTaskListViewController::~ProjectTaskListViewController() = default;

void ProjectTaskListViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("任务"));
    tableView()->registerCell(ProjectTaskListFatherTableViewCell::kIdentifier,
                              [] { return new ProjectTaskListFatherTableViewCell(); });
    tableView()->registerCell(ProjectTaskListChildTableViewCell::kIdentifier,
                              [] { return new ProjectTaskListChildTableViewCell(); });
    tableView()->registerCell(TaskLoadMoreTableViewCell::kIdentifier, [] { return new TaskLoadMoreTableViewCell(); });
    setOwnerType(2);
    m_currentPage = 1;
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    // Inside the project detail the detail's bar serves; alone the screen
    // carries its own spinner, add and search buttons.
    if (!qobject_cast<NavigationController *>(parentViewController()))
        return;
    m_activity = new QVRActivityIndicatorView();
    m_activity->setObjectName(QStringLiteral("activity"));
    m_activity->resize(32, 32);
    m_activityItem = new BarButtonItem(m_activity, this);
    QList<BarButtonItem *> left = navigationItem()->leftBarButtonItems();
    left.append(m_activityItem);
    navigationItem()->setLeftBarButtonItems(left);
    m_activity->startAnimating();
    QPointer<ProjectTaskListViewController> self(this);
    QList<BarButtonItem *> right;
    if (ControllerManager::contains(QStringLiteral("TaskNewOrEditViewController"))) {
        auto *add = new Button();
        add->setObjectName(QStringLiteral("btnAddTask"));
        add->setImage(QPixmap::fromImage(PelmoImage::imageNamed(QStringLiteral("addicon_type1"))));
        add->setFixedSize(40, 40);
        add->setAction([self] {
            if (self)
                TaskRowOperations::openScreen(self, QStringLiteral("TaskNewOrEditViewController"),
                                              [self](ViewController *form) { UIViewControllerPelmo::setCoId(form, self->listCoId()); },
                                              true);
        });
        right.append(new BarButtonItem(add, this));
    }
    auto *search = new Button();
    search->setObjectName(QStringLiteral("btnSearch"));
    search->setImage(QPixmap::fromImage(PelmoImage::imageNamed(QStringLiteral("search.png"))));
    search->setFixedSize(20, 20);
    search->setAction([self] {
        if (self)
            TaskRowOperations::openScreen(self, QStringLiteral("TaskSearchViewController"), nullptr, true);
    });
    right.append(new BarButtonItem(search, this));
    navigationItem()->setRightBarButtonItems(right);
}

void ProjectTaskListViewController::viewDidAppear(bool animated)
{
    QVRRefreshBaseViewController::viewDidAppear(animated);
    if (!m_viewDidAppeard) {
        m_viewDidAppeard = true;
        update();
    }
}

void ProjectTaskListViewController::resizeEvent(QResizeEvent *event)
{
    QVRRefreshBaseViewController::resizeEvent(event);
    const int w = width();
    m_filters->setGeometry(0, 0, w, kFilterHeight);
    for (int i = 0; i < kFilterCount; ++i) {
        const int x = w * i / kFilterCount;
        m_buttons[size_t(i)]->setGeometry(x, 0, w * (i + 1) / kFilterCount - x, kFilterHeight);
    }
    tableView()->setGeometry(0, kFilterHeight, w, qMax(0, height() - kFilterHeight));
    m_filters->raise();
}

QString ProjectTaskListViewController::listCoId() const
{
    const QString own = UIViewControllerPelmo::coId(this);
    if (!own.isEmpty())
        return own;
    if (ViewController *father = fatherController())
        return UIViewControllerPelmo::coId(father);
    return parentViewController() ? UIViewControllerPelmo::coId(parentViewController()) : QString();
}

Button *ProjectTaskListViewController::filterButton(qint64 ownerType) const
{
    for (int i = 0; i < kFilterCount; ++i)
        if (kButtonFilter[i] == ownerType)
            return m_buttons[size_t(i)];
    return nullptr;
}

TaskArrayPtr ProjectTaskListViewController::cachedList(qint64 ownerType) const
{
    return ownerType >= 0 && ownerType < kFilterCount ? m_cached[size_t(ownerType)] : nullptr;
}

void ProjectTaskListViewController::setOwnerType(qint64 ownerType)
{
    m_ownerType = ownerType;
    for (int i = 0; i < kFilterCount; ++i)
        m_buttons[size_t(i)]->setTitleColor(kButtonFilter[i] == ownerType ? kFilterSelected : kFilterOther);
}

// ---------------------------------------------------------------- loading

void ProjectTaskListViewController::update()
{
    if (m_ownerType < 0 || m_ownerType >= kFilterCount)
        return;
    // Something changed: the other tabs load again when next shown, so a
    // finished, restored or deleted task shows in each of them.
    for (int i = 0; i < kFilterCount; ++i)
        if (i != m_ownerType)
            m_cached[size_t(i)].reset();
    load(m_ownerType, true);
}

void ProjectTaskListViewController::selectFilter(qint64 ownerType)
{
    if (ownerType == m_ownerType || ownerType < 0 || ownerType >= kFilterCount)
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
    ProgressHUD::showHUDAddedTo(this, true);
    load(ownerType, false);
}

void ProjectTaskListViewController::load(qint64 ownerType, bool fromUpdate)
{
    UIViewControllerPelmo::setDataSource(this, 0);
    const TaskArrayPtr list = TaskArray::newTaskArray(m_pjId, quint64(ownerType), m_currentPage);
    QPointer<ProjectTaskListViewController> self(this);
    list->loadRootTasksFromServer(
        [self, ownerType, list, fromUpdate](bool more) {
            if (self)
                self->tookFirstPage(ownerType, list, more, fromUpdate);
        },
        listCoId(), QVariant(), nullptr, m_currentPage);
}

void ProjectTaskListViewController::tookFirstPage(qint64 ownerType, const TaskArrayPtr &list, bool more, bool fromUpdate)
{
    m_cached[size_t(ownerType)] = list;
    if (!fromUpdate)
        ProgressHUD::hideAllHUDsForView(this, true);
    // An answer for a filter left meanwhile waits in its cache.
    if (ownerType != m_ownerType)
        return;
    UIViewControllerPelmo::setDataSource(this, UIViewControllerPelmo::kDataSourceServer);
    m_tasks = list;
    if (headView())
        headView()->loadFinish();
    if (footView()) {
        footView()->loadFinish();
        footView()->setHasMore(more);
    }
    reloadList();
    stopActivity();
    tableView()->setContentOffsetY(0);
}

void ProjectTaskListViewController::stopActivity()
{
    if (!m_activity)
        return;
    m_activity->stopAnimating();
    // The bar shows every item it holds: a stopped spinner leaves it.
    QList<BarButtonItem *> left = navigationItem()->leftBarButtonItems();
    left.removeAll(m_activityItem);
    navigationItem()->setLeftBarButtonItems(left);
}

void ProjectTaskListViewController::reloadList()
{
    QStringList ids;
    if (m_tasks)
        for (int row = 0; row < m_tasks->taskCount(); ++row)
            if (const TaskDataPtr task = m_tasks->taskAtIndex(row).task)
                ids.append(task->tkId);
    // The login member's reminders only, in one query per list change.
    m_clocks.load(PelmoMainModuleProtocol::currentMid(), ids);
    tableView()->reloadData();
}

void ProjectTaskListViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView())) {
        update();
        return;
    }
    if (!control || control != static_cast<QVRRefreshControlProtocol *>(footView()) || !m_tasks)
        return;
    const TaskArrayPtr list = m_tasks;
    QPointer<ProjectTaskListViewController> self(this);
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
        listCoId(), QVariant(), nullptr, list->currentPage + 1);
}

void ProjectTaskListViewController::uploadStatusChanged(const Notification &notification)
{
    const auto record = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(notification.object));
    if (!record || record->msgType != 4 || record->transportStatus() != 3)
        return;
    QPointer<ProjectTaskListViewController> self(this);
    QTimer::singleShot(1000, this, [self] {
        if (self)
            self->UpDataAction();
    });
}

// ---------------------------------------------------------------- row operations

void ProjectTaskListViewController::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    const auto task = object.value<TaskDataPtr>();
    if (!task)
        return;
    using Cell = TaskListBaseTableViewCell;
    if (operationType == Cell::kAlert)
        alertSettingAction(task);
    else if (operationType == Cell::kDelete)
        deleteAction(task);
    else if (operationType == Cell::kAdd)
        addTaskAction(task);
    else if (operationType == Cell::kMove)
        moveTaskAction(task);
}

void ProjectTaskListViewController::alertSettingAction(const TaskDataPtr &task)
{
    TaskRowOperations::openScreen(this, QStringLiteral("AlertSettingViewController"),
                                  [task](ViewController *s) {
                                      s->navigationItem()->setTitle(QStringLiteral("提醒设置"));
                                      s->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task)));
                                  },
                                  true);
}

void ProjectTaskListViewController::addTaskAction(const TaskDataPtr &root)
{
    const QString project = m_pjId;
    const QString company = listCoId();
    TaskRowOperations::openScreen(this, QStringLiteral("TaskNewOrEditViewController"),
                                  [root, project, company](ViewController *form) {
                                      form->setProperty("taskPid", QVariant::fromValue(QVRJsonModelPtr(root)));
                                      form->setProperty("pjId", project);
                                      UIViewControllerPelmo::setCoId(form, company);
                                  },
                                  true);
}

void ProjectTaskListViewController::moveTaskAction(const TaskDataPtr &task)
{
    TaskRowOperations::openScreen(this, QStringLiteral("ProjectSelectViewController"),
                                  [task](ViewController *s) { s->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task))); },
                                  true);
}

void ProjectTaskListViewController::deleteAction(const TaskDataPtr &task)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto module = hub ? hub->taskModule() : nullptr;
    if (!module)
        return;
    QPointer<ProjectTaskListViewController> self(this);
    module->deleteTask(task, [self, task](bool ok, const QVRResponsePtr &answer) {
        if (!self)
            return;
        if (!ok) {
            // The row stays: the task is still there.
            TaskListRequests::toast(self, TaskListRequests::failureMessage(answer));
            return;
        }
        // Found again by id: the list may have been reloaded meanwhile.
        const int row = self->rowOfTask(task->tkId);
        if (row >= 0 && self->m_tasks)
            self->m_tasks->removeTaskAtIndex(row);
        self->reloadList();
    });
}

int ProjectTaskListViewController::rowOfTask(const QString &tkId) const
{
    if (!m_tasks)
        return -1;
    const qint64 id = tkId.toLongLong();
    for (int row = 0; row < m_tasks->taskCount(); ++row)
        if (const TaskDataPtr task = m_tasks->taskAtIndex(row).task)
            if (task->tkId.toLongLong() == id)
                return row;
    return -1;
}

// ---------------------------------------------------------------- table

int ProjectTaskListViewController::numberOfRowsInSection(TableView *, int)
{
    const int count = m_tasks ? m_tasks->taskCount() : 0;
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer && count == 0);
    return count;
}

TableViewCell *ProjectTaskListViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    const TaskArray::Item item = m_tasks ? m_tasks->taskAtIndex(indexPath.row) : TaskArray::Item();
    if (item.task) {
        const bool child = !item.task->prId.isEmpty() && item.task->prId != QLatin1String("0");
        auto *cell = static_cast<ProjectTaskListBaseTableViewCell *>(tableView->dequeueReusableCell(
            child ? ProjectTaskListChildTableViewCell::kIdentifier : ProjectTaskListFatherTableViewCell::kIdentifier));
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

int ProjectTaskListViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    const TaskArray::Item item = m_tasks ? m_tasks->taskAtIndex(indexPath.row) : TaskArray::Item();
    if (item.task)
        return qRound((item.task->isRootShow ? 55 : 44) * TaskListBaseTableViewCell::fontFactor());
    return item.group ? 30 : 0;
}

void ProjectTaskListViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const TaskArray::Item item = m_tasks ? m_tasks->taskAtIndex(indexPath.row) : TaskArray::Item();
    if (item.task) {
        const TaskDataPtr task = item.task;
        TaskRowOperations::openScreen(this, QStringLiteral("TaskDetailViewController"),
                                      [task](ViewController *s) { s->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task))); },
                                      false);
        return;
    }
    if (!item.group || !m_tasks)
        return;
    const TaskArrayPtr list = m_tasks;
    QPointer<ProjectTaskListViewController> self(this);
    list->loadChildTasksFromServer(
        item.group->tkId,
        [self, list] {
            if (self && list == self->m_tasks)
                self->reloadList();
        },
        listCoId(), list->currentPage);
    tableView->reloadData();
}

QList<TableViewRowAction> ProjectTaskListViewController::trailingSwipeActions(TableView *tableView, const IndexPath &indexPath)
{
    return TaskListBaseTableViewCell::trailingActions(tableView, indexPath);
}
