#pragma once

// The writes of one group of task messages, kept for one transaction: the
// task handler opens a batch for a group, the task records and the module
// write into it instead of the database, and look-ups see what it holds
// before the stored rows. Committing writes it all, with the engine's
// received rows, in one transaction.
//
// A batch belongs to the thread that made it (the receive queue); other
// threads never see it.

#include "Database/datastorage/db/QVRDBRecord.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class PelmoGroupRows;
class PelmoMsgGroupData;
class TaskData;
class TaskMsgGroupData;

class TaskBatch {
public:
    TaskBatch();
    ~TaskBatch();
    TaskBatch(const TaskBatch &) = delete;
    TaskBatch &operator=(const TaskBatch &) = delete;

    // The batch open on this thread; null for none.
    static TaskBatch *current();

    // Keeps the record to be written (replacing its row) at the commit; the
    // state it has then is written.
    void write(const QVRRecordPtr &record);
    // Whether a row of this key exists once the batch is written: the batch
    // writes it, or a look-up found it stored.
    bool has(const QString &primaryKey) const { return m_keys.contains(primaryKey); }
    void found(const QString &primaryKey) { m_keys.insert(primaryKey); }
    // Runs after a successful commit, in order.
    void afterCommit(std::function<void()> block) { m_after.append(std::move(block)); }

    // What look-ups find first: task rows by task id, single-task rows by
    // task id, the task entry of the conversation list.
    QHash<QString, std::shared_ptr<TaskMsgGroupData>> rows;
    QHash<QString, std::shared_ptr<TaskData>> singles;
    std::shared_ptr<PelmoMsgGroupData> entry;

    // Writes everything and the group's received rows in one transaction;
    // the received rows hear how it ended. Closes the batch.
    bool commit(PelmoGroupRows &received);

private:
    QList<QVRRecordPtr> m_records;
    QSet<const void *> m_held;
    QSet<QString> m_keys;
    QList<std::function<void()>> m_after;
    TaskBatch *m_outer = nullptr;
};
