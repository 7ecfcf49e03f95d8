#include "ProjectBatch.h"

#include "ProjectData.h"
#include "ProjectMsgGroupData.h"

#include "Profession/Message/Model/PelmoMsgGroupData.h"

ProjectBatch::ProjectBatch() : PelmoWriteBatch(QStringLiteral("project")) {}

ProjectBatch::~ProjectBatch() = default;
