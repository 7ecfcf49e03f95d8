/*
 * Defines the batch's constructor and destructor where both held record types are complete.
 */
#include "ProjectBatch.h"

#include "Core/Model/Project/ProjectData.h"
#include "ProjectMsgGroupData.h"


ProjectBatch::ProjectBatch() : PelmoWriteBatch(QStringLiteral("project")) {}

ProjectBatch::~ProjectBatch() = default;
