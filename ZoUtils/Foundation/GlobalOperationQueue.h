#pragma once

// The process's shared operation queues, one per kind of transfer; their
// widths bound how many run at once. Each is made on first use and lives for
// the whole process.

#include "foundation/Dispatch.h"

class GlobalOperationQueue {
public:
    static OperationQueue &baseQueue();       // 3 requests
    static OperationQueue &downLoadQueue();   // 3 downloads
    static OperationQueue &uploadQueue();     // 1 upload
    static OperationQueue &imageQueue();      // 4 image loads
    static OperationQueue &dboprationQueue(); // 1 database operation
};
