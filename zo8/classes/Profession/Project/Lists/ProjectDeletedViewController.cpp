/*
 * Pages through deleted projects and recovers one on request. A cell reports kRecovery to
 * tableViewCell, which asks the member first; only a confirmed question leads to recover, which
 * sends the request and removes the row once the server has accepted it. Request codes and the
 * record class come from virtual hooks, so a subclass can reuse the whole path for another kind of
 * project.
 */
#include "ProjectDeletedViewController.h"

#include "ProjectDeletedTableViewCell.h"
#include "ProjectRowActions.h"

#include "Profession/Task/Lists/TaskListRequests.h"

#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/AlertView.h"
#include "ui/NavigationItem.h"

ProjectDeletedViewController::ProjectDeletedViewController(QWidget *parent) : PagedRecordListViewController(parent)
{
    setObjectName(kIdentifier);
}

ProjectDeletedViewController::~ProjectDeletedViewController() = default;

void ProjectDeletedViewController::viewDidLoad()
{
    PagedRecordListViewController::viewDidLoad();
    followChanges({PelmoRecordChange::Kind::Project, PelmoRecordChange::Kind::CostProject});
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("已删除项目"));
    // Must precede the first load, since cellForRow uses the dequeued cell without a null test.
    tableView()->registerCell(ProjectDeletedTableViewCell::kIdentifier, [] { return new ProjectDeletedTableViewCell(); });
    installEmptyPicture();
    loadDataFromServiceWithPage(1, nullptr);
}

std::shared_ptr<ServiceParam> ProjectDeletedViewController::pageRequest(int page, int size)
{
    // The code comes from projectListTag, so an override changes what is listed while the paging
    // and the fixed filters below stay the same.
    auto param = ServiceParam::param(projectListTag(), UIViewControllerPelmo::coId(this));
    param->setSize(size);
    param->put(QStringLiteral("btype"), QStringLiteral("12"));
    param->put(QStringLiteral("status"), QStringLiteral("3"));
    param->put(QStringLiteral("page"), QString::number(page));
    return param;
}

TableViewCell *ProjectDeletedViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<ProjectDeletedTableViewCell *>(tableView->dequeueReusableCell(ProjectDeletedTableViewCell::kIdentifier));
    cell->setContainerViewController(this);
    cell->setDelegate(this);
    cell->configuration(recordAt<ProjectData>(indexPath.row));
    return cell;
}

int ProjectDeletedViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    return ProjectDeletedTableViewCell::calculate(recordAt<ProjectData>(indexPath.row));
}

QList<TableViewRowAction> ProjectDeletedViewController::trailingSwipeActions(TableView *tableView, const IndexPath &indexPath)
{
    if (auto *cell = qobject_cast<ProjectDeletedTableViewCell *>(tableView->cellForRow(indexPath)))
        return cell->rightUtilityButtons();
    return {};
}

void ProjectDeletedViewController::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    // Unpacked before the test because the question needs the title; an object that holds no
    // project ends here together with other operations.
    const ProjectDataPtr project = ProjectRowActions::projectOf(object);
    if (operationType != ProjectDeletedTableViewCell::kRecovery || !project)
        return;
    // The question can stay open longer than this screen, so its answer checks that the screen
    // still exists.
    QPointer<ProjectDeletedViewController> self(this);
    auto *alert = new AlertView(QStringLiteral("提示"), QStringLiteral("确定要恢复项目「%1」吗?").arg(project->title),
                                QStringLiteral("取消"), {QStringLiteral("恢复")}, [self, project](int, const QString &title) {
                                    if (!self)
                                        return;
                                    // Any answer other than the recover button closes the open
                                    // swipe actions and leaves the project as it is.
                                    if (title == QStringLiteral("恢复"))
                                        self->recover(project);
                                    else
                                        self->tableView()->hideSwipeActions();
                                });
    alert->show();
}

void ProjectDeletedViewController::recover(const ProjectDataPtr &project)
{
    // Uses the same company id as the list request, so the recovery applies to the company whose
    // projects are shown.
    auto param = ServiceParam::param(projectRecoveryTag(), UIViewControllerPelmo::coId(this));
    param->put(QStringLiteral("pjId"), project->pjId);
    QPointer<ProjectDeletedViewController> self(this);
    TaskListRequests::send(
        param, this,
        [self, project](const QVRResponsePtr &) {
            if (!self)
                return;
            // The ids are compared as numbers, so that "42" and "042" count as the same project.
            // The row is searched for now, not remembered from the tap, because the list may have
            // changed during the request.
            const qint64 id = project->pjId.toLongLong();
            const int row =
                self->removeRowOf<ProjectData>([id](const ProjectDataPtr &p) { return p->pjId.toLongLong() == id; });
            if (row >= 0)
                self->tableView()->deleteRows({IndexPath{0, row}});
            // Runs even when no row matched: the recovery has succeeded, so the screen below needs
            // the project back regardless.
            self->updateScreenBelow();
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                TaskListRequests::toast(self, TaskListRequests::failureMessage(error));
        });
}
