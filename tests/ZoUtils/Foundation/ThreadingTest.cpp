/*
 * Checks which thread dispatched blocks run on and in what order, and how many operations a shared
 * queue runs at once. The first tests call the dispatcher from a plain worker thread, from the
 * main thread and from inside its own task, and record what happened in locals that the blocks
 * capture by reference. The tests therefore wait for their blocks before those locals go out of
 * scope. The queue tests compare the configured widths, then count overlapping operations in two
 * of the queues.
 */
#include "Foundation/GlobalOperationQueue.h"
#include "Foundation/NSGCDThread.h"
#include "TestSupport.h"

#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

TEST(NSGCDThread, OnABackgroundThreadBothBlocksRunInPlaceAndInOrder)
{
    std::vector<int> order;
    std::thread::id taskThread;
    std::thread worker([&] {
        NSGCDThread::dispatchAsync([&] { order.push_back(1); taskThread = std::this_thread::get_id(); },
                                   [&] { order.push_back(2); });
        EXPECT_EQ(order, (std::vector<int>{1, 2}));  // both ran before the call returned
        EXPECT_EQ(taskThread, std::this_thread::get_id());
    });
    worker.join();
}

TEST(NSGCDThread, OnTheMainThreadAsyncReturnsFirstAndCompletesOffMain)
{
    ASSERT_TRUE(isMainThread());
    std::atomic<bool> returned{false};
    std::atomic<bool> taskSawReturn{false};
    std::atomic<bool> completionOnMain{true};
    std::atomic<bool> done{false};
    NSGCDThread::dispatchAsync(
        [&] {
            // Wait until the caller has returned, without relying on timing.
            while (!returned.load())
                QThread::yieldCurrentThread();
            taskSawReturn = true;
        },
        [&] {
            completionOnMain = isMainThread();
            // Set last, so that whoever sees done can also read the other results.
            done = true;
        });
    returned = true;
    ASSERT_TRUE(waitUntil([&] { return done.load(); }, 30000));
    EXPECT_TRUE(taskSawReturn.load());
    EXPECT_FALSE(completionOnMain.load());

    // A missing task runs nothing at all.
    bool completed = false;
    NSGCDThread::dispatchSync({}, [&] { completed = true; });
    EXPECT_FALSE(completed);
}

TEST(NSGCDThread, SyncHopToMainInsideASyncTaskDoesNotDeadlock)
{
    // Plain bools are enough here: each is read after the synchronous call that sets it has
    // returned.
    bool ranInPlace = false;
    bool hopRan = false;
    NSGCDThread::dispatchSyncInMailThread([&] { ranInPlace = isMainThread(); });
    EXPECT_TRUE(ranInPlace);

    // The main thread waits for the task, which asks for the main thread.
    NSGCDThread::dispatchSync([&] {
        EXPECT_FALSE(isMainThread());
        NSGCDThread::dispatchSyncInMailThread([&] { hopRan = true; });
    });
    EXPECT_TRUE(hopRan);

    // From a thread the main thread does not wait for, the block runs on the
    // main thread.
    std::atomic<bool> onMain{false};
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        NSGCDThread::dispatchSyncInMailThread([&] { onMain = isMainThread(); });
        finished = true;
    });
    // Joining first would block the main thread, which has to run the worker's block, and neither
    // would go on.
    ASSERT_TRUE(waitUntil([&] { return finished.load(); }, 30000));
    worker.join();
    EXPECT_TRUE(onMain.load());
    EXPECT_EQ(NSGCDThread::shareConcurrentQueue(), NSGCDThread::shareConcurrentQueue());
    EXPECT_EQ(NSGCDThread::shareConcurrentQueue()->label(), "GlobalShareConcurrentQueue");
}

TEST(GlobalOperationQueue, WidthsAndSharing)
{
    const struct {
        OperationQueue &queue;
        int width;
    } cases[] = {
        {GlobalOperationQueue::baseQueue(), 3},
        {GlobalOperationQueue::downLoadQueue(), 3},
        {GlobalOperationQueue::uploadQueue(), 1},
        {GlobalOperationQueue::imageQueue(), 4},
        {GlobalOperationQueue::dboprationQueue(), 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.queue.maxConcurrentOperationCount(), c.width) << c.queue.name().toStdString();
    // A second upload queue would let two uploads overlap although each queue has width 1.
    EXPECT_EQ(&GlobalOperationQueue::uploadQueue(), &GlobalOperationQueue::uploadQueue());
}

TEST(GlobalOperationQueue, NeverRunsMoreThanItsWidth)
{
    for (OperationQueue *queue : {&GlobalOperationQueue::uploadQueue(), &GlobalOperationQueue::imageQueue()}) {
        std::atomic<int> running{0};
        std::atomic<int> peak{0};
        std::atomic<int> finished{0};
        for (int i = 0; i < 12; ++i) {
            queue->addOperation([&] {
                const int now = ++running;
                int seen = peak.load();
                // Raises peak to now unless another operation has already stored as much. A failed
                // exchange reloads seen, so with now 3 and seen 1 the loop ends once 3 is stored
                // or seen has reached 3.
                while (now > seen && !peak.compare_exchange_weak(seen, now)) {
                }
                // Holds the slot for a while, so that operations allowed to overlap get the chance
                // to.
                QThread::msleep(5);
                --running;
                ++finished;
            });
        }
        queue->waitUntilAllOperationsAreFinished();
        EXPECT_EQ(finished.load(), 12);
        // An upper bound only, since scheduling may never fill all the slots.
        EXPECT_LE(peak.load(), queue->maxConcurrentOperationCount());
    }
}
