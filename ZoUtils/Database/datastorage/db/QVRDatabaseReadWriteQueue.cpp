#include "QVRDatabaseReadWriteQueue.h"

#include "QVRDatabase.h"
#include "QVRResultSet.h"
#include "foundation/Log.h"
#include "foundation/RunningMarks.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <QHash>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace {

// Queues whose block the current thread is running.
using QueueMark = RunningMark<QVRDatabaseReadWriteQueue>;

std::atomic<qint64> savePointCounter{0};

std::mutex sharedQueuesMutex;
QHash<QString, std::weak_ptr<QVRDatabaseReadWriteQueue>> &sharedQueues()
{
    static QHash<QString, std::weak_ptr<QVRDatabaseReadWriteQueue>> queues;
    return queues;
}

// The log's size, in pages, past which it is copied back into the database
// (SQLite's own default for its automatic copy).
constexpr int kCheckpointPages = 1000;

// The thread that copies the logs of every file, one copy after another, in
// the idle scheduling class: it runs on a processor nothing else wants. A
// copy holds a processor for milliseconds, and on a pool thread it was given
// the one of the main thread or of the queue storing a pull while they had
// work. A thread of its own, since a pool thread once put in the idle class
// could not be taken out of it for the reads it runs later. Never destroyed:
// a copy asked for while the program ends is dropped.
class LogCopier {
public:
    static LogCopier &shared()
    {
        static LogCopier *copier = new LogCopier;
        return *copier;
    }

    void post(std::function<void()> copy)
    {
        {
            std::lock_guard<std::mutex> held(m_mutex);
            m_copies.push_back(std::move(copy));
        }
        m_wake.notify_one();
    }

private:
    LogCopier() { std::thread([this] { run(); }).detach(); }

    void run()
    {
#ifdef Q_OS_LINUX
        sched_param none{};
        sched_setscheduler(0, SCHED_IDLE, &none);
#endif
        for (;;) {
            std::function<void()> copy;
            {
                std::unique_lock<std::mutex> held(m_mutex);
                m_wake.wait(held, [this] { return !m_copies.empty(); });
                copy = std::move(m_copies.front());
                m_copies.pop_front();
            }
            copy();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_copies;
};

} // namespace

// The connection that copies the log into the database on a background
// thread (the copy flushes both files to the disk, which may take seconds,
// and lets the writer go on meanwhile). Opened at the first copy and kept,
// so that a copy does not open a connection and read the schema first.
struct QVRDatabaseReadWriteQueue::Checkpointer {
    QByteArray file;
    std::atomic<bool> pending{false};
    std::mutex mutex;
    sqlite3 *db = nullptr;
    bool closed = false;

    ~Checkpointer() { sqlite3_close_v2(db); }

    // Closed with the writer, so that the file is let go as before; the
    // writer opened again opens it again. Never waits for a copy that runs
    // (in the idle class it may wait for a processor): the copy closes the
    // connection once it is done.
    void closeConnection(bool keepClosed)
    {
        std::unique_lock<std::mutex> held(mutex, std::try_to_lock);
        if (!held) {
            closeAsked.store(keepClosed ? kCloseAndKeepClosed : kClose);
            // The copy may have ended meanwhile.
            if (held.try_lock())
                takeAskedClose();
            return;
        }
        closeAsked.store(kNoClose);
        closeWith(keepClosed);
    }

    // On the copying thread; a file gone or closed meanwhile is left alone.
    void run()
    {
        std::lock_guard<std::mutex> held(mutex);
        takeAskedClose();
        copy();
        takeAskedClose();
    }

private:
    static constexpr int kNoClose = 0;
    static constexpr int kClose = 1;
    static constexpr int kCloseAndKeepClosed = 2;
    std::atomic<int> closeAsked{kNoClose};

    void closeWith(bool keepClosed)
    {
        closed = keepClosed;
        sqlite3_close_v2(db);
        db = nullptr;
    }

    // A close asked for while the mutex was held; under the mutex.
    void takeAskedClose()
    {
        const int asked = closeAsked.exchange(kNoClose);
        if (asked != kNoClose)
            closeWith(asked == kCloseAndKeepClosed);
    }

    void copy()
    {
        if (closed)
            return;
        if (db && !QFile::exists(QFile::decodeName(file))) {
            sqlite3_close_v2(db);
            db = nullptr;
        }
        int rc = SQLITE_OK;
        if (!db) {
            rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
            // Opening is lazy: the log is found only once the file is read.
            if (rc == SQLITE_OK)
                rc = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                sqlite3_close_v2(db);
                db = nullptr;
                return;
            }
        }
        rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
            Log::warning(QStringLiteral("Could not copy the write-ahead log into the database (SQLite %1)").arg(rc));
    }
};

namespace {

int onWalCommit(void *context, sqlite3 *, const char *, int pages)
{
    auto *queue = static_cast<QVRDatabaseReadWriteQueue *>(context);
    if (pages >= kCheckpointPages)
        queue->checkpointSoon();
    return SQLITE_OK;
}

} // namespace

QVRDatabaseReadWriteQueue::QVRDatabaseReadWriteQueue(const QString &path)
    : path_(path), checkpointer_(std::make_shared<Checkpointer>())
{
    checkpointer_->file = QFile::encodeName(path);
}

QVRDatabaseReadWriteQueue::~QVRDatabaseReadWriteQueue()
{
    checkpointer_->closeConnection(true);
    std::lock_guard<std::mutex> guard(lockQueue_);
    if (writer_)
        writer_->close();
    for (const DatabasePtr &db : std::as_const(databaseInPool_))
        db->close();
}

std::shared_ptr<QVRDatabaseReadWriteQueue> QVRDatabaseReadWriteQueue::databaseQueueWithPath(const QString &path)
{
    std::shared_ptr<QVRDatabaseReadWriteQueue> queue(new QVRDatabaseReadWriteQueue(path));
    if (!queue->openWriter()) {
        Log::warning(QStringLiteral("Could not create database queue for path %1").arg(path));
        return nullptr;
    }
    return queue;
}

std::shared_ptr<QVRDatabaseReadWriteQueue> QVRDatabaseReadWriteQueue::sharedQueueForPath(const QString &path)
{
    const QFileInfo info(path);
    const QString key = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    std::lock_guard<std::mutex> guard(sharedQueuesMutex);
    auto &queues = sharedQueues();
    if (auto existing = queues.value(key).lock())
        return existing;
    auto queue = databaseQueueWithPath(path);
    if (queue)
        queues.insert(key, queue);
    return queue;
}

bool QVRDatabaseReadWriteQueue::openWriter()
{
    auto db = std::make_shared<QVRDatabase>(path_);
    // Only ever used under writeMutex_, like a reader by the one read it is
    // lent to: SQLite's own lock around every call would only cost.
    if (!db->openWithFlags(QVRDatabase::WriterOpenFlags))
        return false;
    // The log lets readers go on with the last committed state while a write
    // runs; FULL keeps every commit durable before it returns, since the
    // receive path acknowledges messages only after their commit. The log is
    // copied back into the database in the background (checkpointSoon): that
    // copy flushes the whole database, which on a busy disk takes seconds
    // that the screens must not wait for.
    QString mode;
    if (auto rs = db->executeQuery(QStringLiteral("pragma journal_mode=wal"))) {
        if (rs->next())
            mode = rs->stringForColumnIndex(0);
    }
    if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        Log::warning(QStringLiteral("Database %1 runs without a write-ahead log (journal mode %2)").arg(path_, mode));
    db->executeUpdate(QStringLiteral("pragma synchronous=full"));
    sqlite3_wal_hook(db->sqliteHandle(), &onWalCommit, this);
    checkpointer_->closeConnection(false);
    writer_ = db;
    return true;
}

void QVRDatabaseReadWriteQueue::checkpointSoon()
{
    // One copy at a time per file; it lets the writer go on meanwhile.
    if (checkpointer_->pending.exchange(true))
        return;
    LogCopier::shared().post([checkpointer = checkpointer_] {
        checkpointer->run();
        checkpointer->pending.store(false);
    });
}

bool QVRDatabaseReadWriteQueue::isInsideBlock() const
{
    return QueueMark::runs(this);
}

bool QVRDatabaseReadWriteQueue::refuseReentry(const char *operation) const
{
    if (!isInsideBlock())
        return false;
    Log::warning(QStringLiteral("Database call refused: %1 from inside a block of the same database queue (%2)")
                     .arg(QLatin1String(operation), path_));
    return true;
}

QVRDatabaseReadWriteQueue::DatabasePtr QVRDatabaseReadWriteQueue::lendReader()
{
    {
        // Taken without a block object: every read passes here.
        std::lock_guard<std::mutex> guard(lockQueue_);
        if (!databaseInPool_.isEmpty()) {
            DatabasePtr db = databaseInPool_.takeLast();
            databaseOutPool_.append(db);
            return db;
        }
    }
    // Opening reads the schema; done outside the lock so that other reads
    // can be lent meanwhile.
    auto fresh = std::make_shared<QVRDatabase>(path_);
    if (!fresh->openWithFlags(QVRDatabase::ReaderOpenFlags)) {
        Log::warning(QStringLiteral("Could not open up the database at path %1").arg(path_));
        return nullptr;
    }
    executeLocked([&] {
        if (!databaseOutPool_.contains(fresh))
            databaseOutPool_.append(fresh);
    });
    return fresh;
}

bool QVRDatabaseReadWriteQueue::pushDatabaseBackInPool(const DatabasePtr &db)
{
    if (!db)
        return true;
    bool accepted = true;
    DatabasePtr toClose;
    {
        std::lock_guard<std::mutex> guard(lockQueue_);
        if (databaseInPool_.contains(db)) {
            accepted = false;
        } else {
            if (quint64(databaseInPool_.size()) < maxCached_.load())
                databaseInPool_.append(db);
            else
                toClose = db;
            databaseOutPool_.removeAll(db);
        }
    }
    if (!accepted) {
        Log::error(QStringLiteral("Database already in pool: the connection being put back (%1) is already present in the pool")
                       .arg(path_));
        return false;
    }
    if (toClose)
        toClose->close();
    return true;
}

void QVRDatabaseReadWriteQueue::executeLocked(const std::function<void()> &block)
{
    std::lock_guard<std::mutex> guard(lockQueue_);
    block();
}

void QVRDatabaseReadWriteQueue::releaseAllDatabases()
{
    executeLocked([this] {
        databaseInPool_.clear();
        databaseOutPool_.clear();
    });
}

QList<QVRDatabaseReadWriteQueue::DatabasePtr> QVRDatabaseReadWriteQueue::databaseInPool() const
{
    std::lock_guard<std::mutex> guard(lockQueue_);
    return databaseInPool_;
}

QList<QVRDatabaseReadWriteQueue::DatabasePtr> QVRDatabaseReadWriteQueue::databaseOutPool() const
{
    std::lock_guard<std::mutex> guard(lockQueue_);
    return databaseOutPool_;
}

bool QVRDatabaseReadWriteQueue::readDatabase(const Block &block)
{
    if (refuseReentry("read"))
        return false;
    // No gate: a reader sees the last commit even while a write runs, and
    // close only ever closes idle readers.
    struct Lent {
        QVRDatabaseReadWriteQueue *queue;
        DatabasePtr db;
        ~Lent() { queue->pushDatabaseBackInPool(db); }
    } lent{this, lendReader()};
    QueueMark mark(this);
    block(lent.db.get());
    return true;
}

bool QVRDatabaseReadWriteQueue::writeDatabase(const Block &block)
{
    if (refuseReentry("write"))
        return false;
    std::lock_guard<std::mutex> held(writeMutex_);
    if (!writer_ && !openWriter())
        Log::warning(QStringLiteral("Could not reopen the database at path %1").arg(path_));
    QVRDatabase *db = writer_.get();
    {
        QueueMark mark(this);
        block(db);
    }
    writeGeneration_.fetch_add(1, std::memory_order_acq_rel);
    if (db && db->hasOpenResultSets())
        Log::warning(QStringLiteral("Warning: there is at least one open result set around after performing a write on %1").arg(path_));
    return true;
}

bool QVRDatabaseReadWriteQueue::inTransaction(const TransactionBlock &block)
{
    return beginTransaction(false, block);
}

bool QVRDatabaseReadWriteQueue::inDeferredTransaction(const TransactionBlock &block)
{
    return beginTransaction(true, block);
}

bool QVRDatabaseReadWriteQueue::beginTransaction(bool deferred, const TransactionBlock &block)
{
    bool committed = false;
    const bool ran = writeDatabase([&](QVRDatabase *db) {
        // A transaction that cannot begin gives the block no connection, as
        // when none could be opened: its writes would not be one unit.
        if (!db || !(deferred ? db->beginDeferredTransaction() : db->beginTransaction())) {
            bool rollback = false;
            block(nullptr, &rollback);
            return;
        }
        bool rollback = false;
        block(db, &rollback);
        if (rollback) {
            db->rollback();
            return;
        }
        committed = db->commit();
        // A failed commit (a deferred constraint, a full disk) leaves the
        // transaction open: undo it so the next one can begin.
        if (!committed)
            db->rollback();
    });
    return ran && committed;
}

qint64 QVRDatabaseReadWriteQueue::nextSavePointNumber()
{
    return savePointCounter.fetch_add(1);
}

QString QVRDatabaseReadWriteQueue::inSavePoint(const TransactionBlock &block, bool *refused)
{
    QString error;
    const bool ran = writeDatabase([&](QVRDatabase *db) {
        if (!db) {
            error = QStringLiteral("no open database");
            return;
        }
        const QString name = QStringLiteral("savePoint%1").arg(nextSavePointNumber());
        if (!db->startSavePointWithName(name, &error))
            return;
        bool rollback = false;
        block(db, &rollback);
        if (rollback)
            db->rollbackToSavePointWithName(name, &error);
        db->releaseSavePointWithName(name, &error);
    });
    if (refused)
        *refused = !ran;
    return error;
}

void QVRDatabaseReadWriteQueue::close()
{
    if (refuseReentry("close"))
        return;
    checkpointer_->closeConnection(true);
    std::lock_guard<std::mutex> held(writeMutex_);
    // Readers lent to running reads stay open and come back to the emptied
    // pool when their read ends.
    executeLocked([this] {
        if (writer_)
            writer_->close();
        writer_.reset();
        for (const DatabasePtr &db : std::as_const(databaseInPool_))
            db->close();
    });
    releaseAllDatabases();
    writeGeneration_.fetch_add(1, std::memory_order_acq_rel);
}
