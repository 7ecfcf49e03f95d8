#include "TaskCollaborationViewController.h"

#include "TaskCollaborationTableViewCell.h"
#include "TaskListRequests.h"
#include "TaskRowOperations.h"

#include "Profession/Task/Model/TaskArray.h"
#include "Profession/Task/TaskModule.h"

#include "Core/Controls/QVRBasePupopItem.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "UIKit/QVRScreen.h"
#include "component/control/QVRNavBarTitleSubViewController.h"
#include "component/control/QVRTopPupopTableViewController.h"

#include "foundation/NotificationCenter.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"

#include <QHBoxLayout>

TaskCollaborationViewController::TaskCollaborationViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

TaskCollaborationViewController::~TaskCollaborationViewController() = default;

QVRTopPupopTableViewController *TaskCollaborationViewController::topPupopView() const
{
    return m_topPupopView;
}

void TaskCollaborationViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    QPointer<TaskCollaborationViewController> self(this);
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
        if (self)
            self->addTaskAction();
    });
    UIViewControllerPelmo::setRightBtnType(this, 1);
    navigationItem()->setTitle(QStringLiteral("任务"));
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    m_currentPage = 1;
    tableView()->registerCell(TaskCollaborationTableViewCell::kIdentifier, [] { return new TaskCollaborationTableViewCell(); });
    m_tstatus = QStringLiteral("2");
    setNavTitileView();
    loadDataFromServiceWithPage(1, nullptr);
}

void TaskCollaborationViewController::setNavTitileView()
{
    QPointer<TaskCollaborationViewController> self(this);
    if (!m_topPupopView) {
        m_topPupopView = new QVRTopPupopTableViewController(this);
        auto section = std::make_shared<QVRTopPupopSection>();
        const struct {
            const char *title;
            const char *status;
            int tag;
        } entries[] = {{"进行中", "2", 0}, {"已完成", "3", 1}};
        for (const auto &e : entries) {
            const QString status = QLatin1String(e.status);
            section->items.append(std::make_shared<QVRTopPupopItem>(QString::fromUtf8(e.title), QImage(),
                                                                     [self, status] {
                                                                         if (!self)
                                                                             return;
                                                                         self->m_topPupopView->hide();
                                                                         self->finishSelectItem(status);
                                                                     },
                                                                     e.tag));
        }
        section->selectItem = section->items.value(0);
        m_topPupopView->setSections({section});
    }
    m_titleView = new QVRNavBarTitleSubViewController(this);
    QPointer<QVRNavBarTitleSubViewController> title(m_titleView);
    m_titleView->setViewDidLoadBlock([title] {
        if (title)
            title->titleLabel()->setText(QStringLiteral("进行中"));
    });
    m_titleView->setTapAction([self] {
        if (!self)
            return;
        if (self->m_topPupopView->show())
            self->m_topPupopView->hide();
        else
            self->m_topPupopView->showInView(self, QPoint(QVRScreen::width() / 2, 0));
    });
    m_titleView->loadViewIfNeeded();
    // The bar sizes a title view by its size hint, which a layout gives.
    auto *holder = new QWidget();
    holder->setObjectName(QStringLiteral("titleHolder"));
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    m_titleView->setMinimumSize(120, QVRNavBarTitleSubViewController::kHeight);
    m_titleView->setStyleSheet(QStringLiteral("QVRNavBarTitleSubViewController{background:transparent;}"));
    layout->addWidget(m_titleView);
    navigationItem()->setTitleView(holder);
}

void TaskCollaborationViewController::finishSelectItem(const QString &tstatus)
{
    if (tstatus == m_tstatus)
        return;
    m_tstatus = tstatus;
    UIViewControllerPelmo::setDataSource(this, 0);
    const QString title = tstatus == QLatin1String("3") ? QStringLiteral("已完成") : QStringLiteral("进行中");
    if (const auto section = m_topPupopView ? m_topPupopView->sections().value(0) : nullptr)
        for (const auto &item : section->items)
            if (item->title == title)
                section->selectItem = item;
    if (m_titleView) {
        m_titleView->titleLabel()->setText(title);
        m_titleView->viewDidLayoutSubviews();
    }
    m_datas.clear();
    tableView()->reloadData();
    loadDataFromServiceWithPage(1, nullptr);
}

void TaskCollaborationViewController::loadDataFromServiceWithPage(int page, PageLoaded complete)
{
    const int size = QVRScreen::width() == 414 ? 20 : 14;
    auto param = ServiceParam::param(TaskArray::kListRequest);
    param->setSize(size);
    param->put(QStringLiteral("page"), QString::number(page));
    param->put(QStringLiteral("btype"), QStringLiteral("4"));
    param->put(QStringLiteral("st"), QStringLiteral("2"));
    param->put(QStringLiteral("tstatus"), m_tstatus);
    const QString asked = m_tstatus;
    QPointer<TaskCollaborationViewController> self(this);
    UIViewControllerPelmo::setRequest(
        this, TaskListRequests::send(
                  param, m_datas.isEmpty() ? this : nullptr,
                  [self, complete, page, size, asked](const QVRResponsePtr &response) {
                      QList<TaskDataPtr> records;
                      const auto objects = response ? response->getArrayObjects(&TaskData::staticMetaObject) : std::nullopt;
                      for (const auto &object : objects.value_or(QList<QVRJsonModelPtr>()))
                          if (auto task = std::dynamic_pointer_cast<TaskData>(object))
                              records.append(task);
                      // An answer for the status left meanwhile is dropped.
                      if (!self || asked != self->m_tstatus)
                          return;
                      UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
                      self->m_currentPage = page;
                      if (!records.isEmpty()) {
                          if (page == 1)
                              self->m_datas.clear();
                          self->m_datas.append(records);
                      }
                      self->tableView()->reloadData();
                      if (self->footView())
                          self->footView()->setHasMore(records.size() >= size);
                      if (complete)
                          complete(records);
                  },
                  [self, complete](const QVRResponsePtr &error) {
                      if (!self)
                          return;
                      TaskListRequests::toast(self, TaskListRequests::failureMessage(error));
                      if (complete)
                          complete(std::nullopt);
                  }));
}

void TaskCollaborationViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<TaskCollaborationViewController> self(this);
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView())) {
        loadDataFromServiceWithPage(1, [self](const auto &) {
            if (self && self->headView())
                self->headView()->loadFinish();
        });
    } else if (control && control == static_cast<QVRRefreshControlProtocol *>(footView())) {
        loadDataFromServiceWithPage(m_currentPage + 1, [self](const auto &) {
            if (self && self->footView())
                self->footView()->loadFinish();
        });
    }
}

void TaskCollaborationViewController::uploadStatusChanged(const Notification &notification)
{
    const auto record = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(notification.object));
    if (!record || (record->msgType != 4 && record->msgType != 5)
        || (record->transportStatus() != 3 && record->transportStatus() != 2))
        return;
    update();
}

void TaskCollaborationViewController::addTaskAction()
{
    if (!m_pupopView) {
        m_pupopView = new QVRShortcutsPupopViewController(this);
        QPointer<TaskCollaborationViewController> self(this);
        const auto open = [self](const QString &identifier, bool modal) {
            if (self)
                TaskRowOperations::openScreen(
                    self, identifier,
                    [self](ViewController *s) { UIViewControllerPelmo::setCoId(s, UIViewControllerPelmo::coId(self)); }, modal);
        };
        m_pupopView->setItems(
            {std::make_shared<QVRBasePupopItem>(QStringLiteral("新建任务"), QImage(),
                                                [open] { open(QStringLiteral("TaskNewOrEditViewController"), true); }, 0),
             std::make_shared<QVRBasePupopItem>(QStringLiteral("已删除任务"), QImage(),
                                                [open] { open(QStringLiteral("TaskDeletedViewController"), false); }, 2)});
    }
    if (m_pupopView->show()) {
        m_pupopView->hide();
        return;
    }
    QWidget *host = navigationController() ? static_cast<QWidget *>(navigationController()) : parentWidget();
    m_pupopView->showInView(host ? host : this);
}

// ---------------------------------------------------------------- rows

int TaskCollaborationViewController::numberOfRowsInSection(TableView *, int)
{
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer
                          && m_datas.isEmpty());
    return int(m_datas.size());
}

TableViewCell *TaskCollaborationViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<TaskCollaborationTableViewCell *>(
        tableView->dequeueReusableCell(TaskCollaborationTableViewCell::kIdentifier));
    cell->setContainerViewController(this);
    cell->setDelegate(this);
    cell->configuration(m_datas.value(indexPath.row));
    return cell;
}

int TaskCollaborationViewController::heightForRow(TableView *, const IndexPath &)
{
    return TaskCollaborationTableViewCell::kHeight;
}

void TaskCollaborationViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const TaskDataPtr task = m_datas.value(indexPath.row);
    if (!task)
        return;
    QPointer<TaskCollaborationViewController> self(this);
    TaskRowOperations::openScreen(
        this, QStringLiteral("TaskDetailViewController"),
        [task, self](ViewController *screen) {
            screen->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task)));
            if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(screen))
                comm->setFinishActionCallback([self](const QVariant &) {
                    if (self)
                        self->update();
                });
        },
        false);
}

QList<TableViewRowAction> TaskCollaborationViewController::trailingSwipeActions(TableView *tableView,
                                                                                const IndexPath &indexPath)
{
    // The screen answers the buttons itself, by title.
    const TaskDataPtr task = m_datas.value(indexPath.row);
    QList<TableViewRowAction> actions = TaskListBaseTableViewCell::trailingActions(tableView, indexPath);
    QPointer<TaskCollaborationViewController> self(this);
    for (TableViewRowAction &action : actions) {
        const QString title = action.title;
        action.handler = [self, task, title](const IndexPath &) {
            if (self)
                self->swipeButton(task, title);
        };
    }
    return actions;
}

void TaskCollaborationViewController::swipeButton(const TaskDataPtr &task, const QString &title)
{
    if (!task)
        return;
    if (title == QStringLiteral("删除")) {
        PelmoMainModule *hub = PelmoMainModule::mainModule();
        const auto module = hub ? hub->taskModule() : nullptr;
        if (!module)
            return;
        QPointer<TaskCollaborationViewController> self(this);
        module->deleteTask(task, [self, task](bool ok, const QVRResponsePtr &answer) {
            if (!self)
                return;
            if (ok)
                self->removeTask(task);
            else
                TaskListRequests::toast(self, TaskListRequests::failureMessage(answer));
        });
    } else if (title == QStringLiteral("提醒")) {
        TaskRowOperations::Host host;
        host.screen = this;
        TaskRowOperations(host).alertSettingAction(task);
    } else if (title == QStringLiteral("编辑")) {
        const QString coId = UIViewControllerPelmo::coId(this);
        TaskRowOperations::openScreen(
            this, QStringLiteral("TaskNewOrEditViewController"),
            [task, coId](ViewController *s) {
                s->setProperty("tkId", task->tkId);
                UIViewControllerPelmo::setCoId(s, coId);
            },
            true);
    }
}

void TaskCollaborationViewController::removeTask(const TaskDataPtr &task)
{
    const qint64 id = task->tkId.toLongLong();
    for (qsizetype i = 0; i < m_datas.size(); ++i)
        if (m_datas.at(i) == task || m_datas.at(i)->tkId.toLongLong() == id) {
            m_datas.removeAt(i);
            break;
        }
    tableView()->reloadData();
}

void TaskCollaborationViewController::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    // The check box already sent its request: the row leaves this status.
    if (operationType != TaskListBaseTableViewCell::kCompleted && operationType != TaskListBaseTableViewCell::kReStarted)
        return;
    if (const TaskDataPtr task = object.value<TaskDataPtr>())
        removeTask(task);
}
