#pragma once

// The look-ups every approval file makes (see PelmoRecordStore); a pulled
// group of approval messages writes into its ApprovalBatch.

#include "ApprovalBatch.h"

#include "Core/Storage/PelmoRecordStore.h"

namespace ApprovalStore = PelmoRecordStore;
