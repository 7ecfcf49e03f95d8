/*
 * Exercises the dispatch queues, the main queue, parallel apply and the operation queue with real
 * threads. Blocks report through atomics, locked containers or plain variables that the queue's
 * own ordering protects, and the test reads them after a sync, a barrier, a join or a wait has
 * finished the work. That drain also matters because the blocks hold references to the test's
 * locals. Where a block needs the main queue, the main thread has to turn its event loop or sit in
 * a dispatch wait that serves such blocks. Refusals that are expected to be logged are counted
 * through a captured log sink.
 */
#include "foundation/Dispatch.h"
#include "foundation/Log.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// Guards g_logLines, since a line may be logged on a queue's thread while the test reads on the
// main one.
QMutex g_logMutex;
QStringList g_logLines;

void captureLine(const QString &line)
{
    QMutexLocker locker(&g_logMutex);
    g_logLines.append(line);
}

// Collects log lines for as long as it lives. The lines are global and the destructor removes the
// sink altogether, so two captures must not overlap.
struct LogCapture {
    LogCapture()
    {
        QMutexLocker locker(&g_logMutex);
        // Emptied before the sink goes in, so that counts start from this capture and not from an
        // earlier test's lines.
        g_logLines.clear();
        Log::setSink(&captureLine);
    }
    ~LogCapture() { Log::setSink(nullptr); }
    QStringList lines() const
    {
        // The copy is made under the lock, and the caller can filter it while logging goes on.
        QMutexLocker locker(&g_logMutex);
        return g_logLines;
    }
};

void pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Waits on a plain flag without the event loop (for worker-side waits).
bool spinFor(const std::atomic<bool> &flag, int timeoutMs = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!flag.load()) {
        // Giving up with false turns a block that never comes into a failed check and not a hung
        // test run.
        if (timer.elapsed() > timeoutMs)
            return false;
        pause(1);
    }
    return true;
}

}  // namespace

TEST(DispatchTest, SerialQueueRunsBlocksOneAtATimeInOrder)
{
    auto queue = DispatchQueue::createSerial(QStringLiteral("serial"));
    EXPECT_FALSE(queue->isConcurrent());
    // Has no lock on purpose: the blocks may append to it only because a serial queue never runs
    // two at once.
    std::vector<int> order;
    std::atomic<int> active{0};
    std::atomic<int> maxActive{0};
    for (int i = 0; i < 200; ++i) {
        auto block = [&, i] {
            const int now = ++active;
            maxActive = std::max(maxActive.load(), now);
            order.push_back(i);
            // Blocks 0, 50, 100 and 150 linger, giving those queued behind them a chance to
            // overtake if the queue allowed it.
            if (i % 50 == 0)
                pause(2);
            --active;
        };
        if (i % 3 == 0)
            queue->barrierAsync(block);  // a plain block on a serial queue
        else
            queue->async(block);
    }
    // An empty sync comes back after everything queued before it, so order is complete and no
    // block still refers to the locals.
    ASSERT_TRUE(queue->sync([] {}));
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(order[size_t(i)], i);
    EXPECT_EQ(maxActive.load(), 1);
}

TEST(DispatchTest, ConcurrentQueueRunsBlocksSideBySide)
{
    auto queue = DispatchQueue::createConcurrent(QStringLiteral("concurrent"));
    EXPECT_TRUE(queue->isConcurrent());
    std::atomic<bool> firstStarted{false};
    std::atomic<bool> secondStarted{false};
    std::atomic<bool> firstSawSecond{false};
    // Each block waits for the other to start, which can succeed only if both are running
    // together. Run one after the other, the first would time out and store false.
    queue->async([&] {
        firstStarted = true;
        firstSawSecond = spinFor(secondStarted);
    });
    queue->async([&] {
        secondStarted = true;
        spinFor(firstStarted);
    });
    ASSERT_TRUE(queue->barrierSync([] {}));
    EXPECT_TRUE(firstSawSecond.load());
}

TEST(DispatchTest, BarrierRunsAloneAndHoldsBackLaterBlocks)
{
    auto queue = DispatchQueue::createConcurrent(QStringLiteral("barrier"));
    std::atomic<int> active{0};
    std::atomic<bool> barrierRunning{false};
    std::atomic<int> overlaps{0};
    // A shared counter serves as the clock: a smaller number was taken earlier, whichever thread
    // took it.
    std::atomic<int> sequence{0};
    std::mutex mutex;
    std::vector<std::pair<int, int>> barrierSpans;        // start, end sequence
    std::vector<std::pair<int, int>> blockStarts;         // round, start sequence

    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 12; ++i) {
            queue->async([&, round] {
                const int start = ++sequence;
                ++active;
                // Looked at before and after the pause, so a barrier that starts in the middle of
                // the block is noticed as well.
                if (barrierRunning)
                    ++overlaps;
                pause(1);
                if (barrierRunning)
                    ++overlaps;
                --active;
                std::lock_guard<std::mutex> lock(mutex);
                blockStarts.emplace_back(round, start);
            });
        }
        queue->barrierAsync([&] {
            barrierRunning = true;
            const int start = ++sequence;
            // The same check from the barrier's side: any block still counted as active is an
            // overlap. It is repeated after the pause to catch one let in meanwhile.
            if (active.load() != 0)
                ++overlaps;
            pause(3);
            if (active.load() != 0)
                ++overlaps;
            const int end = ++sequence;
            barrierRunning = false;
            std::lock_guard<std::mutex> lock(mutex);
            // Barriers run in the order they were added, so the entry at index n belongs to round
            // n. The checks below rely on that.
            barrierSpans.emplace_back(start, end);
        });
    }
    // The last barrier drains the queue, after which both vectors can be read without the lock.
    ASSERT_TRUE(queue->barrierSync([&] { EXPECT_EQ(active.load(), 0); }));

    EXPECT_EQ(overlaps.load(), 0);
    ASSERT_EQ(barrierSpans.size(), 5u);
    ASSERT_EQ(blockStarts.size(), 60u);
    // A block of round 1, for instance, must have started after barrierSpans[0] ended and before
    // barrierSpans[1] began.
    for (const auto &[round, start] : blockStarts) {
        // Blocks added before barrier `round` start before it; later ones after the previous barrier ended.
        EXPECT_LT(start, barrierSpans[size_t(round)].first);
        if (round > 0) {
            EXPECT_GT(start, barrierSpans[size_t(round - 1)].second);
        }
    }
}

TEST(DispatchTest, SyncOnOwnSerialQueueIsRefusedNotDeadlocked)
{
    LogCapture capture;
    auto serial = DispatchQueue::createSerial(QStringLiteral("self-sync"));
    std::atomic<bool> innerRan{false};
    bool refused = false;
    bool currentInside = false;
    ASSERT_TRUE(serial->sync([&] {
        currentInside = serial->isCurrent();
        // The inner block could start only after the outer one ended, and the outer one is waiting
        // for it. The call therefore returns false without running the block.
        refused = !serial->sync([&] { innerRan = true; });
    }));
    EXPECT_TRUE(currentInside);
    EXPECT_FALSE(serial->isCurrent());
    EXPECT_TRUE(refused);
    EXPECT_FALSE(innerRan.load());

    // A barrier on a concurrent queue from its own block could never start either.
    auto concurrent = DispatchQueue::createConcurrent(QStringLiteral("self-barrier"));
    bool barrierRefused = false;
    bool plainSyncRan = false;
    // The barrier would wait for the very block that asks for it. A plain sync can run beside that
    // block and is allowed.
    concurrent->sync([&] {
        barrierRefused = !concurrent->barrierSync([] {});
        plainSyncRan = concurrent->sync([] {});
    });
    EXPECT_TRUE(barrierRefused);
    EXPECT_TRUE(plainSyncRan);

    const QStringList lines = capture.lines();
    // One line for each queue: a refusal is logged with the queue's name, and the permitted syncs
    // add no line naming it.
    EXPECT_EQ(lines.filter(QStringLiteral("self-sync")).size(), 1) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("self-barrier")).size(), 1) << lines.join('\n').toStdString();
}

TEST(DispatchTest, IsCurrentFollowsNestedQueues)
{
    auto outer = DispatchQueue::createSerial(QStringLiteral("outer"));
    auto inner = DispatchQueue::createSerial(QStringLiteral("inner"));
    // innerInOuter starts as true because false is expected of it, so the check also proves that
    // the block ran and wrote it.
    bool outerInOuter = false, innerInInner = false, outerInInner = false, innerInOuter = true;
    outer->sync([&] {
        outerInOuter = outer->isCurrent();
        innerInOuter = inner->isCurrent();
        inner->sync([&] {
            innerInInner = inner->isCurrent();
            outerInInner = outer->isCurrent();  // still inside the outer block on this thread
        });
    });
    EXPECT_TRUE(outerInOuter);
    EXPECT_FALSE(innerInOuter);
    EXPECT_TRUE(innerInInner);
    EXPECT_TRUE(outerInInner);

    // A plain bool is enough: it is written before done is set, and read only after done was seen.
    bool globalCurrent = false;
    std::atomic<bool> done{false};
    DispatchQueue::globalQueue()->async([&] {
        globalCurrent = DispatchQueue::globalQueue()->isCurrent();
        done = true;
    });
    ASSERT_TRUE(spinFor(done));
    EXPECT_TRUE(globalCurrent);
    EXPECT_FALSE(DispatchQueue::globalQueue()->isCurrent());
}

// A static object's destructor runs at exit after the thread's own objects
// went: a sync there (a store flushing its file, say) must still know which
// queues the thread runs, and leave the heap sound.
TEST(DispatchTest, ASyncFromAStaticDestructorAtExitStillKnowsItsQueue)
{
    // In this style the child runs the test program afresh up to this statement instead of
    // continuing from a bare fork, which matters in a process that already has queue threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            struct AtExit {
                ~AtExit()
                {
                    auto serial = DispatchQueue::createSerial(QStringLiteral("at-exit"));
                    bool inside = false;
                    bool refused = false;
                    // The same self-sync as in the refusal test, now during exit. The queue must
                    // both recognise itself and refuse, or the process would hang here.
                    serial->sync([&] {
                        inside = serial->isCurrent();
                        refused = !serial->sync([] {});
                    });
                    // Small blocks taken and given back: a heap written after
                    // its release shows here.
                    std::vector<std::unique_ptr<char[]>> blocks;
                    // The sizes go round 8, 16, 24 and 32 bytes, sixteen blocks of each.
                    for (int i = 0; i < 64; ++i)
                        blocks.push_back(std::make_unique<char[]>(8 + i % 4 * 8));
                    blocks.clear();
                    // _Exit does not flush the standard streams, so whatever the child printed is
                    // written out first.
                    std::fflush(nullptr);
                    // Ends the process from inside the destructor, replacing the code 1 given to
                    // std::exit. 0 means that every check held and 3 that one did not, while 1
                    // would show that this line was never reached.
                    std::_Exit(inside && refused && !serial->isCurrent() ? 0 : 3);
                }
            };
            auto serial = DispatchQueue::createSerial(QStringLiteral("before-exit"));
            serial->sync([] {});
            static AtExit atExit;
            std::exit(1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(DispatchTest, MainQueueSyncRunsInPlaceOnTheMainThread)
{
    ASSERT_TRUE(isMainThread());
    bool ran = false;
    // Waiting for the event loop here would hang, since the waiting thread is the one that turns
    // it.
    dispatchMainSync([&] { ran = true; });
    EXPECT_TRUE(ran);  // no event loop turn needed
    EXPECT_TRUE(DispatchQueue::mainQueue()->isCurrent());
}

TEST(DispatchTest, MainQueueSyncFromWorkerWaitsForTheMainThread)
{
    std::atomic<bool> done{false};
    std::atomic<bool> ranOnMain{false};
    std::atomic<bool> returnedAfterRun{false};
    std::thread worker([&] {
        std::atomic<bool> ran{false};
        EXPECT_FALSE(isMainThread());
        EXPECT_FALSE(DispatchQueue::mainQueue()->isCurrent());
        dispatchMainSync([&] {
            // The queue's idea of the main thread has to agree with Qt's, the thread the
            // application object lives in.
            ranOnMain = isMainThread() && QThread::currentThread() == qApp->thread();
            ran = true;
        });
        // Read straight after the call: it is true only if dispatchMainSync waited for the block.
        // The block writes to a local of this worker, so an early return would also leave it a
        // dead reference.
        returnedAfterRun = ran.load();
        done = true;
    });
    // The main thread has to turn its events before joining. With a join first, the worker would
    // wait for the main thread and the main thread for the worker.
    EXPECT_TRUE(waitUntil([&] { return done.load(); }, 30000));
    worker.join();
    EXPECT_TRUE(ranOnMain.load());
    EXPECT_TRUE(returnedAfterRun.load());
}

TEST(DispatchTest, MainQueueAsyncKeepsOrderAcrossThreads)
{
    // Needs no lock, as every block appends on the main thread, whichever thread queued it.
    std::vector<int> order;
    dispatchMainAsync([&] { order.push_back(0); });
    std::thread worker([&] {
        for (int i = 1; i <= 50; ++i)
            dispatchMainAsync([&order, i] { order.push_back(i); });
    });
    // Joining without turning events is fine here, because an async call does not wait for its
    // block. All 51 blocks are then queued, with 0 ahead because it was added before the worker
    // existed.
    worker.join();
    EXPECT_TRUE(order.empty());  // never in place, even from the main thread
    ASSERT_TRUE(waitUntil([&] { return order.size() == 51; }, 30000));
    for (int i = 0; i <= 50; ++i)
        EXPECT_EQ(order[size_t(i)], i);
}

TEST(DispatchTest, MainSyncFromABlockTheMainThreadWaitsOnDoesNotDeadlock)
{
    LogCapture capture;
    auto queue = DispatchQueue::createSerial(QStringLiteral("main-waits"));
    std::atomic<bool> started{false};
    std::atomic<bool> mainBlockRan{false};
    queue->async([&] {
        started = true;
        // Gives the main thread time to enter its own sync below, so that the request most likely
        // meets it already blocked.
        pause(20);
        dispatchMainSync([&] { mainBlockRan = true; });
    });
    ASSERT_TRUE(spinFor(started));
    bool laterRan = false;
    // The main thread blocks here while the running block asks it for a sync.
    ASSERT_TRUE(queue->sync([&] { laterRan = true; }));
    EXPECT_TRUE(mainBlockRan.load());
    EXPECT_TRUE(laterRan);
    // The log line shows that the block took the special way out and not the ordinary one through
    // the event loop.
    EXPECT_EQ(capture.lines().filter(QStringLiteral("running in place")).size(), 1);
    // Events posted for the block already run must not run it twice.
    QCoreApplication::processEvents();
}

TEST(DispatchTest, AfterRunsOnTheQueueNoEarlierThanTheDelay)
{
    auto queue = DispatchQueue::createSerial(QStringLiteral("delayed"));
    // Started before the delay is requested, so the measured time can never be shorter than the
    // real delay.
    QElapsedTimer timer;
    timer.start();
    // -1 stands for not run yet. The block stores onQueue first and elapsed last, so once the wait
    // sees a time the other result is there too.
    std::atomic<qint64> elapsed{-1};
    std::atomic<bool> onQueue{false};
    dispatchAfter(30, queue, [&] {
        onQueue = queue->isCurrent();
        elapsed = timer.elapsed();
    });
    std::atomic<bool> mainRan{false};
    std::atomic<bool> mainOnMain{false};
    DispatchQueue::mainQueue()->after(10, [&] {
        mainOnMain = isMainThread();
        mainRan = true;
    });
    ASSERT_TRUE(waitUntil([&] { return elapsed.load() >= 0 && mainRan.load(); }, 30000));
    // Only the lower bound is checked, as a busy machine may run the block later.
    EXPECT_GE(elapsed.load(), 30);
    EXPECT_TRUE(onQueue.load());
    EXPECT_TRUE(mainOnMain.load());
}

// Every index runs exactly once, on the calling thread and helpers, and the
// call returns only when all have run; a block may apply again inside.
TEST(DispatchTest, ApplyRunsEveryIndexOnceAndReturnsWhenAllHaveRun)
{
    // 0 must return without calling the block, 31 stays on the calling thread, and 400 is enough
    // for helpers to join.
    for (const qsizetype count : {qsizetype(0), qsizetype(1), qsizetype(31), qsizetype(400)}) {
        std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
        std::mutex mutex;
        std::set<std::thread::id> threads;
        dispatchApply(count, [&](qsizetype i) {
            // Without a pause the caller might finish all the indexes before a helper wakes, and
            // the thread count below would prove nothing.
            if (count > 100)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            runs[size_t(i)].fetch_add(1);
            std::lock_guard<std::mutex> guard(mutex);
            threads.insert(std::this_thread::get_id());
        });
        for (qsizetype i = 0; i < count; ++i) {
            EXPECT_EQ(runs[size_t(i)].load(), 1) << count << " " << i;
        }
        // The caller works on indexes itself and does not merely wait for helpers.
        if (count > 0) {
            EXPECT_TRUE(threads.count(std::this_thread::get_id())) << count;
        }
        if (count == 400 && QThread::idealThreadCount() > 1) {
            EXPECT_GT(threads.size(), 1u);
        }
        if (count == 31) {
            EXPECT_EQ(threads.size(), 1u);  // too few to be worth a helper
        }
    }

    std::atomic<int> inner{0};
    // 100 outer indexes with 40 inner ones each make 4000. An inner apply may run on a helper, so
    // it must not depend on another helper becoming free, or the nested calls could wait on one
    // another.
    dispatchApply(100, [&](qsizetype) { dispatchApply(40, [&](qsizetype) { inner.fetch_add(1); }, 8); }, 8);
    EXPECT_EQ(inner.load(), 4000);
}

// Off the main thread an apply leaves one of the processors its thread may
// use to the main thread: a helper there would share the main thread's
// processor while the caller waits for it.
TEST(DispatchTest, ApplyOffTheMainThreadLeavesAProcessorToTheMainThread)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    QList<int> cpus;
    // Takes the first three processors this thread may use. Their numbers need not be consecutive,
    // so they are collected and not assumed to be 0, 1 and 2.
    for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 3; ++cpu) {
        if (CPU_ISSET(cpu, &allowed))
            cpus.append(cpu);
    }
    if (cpus.size() < 3)
        GTEST_SKIP() << "needs three processors";
    for (const int processors : {2, 3}) {
        std::set<std::thread::id> threads;
        int ideal = 0;
        // Only this caller thread is narrowed; helpers keep the process's set.
        std::thread caller([&] {
            cpu_set_t some;
            CPU_ZERO(&some);
            for (int i = 0; i < processors; ++i)
                CPU_SET(cpus.at(i), &some);
            // On failure ideal stays 0, and the assertion after the join reports it from the main
            // thread.
            if (sched_setaffinity(0, sizeof some, &some) != 0)
                return;
            // Read on the narrowed thread, because the count has to follow the affinity of the
            // thread that asks.
            ideal = QThread::idealThreadCount();
            std::mutex mutex;
            dispatchApply(400, [&](qsizetype) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                std::lock_guard<std::mutex> guard(mutex);
                threads.insert(std::this_thread::get_id());
            });
        });
        // After the join the plain variables ideal and threads can be read here without a lock.
        caller.join();
        ASSERT_EQ(ideal, processors) << "the processors a thread may use";
        // One processor is left out of the count: 2 - 1 gives the caller alone, 3 - 1 the caller
        // and one helper.
        if (processors == 2)
            EXPECT_EQ(threads.size(), 1u) << "the caller alone";
        else
            EXPECT_EQ(threads.size(), 2u) << "the caller and one helper";
    }
}

// Several callers at once, each with helpers for every index (the picture
// strips ask for that), share the pool without mixing their indexes up.
TEST(DispatchTest, ApplyRunsEveryIndexOnceAlsoFromSeveralThreads)
{
    constexpr int kCallers = 6;
    constexpr int kItems = 37;
    // Each caller has a row of its own, so an index handed to the wrong caller's block shows up as
    // a wrong count in some row.
    std::atomic<int> runs[kCallers][kItems] = {};
    QList<QThread *> callers;
    for (int c = 0; c < kCallers; ++c) {
        callers.append(QThread::create([&runs, c] {
            // Successive rounds ask for 37, 18 and 12 items, so applies of different lengths are
            // in the pool at the same time.
            for (int round = 0; round < 20; ++round)
                dispatchApply(
                    kItems / (round % 3 + 1), [&runs, c](qsizetype i) { runs[c][i].fetch_add(1); }, 1);
        }));
        callers.last()->start();
    }
    for (QThread *t : callers) {
        // A QThread must have finished before it is deleted.
        t->wait();
        delete t;
    }
    for (int c = 0; c < kCallers; ++c) {
        for (int i = 0; i < kItems; ++i) {
            // Rounds cover [0, 37), [0, 18) or [0, 12): 7, 7 and 6 of the 20.
            const int expected = 7 + (i < 18 ? 7 : 0) + (i < 12 ? 6 : 0);
            // Index 5 lies in all the rounds and expects 20, index 15 expects 14, and index 30
            // expects 7.
            EXPECT_EQ(runs[c][i].load(), expected) << c << " " << i;
        }
    }
}

TEST(DispatchTest, OperationQueueNeverExceedsItsWidthAndStartsInOrder)
{
    for (const int width : {1, 3}) {
        OperationQueue queue(width, QStringLiteral("ops"));
        EXPECT_EQ(queue.maxConcurrentOperationCount(), width);
        std::atomic<int> active{0};
        std::atomic<int> maxActive{0};
        std::mutex mutex;
        std::vector<int> starts;
        const int count = 40;
        for (int i = 0; i < count; ++i) {
            queue.addOperation([&, i] {
                const int now = ++active;
                int seen = maxActive.load();
                // A failed exchange reloads seen with the current peak, so the loop ends once this
                // count is stored or a peak at least as high is there. A plain load and store
                // could overwrite a higher value from another thread.
                while (now > seen && !maxActive.compare_exchange_weak(seen, now)) {
                }
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    starts.push_back(i);
                }
                pause(2);
                --active;
            });
        }
        // The operations refer to locals of this loop pass, so they must all be done before it
        // ends.
        queue.waitUntilAllOperationsAreFinished();
        EXPECT_EQ(queue.operationCount(), 0);
        EXPECT_LE(maxActive.load(), width);
        // The size is settled first because the loop below indexes by position. With width 3,
        // operation 5 can be recorded at position 3 at the earliest: five came before it, and at
        // most two of those have yet to record themselves.
        ASSERT_EQ(starts.size(), size_t(count));
        // Operation k is admitted only after all earlier ones, and at most
        // width - 1 others run beside it, so it starts at most that far early.
        for (int pos = 0; pos < count; ++pos)
            EXPECT_GE(pos, starts[size_t(pos)] - (width - 1)) << "width " << width;
    }
}

TEST(DispatchTest, OperationQueueCancelDropsOnlyWaitingOperations)
{
    OperationQueue queue(1);
    std::atomic<bool> release{false};
    std::atomic<bool> firstStarted{false};
    std::atomic<int> ran{0};
    // Occupies the single place until released, which keeps the five operations added next
    // waiting.
    queue.addOperation([&] {
        firstStarted = true;
        spinFor(release);
        ++ran;
    });
    for (int i = 0; i < 5; ++i)
        queue.addOperation([&] { ++ran; });
    // Cancelling before the first operation has started could drop it along with the others.
    ASSERT_TRUE(spinFor(firstStarted));
    // The count covers the running operation and the waiting ones, 1 + 5. Cancelling takes away
    // the five and leaves the one that runs.
    EXPECT_EQ(queue.operationCount(), 6);
    queue.cancelAllOperations();
    EXPECT_EQ(queue.operationCount(), 1);
    release = true;
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ran.load(), 1);

    queue.setMaxConcurrentOperationCount(0);  // clamped: a queue always runs something
    EXPECT_EQ(queue.maxConcurrentOperationCount(), 1);
    // Cancelling dropped only what was queued then. The queue still takes new work, bringing ran
    // from 1 to 2.
    queue.addOperation([&] { ++ran; });
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ran.load(), 2);
}

TEST(DispatchTest, OperationQueueDestructorFinishesAddedOperations)
{
    std::atomic<int> ran{0};
    {
        // The inner scope makes the destructor run before the check. ran lives outside it, because
        // operations still write to it while the destructor waits.
        OperationQueue queue(2);
        for (int i = 0; i < 10; ++i)
            queue.addOperation([&] {
                pause(1);
                ++ran;
            });
    }
    EXPECT_EQ(ran.load(), 10);
}

TEST(DispatchTest, WaitingForBackgroundLetsRunningBlocksFinishThroughTheMainQueue)
{
    std::atomic<bool> finished{false};
    std::atomic<bool> release{false};
    DispatchQueue::globalQueue()->async([&] {
        // Holds the block in the background until the first wait has run out, so that result does
        // not depend on timing.
        while (!release.load())
            QThread::msleep(5);
        // A block that needs the main queue on its way out.
        dispatchMainSync([] {});
        // Set after the main sync, so it also shows that the sync returned.
        finished = true;
    });
    // Still held: the wait gives up at its limit.
    EXPECT_FALSE(dispatchWaitForBackground(100));
    release = true;
    // The main thread is inside this call when the block asks for the main queue. The wait has to
    // serve that request, or each side would wait for the other until the limit and the result
    // would be false.
    EXPECT_TRUE(dispatchWaitForBackground(5000));
    EXPECT_TRUE(finished.load());
}
