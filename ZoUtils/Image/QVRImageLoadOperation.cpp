/*
 * Turns a text into a running network load: an address becomes a queued download at once, while a
 * file key gets an operation that hands the same blocks on to a download when its lookup answers.
 * The operation refers to its lookup and download weakly, so it keeps neither alive and must lock
 * the reference at each use. One mutex guards the state, and the caller's blocks run with it
 * released, so they may query the operation.
 */
#include "QVRImageLoadOperation.h"

#include "Foundation/QVRValidateUtil.h"

#include <QMutexLocker>

QVRImageLoadOperation::QVRImageLoadOperation(CancelledBlock cancelled) : m_cancelBlock(std::move(cancelled)) {}

QVRImageLoadOperationPtr QVRImageLoadOperation::operationWithURL(const QString &url, ProgressBlock progress,
                                                                CompletedBlock completed, CancelledBlock cancelled,
                                                                int options, const QVRFileURLConvertPtr &convertor)
{
    if (QVRValidateUtil::isURL(url))
        return QVRImageDownloadOperation::enqueue(QUrl(url), std::move(progress), std::move(completed),
                                                  std::move(cancelled), options);
    if (!convertor)
        return nullptr;

    // The cancelled block is copied, not moved, because the lookup callback below passes it to the
    // download as well.
    auto op = std::make_shared<QVRImageLoadOperation>(cancelled);
    // A strong reference in the callback would keep the operation alive for as long as the
    // convertor holds the callback. An operation that is gone or cancelled when the answer comes
    // starts no download.
    std::weak_ptr<QVRImageLoadOperation> weakOp = op;
    auto lookupDone = [weakOp, url, progress, completed, cancelled, options](const QUrl &address,
                                                                          const QVRJsonModelPtr &) {
        auto self = weakOp.lock();
        if (!self || self->isCancelled())
            return;
        if (address.isEmpty()) {
            {
                QMutexLocker lock(&self->m_mutex);
                self->m_executing = false;
                self->m_lookupFailed = true;
            }
            if (completed)
                completed({}, {}, QVRImageError::make(QVRImageErrorDomain, 0, QStringLiteral("No address for the file key")),
                          false, 0);
            return;
        }
        auto download = QVRImageDownloadOperation::enqueue(address, progress, completed, cancelled, options);
        QMutexLocker lock(&self->m_mutex);
        self->m_imageDownLoadOperation = download;
        self->m_executing = false;
    };
    QVRHttpRequestPtr lookup = convertor->converFileKeyToURL(url, lookupDone);
    {
        QMutexLocker lock(&op->m_mutex);
        op->m_urlConvertorOperation = lookup;
    }
    return op;
}

void QVRImageLoadOperation::cancel()
{
    CancelledBlock cancelled;
    std::shared_ptr<QVRImageDownloadOperation> download;
    QVRHttpRequestPtr lookup;
    {
        QMutexLocker lock(&m_mutex);
        if (m_cancelled)
            return;
        m_cancelled = true;
        m_executing = false;
        // Taking the block out under the lock lets it run at most once.
        cancelled = std::exchange(m_cancelBlock, nullptr);
        download = m_imageDownLoadOperation.lock();
        lookup = m_urlConvertorOperation.lock();
    }
    if (download) {
        // The download's own cancel reports through the same cancelled block.
        download->cancel();
        return;
    }
    if (lookup)
        lookup->cancel();
    if (cancelled)
        cancelled();
}

bool QVRImageLoadOperation::isCancelled() const
{
    QMutexLocker lock(&m_mutex);
    return m_cancelled;
}

bool QVRImageLoadOperation::isExecuting() const
{
    QMutexLocker lock(&m_mutex);
    // While the download exists its own state counts; once it is gone, m_executing answers, which
    // the lookup callback has already set to false.
    if (auto download = m_imageDownLoadOperation.lock())
        return download->isExecuting();
    return m_executing;
}

bool QVRImageLoadOperation::isFinished() const
{
    QMutexLocker lock(&m_mutex);
    if (auto download = m_imageDownLoadOperation.lock())
        return download->isFinished();
    return m_cancelled || m_lookupFailed;
}

std::shared_ptr<QVRImageDownloadOperation> QVRImageLoadOperation::imageDownLoadOperation() const
{
    QMutexLocker lock(&m_mutex);
    return m_imageDownLoadOperation.lock();
}
