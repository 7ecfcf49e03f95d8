#pragma once

// Dispatch vocabulary of the client: the main queue on Qt's event loop, the
// shared global concurrent queue, serial queues, concurrent queues with
// barrier blocks, operation queues with a width, and delayed blocks.

#include <QString>
#include <functional>
#include <memory>

using DispatchBlock = std::function<void()>;

class DispatchQueue {
public:
    virtual ~DispatchQueue() = default;

    // The main queue runs blocks on the thread of the Qt event loop.
    static std::shared_ptr<DispatchQueue> mainQueue();
    // One shared concurrent queue for background work (default priority).
    static std::shared_ptr<DispatchQueue> globalQueue();
    static std::shared_ptr<DispatchQueue> createSerial(const QString &label);
    static std::shared_ptr<DispatchQueue> createConcurrent(const QString &label);

    virtual QString label() const = 0;
    virtual bool isConcurrent() const = 0;

    virtual void async(DispatchBlock block) = 0;
    // Waits until the block has run. On the main queue, called from the main
    // thread, the block runs in place. Calling sync on a serial queue from a
    // block that queue is running would deadlock: it is refused with a log
    // line and returns false.
    virtual bool sync(DispatchBlock block) = 0;
    // On a concurrent queue a barrier block waits for the running blocks and
    // runs alone; on a serial or the main queue it is a plain block.
    virtual void barrierAsync(DispatchBlock block) = 0;
    virtual bool barrierSync(DispatchBlock block) = 0;
    // Runs the block on this queue after the delay.
    virtual void after(int msec, DispatchBlock block) = 0;
    // True when the calling thread is running a block of this queue.
    virtual bool isCurrent() const = 0;
};

bool isMainThread();
// Shorthands for the main queue.
void dispatchMainAsync(DispatchBlock block);
void dispatchMainSync(DispatchBlock block);
void dispatchAfter(int msec, const std::shared_ptr<DispatchQueue> &queue, DispatchBlock block);
// Runs block(i) for every i in [0, iterations) and returns when all have
// run: on the calling thread and on a few helpers of the global queue, each
// taking the next index left. Blocks must not depend on one another's order.
// A helper that starts late finds nothing left, so the call never waits on
// a busy pool; `grain` is the least number of indexes worth a helper.
void dispatchApply(qsizetype iterations, const std::function<void(qsizetype)> &block, qsizetype grain = 32);
// For the end of a program: waits, at most `msec`, until no background block
// runs, running the main queue meanwhile; true when none runs. A block still
// running while the statics are destroyed would crash.
bool dispatchWaitForBackground(int msec);

// A queue of operations that runs at most `maxConcurrentOperationCount` at once
// on worker threads, in the order they were added.
class OperationQueue {
public:
    explicit OperationQueue(int maxConcurrentOperationCount = 1, const QString &name = {});
    ~OperationQueue();  // waits for running operations
    OperationQueue(const OperationQueue &) = delete;
    OperationQueue &operator=(const OperationQueue &) = delete;

    void setMaxConcurrentOperationCount(int count);
    int maxConcurrentOperationCount() const;
    QString name() const;

    void addOperation(DispatchBlock block);
    // Drops the operations that have not started; running ones finish.
    void cancelAllOperations();
    void waitUntilAllOperationsAreFinished();
    int operationCount() const;  // waiting plus running

private:
    struct Private;
    std::unique_ptr<Private> d;
};
