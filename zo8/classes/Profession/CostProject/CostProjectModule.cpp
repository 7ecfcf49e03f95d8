/*
 * Keeps the cost projects' rows and their shared entry in the conversation list. The row work is
 * done by a ProjectRowKeeper set up with CostProjectRowKinds; publishes, edits and progress
 * entries are passed to it, and it hands rows back through the callback given in the constructor.
 * updatePelmoMsgGroup() then carries the row's last message and time to the conversation list and
 * sees to the refreshes.
 */
#include "CostProjectModule.h"

#include "Core/Hub/PelmoRecordChange.h"
#include "Model/CostConsultProjectData.h"
#include "Model/CostProjectBatch.h"
#include "Model/CostProjectMsgGroupData.h"

#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/PelmoWriteBatch.h"
#include "Profession/Project/ProjectRowKeeper.h"

// The compile-time settings that fit the general row keeper to cost projects: the row, record and
// batch types, the texts, the refresh kind and two switches.
struct CostProjectRowKinds {
    using Row = CostProjectMsgGroupData;
    using Record = CostConsultProjectData;
    using Batch = CostProjectBatch;
    static constexpr qint64 kFetchRequest = CostProjectModule::kFetchRequest;
    static inline const QString kPublishedText = CostProjectModule::kPublishedText;
    static inline const QString kEditedText = CostProjectModule::kEditedText;
    static constexpr auto kRefresh = PelmoViewControllerUpdate::CostProject;
    static inline const QString kName = QStringLiteral("cost project");
    // The reminder switch is not used by cost-consulting rows.
    static constexpr bool kKeepsRemind = false;
    // The pushed copies of a project go with it.
    static constexpr bool kDeletesSideCopies = true;
    // Returns a reference into the batch, so it must not be kept beyond the batch's life.
    static const QHash<QString, std::shared_ptr<CostConsultProjectData>> &sideCopies(const CostProjectBatch &batch)
    {
        return batch.copies;
    }
};

// The callback holds a bare this, which is sound because the module owns the keeper and so
// outlives it.
CostProjectModule::CostProjectModule()
    : m_costRows(std::make_unique<ProjectRowKeeper<CostProjectRowKinds>>(
          [this](const std::shared_ptr<CostProjectMsgGroupData> &row) { updatePelmoMsgGroup(row); }))
{
}

// Defaulted here, where the keeper's full type is included, because unique_ptr needs it to delete
// the keeper.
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
    // A member's own publish, edit or reply: the receive engine posts no
    // refresh, so the conversation list is told here, and the open list now.
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    // On the receive engine's queue this test fails and the notification is left out; the call
    // below is made on either thread.
    if (isMainThread() && hub && hub->notificationModule())
        hub->notificationModule()->willPostNotification(PelmoViewControllerUpdate::notificationName(),
                                                        qint64(PelmoViewControllerUpdate::CostProject));
    PelmoWriteBatch::refreshAfterOwnChange(qint64(PelmoViewControllerUpdate::CostProject));
}

void CostProjectModule::projectHavePublish(const std::shared_ptr<ProjectData> &project)
{
    m_costRows->published(project);
}

void CostProjectModule::projectHaveEdit(const std::shared_ptr<ProjectData> &project)
{
    // The row is brought up to date before the announcement, so a listener that reads it at once
    // finds the new state.
    m_costRows->edited(project);
    // The member's own edit: his open detail and lists show the new fields.
    if (project)
        PelmoRecordChange::announce(PelmoRecordChange::Kind::CostProject, project->pjId);
}

void CostProjectModule::projectProgressPublish(const std::shared_ptr<ProjectProgressData> &entry,
                                               const std::shared_ptr<ProjectData> &given, const QString &pjRemind)
{
    m_costRows->progress(entry, given, pjRemind);
}

bool CostProjectModule::isFetchingCost(const QString &pjId) const
{
    return m_costRows->isFetching(pjId);
}

// The keeper gets the removal of the rows as a callback, so it can run that step itself in the
// course of the deletion.
void CostProjectModule::deleteProject(const std::shared_ptr<ProjectData> &project, Deleted callback)
{
    m_costRows->deleteProject(project, getDeleteTag(), std::move(callback),
                              [this](const QString &pjId) { deleteProjectForTalkList(pjId); });
}

void CostProjectModule::deleteProjectForTalkList(const QString &pjId)
{
    // Needs no state of this module. A deletion pushed by message and the member's own both end
    // here, so their rows go in the same way.
    ProjectRowKeeper<CostProjectRowKinds>::dropRows(pjId);
}
