#include "Dispatch.h"

#include "Log.h"
#include "RunningMarks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The thread that first loaded this file: the main thread when no
// QCoreApplication exists yet (static initialisation runs there).
const std::thread::id s_initialThread = std::this_thread::get_id();

// Queues (and operation queues) whose blocks the calling thread is running.
using ContextScope = RunningMark<void>;

bool threadRuns(const void *context)
{
    return ContextScope::runs(context);
}

// What the main thread is blocked on (a queue it syncs on, an operation queue
// it waits for), so a block of that queue asking the main thread for a sync
// runs in place instead of deadlocking.
std::atomic<const void *> s_mainWaitingOn{nullptr};

struct MainWaitScope {
    explicit MainWaitScope(const void *context)
    {
        if (isMainThread()) {
            active = true;
            previous = s_mainWaitingOn.exchange(context);
        }
    }
    ~MainWaitScope()
    {
        if (active)
            s_mainWaitingOn.store(previous);
    }
    MainWaitScope(const MainWaitScope &) = delete;
    MainWaitScope &operator=(const MainWaitScope &) = delete;
    bool active = false;
    const void *previous = nullptr;
};

void runGuarded(const DispatchBlock &block, const QString &where)
{
    if (!block)
        return;
    try {
        block();
    } catch (const std::exception &e) {
        Log::error(QStringLiteral("A block on %1 threw: %2").arg(where, QString::fromUtf8(e.what())));
    } catch (...) {
        Log::error(QStringLiteral("A block on %1 threw").arg(where));
    }
}

// Worker threads for every queue but the main one. Wide, so blocks that wait
// on other queues do not starve the pool; each queue limits its own width.
QThreadPool &workerPool();

// A block still running when the program ends would paint or write into an
// application being torn down: the end waits for the running blocks (at the
// quit, else when the application goes), bounded in case one waits on the
// main thread.
void finishWorkers()
{
    workerPool().waitForDone(5000);
}

QThreadPool &workerPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;  // lives until exit: blocks may still run then
        p->setMaxThreadCount(512);
        p->setExpiryTimeout(30000);
        qAddPostRoutine(finishWorkers);
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, finishWorkers);
        return p;
    }();
    return *pool;
}

// ---------------------------------------------------------------------------
// Delayed blocks: one timer thread hands due blocks to their queues.

class DelayScheduler {
public:
    static DelayScheduler &instance()
    {
        static DelayScheduler *scheduler = new DelayScheduler;  // never destroyed: the thread outlives statics
        return *scheduler;
    }

    void schedule(int msec, std::shared_ptr<DispatchQueue> queue, DispatchBlock block)
    {
        const auto due = Clock::now() + std::chrono::milliseconds(std::max(0, msec));
        std::lock_guard<std::mutex> lock(m_mutex);
        m_items.emplace(due, Entry{std::move(queue), std::move(block)});
        if (!m_started) {
            m_started = true;
            std::thread([this] { loop(); }).detach();
        }
        m_cv.notify_all();
    }

private:
    struct Entry {
        std::shared_ptr<DispatchQueue> queue;
        DispatchBlock block;
    };

    void loop()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (m_items.empty()) {
                m_cv.wait(lock);
                continue;
            }
            const auto due = m_items.begin()->first;
            if (Clock::now() < due) {
                m_cv.wait_until(lock, due);
                continue;
            }
            Entry entry = std::move(m_items.begin()->second);
            m_items.erase(m_items.begin());
            lock.unlock();
            entry.queue->async(std::move(entry.block));
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::multimap<Clock::time_point, Entry> m_items;  // equal due times keep their order
    bool m_started = false;
};

// ---------------------------------------------------------------------------
// The main queue.

struct MainSyncState {
    std::mutex mutex;
    std::condition_variable cv;
    bool claimed = false;
    bool done = false;
};

class MainQueue final : public DispatchQueue, public std::enable_shared_from_this<MainQueue> {
public:
    QString label() const override { return QStringLiteral("main"); }
    bool isConcurrent() const override { return false; }

    void async(DispatchBlock block) override
    {
        QCoreApplication *app = QCoreApplication::instance();
        std::vector<DispatchBlock> toPost;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!app) {
                // Kept until an application exists; posted ahead of later blocks.
                m_heldBack.push_back(std::move(block));
                if (!m_warned) {
                    m_warned = true;
                    Log::warning(QStringLiteral("Main queue used before the application exists; blocks wait for it"));
                }
                return;
            }
            toPost.swap(m_heldBack);
            toPost.push_back(std::move(block));
            // Posting under the lock keeps the order of blocks from different threads.
            for (DispatchBlock &b : toPost)
                post(app, std::move(b));
        }
    }

    bool sync(DispatchBlock block) override
    {
        if (isMainThread()) {
            runGuarded(block, label());
            return true;
        }
        if (!QCoreApplication::instance()) {
            Log::warning(QStringLiteral("Main queue sync without an application; running on the calling thread"));
            runGuarded(block, label());
            return true;
        }
        auto state = std::make_shared<MainSyncState>();
        auto shared = std::make_shared<DispatchBlock>(std::move(block));
        async([state, shared] {
            {
                std::lock_guard<std::mutex> lock(state->mutex);
                if (state->claimed)
                    return;
                state->claimed = true;
            }
            runGuarded(*shared, QStringLiteral("main"));
            std::lock_guard<std::mutex> lock(state->mutex);
            state->done = true;
            state->cv.notify_all();
        });
        std::unique_lock<std::mutex> lock(state->mutex);
        for (;;) {
            if (state->cv.wait_for(lock, std::chrono::milliseconds(20), [&] { return state->done; }))
                return true;
            if (state->claimed)
                continue;  // the main thread is running it
            const void *mainWaits = s_mainWaitingOn.load();
            const bool mainBlockedOnUs = threadRuns(mainWaits);
            const bool noApplication = !QCoreApplication::instance();
            if (mainBlockedOnUs || noApplication) {
                state->claimed = true;
                lock.unlock();
                Log::warning(mainBlockedOnUs
                                 ? QStringLiteral("Main queue sync while the main thread waits on this thread; "
                                                  "running in place to avoid a deadlock")
                                 : QStringLiteral("Main queue sync after the application ended; running in place"));
                runGuarded(*shared, label());
                return true;
            }
        }
    }

    void barrierAsync(DispatchBlock block) override { async(std::move(block)); }
    bool barrierSync(DispatchBlock block) override { return sync(std::move(block)); }

    void after(int msec, DispatchBlock block) override
    {
        DelayScheduler::instance().schedule(msec, shared_from_this(), std::move(block));
    }

    bool isCurrent() const override { return isMainThread(); }

private:
    static void post(QCoreApplication *app, DispatchBlock block)
    {
        QMetaObject::invokeMethod(
            app, [b = std::move(block)] { runGuarded(b, QStringLiteral("main")); }, Qt::QueuedConnection);
    }

    std::mutex m_mutex;
    std::vector<DispatchBlock> m_heldBack;
    bool m_warned = false;
};

// ---------------------------------------------------------------------------
// Serial (width 1) and concurrent queues on the worker pool. Blocks are
// admitted in the order they arrived; a barrier waits for the running blocks,
// runs alone and holds back everything after it.

struct SyncGate {
    std::mutex mutex;
    std::condition_variable cv;
    bool admitted = false;
};

class WorkerQueue final : public DispatchQueue, public std::enable_shared_from_this<WorkerQueue> {
public:
    WorkerQueue(const QString &label, int width, bool concurrent)
        : m_label(label), m_width(std::max(1, width)), m_concurrent(concurrent)
    {
    }

    QString label() const override { return m_label; }
    bool isConcurrent() const override { return m_concurrent; }

    void async(DispatchBlock block) override { enqueue(Item{std::move(block), false, nullptr}); }
    void barrierAsync(DispatchBlock block) override { enqueue(Item{std::move(block), m_concurrent, nullptr}); }
    bool sync(DispatchBlock block) override { return syncImpl(std::move(block), false); }
    bool barrierSync(DispatchBlock block) override { return syncImpl(std::move(block), m_concurrent); }

    void after(int msec, DispatchBlock block) override
    {
        DelayScheduler::instance().schedule(msec, shared_from_this(), std::move(block));
    }

    bool isCurrent() const override { return threadRuns(this); }

private:
    struct Item {
        DispatchBlock block;
        bool barrier;
        std::shared_ptr<SyncGate> gate;  // set for sync: the caller runs the block
    };

    bool syncImpl(DispatchBlock block, bool barrier)
    {
        if (isCurrent()) {
            if (!m_concurrent || barrier) {
                Log::error(QStringLiteral("Refused %1 on queue \"%2\" from its own block: it would deadlock")
                               .arg(barrier ? QStringLiteral("barrier sync") : QStringLiteral("sync"), m_label));
                return false;
            }
            // A concurrent queue already admitted this thread: run alongside.
            runGuarded(block, m_label);
            return true;
        }
        auto gate = std::make_shared<SyncGate>();
        enqueue(Item{{}, barrier, gate});
        {
            MainWaitScope waiting(this);
            std::unique_lock<std::mutex> lock(gate->mutex);
            gate->cv.wait(lock, [&] { return gate->admitted; });
        }
        {
            ContextScope scope(this);
            runGuarded(block, m_label);
        }
        finished(barrier);
        return true;
    }

    void enqueue(Item item)
    {
        std::vector<Item> admitted;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pending.push_back(std::move(item));
            admitLocked(admitted);
        }
        start(std::move(admitted));
    }

    void finished(bool barrier)
    {
        std::vector<Item> admitted;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_running;
            if (barrier)
                m_barrierRunning = false;
            admitLocked(admitted);
        }
        start(std::move(admitted));
    }

    void admitLocked(std::vector<Item> &admitted)
    {
        while (!m_pending.empty() && !m_barrierRunning) {
            const Item &front = m_pending.front();
            if (front.barrier ? m_running > 0 : m_running >= m_width)
                break;
            ++m_running;
            if (front.barrier)
                m_barrierRunning = true;
            admitted.push_back(std::move(m_pending.front()));
            m_pending.pop_front();
        }
    }

    void start(std::vector<Item> admitted)
    {
        for (Item &item : admitted) {
            if (item.gate) {
                std::lock_guard<std::mutex> lock(item.gate->mutex);
                item.gate->admitted = true;
                item.gate->cv.notify_all();
                continue;
            }
            workerPool().start([self = shared_from_this(), block = std::move(item.block), barrier = item.barrier] {
                {
                    ContextScope scope(self.get());
                    runGuarded(block, self->m_label);
                }
                self->finished(barrier);
            });
        }
    }

    const QString m_label;
    const int m_width;
    const bool m_concurrent;
    std::mutex m_mutex;
    std::deque<Item> m_pending;
    int m_running = 0;
    bool m_barrierRunning = false;
};

int globalWidth()
{
    return std::max(4, QThread::idealThreadCount());
}

}  // namespace

// ---------------------------------------------------------------------------

std::shared_ptr<DispatchQueue> DispatchQueue::mainQueue()
{
    static const std::shared_ptr<DispatchQueue> queue = std::make_shared<MainQueue>();
    return queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::globalQueue()
{
    static const std::shared_ptr<DispatchQueue> queue =
        std::make_shared<WorkerQueue>(QStringLiteral("global"), globalWidth(), true);
    return queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::createSerial(const QString &label)
{
    return std::make_shared<WorkerQueue>(label, 1, false);
}

std::shared_ptr<DispatchQueue> DispatchQueue::createConcurrent(const QString &label)
{
    // Wide enough for blocks that wait on each other, bounded so a flood of
    // blocks does not become a flood of threads.
    return std::make_shared<WorkerQueue>(label, std::max(64, globalWidth()), true);
}

bool isMainThread()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        return QThread::currentThread() == app->thread();
    return std::this_thread::get_id() == s_initialThread;
}

void dispatchMainAsync(DispatchBlock block)
{
    DispatchQueue::mainQueue()->async(std::move(block));
}

void dispatchMainSync(DispatchBlock block)
{
    DispatchQueue::mainQueue()->sync(std::move(block));
}

void dispatchAfter(int msec, const std::shared_ptr<DispatchQueue> &queue, DispatchBlock block)
{
    if (!queue) {
        Log::error(QStringLiteral("dispatchAfter without a queue"));
        return;
    }
    queue->after(msec, std::move(block));
}

namespace {

// What the caller of dispatchApply and its helpers share. Helpers may
// outlive the call: they hold the state, and touch the block only for an
// index they took while the call still waits for them.
struct ApplyState {
    explicit ApplyState(qsizetype n, const std::function<void(qsizetype)> &b) : count(n), block(&b) {}
    const qsizetype count;
    const std::function<void(qsizetype)> *block;
    std::atomic<qsizetype> next{0};
    std::mutex mutex;
    std::condition_variable idle;
    int working = 0;  // helpers inside the loop

    void work()
    {
        for (qsizetype i = next.fetch_add(1); i < count; i = next.fetch_add(1))
            (*block)(i);
    }

    void help()
    {
        {
            std::lock_guard<std::mutex> guard(mutex);
            if (next.load() >= count)
                return;
            ++working;
        }
        work();
        std::lock_guard<std::mutex> guard(mutex);
        if (--working == 0)
            idle.notify_all();
    }
};

}  // namespace

void dispatchApply(qsizetype iterations, const std::function<void(qsizetype)> &block, qsizetype grain)
{
    if (iterations <= 0 || !block)
        return;
    // Off the main thread one processor is left to it: a helper sharing the
    // main thread's processor while the caller waits for it would take that
    // thread off for whole scheduler ticks.
    const int processors = QThread::idealThreadCount() - (isMainThread() ? 0 : 1);
    const int width = std::clamp(processors, 1, 4);
    const qsizetype helpers = std::min<qsizetype>(width - 1, iterations / std::max<qsizetype>(grain, 1));
    if (helpers <= 0) {
        for (qsizetype i = 0; i < iterations; ++i)
            block(i);
        return;
    }
    auto state = std::make_shared<ApplyState>(iterations, block);
    for (qsizetype h = 0; h < helpers; ++h)
        DispatchQueue::globalQueue()->async([state] { state->help(); });
    state->work();
    // Every index is taken: wait for the helpers still running one.
    std::unique_lock<std::mutex> lock(state->mutex);
    state->idle.wait(lock, [&] { return state->working == 0; });
}

// ---------------------------------------------------------------------------
// OperationQueue

namespace {

struct OperationState : std::enable_shared_from_this<OperationState> {
    mutable std::mutex mutex;
    std::condition_variable idle;
    std::deque<DispatchBlock> waiting;
    int running = 0;
    int width = 1;
    QString name;

    void pumpLocked(std::vector<DispatchBlock> &toStart)
    {
        while (!waiting.empty() && running < width) {
            ++running;
            toStart.push_back(std::move(waiting.front()));
            waiting.pop_front();
        }
    }

    void start(std::vector<DispatchBlock> toStart)
    {
        for (DispatchBlock &block : toStart) {
            workerPool().start([self = shared_from_this(), b = std::move(block)] {
                {
                    ContextScope scope(self.get());
                    runGuarded(b, self->name.isEmpty() ? QStringLiteral("operation queue") : self->name);
                }
                std::vector<DispatchBlock> next;
                {
                    std::lock_guard<std::mutex> lock(self->mutex);
                    --self->running;
                    self->pumpLocked(next);
                    if (self->running == 0 && self->waiting.empty())
                        self->idle.notify_all();
                }
                self->start(std::move(next));
            });
        }
    }

    void waitIdle()
    {
        if (threadRuns(this)) {
            Log::error(QStringLiteral("Refused to wait for operation queue \"%1\" from its own operation: "
                                      "it would deadlock")
                           .arg(name));
            return;
        }
        MainWaitScope waitingScope(this);
        std::unique_lock<std::mutex> lock(mutex);
        idle.wait(lock, [&] { return running == 0 && waiting.empty(); });
    }
};

}  // namespace

struct OperationQueue::Private {
    std::shared_ptr<OperationState> state = std::make_shared<OperationState>();
};

OperationQueue::OperationQueue(int maxConcurrentOperationCount, const QString &name) : d(std::make_unique<Private>())
{
    d->state->width = std::max(1, maxConcurrentOperationCount);
    d->state->name = name;
}

OperationQueue::~OperationQueue()
{
    // Operations already added still run: dropping them could lose work.
    d->state->waitIdle();
}

void OperationQueue::setMaxConcurrentOperationCount(int count)
{
    std::vector<DispatchBlock> toStart;
    {
        std::lock_guard<std::mutex> lock(d->state->mutex);
        d->state->width = std::max(1, count);
        d->state->pumpLocked(toStart);
    }
    d->state->start(std::move(toStart));
}

int OperationQueue::maxConcurrentOperationCount() const
{
    std::lock_guard<std::mutex> lock(d->state->mutex);
    return d->state->width;
}

QString OperationQueue::name() const
{
    return d->state->name;
}

void OperationQueue::addOperation(DispatchBlock block)
{
    if (!block)
        return;
    std::vector<DispatchBlock> toStart;
    {
        std::lock_guard<std::mutex> lock(d->state->mutex);
        d->state->waiting.push_back(std::move(block));
        d->state->pumpLocked(toStart);
    }
    d->state->start(std::move(toStart));
}

void OperationQueue::cancelAllOperations()
{
    std::deque<DispatchBlock> dropped;
    std::lock_guard<std::mutex> lock(d->state->mutex);
    dropped.swap(d->state->waiting);
    if (d->state->running == 0)
        d->state->idle.notify_all();
}

void OperationQueue::waitUntilAllOperationsAreFinished()
{
    d->state->waitIdle();
}

int OperationQueue::operationCount() const
{
    std::lock_guard<std::mutex> lock(d->state->mutex);
    return int(d->state->waiting.size()) + d->state->running;
}

bool dispatchWaitForBackground(int msec)
{
    QElapsedTimer waited;
    waited.start();
    const bool pump = QCoreApplication::instance() && isMainThread();
    while (workerPool().activeThreadCount() > 0) {
        if (waited.elapsed() >= msec)
            return false;
        // Running blocks may wait on the main queue.
        if (pump)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
