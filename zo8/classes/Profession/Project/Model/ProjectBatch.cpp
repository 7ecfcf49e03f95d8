#include "ProjectBatch.h"

#include "ProjectData.h"
#include "ProjectMsgGroupData.h"


ProjectBatch::ProjectBatch() : PelmoWriteBatch(QStringLiteral("project")) {}

ProjectBatch::~ProjectBatch() = default;
