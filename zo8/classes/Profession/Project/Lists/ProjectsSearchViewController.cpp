#include "ProjectsSearchViewController.h"

#include "ProjectListTableViewCell.h"
#include "ProjectRowActions.h"


#include "Core/Model/Contact/ContactData.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRRecordClass.h"
#include "Foundation/NSStrUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "component/control/KDSearchBar.h"

#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TextField.h"

ProjectsSearchViewController::ProjectsSearchViewController(QWidget *parent) : SearchRecordListViewController(parent)
{
    setObjectName(kIdentifier);
}

ProjectsSearchViewController::~ProjectsSearchViewController() = default;

void ProjectsSearchViewController::viewDidLoad()
{
    SearchRecordListViewController::viewDidLoad();
    followChanges({PelmoRecordChange::Kind::Project, PelmoRecordChange::Kind::CostProject});
    navigationItem()->setTitle(QStringLiteral("项目搜索"));
    tableView()->registerCell(ProjectListTableViewCell::kIdentifier, [] { return new ProjectListTableViewCell(); });
}

// ---------------------------------------------------------------- search bar

std::optional<QVariantList> ProjectsSearchViewController::searchBarDropTitles(KDSearchBar *)
{
    if (m_itype == kCostConsultRequest)
        return QVariantList{kByTitle, kByPrincipal, kByClient};
    return QVariantList{kByTitle, kByPrincipal};
}

void ProjectsSearchViewController::searchBarSearchButtonClicked(KDSearchBar *bar)
{
    resetRecords();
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

std::shared_ptr<ServiceParam> ProjectsSearchViewController::pageRequest(int page, int size)
{
    auto param = ServiceParam::param(m_itype);
    param->setSize(size);
    const QString condition = searchBar() ? searchBar()->searchCondition() : kByTitle;
    const QString text = searchBar() ? searchBar()->textField()->text() : QString();
    const QString coId = UIViewControllerPelmo::coId(this);
    if (condition == kByTitle) {
        if (NSStrUtil::isEmptyOrNull(text))
            return nullptr;
        param->put(QStringLiteral("title"), text);
        param->put(QStringLiteral("mCoId"), coId);
    } else if (condition == kByPrincipal) {
        const auto person = searchBar() ? std::dynamic_pointer_cast<ContactData>(searchBar()->contact()) : nullptr;
        if (!person)
            return nullptr;
        param->put(QStringLiteral("prin"), person->mid);
        param->put(QStringLiteral("mCoId"), person->coId());
    }
    if (condition == kByClient) {
        if (NSStrUtil::isEmptyOrNull(text))
            return nullptr;
        param->put(QStringLiteral("mCoId"), coId);
        param->put(QStringLiteral("endp"), text);
    }
    param->put(QStringLiteral("page"), QString::number(page));
    return param;
}

const QMetaObject *ProjectsSearchViewController::recordClass() const
{
    if (m_itype == kCostConsultRequest) {
        // The cost-consulting record registers itself with the store.
        if (const QVRRecordClass *cost = QVRRecordClass::forName(QStringLiteral("CostConsultProjectData")))
            return cost->metaObject();
    }
    return &ProjectData::staticMetaObject;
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
        if (!self || !self->answered())
            return;
        if (self->removeRowOf<ProjectData>(
                [&project](const ProjectDataPtr &row) { return row == project || row->pjId == project->pjId; })
            >= 0)
            self->tableView()->reloadData();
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

TableViewCell *ProjectsSearchViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<ProjectListTableViewCell *>(tableView->dequeueReusableCell(ProjectListTableViewCell::kIdentifier));
    cell->setContainerViewController(this);
    cell->setDelegate(this);
    cell->configuration(recordAt<ProjectData>(indexPath.row));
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
    const ProjectDataPtr project = recordAt<ProjectData>(indexPath.row);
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
