#pragma once

// What every load operation of the image loader answers: a download, a read
// of the cache's file, or a file-key lookup followed by a download.

#include "Image/QVRImageError.h"

#include <QByteArray>
#include <QImage>
#include <functional>
#include <memory>

class QVRImageLoadOperationProtocol {
public:
    // Blocks of one operation (the loader adds the key itself).
    using CompletedBlock = std::function<void(const QImage &image, const QByteArray &data, const QVRImageError &error,
                                              bool finished, int imageFrom)>;
    using ProgressBlock = std::function<void(qint64 receivedSize, qint64 expectedSize)>;
    using CancelledBlock = std::function<void()>;

    virtual ~QVRImageLoadOperationProtocol() = default;
    // Any thread.
    virtual void cancel() = 0;
    virtual bool isCancelled() const = 0;
    virtual bool isExecuting() const = 0;
    virtual bool isFinished() const = 0;
};

using QVRImageLoadOperationPtr = std::shared_ptr<QVRImageLoadOperationProtocol>;
