#pragma once

// Where small pieces of work run: off the main thread when called on it, in
// place when already on a background thread; and synchronous hops onto the
// main thread.

#include "foundation/Dispatch.h"

#include <memory>

class NSGCDThread {
public:
    // On the main thread: queues task then completion (both on one thread of
    // the global queue) and returns at once. Elsewhere: runs both in place
    // before returning. Without a task nothing runs, not even the completion.
    static void dispatchAsync(DispatchBlock task, DispatchBlock complete = {});
    // The same, but on the main thread it waits until both have run.
    static void dispatchSync(DispatchBlock task, DispatchBlock complete = {});
    // Runs the block on the main thread and waits for it; on the main thread
    // it runs at once. When the main thread is itself waiting for the calling
    // thread (a dispatchSync or a sync on a queue this thread is serving),
    // the block runs in place with a log line instead of deadlocking.
    static void dispatchSyncInMailThread(DispatchBlock block);
    // A shared concurrent queue labelled "GlobalShareConcurrentQueue".
    static std::shared_ptr<DispatchQueue> shareConcurrentQueue();
};
