#include "CostProjectModule.h"

#include "Model/CostConsultProjectData.h"
#include "Model/CostProjectBatch.h"
#include "Model/CostProjectMsgGroupData.h"

#include "Profession/Project/Model/ProjectProgressData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "Profession/Message/PelmoWriteBatch.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"

namespace {

QVRDBMapper *costModuleDatabase()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

QString costLoginMember()
{
    return PelmoMainModuleProtocol::currentMid();
}

// The project's values into its row; the row stays the login member's
// ordinary row whatever the copy carried (a pushed copy has temp 1).
void costFill(CostProjectMsgGroupData &row, const ProjectData &project)
{
    row.copyData(project);
    row.temp = false;
    row.setUserMid(costLoginMember());
    row.setPrimaryKey(QString());
}

std::shared_ptr<CostProjectMsgGroupData> costNewRow(const QString &pjId)
{
    auto row = std::make_shared<CostProjectMsgGroupData>();
    row->pjId = pjId;
    row->setUserMid(costLoginMember());
    return row;
}

QString costTitleOf(const ProjectData &project)
{
    return project.title.isNull() ? QStringLiteral("(null)") : project.title;
}

}  // namespace

CostProjectModule::CostProjectModule() = default;
CostProjectModule::~CostProjectModule() = default;

std::shared_ptr<PelmoMsgGroupData> CostProjectModule::talkListEntry()
{
    return PelmoWriteBatch::talkListEntry(kListType);
}

void CostProjectModule::updatePelmoMsgGroup(const std::shared_ptr<CostProjectMsgGroupData> &row)
{
    if (!row)
        return;
    PelmoWriteBatch::updateTalkList(kListType, kListTitle, row->lastMessage, row->currentTime);
    // A member's own publish or edit: the receive engine posts no refresh,
    // so the conversation list is told here.
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    if (isMainThread() && hub && hub->notificationModule())
        hub->notificationModule()->willPostNotification(PelmoViewControllerUpdate::notificationName(),
                                                        qint64(PelmoViewControllerUpdate::CostProject));
}

void CostProjectModule::projectHavePublish(const std::shared_ptr<ProjectData> &project)
{
    if (!project)
        return;
    auto row = CostProjectMsgGroupData::rowOf(project->pjId);
    if (!row) {
        row = costNewRow(project->pjId);
        costFill(*row, *project);
        row->currentTime = project->cDate;
        row->setCoId(project->coId());
        row->lastMessage = kPublishedText;
        row->title = costTitleOf(*project);
        row->inserToStorage();
    }
    updatePelmoMsgGroup(row);
}

void CostProjectModule::projectHaveEdit(const std::shared_ptr<ProjectData> &project)
{
    if (!project)
        return;
    auto row = CostProjectMsgGroupData::rowOf(project->pjId);
    const bool stored = row != nullptr;
    if (!row) {
        row = costNewRow(project->pjId);
        costFill(*row, *project);
    }
    row->currentTime = project->cDate;
    row->title = costTitleOf(*project);
    row->lastMessage = kEditedText;
    if (stored)
        row->updateToStorage();
    else
        row->inserToStorage();
    updatePelmoMsgGroup(row);
}

void CostProjectModule::projectProgressPublish(const std::shared_ptr<ProjectProgressData> &entry,
                                               const std::shared_ptr<ProjectData> &given, const QString &)
{
    if (!entry)
        return;
    if (entry->pjId.isEmpty()) {
        Log::info(QStringLiteral("cost project progress without a project id: no row to show it"));
        return;
    }
    {
        std::lock_guard lock(m_costMutex);
        auto waiting = m_costFetching.find(entry->pjId);
        if (waiting != m_costFetching.end()) {
            waiting->append(entry);
            return;
        }
    }
    if (auto row = CostProjectMsgGroupData::rowOf(entry->pjId)) {
        if (given)
            costFill(*row, *given);
        row->currentTime = entry->cDate;
        row->lastMessage = entry->contentDescription();
        row->updateToStorage();
        updatePelmoMsgGroup(row);
        return;
    }
    std::shared_ptr<ProjectData> project = given;
    // Only the login member's pushed copy: another account's copy on this
    // device is not this member's project.
    if (!project && CostProjectBatch::current())
        project = CostProjectBatch::current()->copies.value(entry->pjId);
    if (!project && costModuleDatabase())
        project = costModuleDatabase()->searchSingle<CostConsultProjectData>(
            QVRDBWhere(QStringLiteral("userMid=? and pjId=? and temp=1"), {costLoginMember(), entry->pjId}));
    if (!project) {
        fetchCostProject(entry);
        return;
    }
    auto row = costNewRow(entry->pjId);
    row->lastMessage = entry->contentDescription();
    row->currentTime = entry->cDate;
    costFill(*row, *project);
    row->title = costTitleOf(*project);
    row->inserToStorage();
    updatePelmoMsgGroup(row);
}

bool CostProjectModule::isFetchingCost(const QString &pjId) const
{
    std::lock_guard lock(m_costMutex);
    return m_costFetching.contains(pjId);
}

QList<std::shared_ptr<ProjectProgressData>> CostProjectModule::takeWaitingCost(const QString &pjId)
{
    std::lock_guard lock(m_costMutex);
    return m_costFetching.take(pjId);
}

void CostProjectModule::fetchCostProject(const std::shared_ptr<ProjectProgressData> &entry)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    {
        std::lock_guard lock(m_costMutex);
        m_costFetching.insert(entry->pjId, {});
    }
    // Asked in the project's company, which the entry carries.
    auto param = ServiceParam::param(kFetchRequest, entry->coId());
    param->put(QStringLiteral("pjId"), entry->pjId);
    const QString pjId = entry->pjId;
    const auto send = [this, param, network, entry, pjId] {
        network->baseNetworkTask(
            param,
            [this, entry](const QVRResponsePtr &response) {
                const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
                const auto project = answer ? RecordJson::decode<CostConsultProjectData>(answer->object) : nullptr;
                if (project) {
                    fetchedCost(entry, project);
                } else {
                    takeWaitingCost(entry->pjId);
                    Log::info(QStringLiteral("cost project fetch answered no project: its row waits for the next progress"));
                }
            },
            [this, pjId](const QVRResponsePtr &) { takeWaitingCost(pjId); });
    };
    if (isMainThread())
        send();
    else
        dispatchMainAsync(send);
}

void CostProjectModule::fetchedCost(const std::shared_ptr<ProjectProgressData> &entry,
                                    const std::shared_ptr<CostConsultProjectData> &project)
{
    project->pjId = entry->pjId;
    project->temp = true;
    project->setUserMid(costLoginMember());
    if (project->coId().isEmpty())
        project->setCoId(entry->coId());
    project->setPrimaryKey(QString());
    project->inserToStorage();
    auto row = CostProjectMsgGroupData::rowOf(entry->pjId);
    const bool stored = row != nullptr;
    if (!row)
        row = costNewRow(entry->pjId);
    costFill(*row, *project);
    row->title = costTitleOf(*project);
    row->lastMessage = entry->contentDescription();
    row->currentTime = entry->cDate;
    if (stored)
        row->updateToStorage();
    else
        row->inserToStorage();
    updatePelmoMsgGroup(row);
    for (const auto &waiting : takeWaitingCost(entry->pjId))
        projectProgressPublish(waiting, nullptr, QString());
    if (const auto coalescer = PelmoMainModule::mainModule()->notificationModule())
        coalescer->willPostNotification(PelmoViewControllerUpdate::notificationName(),
                                        qint64(PelmoViewControllerUpdate::CostProject));
}

void CostProjectModule::deleteProject(const std::shared_ptr<ProjectData> &project, Deleted callback)
{
    if (!project)
        return;
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(getDeleteTag());
    param->put(QStringLiteral("pjId"), project->pjId);
    const QString pjId = project->pjId;
    network->baseNetworkTask(
        param,
        [this, project, pjId, callback](const QVRResponsePtr &response) {
            if (QVRDBMapper *d = costModuleDatabase()) {
                d->deleteToDB(project);
                // The pushed copies of the project go with it.
                d->deleteWithClass(QVRRecordClass::of<CostConsultProjectData>(),
                                   QVRDBWhere(QStringLiteral("userMid=? and pjId=? and temp=1"), {costLoginMember(), pjId}));
            }
            if (callback)
                callback(true, response);
            deleteProjectForTalkList(pjId);
        },
        [callback](const QVRResponsePtr &error) {
            if (callback)
                callback(false, error);
        });
}

void CostProjectModule::deleteProjectForTalkList(const QString &pjId)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    if (auto *receive = hub ? dynamic_cast<PelmoMsgReceiveModule *>(hub->msgReceiveModule().get()) : nullptr)
        receive->readMessagesForWhere(CostProjectMsgGroupData::unreadWhere(pjId));
    if (QVRDBMapper *d = costModuleDatabase())
        d->deleteWithClass(QVRRecordClass::of<CostProjectMsgGroupData>(),
                           QVRDBWhere(QStringLiteral("userMid=? and pjId=?"), {costLoginMember(), pjId}));
    CostProjectMsgGroupData::postOnMain(CostProjectMsgGroupData::kDeleteNotification, pjId);
}
