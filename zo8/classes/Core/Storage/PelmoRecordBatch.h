#pragma once

// The writes of one group of incoming messages, kept for one transaction: a
// feature's handler opens a batch for a group, its records and module write
// into it instead of the database, and its look-ups see what it holds before
// the stored rows. Committing writes it all, with the engine's received rows,
// in one transaction, then runs what waits for the commit (announcements).
//
// A batch belongs to the thread that made it (the receive queue); other
// threads never see it. Features derive their own look-up tables.

#include "Database/datastorage/db/QVRDBRecord.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>

class PelmoGroupRows;

class PelmoRecordBatch {
public:
    PelmoRecordBatch();
    virtual ~PelmoRecordBatch();
    PelmoRecordBatch(const PelmoRecordBatch &) = delete;
    PelmoRecordBatch &operator=(const PelmoRecordBatch &) = delete;

    // The batch open on this thread; null for none.
    static PelmoRecordBatch *current();
    template <class Batch>
    static Batch *current()
    {
        return dynamic_cast<Batch *>(current());
    }

    // Keeps the record to be written (replacing its row) at the commit; the
    // state it has then is written.
    void write(const QVRRecordPtr &record);
    // Whether a row of this key exists once the batch is written: the batch
    // writes it, or a look-up found it stored.
    bool has(const QString &primaryKey) const { return m_keys.contains(primaryKey); }
    void found(const QString &primaryKey) { m_keys.insert(primaryKey); }
    // Runs after a successful commit, in order.
    void afterCommit(std::function<void()> block) { m_after.append(std::move(block)); }

    // Writes everything and the group's received rows in one transaction;
    // the received rows hear how it ended. Closes the batch. `what` names
    // the feature in the failure's log line.
    bool commit(PelmoGroupRows &received, const QString &what);

private:
    QList<QVRRecordPtr> m_records;
    QSet<const void *> m_held;
    QSet<QString> m_keys;
    QList<std::function<void()>> m_after;
    PelmoRecordBatch *m_outer = nullptr;
};
