/*
 * Passes project events to a ProjectRowKeeper, which does the work on the rows, and adds what
 * concerns the conversation list and open screens. The keeper calls back into updatePelmoMsgGroup
 * with a row, and deleteProject into deleteProjectForTalkList. Both are virtual, so a subclass can
 * replace either step without touching the keeper.
 */
#include "ProjectModule.h"

#include "Core/Hub/PelmoRecordChange.h"
#include "ProjectRowKeeper.h"

#include "Model/ProjectBatch.h"
#include "Model/ProjectMsgGroupData.h"

#include "Core/Model/Project/ProjectData.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"

// Compile-time settings that fit the generic row keeper to projects: its types, texts, request
// number and switches.
struct ProjectRowKinds {
    using Row = ProjectMsgGroupData;
    using Record = ProjectData;
    using Batch = ProjectBatch;
    static constexpr qint64 kFetchRequest = ProjectModule::kFetchRequest;
    static inline const QString kPublishedText = ProjectModule::kPublishedText;
    static inline const QString kEditedText = ProjectModule::kEditedText;
    static constexpr auto kRefresh = PelmoViewControllerUpdate::Project;
    static inline const QString kName = QStringLiteral("project");
    static constexpr bool kKeepsRemind = true;
    // A side copy only names rows; it outlives a deletion.
    static constexpr bool kDeletesSideCopies = false;
    // Returns a reference into the batch, valid no longer than the batch itself.
    static const QHash<QString, std::shared_ptr<ProjectData>> &sideCopies(const ProjectBatch &batch) { return batch.sides; }
};

// Capturing this is sound because the module owns the keeper and so outlives it.
ProjectModule::ProjectModule()
    : m_rows(std::make_unique<ProjectRowKeeper<ProjectRowKinds>>(
          [this](const std::shared_ptr<ProjectMsgGroupData> &row) { updatePelmoMsgGroup(row); }))
{
}

// Defined here because the header only declares ProjectRowKeeper, and unique_ptr needs the
// complete type to delete it.
ProjectModule::~ProjectModule() = default;

std::shared_ptr<PelmoMsgGroupData> ProjectModule::talkListEntry()
{
    return PelmoWriteBatch::talkListEntry(kListType);
}

void ProjectModule::updatePelmoMsgGroup(const std::shared_ptr<ProjectMsgGroupData> &row)
{
    if (!row)
        return;
    PelmoWriteBatch::updateTalkList(kListType, kListTitle, row->lastMessage, row->currentTime);
    // The member's own reply or publish: the open project list shows it now.
    PelmoWriteBatch::refreshAfterOwnChange(qint64(PelmoViewControllerUpdate::Project));
}

void ProjectModule::projectHavePublish(const std::shared_ptr<ProjectData> &project)
{
    m_rows->published(project);
}

void ProjectModule::projectHaveEdit(const std::shared_ptr<ProjectData> &project)
{
    // Announced after the row was written, so that a screen reloading on it finds the edit.
    m_rows->edited(project);
    // The member's own edit: his open detail and lists show the new fields.
    if (project)
        PelmoRecordChange::announce(PelmoRecordChange::Kind::Project, project->pjId);
}

void ProjectModule::projectProgressPublish(const std::shared_ptr<ProjectProgressData> &entry, const QString &pjRemind)
{
    // With no project given, the keeper has to find it. The call goes to the virtual overload, so
    // an override serves both forms.
    projectProgressPublish(entry, nullptr, pjRemind);
}

void ProjectModule::projectProgressPublish(const std::shared_ptr<ProjectProgressData> &entry,
                                           const std::shared_ptr<ProjectData> &given, const QString &pjRemind)
{
    m_rows->progress(entry, given, pjRemind);
}

bool ProjectModule::isFetching(const QString &pjId) const
{
    return m_rows->isFetching(pjId);
}

void ProjectModule::deleteProject(const std::shared_ptr<ProjectData> &project, Deleted callback)
{
    // The tag is virtual, so a subclass can delete under another request. The row removal is
    // passed as a function for the keeper to call, and it uses this module, which must still exist
    // then.
    m_rows->deleteProject(project, getDeleteTag(), std::move(callback),
                          [this](const QString &pjId) { deleteProjectForTalkList(pjId); });
}

void ProjectModule::deleteProjectForTalkList(const QString &pjId)
{
    ProjectRowKeeper<ProjectRowKinds>::dropRows(pjId);
}
