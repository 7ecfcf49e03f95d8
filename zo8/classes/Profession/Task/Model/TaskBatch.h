#pragma once

// The writes of one group of task messages (see PelmoWriteBatch), with
// what the task look-ups find first: task rows by task id, single-task rows
// by task id (the conversation entry as every batch holds it).

#include "Profession/Message/PelmoWriteBatch.h"

#include <QHash>
#include <QString>
#include <memory>

class TaskData;
class TaskMsgGroupData;

class TaskBatch : public PelmoWriteBatch {
public:
    TaskBatch();
    ~TaskBatch() override;

    // The task batch open on this thread; null for none.
    static TaskBatch *current() { return currentAs<TaskBatch>(); }

    QHash<QString, std::shared_ptr<TaskMsgGroupData>> rows;
    QHash<QString, std::shared_ptr<TaskData>> singles;
};
