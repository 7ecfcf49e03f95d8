#pragma once

// The look-ups every task file makes (see PelmoRecordStore); a pulled group
// of task messages writes into its TaskBatch.

#include "TaskBatch.h"

#include "Core/Storage/PelmoRecordStore.h"

namespace TaskStore = PelmoRecordStore;
