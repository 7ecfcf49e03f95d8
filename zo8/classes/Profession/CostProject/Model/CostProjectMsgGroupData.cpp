/*
 * Saves a project's list row and announces new ones. Both inserts post the add notification, and
 * inserts and updates alike raise shouldCalculateAgain. The synchronous insert also enters the row
 * in the current batch under its project id.
 */
#include "CostProjectMsgGroupData.h"

#include "CostProjectBatch.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Profession/Message/PelmoWriteBatch.h"
#include "Profession/Project/Model/ProjectRowSupport.h"

QVR_MODEL_DEFINE(CostProjectMsgGroupData)
PELMO_DATABASE_TABLE(CostProjectMsgGroupData)

CostProjectMsgGroupData::CostProjectMsgGroupData() = default;
CostProjectMsgGroupData::~CostProjectMsgGroupData() = default;

std::shared_ptr<CostProjectMsgGroupData> CostProjectMsgGroupData::rowOf(const QString &pjId)
{
    return ProjectRowSupport::rowOf<CostProjectMsgGroupData, CostProjectBatch>(pjId);
}

void CostProjectMsgGroupData::postAdded()
{
    ProjectRowSupport::postAdded(kAddNotification, *this);
}

bool CostProjectMsgGroupData::inserToStorage()
{
    postAdded();
    shouldCalculateAgain = true;
    // shared_from_this needs the row to be held by a shared_ptr already, so create rows with
    // make_shared before saving them.
    const auto self = std::static_pointer_cast<CostProjectMsgGroupData>(shared_from_this());
    const bool ok = ProjectRowSupport::insertLive(self);
    // QHash keeps one value per key here, so a later row of the same project replaces the earlier
    // entry.
    if (CostProjectBatch *batch = CostProjectBatch::current())
        batch->rows.insert(pjId, self);
    return ok;
}

void CostProjectMsgGroupData::inserToStorageAsync(Completion complete)
{
    // Names the project base directly, so an override in ProjectNoticeRow would be passed over.
    CostConsultProjectData::inserToStorageAsync(std::move(complete));
    shouldCalculateAgain = true;
    postAdded();
}

bool CostProjectMsgGroupData::updateToStorage()
{
    shouldCalculateAgain = true;
    return PelmoWriteBatch::update(std::static_pointer_cast<CostProjectMsgGroupData>(shared_from_this()));
}

void CostProjectMsgGroupData::updateToStorageAsync(Completion complete)
{
    CostConsultProjectData::updateToStorageAsync(std::move(complete));
    shouldCalculateAgain = true;
}
