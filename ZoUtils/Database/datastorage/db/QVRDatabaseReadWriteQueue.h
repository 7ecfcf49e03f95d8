#pragma once

// The only gate to one SQLite file: one writer connection and a pool of
// read-only readers. The file runs in write-ahead-log mode, so reads never
// wait: each runs at once on a reader of its own and sees the last committed
// state, also while a write runs. Every commit is flushed to the disk before
// it returns; the log is copied back into the database on a background
// thread. Writes, transactions, save points and close run alone on the writer. Every call runs its block on the calling thread
// and returns when it is done. A call made from inside a block that the same
// queue is running on this thread would deadlock; it is refused with a log
// line instead.

#include <QList>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QVRDatabase;

class QVRDatabaseReadWriteQueue {
public:
    using Block = std::function<void(QVRDatabase *db)>;
    using TransactionBlock = std::function<void(QVRDatabase *db, bool *rollback)>;
    using DatabasePtr = std::shared_ptr<QVRDatabase>;

    // Null when the writer cannot be opened ("Could not create database
    // queue for path ...").
    static std::shared_ptr<QVRDatabaseReadWriteQueue> databaseQueueWithPath(const QString &path);
    // The one queue of a file within this process, so that no file ever has
    // two writer connections; created on first use.
    static std::shared_ptr<QVRDatabaseReadWriteQueue> sharedQueueForPath(const QString &path);

    ~QVRDatabaseReadWriteQueue();
    QVRDatabaseReadWriteQueue(const QVRDatabaseReadWriteQueue &) = delete;
    QVRDatabaseReadWriteQueue &operator=(const QVRDatabaseReadWriteQueue &) = delete;

    QString path() const { return path_; }
    quint64 maximumNumberOfDatabasesToCache() const { return maxCached_.load(); }
    void setMaximumNumberOfDatabasesToCache(quint64 count) { maxCached_.store(count); }

    // Each answers false, without running the block, when the call is refused
    // because this thread is already inside a block of this queue. The block
    // gets a null connection when none could be opened.
    bool writeDatabase(const Block &block);
    bool readDatabase(const Block &block);
    // The transaction forms answer true only when the block's work was
    // committed: false also when it was rolled back or the commit failed.
    bool inTransaction(const TransactionBlock &block);
    bool inDeferredTransaction(const TransactionBlock &block);
    bool beginTransaction(bool deferred, const TransactionBlock &block);
    // The last error of the save-point statements, or a null text.
    QString inSavePoint(const TransactionBlock &block, bool *refused = nullptr);
    void close();

    // Empties both pools without closing anything.
    void releaseAllDatabases();
    // Hands a lent reader back. A reader that is already in the pool is
    // refused with the log line "Database already in pool"; answers false then.
    bool pushDatabaseBackInPool(const DatabasePtr &db);
    void executeLocked(const std::function<void()> &block);

    // Grows by one after every write, transaction, save point and close: a
    // value read before a read and found unchanged later means the read's
    // answer still holds.
    quint64 writeGeneration() const { return writeGeneration_.load(std::memory_order_acquire); }

    // True when the calling thread is running a block of this queue.
    bool isInsideBlock() const;

    // Pool views for diagnostics and tests.
    QList<DatabasePtr> databaseInPool() const;
    QList<DatabasePtr> databaseOutPool() const;

    // Copies the log back into the database on a background thread, unless
    // a copy is already under way (called after a commit that grew the log
    // past its size).
    void checkpointSoon();

    // Name of the next save point, from a process-wide counter ("savePoint%ld").
    static qint64 nextSavePointNumber();

private:
    explicit QVRDatabaseReadWriteQueue(const QString &path);
    bool openWriter();
    DatabasePtr lendReader();
    bool refuseReentry(const char *operation) const;


    QString path_;
    std::atomic<quint64> maxCached_{10};
    DatabasePtr writer_;
    QList<DatabasePtr> databaseInPool_;
    QList<DatabasePtr> databaseOutPool_;
    mutable std::mutex lockQueue_;
    // Held by writes, transactions, save points and close; reads never take it.
    std::mutex writeMutex_;
    std::atomic<quint64> writeGeneration_{0};
    struct Checkpointer;
    std::shared_ptr<Checkpointer> checkpointer_;
};
