/*
 * Shows cost-consulting projects and keeps new ones visible when their upload fails. Outbox
 * notifications drive the state: uploadStatusChanged records failed entries in m_failed and puts
 * their projects at the top of the list, cellForRow marks them, and a tap offers to resend or
 * delete. A project's relateTransportId ties its row to its outbox entry, so it must be set before
 * a row can count as failed. The variant for all projects changes only the page request.
 */
#include "CostConsultProjectsViewController.h"

#include "Profession/CostProject/CostProjectModule.h"
#include "Profession/CostProject/Model/CostConsultProjectData.h"

#include "Profession/Message/Sender/PelmoMsgSenderModule.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "foundation/Log.h"
#include "ui/ActionSheet.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <QPointer>

CostConsultProjectsViewController::CostConsultProjectsViewController(QWidget *parent) : ProjectListViewController(parent)
{
    setObjectName(kIdentifier);
}

const QMetaObject *CostConsultProjectsViewController::entityClass() const
{
    return &CostConsultProjectData::staticMetaObject;
}

// Despite its name this deletes nothing: it returns the module that handles cost projects, or null
// while there is no main module.
std::shared_ptr<ProjectModule> CostConsultProjectsViewController::deleteProject() const
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? hub->costprojectModule() : nullptr;
}

void CostConsultProjectsViewController::viewDidLoad()
{
    ProjectListViewController::viewDidLoad();
    // Whatever the opener named it.
    navigationItem()->setTitle(QStringLiteral("咨询项目"));
}

namespace {

// Null when there is no main module or its sender is of another type, so callers must check.
std::shared_ptr<PelmoMsgSenderModule> costListOutbox()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? std::dynamic_pointer_cast<PelmoMsgSenderModule>(hub->msgSenderMoudle()) : nullptr;
}

}  // namespace

// Both conditions matter: the row must be a local one and its outbox entry must be in m_failed. A
// row from the server is never shown as failed, even if its transport id matches.
bool CostConsultProjectsViewController::isFailed(const ProjectDataPtr &project) const
{
    return project && project->local && m_failed.contains(qint64(project->relateTransportId));
}

// Ignores notifications that carry no outbox record or one of another message type. Status 3 means
// delivered and 2 means failed; other values clear the mark. For example, entry 57 arriving with
// status 2 enters m_failed, and if no local row has transport id 57, its project is placed first
// in the list.
void CostConsultProjectsViewController::uploadStatusChanged(const Notification &notification)
{
    const auto record = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(notification.object));
    if (!record || record->msgType != newProjectMsgType())
        return;
    const qint64 transport = record->transportId();
    if (record->transportStatus() == 3) {
        // On the server now: its page brings it with its own id.
        m_failed.remove(transport);
        update();
        return;
    }
    if (record->transportStatus() == 2)
        m_failed.insert(transport);
    else
        m_failed.remove(transport);
    const auto project = std::dynamic_pointer_cast<ProjectData>(record->entityObject());
    if (project) {
        project->relateTransportId = quint64(transport);
        bool listed = false;
        // Checking for an existing local row with the same transport id keeps repeated
        // notifications for one entry from adding the project twice.
        for (const ProjectDataPtr &row : datas())
            listed = listed || (row->local && row->relateTransportId == project->relateTransportId);
        if (!listed) {
            project->local = true;
            replaceRows(QList<ProjectDataPtr>{project} + datas());
            return;
        }
    }
    tableView()->reloadData();
}

TableViewCell *CostConsultProjectsViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    TableViewCell *cell = ProjectListViewController::cellForRow(tableView, indexPath);
    auto *mark = cell->findChild<Label *>(QStringLiteral("failedMark"));
    const bool failed = isFailed(datas().value(indexPath.row));
    // The label is created only when a cell first needs it and is found again by its object name.
    // Visibility is then set both ways, so a cell reused for a sound row hides an old mark.
    if (!mark && failed) {
        mark = new Label(cell->contentView());
        mark->setObjectName(QStringLiteral("failedMark"));
        mark->setText(QStringLiteral("发送失败"));
        mark->setTextColor(QColor(0xE6, 0x43, 0x40));
        mark->setGeometry(250, 30, 70, 20);
    }
    if (mark)
        mark->setVisible(failed);
    return cell;
}

void CostConsultProjectsViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    const ProjectDataPtr project = datas().value(indexPath.row);
    if (!isFailed(project)) {
        ProjectListViewController::didSelectRow(tableView, indexPath);
        return;
    }
    tableView->deselectRow(indexPath, true);
    QPointer<CostConsultProjectsViewController> self(this);
    // The handler keeps the project itself, not its index, because the rows may change while the
    // sheet is open.
    auto *sheet = new ActionSheet(QStringLiteral("项目发送失败"), QStringLiteral("取消"), QStringLiteral("删除"),
                                  {QStringLiteral("重新发送")}, [self, project](int, const QString &title) {
                                      if (self)
                                          self->failedRowAction(project, title);
                                  });
    sheet->show(this);
}

void CostConsultProjectsViewController::failedRowAction(const ProjectDataPtr &project, const QString &choice)
{
    const auto outbox = costListOutbox();
    if (!project || !outbox)
        return;
    const qint64 transport = qint64(project->relateTransportId);
    if (choice == QStringLiteral("重新发送")) {
        // Unmarked before the retry, so that a new failure reported during the call can set the
        // mark again.
        m_failed.remove(transport);
        tableView()->reloadData();
        // The outcome comes back through the outbox's status notifications.
        if (!outbox->sendMsgRetry(transport, nullptr))
            Log::info(QStringLiteral("cost projects: the failed project is no longer in the outbox"));
    } else if (choice == QStringLiteral("删除")) {
        outbox->cancelMsg(transport);
        m_failed.remove(transport);
        QList<ProjectDataPtr> kept;
        // Drops just the local row of this entry; a server row with an equal transport id stays.
        for (const ProjectDataPtr &row : datas())
            if (!(row->local && qint64(row->relateTransportId) == transport))
                kept.append(row);
        replaceRows(kept);
    }
}

CostConsultAllProjectsViewController::CostConsultAllProjectsViewController(QWidget *parent)
    : CostConsultProjectsViewController(parent)
{
    setObjectName(kIdentifier);
}

// Requests the page with btype "3". The third argument is true only while the list has no rows.
void CostConsultAllProjectsViewController::loadDataFromServiceWithPage(int page, PageLoaded complete)
{
    sendPage(page, {{QStringLiteral("btype"), QStringLiteral("3")}}, datas().isEmpty(), std::move(complete));
}
