#include "ProjectCollaborationViewController.h"

#include "ProjectCollaborationTableViewCell.h"
#include "ProjectRowActions.h"

#include "Profession/Project/ProjectModule.h"
#include "Profession/Task/Lists/TaskListRequests.h"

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

#include <QHBoxLayout>

namespace {
QString collaborationTitle(const QString &status)
{
    return status == QLatin1String("2") ? QStringLiteral("已完成") : QStringLiteral("进行中");
}
}  // namespace

ProjectCollaborationViewController::ProjectCollaborationViewController(QWidget *parent)
    : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

ProjectCollaborationViewController::~ProjectCollaborationViewController() = default;

QVRTopPupopTableViewController *ProjectCollaborationViewController::topPupopView() const
{
    return m_topPupopView;
}

QVRNavBarTitleSubViewController *ProjectCollaborationViewController::titleView() const
{
    return m_titleView;
}

void ProjectCollaborationViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    QPointer<ProjectCollaborationViewController> self(this);
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
        if (self)
            self->newTaskAction();
    });
    UIViewControllerPelmo::setRightBtnType(this, 1);
    navigationItem()->setTitle(QStringLiteral("项目"));
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    tableView()->registerCell(ProjectCollaborationTableViewCell::kIdentifier,
                              [] { return new ProjectCollaborationTableViewCell(); });
    m_status = QStringLiteral("1");
    setNavTitileView();
    loadDataFromServiceWithPage(1, nullptr);
}

void ProjectCollaborationViewController::setNavTitileView()
{
    QPointer<ProjectCollaborationViewController> self(this);
    if (!m_topPupopView) {
        m_topPupopView = new QVRTopPupopTableViewController(this);
        auto section = std::make_shared<QVRTopPupopSection>();
        for (const QString &status : {QStringLiteral("1"), QStringLiteral("2")})
            section->items.append(std::make_shared<QVRTopPupopItem>(collaborationTitle(status), QImage(),
                                                                     [self, status] {
                                                                         if (!self)
                                                                             return;
                                                                         self->m_topPupopView->hide();
                                                                         self->finishSelectItem(status);
                                                                     },
                                                                     status.toInt() - 1));
        section->selectItem = section->items.value(0);
        m_topPupopView->setSections({section});
    }
    m_titleView = new QVRNavBarTitleSubViewController(this);
    QPointer<QVRNavBarTitleSubViewController> title(m_titleView);
    m_titleView->setViewDidLoadBlock([title] {
        if (title)
            title->titleLabel()->setText(collaborationTitle(QStringLiteral("1")));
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

void ProjectCollaborationViewController::finishSelectItem(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    UIViewControllerPelmo::setDataSource(this, 0);
    const QString title = collaborationTitle(status);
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

void ProjectCollaborationViewController::loadDataFromServiceWithPage(int page, PageLoaded complete)
{
    const int size = QVRScreen::width() == 414 ? 20 : 14;
    auto param = ServiceParam::param(kListRequest);
    param->setSize(size);
    param->put(QStringLiteral("status"), m_status);
    param->put(QStringLiteral("page"), QString::number(page));
    m_currentPage = page;
    const QString asked = m_status;
    QPointer<ProjectCollaborationViewController> self(this);
    UIViewControllerPelmo::setRequest(
        this, TaskListRequests::send(
                  param, m_datas.isEmpty() ? this : nullptr,
                  [self, complete, page, asked](const QVRResponsePtr &response) {
                      QList<ProjectDataPtr> records;
                      const auto objects = response ? response->getArrayObjects(&ProjectData::staticMetaObject) : std::nullopt;
                      for (const auto &object : objects.value_or(QList<QVRJsonModelPtr>()))
                          if (auto project = std::dynamic_pointer_cast<ProjectData>(object))
                              records.append(project);
                      // An answer for the status left meanwhile is dropped.
                      if (!self || asked != self->m_status)
                          return;
                      UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
                      if (page == 1)
                          self->m_datas.clear();
                      self->m_datas.append(records);
                      self->tableView()->reloadData();
                      if (self->footView())
                          self->footView()->setHasMore(records.size() >= 10);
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

void ProjectCollaborationViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<ProjectCollaborationViewController> self(this);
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

void ProjectCollaborationViewController::uploadStatusChanged(const Notification &notification)
{
    const auto record = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(notification.object));
    if (!record || (record->msgType != 2 && record->msgType != 3) || m_status != QLatin1String("1"))
        return;
    const auto project = std::dynamic_pointer_cast<ProjectData>(record->entityObject());
    if (!project)
        return;
    for (const ProjectDataPtr &row : std::as_const(m_datas))
        if (row == project || row->relateTransportId == project->relateTransportId)
            return;
    project->local = true;
    m_datas.prepend(project);
    tableView()->reloadData();
}

void ProjectCollaborationViewController::newTaskAction()
{
    ProjectRowActions::openScreen(this, QStringLiteral("ProjectNewOrEditViewController"), nullptr, true);
}

void ProjectCollaborationViewController::deleteProject(const ProjectDataPtr &project)
{
    const auto module = PelmoMainModule::mainModule()->projectModule();
    if (!module || !project)
        return;
    QPointer<ProjectCollaborationViewController> self(this);
    module->deleteProject(project, [self, project](bool ok, const QVRResponsePtr &answer) {
        if (!self)
            return;
        if (ok)
            self->removeProject(project);
        else
            TaskListRequests::toast(self, TaskListRequests::failureMessage(answer));
    });
}

void ProjectCollaborationViewController::removeProject(const ProjectDataPtr &project)
{
    for (qsizetype i = 0; i < m_datas.size(); ++i)
        if (m_datas.at(i) == project || m_datas.at(i)->pjId == project->pjId) {
            m_datas.removeAt(i);
            tableView()->deleteRows({IndexPath{0, int(i)}});
            break;
        }
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_datas.isEmpty());
}

void ProjectCollaborationViewController::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    if (operationType != ProjectCollaborationTableViewCell::kLeave)
        return;
    if (const ProjectDataPtr project = ProjectRowActions::projectOf(object))
        removeProject(project);
}

int ProjectCollaborationViewController::numberOfRowsInSection(TableView *, int)
{
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer
                          && m_datas.isEmpty());
    return int(m_datas.size());
}

TableViewCell *ProjectCollaborationViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<ProjectCollaborationTableViewCell *>(
        tableView->dequeueReusableCell(ProjectCollaborationTableViewCell::kIdentifier));
    cell->setContainerViewController(this);
    cell->setDelegate(this);
    QPointer<ProjectCollaborationViewController> self(this);
    cell->setSwipeTapped([self](const ProjectDataPtr &project) {
        if (self)
            self->deleteProject(project);
    });
    cell->configuration(m_datas.value(indexPath.row));
    return cell;
}

QList<TableViewRowAction> ProjectCollaborationViewController::trailingSwipeActions(TableView *tableView,
                                                                                   const IndexPath &indexPath)
{
    if (auto *cell = qobject_cast<ProjectCollaborationTableViewCell *>(tableView->cellForRow(indexPath)))
        return cell->rightUtilityButtons();
    return {};
}

void ProjectCollaborationViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const ProjectDataPtr project = m_datas.value(indexPath.row);
    if (!project)
        return;
    // A project still on its way to the server carries a provisional id.
    if (project->local)
        return;
    ProjectRowActions::openScreen(
        this, QStringLiteral("ProjectDetailViewController"),
        [project](ViewController *detail) {
            detail->setProperty("project", QVariant::fromValue(QVRJsonModelPtr(project)));
            detail->setProperty("firstToProgress", true);
        },
        false);
}
