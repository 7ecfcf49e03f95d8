/*
 * Supplies the change line's model definition and its defaulted constructor and destructor.
 */
#include "CRMHistoryAmendLogData.h"

QVR_MODEL_DEFINE(CRMHistoryAmendLogData)

CRMHistoryAmendLogData::CRMHistoryAmendLogData() = default;
CRMHistoryAmendLogData::~CRMHistoryAmendLogData() = default;
