/*
 * Stores project notices rows and flags their unread count as stale on each insert or update.
 * Inserts also announce the row, which updates do not.
 */
#include "ProjectMsgGroupData.h"

#include "ProjectBatch.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Profession/Message/PelmoWriteBatch.h"
#include "Profession/Project/Model/ProjectRowSupport.h"

QVR_MODEL_DEFINE(ProjectMsgGroupData)
PELMO_DATABASE_TABLE(ProjectMsgGroupData)

ProjectMsgGroupData::ProjectMsgGroupData() = default;
ProjectMsgGroupData::~ProjectMsgGroupData() = default;

std::shared_ptr<ProjectMsgGroupData> ProjectMsgGroupData::rowOf(const QString &pjId)
{
    return ProjectRowSupport::rowOf<ProjectMsgGroupData, ProjectBatch>(pjId);
}

void ProjectMsgGroupData::postAdded()
{
    ProjectRowSupport::postAdded(kAddNotification, *this);
}

bool ProjectMsgGroupData::inserToStorage()
{
    postAdded();
    shouldCalculateAgain = true;
    const auto self = std::static_pointer_cast<ProjectMsgGroupData>(shared_from_this());
    const bool ok = ProjectRowSupport::insertLive(self);
    // The row is filed under its project id whatever the insert returned, replacing an earlier
    // entry for the same project. With no batch open on this thread, this step is skipped.
    if (ProjectBatch *batch = ProjectBatch::current())
        batch->rows.insert(pjId, self);
    return ok;
}

void ProjectMsgGroupData::inserToStorageAsync(Completion complete)
{
    ProjectData::inserToStorageAsync(std::move(complete));
    shouldCalculateAgain = true;
    postAdded();
}

bool ProjectMsgGroupData::updateToStorage()
{
    shouldCalculateAgain = true;
    // The cast gives the update a shared pointer of the row's own class, so the row must already
    // be owned by a shared_ptr.
    return PelmoWriteBatch::update(std::static_pointer_cast<ProjectMsgGroupData>(shared_from_this()));
}

void ProjectMsgGroupData::updateToStorageAsync(Completion complete)
{
    ProjectData::updateToStorageAsync(std::move(complete));
    shouldCalculateAgain = true;
}
