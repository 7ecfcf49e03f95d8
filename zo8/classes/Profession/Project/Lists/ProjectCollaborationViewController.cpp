/*
 * Lists projects of one status and keeps the rows in step with what happens to them. viewDidLoad
 * prepares the table and asks for page 1, and pageRequest builds each request from the current
 * status. Rows leave by two paths that meet in removeProject: a cell reports kLeave after a status
 * change, or deleteProject gets a success from the project module. Rows are added at the top by
 * uploadStatusChanged. The records and the table must change together, records first, since the
 * row callbacks read the records by index.
 */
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

#include "foundation/NotificationCenter.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"


ProjectCollaborationViewController::ProjectCollaborationViewController(QWidget *parent)
    : StatusListViewController(parent)
{
    setObjectName(kIdentifier);
}

ProjectCollaborationViewController::~ProjectCollaborationViewController() = default;

void ProjectCollaborationViewController::viewDidLoad()
{
    StatusListViewController::viewDidLoad();
    followChanges({PelmoRecordChange::Kind::Project});
    UIViewControllerPelmo::setBackButton(this);
    QPointer<ProjectCollaborationViewController> self(this);
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
        if (self)
            self->newTaskAction();
    });
    UIViewControllerPelmo::setRightBtnType(this, 1);
    navigationItem()->setTitle(QStringLiteral("项目"));
    installEmptyPicture();
    // Registered before the first load, because cellForRow dequeues by this identifier and uses
    // the result without a null test.
    tableView()->registerCell(ProjectCollaborationTableViewCell::kIdentifier,
                              [] { return new ProjectCollaborationTableViewCell(); });
    installStatusTitle();
    loadDataFromServiceWithPage(1, nullptr);
}

QList<StatusListViewController::StatusEntry> ProjectCollaborationViewController::statusEntries() const
{
    return {{QStringLiteral("进行中"), QStringLiteral("1")}, {QStringLiteral("已完成"), QStringLiteral("2")}};
}

std::shared_ptr<ServiceParam> ProjectCollaborationViewController::pageRequest(int page, int size)
{
    auto param = ServiceParam::param(kListRequest);
    param->setSize(size);
    // Read as each request is built, so a page follows the status selected at that moment.
    param->put(QStringLiteral("status"), listStatus());
    param->put(QStringLiteral("page"), QString::number(page));
    return param;
}

void ProjectCollaborationViewController::uploadStatusChanged(const Notification &notification)
{
    // The casts yield null for a notification that carries something else, and such a notification
    // is ignored. Records with msgType 2 or 3 are taken only while status "1" is listed, so an
    // added project does not turn up among the completed ones.
    const auto record = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(notification.object));
    if (!record || (record->msgType != 2 && record->msgType != 3) || listStatus() != QLatin1String("1"))
        return;
    const auto project = std::dynamic_pointer_cast<ProjectData>(record->entityObject());
    if (!project)
        return;
    // A repeated notification adds no second row. The object itself or an equal relateTransportId
    // identifies the project; pjId is not used, as it may still be provisional.
    for (const ProjectDataPtr &row : datas())
        if (row == project || row->relateTransportId == project->relateTransportId)
            return;
    // While this flag is set, didSelectRow does not open the detail for the row.
    project->local = true;
    m_records.prepend(project);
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
    // The row goes only once the module reports success; on failure it stays and the message is
    // shown. The project is captured instead of a row index, because rows may shift while the
    // request runs.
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
    // Compares pjId as well as the pointer, since a reload may have replaced the object in the
    // meantime. The record is removed first, and the returned index then tells the table which row
    // to drop; a negative index means nothing matched.
    const int row =
        removeRowOf<ProjectData>([&project](const ProjectDataPtr &p) { return p == project || p->pjId == project->pjId; });
    if (row >= 0)
        tableView()->deleteRows({IndexPath{0, row}});
    // Checked even when no row matched, so the empty picture agrees with the records in either
    // case.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_records.isEmpty());
}

void ProjectCollaborationViewController::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    if (operationType != ProjectCollaborationTableViewCell::kLeave)
        return;
    if (const ProjectDataPtr project = ProjectRowActions::projectOf(object))
        removeProject(project);
}

TableViewCell *ProjectCollaborationViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<ProjectCollaborationTableViewCell *>(
        tableView->dequeueReusableCell(ProjectCollaborationTableViewCell::kIdentifier));
    // A dequeued cell may be new or reused, so the screen, delegate and swipe callback are set
    // each time, before the cell is given its project.
    cell->setContainerViewController(this);
    cell->setDelegate(this);
    QPointer<ProjectCollaborationViewController> self(this);
    cell->setSwipeTapped([self](const ProjectDataPtr &project) {
        if (self)
            self->deleteProject(project);
    });
    cell->configuration(recordAt<ProjectData>(indexPath.row));
    return cell;
}

QList<TableViewRowAction> ProjectCollaborationViewController::trailingSwipeActions(TableView *tableView,
                                                                                   const IndexPath &indexPath)
{
    // Without a cell of this type at the index there are no swipe actions; otherwise the cell
    // decides, from the member's right to delete.
    if (auto *cell = qobject_cast<ProjectCollaborationTableViewCell *>(tableView->cellForRow(indexPath)))
        return cell->rightUtilityButtons();
    return {};
}

int ProjectCollaborationViewController::heightForRow(TableView *, const IndexPath &)
{
    return ProjectCollaborationTableViewCell::height();
}

void ProjectCollaborationViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const ProjectDataPtr project = recordAt<ProjectData>(indexPath.row);
    if (!project)
        return;
    // A project still on its way to the server carries a provisional id.
    if (project->local)
        return;
    // The detail screen is opened by name and filled through setProperty, which looks names up at
    // run time: renaming a property there gives no compile error here. The project is wrapped as
    // QVRJsonModelPtr, so the receiving side has to read that type.
    ProjectRowActions::openScreen(
        this, QStringLiteral("ProjectDetailViewController"),
        [project](ViewController *detail) {
            detail->setProperty("project", QVariant::fromValue(QVRJsonModelPtr(project)));
            detail->setProperty("firstToProgress", true);
        },
        false);
}
