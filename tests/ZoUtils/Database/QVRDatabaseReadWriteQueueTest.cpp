/*
 * Exercises a queue that gives one SQLite file a single writer and a pool of readers. Most tests
 * start from a new file with an empty table t, pass blocks to the queue and then check row counts,
 * the pools, the return values or the log. Where overlap matters, threads are held inside their
 * blocks by latches and gates, so the order of events is forced and does not depend on timing. The
 * last tests open queues themselves to check bad paths, sharing by path, file permissions and
 * missing tables.
 */
#include "DatabaseTestSupport.h"

#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRDatabaseReadWriteQueue.h"
#include "Database/datastorage/db/QVRResultSet.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <latch>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

class ReadWriteQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        queue = QVRDatabaseReadWriteQueue::databaseQueueWithPath(dir.filePath(QStringLiteral("q.db")));
        ASSERT_TRUE(queue);
        // An ASSERT inside the block leaves only the block, not SetUp; the failure is still
        // recorded for the test.
        queue->writeDatabase([](QVRDatabase *db) {
            ASSERT_TRUE(db->executeUpdate(QStringLiteral("create table t(k text primary key, v integer)")));
        });
    }

    // Counts through a read of its own, so it sees committed rows only. It stays at -1 if the
    // query gives no row, which keeps a failed read apart from an empty table. Call it outside any
    // block of the same queue, as nested calls are refused.
    int rowCount()
    {
        int count = -1;
        queue->readDatabase([&](QVRDatabase *db) {
            auto rs = db->executeQuery(QStringLiteral("select count(*) from t"));
            if (rs && rs->next())
                count = rs->intForColumnIndex(0);
        });
        return count;
    }

    // Declared before the queue so that it is destroyed after it: the queue lets go of its files
    // before the folder is deleted.
    QTemporaryDir dir;
    std::shared_ptr<QVRDatabaseReadWriteQueue> queue;
};

// A gate that blocked threads wait on until it is opened; waits are bounded
// so that a fault fails the test instead of hanging it.
struct Gate {
    std::mutex mutex;
    std::condition_variable condition;
    bool open = false;
    // The flag changes under the mutex, so a thread between its check and its sleep cannot miss
    // the signal. The gate stays open, and a later wait returns at once.
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        condition.notify_all();
    }
    // Answers false if the gate was still shut after 60 seconds; callers expect true.
    bool wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return condition.wait_for(lock, std::chrono::seconds(60), [this] { return open; });
    }
};

TEST_F(ReadWriteQueueTest, ParallelReadsUseTheirOwnReadersAndReuseTheLastReturned)
{
    // Neither block can end before both have begun, so the queue has to hand out two readers at
    // the same time.
    std::latch bothInside(2);
    QVRDatabase *first = nullptr;
    QVRDatabase *second = nullptr;
    std::thread a([&] {
        queue->readDatabase([&](QVRDatabase *db) {
            first = db;
            bothInside.arrive_and_wait();  // proves the two reads overlap
        });
    });
    std::thread b([&] {
        queue->readDatabase([&](QVRDatabase *db) {
            second = db;
            bothInside.arrive_and_wait();
        });
    });
    a.join();
    b.join();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    ASSERT_EQ(queue->databaseInPool().size(), 2);
    EXPECT_TRUE(queue->databaseOutPool().isEmpty());

    // The reader at the end of the idle list came back last, and the next read is expected to take
    // that one.
    QVRDatabase *lastReturned = queue->databaseInPool().last().get();
    QVRDatabase *reused = nullptr;
    queue->readDatabase([&](QVRDatabase *db) { reused = db; });
    EXPECT_EQ(reused, lastReturned);
}

TEST_F(ReadWriteQueueTest, EleventhReaderIsClosedOnReturn)
{
    // One more than the ten idle readers the pool keeps.
    constexpr int readers = 11;
    std::latch allInside(readers);
    std::vector<std::thread> threads;
    std::mutex orderMutex;
    std::vector<QVRDatabase *> returnOrder;
    for (int i = 0; i < readers; ++i) {
        // The index is copied, since the loop changes i while the threads run; the rest is shared
        // by reference and outlives them, as they are joined below.
        threads.emplace_back([&, i] {
            queue->readDatabase([&](QVRDatabase *db) {
                // No reader goes back before all eleven are out, so none can be reused and the
                // pool must open eleven.
                allInside.arrive_and_wait();
                // Return one after the other, in thread order: thread i waits
                // until i readers are back.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                // Thread 0 goes on while 11 readers are out, thread 3 only when 11 - 3 = 8 are
                // left. The pointer is noted before the reader goes back, but the next thread
                // waits for the pool to shrink, so the list has the order of return.
                while (queue->databaseOutPool().size() != readers - i && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::yield();
                std::lock_guard<std::mutex> lock(orderMutex);
                returnOrder.push_back(db);
            });
        });
    }
    for (auto &t : threads)
        t.join();
    // The pool changes after the block ends; all threads have joined here.
    const auto idle = queue->databaseInPool();
    ASSERT_EQ(idle.size(), 10);
    EXPECT_TRUE(queue->databaseOutPool().isEmpty());
    // A set shows whether the ten idle entries are ten different readers.
    std::set<QVRDatabase *> idleSet;
    for (const auto &db : idle) {
        idleSet.insert(db.get());
        EXPECT_TRUE(db->isOpen());
    }
    EXPECT_EQ(idleSet.size(), 10u);
    std::set<QVRDatabase *> distinct(returnOrder.begin(), returnOrder.end());
    EXPECT_EQ(distinct.size(), size_t(readers)) << "each read ran on a reader of its own";
    ASSERT_EQ(returnOrder.size(), size_t(readers));
    for (int i = 0; i + 1 < readers; ++i)
        EXPECT_TRUE(idleSet.count(returnOrder[i])) << "reader " << i << " is kept";
    // The pointer is only compared as an address, never followed, because the closed reader may no
    // longer exist.
    EXPECT_FALSE(idleSet.count(returnOrder.back())) << "the reader returned last is closed";
}

TEST_F(ReadWriteQueueTest, ReadsRunBesideATransactionAndSeeTheLastCommit)
{
    queue->writeDatabase([](QVRDatabase *db) { db->executeUpdate(QStringLiteral("insert into t values('old', 1)")); });
    Gate transactionMayEnd;
    std::latch inserted(1);
    std::thread writer([&] {
        queue->inTransaction([&](QVRDatabase *db, bool *) {
            for (int i = 0; i < 500; ++i)
                db->executeUpdate(QStringLiteral("insert into t values(?, ?)"), {QStringLiteral("n%1").arg(i), i});
            // Signals after the inserts but before the block ends, so all 500 rows are written and
            // none is committed.
            inserted.count_down();
            EXPECT_TRUE(transactionMayEnd.wait());
        });
    });
    inserted.wait();
    // The transaction is still open: a read on another thread answers at
    // once, with the committed state only.
    int during = -1;
    std::thread reader([&] { during = rowCount(); });
    reader.join();
    EXPECT_EQ(during, 1);
    EXPECT_EQ(rowCount(), 1);
    // The writer waits at the gate inside its block, so it must be opened before the join. The
    // commit then adds 500 rows to the one already there, giving 501.
    transactionMayEnd.release();
    writer.join();
    EXPECT_EQ(rowCount(), 501);
}

TEST_F(ReadWriteQueueTest, AReadAfterACommitSeesItWhileAnOlderReadIsOpen)
{
    // An older read keeps its snapshot open; a read that starts after a
    // commit must still see that commit.
    Gate olderMayEnd;
    std::latch olderReading(1);
    int olderCount = -1;
    std::thread older([&] {
        queue->readDatabase([&](QVRDatabase *db) {
            auto rs = db->executeQuery(QStringLiteral("select k from t"));
            auto count = db->executeQuery(QStringLiteral("select count(*) from t"));
            // The result is stepped to its row but not to its end, so SQLite keeps this reader's
            // snapshot while the gate is shut.
            if (count && count->next())
                olderCount = count->intForColumnIndex(0);
            olderReading.count_down();
            EXPECT_TRUE(olderMayEnd.wait());
            if (rs)
                rs->next();
        });
    });
    olderReading.wait();
    queue->writeDatabase([](QVRDatabase *db) { db->executeUpdate(QStringLiteral("insert into t values('new', 1)")); });
    // The older reader is still out, so this count runs on another one, whose snapshot begins
    // after the commit.
    EXPECT_EQ(rowCount(), 1);
    olderMayEnd.release();
    older.join();
    EXPECT_EQ(olderCount, 0);
}

TEST_F(ReadWriteQueueTest, WritesRunOneAtATime)
{
    Gate firstMayEnd;
    std::latch firstStarted(1);
    std::atomic<bool> firstEnded{false};
    std::atomic<bool> secondSawFirstEnded{false};
    std::thread first([&] {
        queue->inTransaction([&](QVRDatabase *db, bool *) {
            db->executeUpdate(QStringLiteral("insert into t values('a', 1)"));
            firstStarted.count_down();
            EXPECT_TRUE(firstMayEnd.wait());
            // Set as the last step inside the block. If the second write could overlap the first,
            // it would run while the gate is shut and read false here.
            firstEnded = true;
        });
    });
    firstStarted.wait();
    std::thread second([&] {
        queue->writeDatabase([&](QVRDatabase *db) {
            secondSawFirstEnded = firstEnded.load();
            db->executeUpdate(QStringLiteral("insert into t values('b', 2)"));
        });
    });
    // Give the second write time to queue up; the check holds however long
    // this takes.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    firstMayEnd.release();
    first.join();
    second.join();
    EXPECT_TRUE(secondSawFirstEnded);
    EXPECT_EQ(rowCount(), 2);
}

TEST_F(ReadWriteQueueTest, WriteGenerationGrowsWithEveryWriteOnly)
{
    // The blocks change nothing, yet each step must add exactly one: the number counts write
    // calls, not changed rows. A close counts too, and comes last in the list.
    const std::vector<std::pair<const char *, std::function<void()>>> steps = {
        {"write", [&] { queue->writeDatabase([](QVRDatabase *) {}); }},
        {"transaction", [&] { queue->inTransaction([](QVRDatabase *, bool *) {}); }},
        {"save point", [&] { queue->inSavePoint([](QVRDatabase *, bool *) {}); }},
        {"close", [&] { queue->close(); }},
    };
    for (const auto &[name, step] : steps) {
        // Taken before the read, so the same number serves to show that the read adds nothing and
        // the step adds one.
        const quint64 before = queue->writeGeneration();
        rowCount();
        EXPECT_EQ(queue->writeGeneration(), before) << "a read is not a write";
        step();
        EXPECT_EQ(queue->writeGeneration(), before + 1) << name;
    }
}

TEST_F(ReadWriteQueueTest, WriterRunsInWriteAheadLogModeFlushingEveryCommit)
{
    QString mode;
    const auto synchronous = [&] {
        int level = -1;
        queue->writeDatabase([&](QVRDatabase *db) {
            auto rs = db->executeQuery(QStringLiteral("pragma journal_mode"));
            if (rs && rs->next())
                mode = rs->stringForColumnIndex(0);
            rs = db->executeQuery(QStringLiteral("pragma synchronous"));
            if (rs && rs->next())
                level = rs->intForColumnIndex(0);
        });
        return level;
    };
    EXPECT_EQ(synchronous(), 2) << "FULL on the main thread";
    EXPECT_EQ(mode, QStringLiteral("wal"));
    int background = -1;
    // Repeats the check from another thread, joined in the same statement so that background is
    // set before it is compared.
    std::thread([&] { background = synchronous(); }).join();
    EXPECT_EQ(background, 2) << "FULL elsewhere";
}

TEST_F(ReadWriteQueueTest, TheMainThreadsCommitLeavesCopyingTheLogToABackgroundThread)
{
    const QString file = dir.filePath(QStringLiteral("q.db"));
    // In write-ahead log mode a commit goes to the log file, and the main file grows only when the
    // log is copied into it. Its size therefore tells whether a copy has taken place.
    const qint64 before = QFileInfo(file).size();
    // Past the log's copy size in one commit: 1,500 rows of 4 KB.
    ASSERT_TRUE(queue->inTransaction([](QVRDatabase *db, bool *) {
        const QString blob(4000, QLatin1Char('x'));
        // The number added to the text keeps the keys unique; without it the primary key would
        // reject every row after the first.
        for (int i = 0; i < 1500; ++i)
            db->executeUpdate(QStringLiteral("insert into t values(?, ?)"), {blob + QString::number(i), i});
    }));
    EXPECT_EQ(QFileInfo(file).size(), before) << "the commit copied the log on the main thread";
    QDeadlineTimer deadline(10000);
    // The copy runs on its own time, so the size is polled for up to ten seconds. Asking for a
    // hundredfold growth means the bulk of the rows has arrived and not just a page or two.
    while (QFileInfo(file).size() <= before * 100 && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GT(QFileInfo(file).size(), before * 100) << "the log was never copied";
    EXPECT_EQ(rowCount(), 1500);
}

TEST_F(ReadWriteQueueTest, ReadersSeeCommittedWritesWhileAWriterRuns)
{
    constexpr int rows = 80;
    std::atomic<bool> writing{true};
    std::atomic<int> badReads{0};
    std::atomic<int> reads{0};
    std::thread writer([&] {
        for (int i = 0; i < rows; ++i) {
            queue->writeDatabase([&](QVRDatabase *db) {
                db->executeUpdate(QStringLiteral("insert into t values(?, ?)"), {QStringLiteral("k%1").arg(i), i});
            });
        }
        writing = false;
    });
    std::vector<std::thread> readers;
    for (int r = 0; r < 8; ++r) {
        readers.emplace_back([&] {
            int last = 0;
            // The second condition makes the readers do some work even if the writer ends before
            // they start: together they go on until at least eight reads are done.
            while (writing || reads.load() < 8) {
                const int count = rowCount();
                // Rows are only added, so a later read on the same thread must not see fewer, such
                // as 4 after 5. A failed read gives -1 and is counted as bad too, since last
                // starts at 0.
                if (count < last || count > rows)
                    ++badReads;
                last = count;
                ++reads;
            }
        });
    }
    writer.join();
    for (auto &t : readers)
        t.join();
    EXPECT_EQ(badReads.load(), 0);
    EXPECT_EQ(rowCount(), rows);
    EXPECT_LE(queue->databaseInPool().size(), 10);
}

TEST_F(ReadWriteQueueTest, TransactionAndSavePointRollback)
{
    queue->inTransaction([](QVRDatabase *db, bool *rollback) {
        db->executeUpdate(QStringLiteral("insert into t values('x', 1)"));
        *rollback = true;
    });
    EXPECT_EQ(rowCount(), 0);

    const QString error = queue->inSavePoint([](QVRDatabase *db, bool *rollback) {
        db->executeUpdate(QStringLiteral("insert into t values('y', 2)"));
        *rollback = true;
    });
    // The save point call returns an error text, not a success flag. A rollback the block asked
    // for is no error, so the text is null.
    EXPECT_TRUE(error.isNull()) << error.toStdString();
    EXPECT_EQ(rowCount(), 0);

    // No transaction was left open: a new one begins and commits normally.
    bool began = false;
    queue->inTransaction([&](QVRDatabase *db, bool *) {
        began = db->executeUpdate(QStringLiteral("insert into t values('z', 3)"));
    });
    EXPECT_TRUE(began);
    EXPECT_EQ(rowCount(), 1);

    // The counter is shared by all queues, being static, and each call takes the next number. That
    // keeps save point names built from it from repeating.
    const qint64 before = QVRDatabaseReadWriteQueue::nextSavePointNumber();
    EXPECT_EQ(QVRDatabaseReadWriteQueue::nextSavePointNumber(), before + 1);
}

TEST_F(ReadWriteQueueTest, TransactionAnswersWhetherItCommitted)
{
    // A deferred foreign key is checked at commit, so this commit fails.
    queue->writeDatabase([](QVRDatabase *db) {
        ASSERT_TRUE(db->executeUpdate(QStringLiteral("pragma foreign_keys=on")));
        ASSERT_TRUE(db->executeUpdate(QStringLiteral("create table parent(id integer primary key)")));
        ASSERT_TRUE(db->executeUpdate(QStringLiteral(
            "create table child(p integer references parent(id) deferrable initially deferred)")));
    });
    // Parent 7 does not exist, but the deferred check lets the insert through and fails the commit
    // instead. The answer must be false, and the valid row in t has to vanish with the rest.
    const bool orphan = queue->inTransaction([](QVRDatabase *db, bool *) {
        ASSERT_NE(db, nullptr);
        EXPECT_TRUE(db->executeUpdate(QStringLiteral("insert into t values('orphan', 1)")));
        EXPECT_TRUE(db->executeUpdate(QStringLiteral("insert into child values(7)")));
    });
    EXPECT_FALSE(orphan);
    EXPECT_EQ(rowCount(), 0);

    const bool rolledBack = queue->inTransaction([](QVRDatabase *db, bool *rollback) {
        db->executeUpdate(QStringLiteral("insert into t values('undone', 1)"));
        *rollback = true;
    });
    // False also stands for a rollback the block asked for, so the answer means committed, not
    // merely free of errors.
    EXPECT_FALSE(rolledBack);

    // The failed commit left no transaction open.
    EXPECT_TRUE(queue->inTransaction(
        [](QVRDatabase *db, bool *) { db->executeUpdate(QStringLiteral("insert into t values('kept', 1)")); }));
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(ReadWriteQueueTest, CloseThenWriteAndReadReopen)
{
    queue->readDatabase([](QVRDatabase *) {});
    ASSERT_EQ(queue->databaseInPool().size(), 1);
    // Holding the shared pointer keeps the reader alive after the close. It can then be asked
    // whether it is open, and its address cannot be given to the new reader compared with it at
    // the end.
    const auto oldReader = queue->databaseInPool().first();
    queue->close();
    EXPECT_TRUE(queue->databaseInPool().isEmpty());
    EXPECT_FALSE(oldReader->isOpen());

    bool wrote = false;
    // No call reopens the queue: the next write does so itself and must still get a database.
    queue->writeDatabase([&](QVRDatabase *db) {
        ASSERT_NE(db, nullptr);
        wrote = db->executeUpdate(QStringLiteral("insert into t values('after', 1)"));
    });
    EXPECT_TRUE(wrote);
    EXPECT_EQ(rowCount(), 1);
    ASSERT_EQ(queue->databaseInPool().size(), 1);
    EXPECT_NE(queue->databaseInPool().first(), oldReader);
}

TEST_F(ReadWriteQueueTest, ReaderReturnedTwiceIsRefused)
{
    queue->readDatabase([](QVRDatabase *) {});
    const auto reader = queue->databaseInPool().first();
    LogCapture log;
    // The reader is already idle. Adding it again would let two reads run on one connection at the
    // same time, so the call answers false and the pool keeps its single entry.
    EXPECT_FALSE(queue->pushDatabaseBackInPool(reader));
    EXPECT_TRUE(log.contains(QStringLiteral("Database already in pool")));
    EXPECT_EQ(queue->databaseInPool().size(), 1);
}

TEST_F(ReadWriteQueueTest, NestedCallsOnTheSameQueueAreRefusedNotDeadlocked)
{
    // The outer function opens a block and runs the given call inside it, passing back its answer;
    // the inner function is that call and answers whether the queue let it run.
    struct Case {
        const char *name;
        std::function<bool(QVRDatabaseReadWriteQueue &, const std::function<bool()> &)> outer;
        std::function<bool(QVRDatabaseReadWriteQueue &)> inner;
    };
    auto write = [](QVRDatabaseReadWriteQueue &q) { return q.writeDatabase([](QVRDatabase *) {}); };
    auto read = [](QVRDatabaseReadWriteQueue &q) { return q.readDatabase([](QVRDatabase *) {}); };
    auto transaction = [](QVRDatabaseReadWriteQueue &q) { return q.inTransaction([](QVRDatabase *, bool *) {}); };
    auto inWrite = [](QVRDatabaseReadWriteQueue &q, const std::function<bool()> &f) {
        // Starts as true so that an outer block that never ran fails the test as well, instead of
        // looking like a refused inner call.
        bool result = true;
        q.writeDatabase([&](QVRDatabase *) { result = f(); });
        return result;
    };
    auto inRead = [](QVRDatabaseReadWriteQueue &q, const std::function<bool()> &f) {
        bool result = true;
        q.readDatabase([&](QVRDatabase *) { result = f(); });
        return result;
    };
    const std::vector<Case> cases = {
        {"read inside write", inWrite, read},
        {"write inside write", inWrite, write},
        {"write inside read", inRead, write},
        {"read inside read", inRead, read},
        {"transaction inside read", inRead, transaction},
    };
    // Each case has its own log capture, so a message from an earlier case cannot satisfy a later
    // one.
    for (const Case &c : cases) {
        LogCapture log;
        QVRDatabaseReadWriteQueue &q = *queue;
        const bool innerRan = c.outer(q, [&] { return c.inner(q); });
        EXPECT_FALSE(innerRan) << c.name;
        EXPECT_TRUE(log.contains(QStringLiteral("Database call refused"))) << c.name;
    }
    // Another queue may be used from inside a block.
    auto other = QVRDatabaseReadWriteQueue::databaseQueueWithPath(dir.filePath(QStringLiteral("other.db")));
    ASSERT_TRUE(other);
    bool otherRan = false;
    queue->writeDatabase([&](QVRDatabase *) { otherRan = other->readDatabase([](QVRDatabase *) {}); });
    EXPECT_TRUE(otherRan);
}

TEST(ReadWriteQueueOpenTest, UnopenablePathAndNonDatabaseFile)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("afile")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    {
        LogCapture log;
        // A folder that is a file cannot hold a database, not even for root.
        EXPECT_FALSE(QVRDatabaseReadWriteQueue::databaseQueueWithPath(dir.filePath(QStringLiteral("afile/x.db"))));
        EXPECT_TRUE(log.contains(QStringLiteral("Could not create database queue for path")));
    }
    // The file must have content, because SQLite takes an empty file for a new database. These
    // bytes lack the header a database starts with, so opening fails.
    const QByteArray garbage(4096, 'z');
    const QString notDb = dir.filePath(QStringLiteral("garbage.db"));
    QFile file(notDb);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(garbage);
    file.close();
    {
        LogCapture log;
        EXPECT_FALSE(QVRDatabaseReadWriteQueue::databaseQueueWithPath(notDb));
        EXPECT_TRUE(log.contains(QStringLiteral("Could not create database queue for path")));
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), garbage) << "the file is left untouched";
}

TEST(ReadWriteQueueOpenTest, OneSharedQueuePerFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.db"));
    auto a = QVRDatabaseReadWriteQueue::sharedQueueForPath(path);
    // The "./" makes the path text differ while naming the same file, so the lookup cannot go by
    // the raw text. Two queues on one file would each have a writer, and their writes would no
    // longer wait in one line.
    auto b = QVRDatabaseReadWriteQueue::sharedQueueForPath(QDir(dir.path()).filePath(QStringLiteral("./shared.db")));
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
}

} // namespace

TEST(ReadWriteQueueOpenTest, NewDatabaseIsOwnerOnlyAndMissingTablesReadAsEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("private.db"));
    auto queue = QVRDatabaseReadWriteQueue::databaseQueueWithPath(path);
    ASSERT_TRUE(queue);
    queue->writeDatabase([](QVRDatabase *db) { db->executeUpdate(QStringLiteral("create table t (a integer)")); });
    // Qt also reports flags for the current user, so the owner bits and the group and other bits
    // are masked and checked apart instead of comparing the whole value.
    const auto mode = QFile::permissions(path);
    EXPECT_EQ(mode & (QFileDevice::ReadOwner | QFileDevice::WriteOwner), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(mode & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());

    // A table nobody created yet: nothing found, and no error line.
    LogCapture log;
    bool empty = false;
    queue->readDatabase([&](QVRDatabase *db) {
        auto rows = db->executeQuery(QStringLiteral("select * from NeverCreatedData where a = ?"), {1});
        // Either no result at all or a result without rows counts as empty.
        empty = !rows || !rows->next();
    });
    EXPECT_TRUE(empty);
    // A launch repair on a fresh install changes or removes nothing, quietly.
    queue->writeDatabase([](QVRDatabase *db) {
        db->executeUpdate(QStringLiteral("update NeverCreatedData set a = ? where a = ?"), {2, 1});
        db->executeUpdate(QStringLiteral("delete from NeverCreatedData where a = ?"), {1});
    });
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
    // Other failures still say so.
    queue->writeDatabase([](QVRDatabase *db) { db->executeUpdate(QStringLiteral("insert into NeverCreatedData values (1)")); });
    EXPECT_TRUE(log.contains(QStringLiteral("DB Error")));
}
