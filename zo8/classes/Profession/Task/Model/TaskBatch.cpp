/*
 * Names the base batch "task"; its two look-up tables start empty.
 */
#include "TaskBatch.h"

#include "TaskData.h"
#include "TaskMsgGroupData.h"

#include "Profession/Message/Model/PelmoMsgGroupData.h"

TaskBatch::TaskBatch() : PelmoWriteBatch(QStringLiteral("task")) {}

TaskBatch::~TaskBatch() = default;
