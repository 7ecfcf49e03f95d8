#include "NSGCDThread.h"

#include "foundation/Log.h"

#include <condition_variable>
#include <mutex>

namespace {

// Set while this thread runs a task that the main thread is waiting for.
thread_local bool t_mainWaitsForThisThread = false;

}  // namespace

void NSGCDThread::dispatchAsync(DispatchBlock task, DispatchBlock complete)
{
    if (!task)
        return;
    if (!isMainThread()) {
        task();
        if (complete)
            complete();
        return;
    }
    DispatchQueue::globalQueue()->async([task = std::move(task), complete = std::move(complete)] {
        task();
        if (complete)
            complete();
    });
}

void NSGCDThread::dispatchSync(DispatchBlock task, DispatchBlock complete)
{
    if (!task)
        return;
    if (!isMainThread()) {
        task();
        if (complete)
            complete();
        return;
    }
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    DispatchQueue::globalQueue()->async([&] {
        t_mainWaitsForThisThread = true;
        task();
        if (complete)
            complete();
        t_mainWaitsForThisThread = false;
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
        finished.notify_all();
    });
    std::unique_lock<std::mutex> lock(mutex);
    finished.wait(lock, [&] { return done; });
}

void NSGCDThread::dispatchSyncInMailThread(DispatchBlock block)
{
    if (!block)
        return;
    if (isMainThread()) {
        block();
        return;
    }
    if (t_mainWaitsForThisThread) {
        // The main thread is blocked until this thread finishes: hopping
        // there would deadlock, and it touches nothing meanwhile.
        Log::warning(QStringLiteral("Main-thread hop while the main thread waits for this thread; running in place"));
        block();
        return;
    }
    dispatchMainSync(std::move(block));
}

std::shared_ptr<DispatchQueue> NSGCDThread::shareConcurrentQueue()
{
    static const std::shared_ptr<DispatchQueue> queue =
        DispatchQueue::createConcurrent(QStringLiteral("GlobalShareConcurrentQueue"));
    return queue;
}
