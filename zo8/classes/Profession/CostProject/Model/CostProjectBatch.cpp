/*
 * Creates and destroys the batch where both forward-declared row types are complete.
 */
#include "CostProjectBatch.h"

#include "CostConsultProjectData.h"
#include "CostProjectMsgGroupData.h"

CostProjectBatch::CostProjectBatch() : PelmoWriteBatch(QStringLiteral("cost project")) {}

CostProjectBatch::~CostProjectBatch() = default;
