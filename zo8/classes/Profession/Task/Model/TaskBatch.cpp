#include "TaskBatch.h"

#include "TaskData.h"
#include "TaskMsgGroupData.h"

#include "Profession/Message/Model/PelmoMsgGroupData.h"

TaskBatch::TaskBatch() = default;
TaskBatch::~TaskBatch() = default;
