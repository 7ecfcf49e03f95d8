#include "TaskDeletedViewController.h"

#include "TaskDeletedTableViewCell.h"
#include "TaskListRequests.h"

#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "UIKit/QVRScreen.h"

#include "ui/AlertView.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

#include <QPointer>
#include <QTimer>

TaskDeletedViewController::TaskDeletedViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

TaskDeletedViewController::~TaskDeletedViewController() = default;

void TaskDeletedViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("已删除任务"));
    tableView()->registerCell(TaskDeletedTableViewCell::kIdentifier, [] { return new TaskDeletedTableViewCell(); });
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    loadDataFromServiceWithPage(1, nullptr);
}

void TaskDeletedViewController::loadDataFromServiceWithPage(int page, PageLoaded complete)
{
    const int size = QVRScreen::width() == 414 ? 20 : 14;
    const QString coId = UIViewControllerPelmo::coId(this);
    auto param = ServiceParam::param(kListRequest, coId);
    param->setSize(size);
    param->put(QStringLiteral("page"), QString::number(page));
    QPointer<TaskDeletedViewController> self(this);
    // The page is taken when its answer arrives, so a failed load-more asks
    // for the same page again.
    UIViewControllerPelmo::setRequest(
        this, TaskListRequests::send(
                  param, m_datas.isEmpty() ? this : nullptr,
                  [self, complete, page, size, coId](const QVRResponsePtr &response) {
                      QList<TaskDataPtr> records;
                      const auto objects = response ? response->getArrayObjects(&TaskData::staticMetaObject) : std::nullopt;
                      for (const auto &object : objects.value_or(QList<QVRJsonModelPtr>()))
                          if (auto task = std::dynamic_pointer_cast<TaskData>(object)) {
                              task->setCoId(coId);
                              records.append(task);
                          }
                      if (!self)
                          return;
                      UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
                      self->m_currentPage = page;
                      if (page == 1)
                          self->m_datas.clear();
                      self->m_datas.append(records);
                      if (self->footView())
                          self->footView()->setHasMore(records.size() >= size);
                      if (complete)
                          complete(records);
                      self->tableView()->reloadData();
                  },
                  [self, complete](const QVRResponsePtr &error) {
                      if (!self)
                          return;
                      TaskListRequests::toast(self, TaskListRequests::failureMessage(error));
                      if (complete)
                          complete(std::nullopt);
                  }));
}

void TaskDeletedViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<TaskDeletedViewController> self(this);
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

int TaskDeletedViewController::numberOfRowsInSection(TableView *, int)
{
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer
                          && m_datas.isEmpty());
    return int(m_datas.size());
}

TableViewCell *TaskDeletedViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<TaskDeletedTableViewCell *>(tableView->dequeueReusableCell(TaskDeletedTableViewCell::kIdentifier));
    cell->setContainerViewController(this);
    cell->setDelegate(this);
    cell->configuration(m_datas.value(indexPath.row));
    return cell;
}

int TaskDeletedViewController::heightForRow(TableView *, const IndexPath &)
{
    return TaskDeletedTableViewCell::kHeight;
}

QList<TableViewRowAction> TaskDeletedViewController::trailingSwipeActions(TableView *tableView, const IndexPath &indexPath)
{
    if (auto *cell = qobject_cast<TaskDeletedTableViewCell *>(tableView->cellForRow(indexPath)))
        return cell->rightUtilityButtons();
    return {};
}

void TaskDeletedViewController::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    const TaskDataPtr task = object.value<TaskDataPtr>();
    if (operationType != TaskDeletedTableViewCell::kRecovery || !task)
        return;
    QPointer<TaskDeletedViewController> self(this);
    auto *alert = new AlertView(QStringLiteral("提示"), QStringLiteral("确定恢复此任务吗？"), QStringLiteral("取消"),
                                {QStringLiteral("恢复")}, [self, task](int, const QString &title) {
                                    if (!self)
                                        return;
                                    if (title != QStringLiteral("恢复")) {
                                        self->tableView()->hideSwipeActions();
                                        return;
                                    }
                                    self->restore(task);
                                });
    alert->show();
}

void TaskDeletedViewController::restore(const TaskDataPtr &task)
{
    auto param = ServiceParam::param(kRestoreRequest, task->coId());
    param->put(QStringLiteral("tkId"), task->tkId);
    QPointer<TaskDeletedViewController> self(this);
    TaskListRequests::send(
        param, this,
        [self, task](const QVRResponsePtr &) {
            if (!self)
                return;
            const qint64 id = task->tkId.toLongLong();
            for (int row = 0; row < self->m_datas.size(); ++row)
                if (self->m_datas.at(row)->tkId.toLongLong() == id) {
                    self->m_datas.removeAt(row);
                    self->tableView()->reloadData();
                    break;
                }
            QTimer::singleShot(1000, self, [self] {
                if (self)
                    self->UpDataAction();
            });
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                TaskListRequests::toast(self, TaskListRequests::failureMessage(error));
        });
}

void TaskDeletedViewController::UpDataAction()
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    const QList<ViewController *> stack = nav->viewControllers();
    const qsizetype at = stack.indexOf(this);
    if (at > 0)
        UIViewControllerPelmo::update(stack.at(at - 1));
}
