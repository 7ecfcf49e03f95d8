/*
 * Pairs an operation queue with a list of its unfinished requests. A request is listed when added,
 * its operation blocks in start(), and the same operation then takes it off the list.
 */
#include "Network/QVRRequestQueue.h"

#include "Foundation/GlobalOperationQueue.h"
#include "foundation/Dispatch.h"

#include <QMutex>

struct QVRRequestQueue::Private {
    OperationQueue *queue = nullptr;
    mutable QMutex lock;
    QList<QVRHttpRequestPtr> operations;
};

QVRRequestQueue::QVRRequestQueue(OperationQueue &queue) : d(std::make_shared<Private>()) { d->queue = &queue; }

QVRRequestQueue::~QVRRequestQueue() = default;

void QVRRequestQueue::addOperation(const QVRHttpRequestPtr &request)
{
    if (!request)
        return;
    {
        QMutexLocker locker(&d->lock);
        // Listed before it is queued: a quick worker could otherwise remove it first, and the late
        // append would leave it listed for good.
        d->operations.append(request);
    }
    // The operation may outlive this object. It holds the request itself, so the transfer still
    // runs and only the removal is skipped.
    std::weak_ptr<Private> weak = d;
    d->queue->addOperation([weak, request] {
        request->start();
        if (auto d = weak.lock()) {
            QMutexLocker locker(&d->lock);
            d->operations.removeOne(request);
        }
    });
}

QList<QVRHttpRequestPtr> QVRRequestQueue::operations() const
{
    QMutexLocker locker(&d->lock);
    // A copy, so callers walk it without the lock.
    return d->operations;
}

// The process's shared transfer queues (their widths live there).
QVRRequestQueue &QVRRequestQueue::baseQueue()
{
    static QVRRequestQueue *shared = new QVRRequestQueue(GlobalOperationQueue::baseQueue());
    return *shared;
}

QVRRequestQueue &QVRRequestQueue::downLoadQueue()
{
    static QVRRequestQueue *shared = new QVRRequestQueue(GlobalOperationQueue::downLoadQueue());
    return *shared;
}

QVRRequestQueue &QVRRequestQueue::uploadQueue()
{
    static QVRRequestQueue *shared = new QVRRequestQueue(GlobalOperationQueue::uploadQueue());
    return *shared;
}
