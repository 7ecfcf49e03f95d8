/*
 * Reads a cached picture's bytes on the image queue, decodes them and reports the result through
 * one completion block. start() on the queue and cancel() on another thread compete for that block
 * through take(), which gives it to the first of them only, so the caller is answered once. The
 * mutex covers the flags and the block, not the reading or decoding.
 */
#include "QVRImageloadFomDatabaseOperation.h"

#include "Foundation/GlobalOperationQueue.h"
#include "Image/NSImageUtil.h"

#include <QMutexLocker>

namespace {

// The reader's picture is a fresh, unshared bitmap. When it is already in a
// 32-bit layout ready to draw (JPEG files decode to RGB32) it only needs the
// scale reset of the decoding copy: converting it again would copy every
// pixel once more for nothing.
QImage decodingCopy(QImage image)
{
    if (image.isNull())
        return image;
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
        image.setDevicePixelRatio(1.0);
        return image;
    // Other layouts, such as ARGB32 with straight alpha, do need their pixels converted.
    default:
        return NSImageUtil::decodedImageWithImage(image);
    }
}

} // namespace

QVRImageloadFomDatabaseOperation::QVRImageloadFomDatabaseOperation(const QString &url, CompletedBlock complete,
                                                                   std::shared_ptr<QVRCacheProtocol> fileCache)
    : m_url(url), m_fileCache(std::move(fileCache)), m_completeBlock(std::move(complete))
{
}

std::shared_ptr<QVRImageloadFomDatabaseOperation> QVRImageloadFomDatabaseOperation::operationWithURL(
    const QString &url, CompletedBlock complete, std::shared_ptr<QVRCacheProtocol> fileCache, int options)
{
    Q_UNUSED(options)
    auto op = std::make_shared<QVRImageloadFomDatabaseOperation>(url, std::move(complete), std::move(fileCache));
    // The queued closure owns the operation, so it lives until it has run even when the caller
    // drops the returned pointer.
    GlobalOperationQueue::imageQueue().addOperation([op] { op->start(); });
    return op;
}

QVRImageLoadOperationProtocol::CompletedBlock QVRImageloadFomDatabaseOperation::take()
{
    // Ends the operation and hands over the block in one locked step; a later call gets an empty
    // block and must report nothing.
    QMutexLocker lock(&m_mutex);
    if (m_finished)
        return {};
    m_finished = true;
    m_executing = false;
    return std::exchange(m_completeBlock, nullptr);
}

void QVRImageloadFomDatabaseOperation::start()
{
    {
        QMutexLocker lock(&m_mutex);
        // Cancelled while still waiting in the queue: the file is not even read.
        if (m_finished)
            return;
        m_executing = true;
    }
    QImage image;
    QByteArray data;
    if (m_fileCache && !m_url.isEmpty()) {
        data = m_fileCache->diskCachedObject(m_url);
        if (!data.isEmpty())
            // Decoded straight to the loader's size limit.
            image = decodingCopy(NSImageUtil::limitedImageWithData(data, NSImageUtil::scaleForAddress(m_url)));
    }
    CompletedBlock complete = take();
    // An empty block here means that a cancel came during the read or decode and has already
    // answered, or that no block was given.
    if (!complete)
        return;
    if (image.isNull())
        complete({}, {}, QVRImageError::make(QVRImageErrorDomain, 0, QStringLiteral("Cached picture unreadable")), false, 0);
    else
        complete(image, data, {}, true, 2);
}

void QVRImageloadFomDatabaseOperation::cancel()
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_finished)
            return;
        // Set before the block runs, so a callback that asks isCancelled() gets true.
        m_cancelled = true;
    }
    if (CompletedBlock complete = take())
        complete({}, {}, {}, false, 0);
}

bool QVRImageloadFomDatabaseOperation::isCancelled() const
{
    QMutexLocker lock(&m_mutex);
    return m_cancelled;
}

bool QVRImageloadFomDatabaseOperation::isExecuting() const
{
    QMutexLocker lock(&m_mutex);
    return m_executing;
}

bool QVRImageloadFomDatabaseOperation::isFinished() const
{
    QMutexLocker lock(&m_mutex);
    return m_finished;
}
