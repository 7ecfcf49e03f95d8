#include "ProjectDeletedViewController.h"

#include "ProjectDeletedTableViewCell.h"
#include "ProjectRowActions.h"

#include "Profession/Task/Lists/TaskListRequests.h"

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

ProjectDeletedViewController::ProjectDeletedViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

ProjectDeletedViewController::~ProjectDeletedViewController() = default;

void ProjectDeletedViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("已删除项目"));
    tableView()->registerCell(ProjectDeletedTableViewCell::kIdentifier, [] { return new ProjectDeletedTableViewCell(); });
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    loadDataFromServiceWithPage(1, nullptr);
}

void ProjectDeletedViewController::loadDataFromServiceWithPage(int page, PageLoaded complete)
{
    const int size = QVRScreen::width() == 414 ? 20 : 14;
    auto param = ServiceParam::param(projectListTag(), UIViewControllerPelmo::coId(this));
    param->setSize(size);
    param->put(QStringLiteral("btype"), QStringLiteral("12"));
    param->put(QStringLiteral("status"), QStringLiteral("3"));
    param->put(QStringLiteral("page"), QString::number(page));
    m_currentPage = page;
    const QString coId = param->mCoId();
    const QMetaObject *cls = entityClass();
    QPointer<ProjectDeletedViewController> self(this);
    UIViewControllerPelmo::setRequest(
        this, TaskListRequests::send(
                  param, m_datas.isEmpty() ? this : nullptr,
                  [self, complete, page, size, coId, cls](const QVRResponsePtr &response) {
                      QList<ProjectDataPtr> records;
                      const auto objects = response ? response->getArrayObjects(cls) : std::nullopt;
                      for (const auto &object : objects.value_or(QList<QVRJsonModelPtr>()))
                          if (auto project = std::dynamic_pointer_cast<ProjectData>(object)) {
                              project->setCoId(coId);
                              records.append(project);
                          }
                      if (!self)
                          return;
                      UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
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

void ProjectDeletedViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<ProjectDeletedViewController> self(this);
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

int ProjectDeletedViewController::numberOfRowsInSection(TableView *, int)
{
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer
                          && m_datas.isEmpty());
    return int(m_datas.size());
}

TableViewCell *ProjectDeletedViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<ProjectDeletedTableViewCell *>(tableView->dequeueReusableCell(ProjectDeletedTableViewCell::kIdentifier));
    cell->setContainerViewController(this);
    cell->setDelegate(this);
    cell->configuration(m_datas.value(indexPath.row));
    return cell;
}

int ProjectDeletedViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    return ProjectDeletedTableViewCell::calculate(m_datas.value(indexPath.row));
}

QList<TableViewRowAction> ProjectDeletedViewController::trailingSwipeActions(TableView *tableView, const IndexPath &indexPath)
{
    if (auto *cell = qobject_cast<ProjectDeletedTableViewCell *>(tableView->cellForRow(indexPath)))
        return cell->rightUtilityButtons();
    return {};
}

void ProjectDeletedViewController::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    const ProjectDataPtr project = ProjectRowActions::projectOf(object);
    if (operationType != ProjectDeletedTableViewCell::kRecovery || !project)
        return;
    QPointer<ProjectDeletedViewController> self(this);
    auto *alert = new AlertView(QStringLiteral("提示"), QStringLiteral("确定要恢复项目「%1」吗?").arg(project->title),
                                QStringLiteral("取消"), {QStringLiteral("恢复")}, [self, project](int, const QString &title) {
                                    if (!self)
                                        return;
                                    if (title == QStringLiteral("恢复"))
                                        self->recover(project);
                                    else
                                        self->tableView()->hideSwipeActions();
                                });
    alert->show();
}

void ProjectDeletedViewController::recover(const ProjectDataPtr &project)
{
    auto param = ServiceParam::param(projectRecoveryTag(), UIViewControllerPelmo::coId(this));
    param->put(QStringLiteral("pjId"), project->pjId);
    QPointer<ProjectDeletedViewController> self(this);
    TaskListRequests::send(
        param, this,
        [self, project](const QVRResponsePtr &) {
            if (!self)
                return;
            const qint64 id = project->pjId.toLongLong();
            for (int row = 0; row < self->m_datas.size(); ++row)
                if (self->m_datas.at(row)->pjId.toLongLong() == id) {
                    self->m_datas.removeAt(row);
                    self->tableView()->deleteRows({IndexPath{0, row}});
                    break;
                }
            NavigationController *nav = self->navigationController();
            const QList<ViewController *> stack = nav ? nav->viewControllers() : QList<ViewController *>();
            const qsizetype at = stack.indexOf(self);
            if (at > 0)
                UIViewControllerPelmo::update(stack.at(at - 1));
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                TaskListRequests::toast(self, TaskListRequests::failureMessage(error));
        });
}
