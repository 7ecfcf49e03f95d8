#include "ProjectsSearchViewController.h"

#include "ProjectListTableViewCell.h"
#include "ProjectRowActions.h"

#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Task/Lists/TaskListRequests.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRRecordClass.h"
#include "Foundation/NSStrUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "UIKit/QVRScreen.h"
#include "component/control/KDSearchBar.h"

#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TextField.h"
#include "ui/Window.h"

ProjectsSearchViewController::ProjectsSearchViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

ProjectsSearchViewController::~ProjectsSearchViewController() = default;

void ProjectsSearchViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    m_searchBar = KDSearchBar::newSearchBar(kByTitle, this);
    m_searchBar->setObjectName(QStringLiteral("searchBar"));
    m_searchBar->setDelegate(this);
    navigationItem()->setTitle(QStringLiteral("项目搜索"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF8, 0xF8, 0xF8));
    setPalette(palette);
    setAutoFillBackground(true);
    UIViewControllerPelmo::setBackButton(this);
    tableView()->registerCell(ProjectListTableViewCell::kIdentifier, [] { return new ProjectListTableViewCell(); });
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    m_searchBar->becomeFirstResponder();
}

void ProjectsSearchViewController::resizeEvent(QResizeEvent *event)
{
    QVRRefreshBaseViewController::resizeEvent(event);
    if (!m_searchBar)
        return;
    m_searchBar->setGeometry(0, 0, width(), KDSearchBar::kHeight);
    tableView()->setGeometry(0, KDSearchBar::kHeight, width(), qMax(0, height() - KDSearchBar::kHeight));
    m_searchBar->raise();
}

// ---------------------------------------------------------------- search bar

std::optional<QVariantList> ProjectsSearchViewController::searchBarDropTitles(KDSearchBar *)
{
    if (m_itype == kCostConsultRequest)
        return QVariantList{kByTitle, kByPrincipal, kByClient};
    return QVariantList{kByTitle, kByPrincipal};
}

std::optional<QVariantList> ProjectsSearchViewController::searchBarShouldSelectManTitles(KDSearchBar *)
{
    return QVariantList{kByPrincipal};
}

std::optional<bool> ProjectsSearchViewController::searchBarShouldBeginEditing(KDSearchBar *bar)
{
    return bar->searchCondition() != kByPrincipal;
}

void ProjectsSearchViewController::searchBarSelectManButtonClicked(KDSearchBar *)
{
    auto tool = std::make_shared<SelectSingleContactTool>();
    setControlTool(tool);
    QPointer<ProjectsSearchViewController> self(this);
    tool->operate(
        this,
        [](SelectSingleContactInitObject &options) {
            options.showType = 1;
            options.title = QStringLiteral("选取负责人");
        },
        [self](const std::shared_ptr<ContactData> &person, NavContactViewController *picker) {
            if (picker)
                picker->dismissViewController(true);
            if (self && person)
                self->m_searchBar->selectMan(person);
        });
}

void ProjectsSearchViewController::searchBarSearchButtonClicked(KDSearchBar *bar)
{
    m_searchDatas.reset();
    tableView()->reloadData();
    if (bar && bar->textField()->text().isEmpty())
        return;
    update();
}

void ProjectsSearchViewController::searchBarCancelButtonClicked(KDSearchBar *)
{
    dismissViewController(false);
}

// ---------------------------------------------------------------- loading

void ProjectsSearchViewController::loadDataFromServiceWithPage(int page, PageLoaded complete, QVRRefreshControlProtocol *asking)
{
    auto param = ServiceParam::param(m_itype);
    const int size = QVRScreen::width() == 414 ? 20 : 14;
    param->setSize(size);
    const QString condition = m_searchBar ? m_searchBar->searchCondition() : kByTitle;
    const QString text = m_searchBar ? m_searchBar->textField()->text() : QString();
    const QString coId = UIViewControllerPelmo::coId(this);
    // A condition without a value: only the control that asked stops.
    const auto stop = [asking] {
        if (asking)
            asking->loadFinish();
    };
    if (condition == kByTitle) {
        if (NSStrUtil::isEmptyOrNull(text))
            return stop();
        param->put(QStringLiteral("title"), text);
        param->put(QStringLiteral("mCoId"), coId);
    } else if (condition == kByPrincipal) {
        const auto person = m_searchBar ? std::dynamic_pointer_cast<ContactData>(m_searchBar->contact()) : nullptr;
        if (!person)
            return stop();
        param->put(QStringLiteral("prin"), person->mid);
        param->put(QStringLiteral("mCoId"), person->coId());
    }
    if (condition == kByClient) {
        if (NSStrUtil::isEmptyOrNull(text))
            return stop();
        param->put(QStringLiteral("mCoId"), coId);
        param->put(QStringLiteral("endp"), text);
    }
    param->put(QStringLiteral("page"), QString::number(page));
    m_currentPage = page;
    const QMetaObject *cls = &ProjectData::staticMetaObject;
    if (m_itype == kCostConsultRequest) {
        // The cost-consulting record registers itself with the store.
        if (const QVRRecordClass *cost = QVRRecordClass::forName(QStringLiteral("CostConsultProjectData")))
            cls = cost->metaObject();
    }
    QPointer<ProjectsSearchViewController> self(this);
    UIViewControllerPelmo::setRequest(
        this, TaskListRequests::send(
                  param, nullptr,
                  [self, complete, page, size, cls](const QVRResponsePtr &response) {
                      QList<ProjectDataPtr> records;
                      const auto objects = response ? response->getArrayObjects(cls) : std::nullopt;
                      for (const auto &object : objects.value_or(QList<QVRJsonModelPtr>()))
                          if (auto project = std::dynamic_pointer_cast<ProjectData>(object))
                              records.append(project);
                      if (!self)
                          return;
                      if (page == 1)
                          self->m_searchDatas.emplace();
                      if (!self->m_searchDatas)
                          self->m_searchDatas = records;
                      else
                          self->m_searchDatas->append(records);
                      self->tableView()->reloadData();
                      if (complete)
                          complete(records);
                      if (self->footView())
                          self->footView()->setHasMore(records.size() >= size);
                  },
                  [self, complete](const QVRResponsePtr &error) {
                      TaskListRequests::toast(Window::keyWindow(), TaskListRequests::failureMessage(error));
                      if (complete)
                          complete(std::nullopt);
                  }));
}

void ProjectsSearchViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<ProjectsSearchViewController> self(this);
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView())) {
        loadDataFromServiceWithPage(
            1,
            [self](const auto &) {
                if (self && self->headView())
                    self->headView()->loadFinish();
            },
            control);
    } else if (control && control == static_cast<QVRRefreshControlProtocol *>(footView())) {
        loadDataFromServiceWithPage(
            m_currentPage + 1,
            [self](const auto &) {
                if (self && self->footView())
                    self->footView()->loadFinish();
            },
            control);
    }
}

// ---------------------------------------------------------------- rows

ProjectRowActions ProjectsSearchViewController::rowActions()
{
    ProjectRowActions::Host host;
    host.screen = this;
    QPointer<ProjectsSearchViewController> self(this);
    host.reload = [self] {
        if (self)
            self->tableView()->reloadData();
    };
    host.copied = [self] {
        if (self)
            self->update();
    };
    host.removed = [self](const ProjectDataPtr &project) {
        if (!self || !self->m_searchDatas)
            return;
        for (qsizetype i = 0; i < self->m_searchDatas->size(); ++i)
            if (self->m_searchDatas->at(i) == project || self->m_searchDatas->at(i)->pjId == project->pjId) {
                self->m_searchDatas->removeAt(i);
                self->tableView()->reloadData();
                return;
            }
    };
    return ProjectRowActions(host);
}

void ProjectsSearchViewController::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    const ProjectDataPtr project = ProjectRowActions::projectOf(object);
    if (!project)
        return;
    if (operationType == ProjectListTableViewCell::kComplete)
        rowActions().completeAction(project, false);
    else if (operationType == ProjectListTableViewCell::kRestart)
        rowActions().completeAction(project, true);
    else if (operationType == ProjectListTableViewCell::kCopy)
        rowActions().copyAction(project, false);
    else if (operationType == ProjectListTableViewCell::kDelete)
        rowActions().deleteAction(project, false);
    else if (operationType == ProjectListTableViewCell::kEdit)
        rowActions().editAction(project, UIViewControllerPelmo::coId(this));
}

int ProjectsSearchViewController::numberOfRowsInSection(TableView *, int)
{
    const int rows = m_searchDatas ? int(m_searchDatas->size()) : 0;
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(rows == 0);
    return rows;
}

TableViewCell *ProjectsSearchViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<ProjectListTableViewCell *>(tableView->dequeueReusableCell(ProjectListTableViewCell::kIdentifier));
    cell->setContainerViewController(this);
    cell->setDelegate(this);
    cell->configuration(m_searchDatas ? m_searchDatas->value(indexPath.row) : nullptr);
    return cell;
}

QList<TableViewRowAction> ProjectsSearchViewController::trailingSwipeActions(TableView *tableView, const IndexPath &indexPath)
{
    if (auto *cell = qobject_cast<ProjectListTableViewCell *>(tableView->cellForRow(indexPath)))
        return cell->rightUtilityButtons();
    return {};
}

void ProjectsSearchViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const ProjectDataPtr project = m_searchDatas ? m_searchDatas->value(indexPath.row) : nullptr;
    if (!project)
        return;
    const QString coId = UIViewControllerPelmo::coId(this);
    if (m_itype == kCostConsultRequest) {
        ProjectRowActions::openScreen(
            this, QStringLiteral("CostConsultProjectDetailViewController"),
            [project, coId](ViewController *detail) {
                detail->setProperty("project", QVariant::fromValue(QVRJsonModelPtr(project)));
                UIViewControllerPelmo::setCoId(detail, coId);
            },
            false);
        return;
    }
    if (const auto callback = finishActionCallback()) {
        dismissViewController(true);
        callback(QVariant::fromValue(QVRJsonModelPtr(project)));
        return;
    }
    ProjectRowActions::openScreen(
        this, QStringLiteral("ProjectDetailViewController"),
        [project](ViewController *detail) {
            detail->setProperty("project", QVariant::fromValue(QVRJsonModelPtr(project)));
            detail->setProperty("firstToProgress", true);
        },
        false);
}
