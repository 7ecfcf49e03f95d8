#include "ProjectListViewController.h"

#include "Profession/Message/Sender/OutboxFailedSendsView.h"

#include "ProjectListTableViewCell.h"
#include "ProjectRowActions.h"

#include "Profession/Task/Lists/TaskListRequests.h"

#include "Core/Controls/QVRBasePupopItem.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Profession/Project/ProjectModule.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/ConnectionWatch.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRActivityIndicatorView.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "UIKit/QVRScreen.h"

#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ProjectListViewController::ProjectListViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

ProjectListViewController::~ProjectListViewController()
{
    if (m_regainedToken)
        NotificationCenter::defaultCenter().removeObserver(m_regainedToken);
}

QVRShortcutsPupopViewController *ProjectListViewController::pupopView() const
{
    return m_pupopView;
}

bool ProjectListViewController::picking() const
{
    return bool(finishActionCallback());
}

void ProjectListViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("项目"));
    tableView()->registerCell(ProjectListTableViewCell::kIdentifier, [] { return new ProjectListTableViewCell(); });
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    setRightItems();
    // New projects that failed to send, on top.
    m_failedSends = new OutboxFailedSendsView(newProjectMsgType(), nullptr, tableView());
    QPointer<ProjectListViewController> list(this);
    m_failedSends->setChanged([list] {
        if (list)
            list->tableView()->setTableHeaderView(list->m_failedSends);
    });
    m_failedSends->reload();
    tableView()->setTableHeaderView(m_failedSends);
    m_activity = new QVRActivityIndicatorView();
    m_activity->setObjectName(QStringLiteral("activity"));
    m_activity->resize(32, 32);
    m_activityItem = new BarButtonItem(m_activity, this);
    QList<BarButtonItem *> left = navigationItem()->leftBarButtonItems();
    left.append(m_activityItem);
    navigationItem()->setLeftBarButtonItems(left);
    m_activity->startAnimating();
    update();
    QPointer<ProjectListViewController> self(this);
    m_regainedToken = NotificationCenter::defaultCenter().addObserver(
        ConnectionWatch::kRegainedNotification, [self](const Notification &) {
            if (self && self->m_firstPageFailed)
                self->loadDataFromServiceWithPage(1, nullptr);
        });
    // Several changes before the list follows are followed together.
    m_follower = PelmoRecordChangeFollower::followingOne(this, {recordKind()}, [self](const QString &pjId) {
        if (self)
            self->followChange(pjId);
    });
    // A principal's name known or changed after the rows drew (the contacts
    // stored after the list's answer, a rename) shows at once.
    m_memberFollower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::Member}, nullptr, [self] {
            if (self)
                self->tableView()->reloadData();
        });
}

void ProjectListViewController::followChange(const QString &pjId)
{
    ProjectDataPtr shown;
    for (const ProjectDataPtr &row : datas())
        if (!pjId.isEmpty() && row->pjId == pjId)
            shown = row;
    if (!shown) {
        loadDataFromServiceWithPage(1, nullptr);
        return;
    }
    auto param = ServiceParam::param(projectDetailTag(), shown->coId());
    param->put(QStringLiteral("pjId"), pjId);
    const QMetaObject *cls = entityClass();
    QPointer<ProjectListViewController> self(this);
    TaskListRequests::send(
        param, nullptr,
        [self, shown, cls](const QVRResponsePtr &response) {
            const auto loaded = std::dynamic_pointer_cast<ProjectData>(response ? response->getSingleObject(cls) : nullptr);
            if (!self || !loaded)
                return;
            const QString coId = shown->coId();
            shown->copyData(*loaded);
            shown->setCoId(coId);
            self->tableView()->reloadData();
        },
        [self, pjId](const QVRResponsePtr &error) {
            // Deleted or no longer visible to the member: the row goes.
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
            const QString ret = answer ? answer->ret : QString();
            if (!self || !self->m_datas
                || (ret != QLatin1String("-604") && ret != QLatin1String("-617") && ret != QLatin1String("-625")))
                return;
            for (qsizetype i = 0; i < self->m_datas->size(); ++i)
                if (self->m_datas->at(i)->pjId == pjId) {
                    self->m_datas->removeAt(i);
                    self->tableView()->reloadData();
                    return;
                }
        });
}

void ProjectListViewController::setRightItems()
{
    QPointer<ProjectListViewController> self(this);
    if (!picking()) {
        UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
            if (self)
                self->addProjectAction();
        });
        UIViewControllerPelmo::setRightBtnType(this, 1);
    }
    auto *search = new Button();
    search->setObjectName(QStringLiteral("searchButton"));
    search->setFixedSize(20, 20);
    search->setImage(QPixmap::fromImage(PelmoImage::imageNamed(QStringLiteral("search.png"))));
    search->setAction([self] {
        if (self)
            self->searchAction();
    });
    QList<BarButtonItem *> right = navigationItem()->rightBarButtonItems();
    right.append(new BarButtonItem(search, this));
    navigationItem()->setRightBarButtonItems(right);
}

void ProjectListViewController::addProjectAction()
{
    if (!m_pupopView) {
        m_pupopView = new QVRShortcutsPupopViewController(this);
        QPointer<ProjectListViewController> self(this);
        const auto item = [self](const QString &title, int tag, bool modal) {
            return std::make_shared<QVRBasePupopItem>(
                title, QImage(),
                [self, tag, modal] {
                    if (!self)
                        return;
                    const QString identifier = tag == 0   ? self->getProjectNewOrEditViewControllerName()
                                               : tag == 1 ? self->getProjectAllListViewControllerName()
                                                          : self->getProjectDeletedViewControllerName();
                    const QString coId = UIViewControllerPelmo::coId(self);
                    ProjectRowActions::openScreen(
                        self, identifier,
                        [coId, tag](ViewController *s) {
                            if (tag == 0)
                                UIViewControllerPelmo::setCoId(s, coId);
                        },
                        modal);
                },
                tag);
        };
        m_pupopView->setItems({item(QStringLiteral("新建项目"), 0, true), item(QStringLiteral("所有项目"), 1, false),
                               item(QStringLiteral("已删除项目"), 2, false)});
    }
    if (m_pupopView->show()) {
        m_pupopView->hide();
        return;
    }
    QWidget *host = navigationController() ? static_cast<QWidget *>(navigationController()) : parentWidget();
    m_pupopView->showInView(host ? host : this);
}

void ProjectListViewController::searchAction()
{
    QPointer<ProjectListViewController> self(this);
    const bool pick = picking();
    const qint64 tag = searchRequestTag();
    ProjectRowActions::openScreen(
        this, kSearchIdentifier,
        [self, pick, tag](ViewController *search) {
            search->setProperty("itype", tag);
            if (!pick)
                return;
            if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(search))
                comm->setFinishActionCallback([self](const QVariant &project) {
                    if (!self)
                        return;
                    const auto callback = self->finishActionCallback();
                    if (NavigationController *nav = self->navigationController())
                        nav->popViewController(true);
                    if (callback)
                        callback(project);
                });
        },
        true);
}

void ProjectListViewController::loadDataFromServiceWithPage(int page, PageLoaded complete)
{
    sendPage(page, {{QStringLiteral("btype"), QStringLiteral("12")}, {QStringLiteral("status"), QStringLiteral("10")}},
             false, std::move(complete));
}

void ProjectListViewController::sendPage(int page, const QList<QPair<QString, QString>> &filter, bool overlay,
                                         PageLoaded complete)
{
    const int size = QVRScreen::width() == 414 ? 20 : 14;
    auto param = ServiceParam::param(projectListTag(), UIViewControllerPelmo::coId(this));
    param->setSize(size);
    for (const auto &[key, value] : filter)
        param->put(key, value);
    param->put(QStringLiteral("page"), QString::number(page));
    m_currentPage = page;
    const QString coId = param->mCoId();
    const QMetaObject *cls = entityClass();
    QStringList keyParts{QString::fromLatin1(metaObject()->className()), QString::number(projectListTag()), coId};
    for (const auto &[key, value] : filter)
        keyParts << key + QLatin1Char('=') + value;
    const QString shownKey = TaskListRequests::shownKey(keyParts);
    QPointer<ProjectListViewController> self(this);
    UIViewControllerPelmo::setRequest(
        this, TaskListRequests::send(
                  param, overlay ? this : nullptr,
                  [self, complete, page, size, coId, cls, shownKey](const QVRResponsePtr &response) {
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
                      if (!self->m_datas)
                          self->m_datas.emplace();
                      if (page == 1) {
                          self->m_datas->clear();
                          self->m_firstPageFailed = false;
                      }
                      self->m_datas->append(records);
                      QList<ProjectDataPtr> &kept = TaskListRequests::lastShown<QList<ProjectDataPtr>>(shownKey);
                      kept.clear();
                      for (const ProjectDataPtr &row : std::as_const(*self->m_datas))
                          if (!row->local)
                              kept.append(row);
                      if (self->footView())
                          self->footView()->setHasMore(records.size() >= size);
                      if (complete)
                          complete(records);
                      self->tableView()->reloadData();
                      self->stopActivity();
                  },
                  [self, complete, page, shownKey](const QVRResponsePtr &error) {
                      if (!self)
                          return;
                      self->stopActivity();
                      TaskListRequests::toast(self, TaskListRequests::failureOrConnectionMessage(error));
                      if (page == 1)
                          self->keepAfterFailure(shownKey);
                      if (complete)
                          complete(std::nullopt);
                  }));
}

void ProjectListViewController::keepAfterFailure(const QString &shownKey)
{
    m_firstPageFailed = true;
    bool fromServer = false;
    for (const ProjectDataPtr &row : datas())
        fromServer = fromServer || !row->local;
    const QList<ProjectDataPtr> kept = TaskListRequests::lastShown<QList<ProjectDataPtr>>(shownKey);
    if (!fromServer && !kept.isEmpty()) {
        // Rows on their way to the server stay on top.
        QList<ProjectDataPtr> rows;
        for (const ProjectDataPtr &row : datas())
            if (row->local)
                rows.append(row);
        m_datas = rows + kept;
    }
    tableView()->reloadData();
}

void ProjectListViewController::stopActivity()
{
    if (!m_activity || !m_activityItem)
        return;
    m_activity->stopAnimating();
    // The bar shows every item it holds, so the stopped indicator leaves it.
    QList<BarButtonItem *> left = navigationItem()->leftBarButtonItems();
    left.removeAll(m_activityItem);
    navigationItem()->setLeftBarButtonItems(left);
}

void ProjectListViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<ProjectListViewController> self(this);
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

void ProjectListViewController::uploadStatusChanged(const Notification &notification)
{
    const auto record = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(notification.object));
    if (!record || record->msgType != newProjectMsgType())
        return;
    const auto project = std::dynamic_pointer_cast<ProjectData>(record->entityObject());
    if (record->transportStatus() == 2) {
        // A failed send shows in the failed-sends row on top, not as a row
        // of its own that a list kept while offline would go on showing.
        if (m_datas && project) {
            m_datas->removeIf([&project](const ProjectDataPtr &row) {
                return row->local && (row == project || row->relateTransportId == project->relateTransportId);
            });
            tableView()->reloadData();
        }
        update();
        return;
    }
    if (!project)
        return;
    for (const ProjectDataPtr &row : datas())
        if (row == project || row->relateTransportId == project->relateTransportId)
            return;
    if (!m_datas)
        m_datas.emplace();
    project->local = true;
    m_datas->prepend(project);
    tableView()->reloadData();
}

void ProjectListViewController::replaceRows(const QList<ProjectDataPtr> &rows)
{
    m_datas = rows;
    tableView()->reloadData();
}

ProjectRowActions ProjectListViewController::rowActions()
{
    ProjectRowActions::Host host;
    host.screen = this;
    host.completeTag = projectCompleteTag();
    host.restartTag = projectRestartTag();
    host.copyTag = projectCopyTag();
    host.formIdentifier = getProjectNewOrEditViewControllerName();
    host.module = deleteProject();
    host.statusInProjectCompany = statusInProjectCompany();
    QPointer<ProjectListViewController> self(this);
    host.reload = [self] {
        if (self)
            self->tableView()->reloadData();
    };
    host.copied = [self] {
        if (self)
            self->update();
    };
    // Found by id: the row may have scrolled away (or moved) meanwhile.
    host.removed = [self](const ProjectDataPtr &project) {
        if (!self || !self->m_datas)
            return;
        for (qsizetype i = 0; i < self->m_datas->size(); ++i)
            if (self->m_datas->at(i) == project || self->m_datas->at(i)->pjId == project->pjId) {
                self->m_datas->removeAt(i);
                self->tableView()->deleteRows({IndexPath{0, int(i)}});
                return;
            }
    };
    return ProjectRowActions(host);
}

std::shared_ptr<ProjectModule> ProjectListViewController::deleteProject() const
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? hub->projectModule() : nullptr;
}

void ProjectListViewController::completeAction(const ProjectDataPtr &project, bool restart)
{
    rowActions().completeAction(project, restart);
}

void ProjectListViewController::copyAction(const ProjectDataPtr &project)
{
    rowActions().copyAction(project, true);
}

void ProjectListViewController::editAction(const ProjectDataPtr &project)
{
    rowActions().editAction(project, UIViewControllerPelmo::coId(this));
}

void ProjectListViewController::deleteAction(const ProjectDataPtr &project)
{
    rowActions().deleteAction(project, true);
}

void ProjectListViewController::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    const ProjectDataPtr project = ProjectRowActions::projectOf(object);
    if (!project)
        return;
    if (operationType == ProjectListTableViewCell::kComplete)
        completeAction(project, false);
    else if (operationType == ProjectListTableViewCell::kRestart)
        completeAction(project, true);
    else if (operationType == ProjectListTableViewCell::kCopy)
        copyAction(project);
    else if (operationType == ProjectListTableViewCell::kDelete)
        deleteAction(project);
    else if (operationType == ProjectListTableViewCell::kEdit)
        editAction(project);
}

int ProjectListViewController::numberOfRowsInSection(TableView *, int)
{
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer
                          && datas().isEmpty() && !m_firstPageFailed);
    return int(datas().size());
}

TableViewCell *ProjectListViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<ProjectListTableViewCell *>(tableView->dequeueReusableCell(ProjectListTableViewCell::kIdentifier));
    cell->setContainerViewController(this);
    cell->setDelegate(this);
    cell->configuration(datas().value(indexPath.row));
    return cell;
}

int ProjectListViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    return ProjectListTableViewCell::calculate(datas().value(indexPath.row));
}

QList<TableViewRowAction> ProjectListViewController::trailingSwipeActions(TableView *tableView, const IndexPath &indexPath)
{
    if (auto *cell = qobject_cast<ProjectListTableViewCell *>(tableView->cellForRow(indexPath)))
        return cell->rightUtilityButtons();
    return {};
}

void ProjectListViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const ProjectDataPtr project = datas().value(indexPath.row);
    if (!project)
        return;
    if (const auto callback = finishActionCallback()) {
        callback(QVariant::fromValue(QVRJsonModelPtr(project)));
        if (NavigationController *nav = navigationController())
            nav->popViewController(true);
        return;
    }
    openDetail(project);
}

void ProjectListViewController::openDetail(const ProjectDataPtr &project)
{
    // A project still on its way to the server carries a provisional id,
    // which may name another company's project.
    if (project->local) {
        Log::info(QStringLiteral("projects: a project not yet on the server opens nothing"));
        return;
    }
    const bool plain = project->metaObject() == &ProjectData::staticMetaObject;
    const QString coId = UIViewControllerPelmo::coId(this);
    ProjectRowActions::openScreen(
        this, getDetailViewControllerName(),
        [project, plain, coId](ViewController *detail) {
            detail->setProperty("project", QVariant::fromValue(QVRJsonModelPtr(project)));
            if (plain)
                detail->setProperty("firstToProgress", true);
            UIViewControllerPelmo::setCoId(detail, coId);
        },
        false);
}
