/*
 * Defines the plain data holder for an approver's entry, without logic.
 */
#include "ApprovalProgressData.h"

QVR_MODEL_DEFINE(ApprovalProgressData)

ApprovalProgressData::ApprovalProgressData() = default;
ApprovalProgressData::~ApprovalProgressData() = default;
