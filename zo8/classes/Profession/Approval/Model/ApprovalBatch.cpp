/*
 * Defines the batch's constructor and destructor outside its header.
 */
#include "ApprovalBatch.h"

#include "ApprovalMsgGroupData.h"

#include "Profession/Message/Model/PelmoMsgGroupData.h"

ApprovalBatch::ApprovalBatch() = default;
ApprovalBatch::~ApprovalBatch() = default;
