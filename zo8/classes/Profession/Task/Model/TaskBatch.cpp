#include "TaskBatch.h"

#include "TaskStore.h"

#include "Core/Hub/PelmoMessageHandleProtocol.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "foundation/Log.h"

namespace {
thread_local TaskBatch *t_batch = nullptr;
}  // namespace

TaskBatch::TaskBatch() : m_outer(t_batch)
{
    t_batch = this;
}

TaskBatch::~TaskBatch()
{
    if (t_batch == this)
        t_batch = m_outer;
}

TaskBatch *TaskBatch::current()
{
    return t_batch;
}

void TaskBatch::write(const QVRRecordPtr &record)
{
    if (!record)
        return;
    m_keys.insert(record->valueForProperty(QStringLiteral("primaryKey")).toString());
    if (m_held.contains(record.get()))
        return;
    m_held.insert(record.get());
    m_records.append(record);
}

bool TaskBatch::commit(PelmoGroupRows &received)
{
    if (t_batch == this)
        t_batch = m_outer;
    QVRDBMapper *db = TaskStore::db();
    bool committed = false;
    if (db) {
        committed = db->inTransaction(
            [&](QVRDatabase *connection, bool *rollback) {
                const bool ok = connection && !db->insertEachOn(connection, m_records).contains(false)
                                && received.storeOn(connection);
                if (!ok)
                    *rollback = true;
            },
            QString());
    }
    received.ended(committed);
    if (!committed) {
        Log::warning(QStringLiteral("task: %1 records of a pull not stored").arg(m_records.size()));
        return false;
    }
    for (const auto &block : std::as_const(m_after))
        block();
    return true;
}
