/*
 * Collects records on one thread and writes them in a single transaction. Construction makes a
 * batch the thread's current one and remembers the previous one, so batches nest and must close
 * innermost first. Committing closes the batch, stores, reports the outcome to the received rows
 * and only then runs the waiting blocks.
 */
#include "PelmoRecordBatch.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Hub/PelmoMessageHandleProtocol.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "foundation/Log.h"

namespace {
thread_local PelmoRecordBatch *t_batch = nullptr;
}  // namespace

PelmoRecordBatch::PelmoRecordBatch() : m_outer(t_batch)
{
    t_batch = this;
}

PelmoRecordBatch::~PelmoRecordBatch()
{
    // False after a commit, which has already restored the outer batch.
    if (t_batch == this)
        t_batch = m_outer;
}

PelmoRecordBatch *PelmoRecordBatch::current()
{
    return t_batch;
}

void PelmoRecordBatch::write(const QVRRecordPtr &record)
{
    if (!record)
        return;
    m_keys.insert(record->valueForProperty(QStringLiteral("primaryKey")).toString());
    // Compared by object, not by key: two objects with one key are both kept, in write order.
    if (m_held.contains(record.get()))
        return;
    m_held.insert(record.get());
    m_records.append(record);
}

bool PelmoRecordBatch::commit(PelmoGroupRows &received, const QString &what)
{
    // Closed before the blocks run, so what they write goes to the outer batch or straight to the
    // database.
    if (t_batch == this)
        t_batch = m_outer;
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    bool committed = false;
    if (db) {
        committed = db->inTransaction(
            [&](QVRDatabase *connection, bool *rollback) {
                // The received rows are stored only when every record was, and either failure
                // rolls back both.
                const bool ok = connection && !db->insertEachOn(connection, m_records).contains(false)
                                && received.storeOn(connection);
                if (!ok)
                    *rollback = true;
            },
            QString());
    }
    received.ended(committed);
    if (!committed) {
        Log::warning(QStringLiteral("%1: %2 records of a pull not stored").arg(what).arg(m_records.size()));
        return false;
    }
    for (const auto &block : std::as_const(m_after))
        block();
    return true;
}
