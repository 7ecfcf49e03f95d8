/*
 * Downloads a picture over HTTP or HTTPS inside one blocking start() call: a local event loop runs
 * there while the reply's signals lead to onHead, onChunk and onEnd, which read the status and
 * length, collect bytes and decode the result. An operation ends through finishWith or cancel,
 * whichever first sees m_finished unset under the mutex; the other then does nothing. Blocks are
 * copied under that mutex and called after it is released, because it is not recursive and a block
 * may call back into the operation.
 */
#include "QVRImageDownloadOperation.h"

#include "Foundation/GlobalOperationQueue.h"
#include "Image/NSImageUtil.h"

#include <QBuffer>
#include <QEventLoop>
#include <QImageReader>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>

QVRImageDownloadOperation::QVRImageDownloadOperation(const QUrl &url, ProgressBlock progress,
                                                     CompletedBlock completed, CancelledBlock cancelled, int options)
    : m_url(url), m_options(options), m_progressBlock(std::move(progress)), m_completedBlock(std::move(completed)),
      m_cancelledBlock(std::move(cancelled))
{
}

QVRImageDownloadOperation::~QVRImageDownloadOperation() = default;

std::shared_ptr<QVRImageDownloadOperation> QVRImageDownloadOperation::enqueue(const QUrl &url, ProgressBlock progress,
                                                                              CompletedBlock completed,
                                                                              CancelledBlock cancelled, int options)
{
    auto op = std::make_shared<QVRImageDownloadOperation>(url, std::move(progress), std::move(completed),
                                                          std::move(cancelled), options);
    // The queued closure owns a reference, so the operation lives until start() returns even when
    // the caller drops the returned pointer.
    GlobalOperationQueue::imageQueue().addOperation([op] { op->start(); });
    return op;
}

qint64 QVRImageDownloadOperation::expectedSize() const
{
    QMutexLocker lock(&m_mutex);
    return m_expectedSize;
}

bool QVRImageDownloadOperation::isCancelled() const
{
    QMutexLocker lock(&m_mutex);
    return m_cancelled;
}

bool QVRImageDownloadOperation::isExecuting() const
{
    QMutexLocker lock(&m_mutex);
    return m_executing;
}

bool QVRImageDownloadOperation::isFinished() const
{
    QMutexLocker lock(&m_mutex);
    return m_finished;
}

// Besides marking the end, it drops the blocks, releasing what they captured, and the collected
// bytes. Callers first copy the block they still need. Running it twice does no harm, as when
// start() meets an operation cancelled in the queue.
void QVRImageDownloadOperation::done()
{
    // Called with the mutex held.
    m_finished = true;
    m_executing = false;
    m_progressBlock = nullptr;
    m_completedBlock = nullptr;
    m_cancelledBlock = nullptr;
    m_imageData.clear();
}

bool QVRImageDownloadOperation::finishWith(const QImage &image, const QByteArray &data, const QVRImageError &error,
                                           bool finished, int imageFrom)
{
    CompletedBlock completed;
    {
        QMutexLocker lock(&m_mutex);
        if (m_finished)
            return false;
        completed = m_completedBlock;
        done();
    }
    // This runs on the thread of the loop, so a direct quit works; m_loop is still null when
    // start() refuses the address.
    if (m_loop)
        m_loop->quit();
    if (completed)
        completed(image, data, error, finished, imageFrom);
    return true;
}

void QVRImageDownloadOperation::sendProgress(qint64 received, qint64 expected)
{
    ProgressBlock progress;
    {
        QMutexLocker lock(&m_mutex);
        if (m_finished)
            return;
        progress = m_progressBlock;
    }
    if (progress)
        progress(received, expected);
}

void QVRImageDownloadOperation::start()
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_cancelled || m_finished) {
            done();
            return;
        }
        m_executing = true;
    }
    const QString scheme = m_url.scheme().toLower();
    if (!m_url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        finishWith({}, {}, QVRImageError::make(QVRURLErrorDomain, 0, QStringLiteral("Connection can't be initialized")),
                   true, 1);
        return;
    }

    // The manager is created here because it and its reply must live on the thread whose loop
    // delivers their signals.
    QNetworkAccessManager manager;
    QNetworkRequest request(m_url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(kTransferTimeoutMs);
    QEventLoop loop;
    QNetworkReply *reply = manager.get(request);
    {
        QMutexLocker lock(&m_mutex);
        m_reply = reply;
        m_loop = &loop;
    }
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this, reply] { onHead(reply); });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [this, reply] { onChunk(reply); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] { onEnd(reply); });
    sendProgress(0, -1);
    // A cancel before this check is seen here. One that comes between the check and exec() has
    // posted its quit to the loop, which handles it once running; a direct quit before exec()
    // would be lost.
    if (!isFinished())
        loop.exec();
    {
        // Cleared before loop leaves scope, so a later cancel posts nothing to a destroyed object.
        QMutexLocker lock(&m_mutex);
        m_loop = nullptr;
        m_reply = nullptr;
    }
    // abort() emits finished, which must not lead back into onEnd.
    reply->disconnect();
    // A reply that already carries an error (a refusal whose error came
    // before its headers were read here) must not be aborted: Qt would
    // set a second error on it. Deleting it ends its transfer.
    if (!reply->isFinished() && reply->error() == QNetworkReply::NoError)
        reply->abort();
    delete reply;
}

void QVRImageDownloadOperation::onHead(QNetworkReply *reply)
{
    if (isFinished())
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status > 399) {
        // The end of start() lets the transfer go.
        finishWith({}, {}, QVRImageError::make(QVRURLErrorDomain, status, QStringLiteral("HTTP status %1").arg(status)),
                   true, 1);
        return;
    }
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    // 0 stands for an unknown length, which also turns partial pictures off in onChunk.
    qint64 expected = announced >= 1 ? announced : 0;
    {
        QMutexLocker lock(&m_mutex);
        m_expectedSize = expected;
        // A bogus length must not reserve huge memory up front.
        m_imageData.reserve(static_cast<int>(std::min<qint64>(expected, 64 * 1024 * 1024)));
    }
    sendProgress(0, expected);
}

void QVRImageDownloadOperation::onChunk(QNetworkReply *reply)
{
    if (isFinished())
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status > 399)
        return;
    const QByteArray chunk = reply->readAll();
    qint64 received = 0;
    qint64 expected = 0;
    bool progressive = false;
    {
        QMutexLocker lock(&m_mutex);
        m_imageData.append(chunk);
        received = m_imageData.size();
        expected = m_expectedSize;
        // Bit 8 is QVRImageOptionProgressive. With 100000 bytes expected, a chunk that brings the
        // total to 40000 gives a partial picture; the one that reaches 100000 does not, since
        // onEnd decodes the whole.
        progressive = expected > 0 && m_completedBlock && (m_options & 8);
    }
    if (progressive && received < expected)
        progressivePicture();
    sendProgress(received, expected);
}

// Decodes the bytes so far from their beginning on each call. The size is read from the header
// once and kept; until the header has arrived it stays 0 and nothing is shown. m_width and
// m_height need no mutex, being used on the loop's thread alone.
void QVRImageDownloadOperation::progressivePicture()
{
    QByteArray data;
    {
        QMutexLocker lock(&m_mutex);
        data = m_imageData;
    }
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (m_width == 0 && m_height == 0) {
        const QSize size = reader.size();
        if (size.isValid()) {
            m_width = size.width();
            m_height = size.height();
        }
    }
    // The product is taken in 64 bits: 50000 x 50000 is 2500000000, too large for an int, and is
    // over kMaxPixels, so the bitmap is not allocated.
    if (m_width <= 0 || m_height <= 0 || qint64(m_width) * m_height > NSImageUtil::kMaxPixels)
        return;
    const QImage part = reader.read();
    if (part.isNull())
        return;
    // The part drawn at its own height into a bitmap of the full size.
    QImage full(m_width, m_height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; once cleared, the rows not yet received stay
    // transparent.
    full.fill(Qt::transparent);
    QPainter painter(&full);
    painter.drawImage(0, 0, part);
    painter.end();
    full.setDevicePixelRatio(NSImageUtil::scaleForAddress(m_url.toString()));
    CompletedBlock completed;
    {
        QMutexLocker lock(&m_mutex);
        if (m_finished)
            return;
        completed = m_completedBlock;
    }
    if (completed)
        completed(NSImageUtil::decodedImageWithImage(full), {}, {}, false, 1);
}

void QVRImageDownloadOperation::onEnd(QNetworkReply *reply)
{
    if (isFinished())
        return;
    if (reply->error() != QNetworkReply::NoError) {
        finishWith({}, {}, QVRImageError::make(QVRURLErrorDomain, static_cast<int>(reply->error()), reply->errorString()),
                   true, 0);
        return;
    }
    // Bytes that no readyRead handler has taken are still in the reply.
    const QByteArray tail = reply->readAll();
    QByteArray data;
    {
        QMutexLocker lock(&m_mutex);
        m_imageData.append(tail);
        data = m_imageData;
    }
    const QImage image = NSImageUtil::imageWithData(data, NSImageUtil::scaleForAddress(m_url.toString()));
    if (!image.isNull() && image.width() > 0 && image.height() > 0) {
        // Decoding runs unlocked, so a cancel may have come meanwhile; finishWith then drops the
        // picture.
        finishWith(image, data, {}, true, 1);
        return;
    }
    finishWith({}, {}, QVRImageError::make(QVRImageErrorDomain, 0, QStringLiteral("Downloaded image has 0 pixels")),
               true, 0);
}

void QVRImageDownloadOperation::cancel()
{
    CancelledBlock cancelled;
    {
        QMutexLocker lock(&m_mutex);
        if (m_finished)
            return;
        m_cancelled = true;
        // Copied before done() clears it. The block runs on the thread that called cancel().
        cancelled = m_cancelledBlock;
        done();
        if (m_loop)
            QMetaObject::invokeMethod(m_loop, &QEventLoop::quit, Qt::QueuedConnection);
    }
    if (cancelled)
        cancelled();
}
