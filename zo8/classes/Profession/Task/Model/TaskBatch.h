#pragma once

// The writes of one group of task messages (see PelmoRecordBatch), with
// what the task look-ups find first: task rows by task id, single-task rows
// by task id, the task entry of the conversation list.

#include "Core/Storage/PelmoRecordBatch.h"

#include <QHash>
#include <QString>
#include <memory>

class PelmoGroupRows;
class PelmoMsgGroupData;
class TaskData;
class TaskMsgGroupData;

class TaskBatch : public PelmoRecordBatch {
public:
    TaskBatch();
    ~TaskBatch() override;

    // The task batch open on this thread; null for none.
    static TaskBatch *current() { return PelmoRecordBatch::current<TaskBatch>(); }

    QHash<QString, std::shared_ptr<TaskMsgGroupData>> rows;
    QHash<QString, std::shared_ptr<TaskData>> singles;
    std::shared_ptr<PelmoMsgGroupData> entry;

    bool commit(PelmoGroupRows &received) { return PelmoRecordBatch::commit(received, QStringLiteral("task")); }
};
