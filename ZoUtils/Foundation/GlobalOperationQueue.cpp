#include "GlobalOperationQueue.h"

// Never destroyed: operations may still run while the process exits.
#define QVR_SHARED_QUEUE(name, width) \
    OperationQueue &GlobalOperationQueue::name() \
    { \
        static OperationQueue *queue = new OperationQueue(width, QStringLiteral(#name)); \
        return *queue; \
    }

QVR_SHARED_QUEUE(baseQueue, 3)
QVR_SHARED_QUEUE(downLoadQueue, 3)
QVR_SHARED_QUEUE(uploadQueue, 1)
QVR_SHARED_QUEUE(imageQueue, 4)
QVR_SHARED_QUEUE(dboprationQueue, 1)
#undef QVR_SHARED_QUEUE
