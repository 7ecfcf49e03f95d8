#pragma once

// The HTTP client's view of one shared operation queue: it puts requests on
// the queue and keeps the list of those still waiting or running, which the
// duplicate guard walks.

#include "Network/QVRHttpRequest.h"

#include <QList>
#include <memory>

class OperationQueue;

class QVRRequestQueue {
public:
    // The shared queues: requests (3 at a time), downloads (3), uploads (1).
    static QVRRequestQueue &baseQueue();
    static QVRRequestQueue &downLoadQueue();
    static QVRRequestQueue &uploadQueue();

    explicit QVRRequestQueue(OperationQueue &queue);
    ~QVRRequestQueue();
    QVRRequestQueue(const QVRRequestQueue &) = delete;
    QVRRequestQueue &operator=(const QVRRequestQueue &) = delete;

    // Queues the request; it leaves the list when its transfer has ended.
    void addOperation(const QVRHttpRequestPtr &request);
    // The requests waiting or running, in the order they were added.
    QList<QVRHttpRequestPtr> operations() const;

private:
    struct Private;
    std::shared_ptr<Private> d;
};
