#include "ProjectModule.h"

#include "Model/ProjectBatch.h"
#include "Core/Model/Project/ProjectData.h"
#include "Model/ProjectMsgGroupData.h"
#include "Model/ProjectProgressData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRObjectContext.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"

namespace {

QVRDBMapper *projectDatabase()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

QString loginMember()
{
    return PelmoMainModuleProtocol::currentMid();
}

// The project's values into its row. The row stays the login member's
// ordinary row whatever the copy carried (a side copy has temp 1).
void fill(ProjectMsgGroupData &row, const ProjectData &project)
{
    row.copyData(project);
    row.temp = false;
    row.setUserMid(loginMember());
    row.setPrimaryKey(QString());
}

std::shared_ptr<ProjectMsgGroupData> newRow(const QString &pjId)
{
    auto row = std::make_shared<ProjectMsgGroupData>();
    row->pjId = pjId;
    row->setUserMid(loginMember());
    return row;
}

}  // namespace

ProjectModule::ProjectModule() = default;
ProjectModule::~ProjectModule() = default;

std::shared_ptr<PelmoMsgGroupData> ProjectModule::talkListEntry()
{
    return PelmoWriteBatch::talkListEntry(kListType);
}

void ProjectModule::updatePelmoMsgGroup(const std::shared_ptr<ProjectMsgGroupData> &row)
{
    if (row)
        PelmoWriteBatch::updateTalkList(kListType, kListTitle, row->lastMessage, row->currentTime);
}

void ProjectModule::projectHavePublish(const std::shared_ptr<ProjectData> &project)
{
    if (!project)
        return;
    auto row = ProjectMsgGroupData::rowOf(project->pjId);
    if (!row) {
        row = newRow(project->pjId);
        fill(*row, *project);
        row->currentTime = project->cDate;
        row->lastMessage = kPublishedText;
        row->title = project->title.isNull() ? QStringLiteral("(null)") : project->title;
        row->inserToStorage();
    }
    updatePelmoMsgGroup(row);
}

void ProjectModule::projectHaveEdit(const std::shared_ptr<ProjectData> &project)
{
    if (!project)
        return;
    auto row = ProjectMsgGroupData::rowOf(project->pjId);
    const bool stored = row != nullptr;
    if (!row) {
        row = newRow(project->pjId);
        fill(*row, *project);
    }
    row->currentTime = project->cDate;
    row->title = project->title.isNull() ? QStringLiteral("(null)") : project->title;
    row->lastMessage = kEditedText;
    if (stored)
        row->updateToStorage();
    else
        row->inserToStorage();
    updatePelmoMsgGroup(row);
}

void ProjectModule::projectProgressPublish(const std::shared_ptr<ProjectProgressData> &entry, const QString &pjRemind)
{
    projectProgressPublish(entry, nullptr, pjRemind);
}

void ProjectModule::projectProgressPublish(const std::shared_ptr<ProjectProgressData> &entry,
                                           const std::shared_ptr<ProjectData> &given, const QString &pjRemind)
{
    if (!entry)
        return;
    if (entry->pjId.isEmpty()) {
        Log::info(QStringLiteral("project progress without a project id: no row to show it"));
        return;
    }
    {
        // A fetch of this project is out: this entry follows its answer.
        std::lock_guard lock(m_mutex);
        auto waiting = m_fetching.find(entry->pjId);
        if (waiting != m_fetching.end()) {
            waiting->append({entry, pjRemind});
            return;
        }
    }
    if (auto row = ProjectMsgGroupData::rowOf(entry->pjId)) {
        if (given)
            fill(*row, *given);
        row->currentTime = entry->cDate;
        row->lastMessage = entry->contentDescription();
        if (!pjRemind.isEmpty())
            row->pjRemind = pjRemind;
        row->updateToStorage();
        updatePelmoMsgGroup(row);
        return;
    }
    std::shared_ptr<ProjectData> project = given;
    if (!project && ProjectBatch::current())
        project = ProjectBatch::current()->sides.value(entry->pjId);
    if (!project && projectDatabase())
        project = projectDatabase()->searchSingle<ProjectData>(
            QVRDBWhere(QStringLiteral("userMid=? and pjId=? and temp=1"), {loginMember(), entry->pjId}));
    if (!project) {
        fetchProject(entry);
        return;
    }
    auto row = newRow(entry->pjId);
    row->lastMessage = entry->contentDescription();
    row->currentTime = entry->cDate;
    fill(*row, *project);
    row->setCoId(project->coId());
    row->title = project->title.isNull() ? QStringLiteral("(null)") : project->title;
    if (!pjRemind.isEmpty())
        row->pjRemind = pjRemind;
    row->inserToStorage();
    updatePelmoMsgGroup(row);
}

bool ProjectModule::isFetching(const QString &pjId) const
{
    std::lock_guard lock(m_mutex);
    return m_fetching.contains(pjId);
}

QList<ProjectModule::Waiting> ProjectModule::takeWaiting(const QString &pjId)
{
    std::lock_guard lock(m_mutex);
    return m_fetching.take(pjId);
}

void ProjectModule::fetchProject(const std::shared_ptr<ProjectProgressData> &entry)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_fetching.insert(entry->pjId, {});
    }
    auto param = ServiceParam::param(kFetchRequest, entry->coId());
    param->put(QStringLiteral("pjId"), entry->pjId);
    const QString pjId = entry->pjId;
    const auto send = [this, param, network, entry, pjId] {
        network->baseNetworkTask(
            param,
            [this, entry](const QVRResponsePtr &response) {
                const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
                const auto project = answer ? RecordJson::decode<ProjectData>(answer->object) : nullptr;
                if (project) {
                    fetched(entry, project);
                } else {
                    takeWaiting(entry->pjId);
                    Log::info(QStringLiteral("project fetch answered no project: its row waits for the next progress"));
                }
            },
            [this, pjId](const QVRResponsePtr &) {
                // Nothing is stored; the next progress of the project asks again.
                takeWaiting(pjId);
            });
    };
    if (isMainThread())
        send();
    else
        dispatchMainAsync(send);
}

void ProjectModule::fetched(const std::shared_ptr<ProjectProgressData> &entry, const std::shared_ptr<ProjectData> &project)
{
    project->pjId = entry->pjId;
    project->temp = true;
    project->setUserMid(loginMember());
    project->setPrimaryKey(QString());
    project->inserToStorage();
    auto row = ProjectMsgGroupData::rowOf(entry->pjId);
    const bool stored = row != nullptr;
    if (!row)
        row = newRow(entry->pjId);
    fill(*row, *project);
    row->title = project->title.isNull() ? QStringLiteral("(null)") : project->title;
    row->lastMessage = entry->contentDescription();
    row->currentTime = entry->cDate;
    if (stored)
        row->updateToStorage();
    else
        row->inserToStorage();
    updatePelmoMsgGroup(row);
    // What came while the fetch was out, in order: the row ends on the newest.
    for (const Waiting &waiting : takeWaiting(entry->pjId))
        projectProgressPublish(waiting.entry, nullptr, waiting.pjRemind);
    if (const auto coalescer = PelmoMainModule::mainModule()->notificationModule())
        coalescer->willPostNotification(PelmoViewControllerUpdate::notificationName(),
                                        qint64(PelmoViewControllerUpdate::Project));
}

void ProjectModule::deleteProject(const std::shared_ptr<ProjectData> &project, Deleted callback)
{
    if (!project)
        return;
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(getDeleteTag());
    param->put(QStringLiteral("pjId"), project->pjId);
    network->baseNetworkTask(
        param,
        [this, project, callback](const QVRResponsePtr &response) {
            if (QVRDBMapper *d = projectDatabase())
                d->deleteToDB(project);
            if (callback)
                callback(true, response);
            deleteProjectForTalkList(project->pjId);
        },
        [callback](const QVRResponsePtr &error) {
            if (callback)
                callback(false, error);
        });
}

void ProjectModule::deleteProjectForTalkList(const QString &pjId)
{
    if (auto *receive = dynamic_cast<PelmoMsgReceiveModule *>(PelmoMainModule::mainModule()->msgReceiveModule().get()))
        receive->readMessagesForWhere(ProjectMsgGroupData::unreadWhere(pjId));
    if (QVRDBMapper *d = projectDatabase())
        d->deleteWithClass(QVRRecordClass::of<ProjectMsgGroupData>(),
                           QVRDBWhere(QStringLiteral("userMid=? and pjId=?"), {loginMember(), pjId}));
    ProjectMsgGroupData::postOnMain(ProjectMsgGroupData::kDeleteNotification, pjId);
}
