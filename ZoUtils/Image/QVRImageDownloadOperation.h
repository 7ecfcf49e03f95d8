#pragma once

// One download of one picture address, run on the shared image queue. The
// transfer keeps its queue thread (a local event loop) until it ends. The
// completed block runs on that thread; every block runs at most once after
// the operation ended, and none after a cancel.

#include "Image/QVRImageLoadOperationProtocol.h"

#include <QByteArray>
#include <QMutex>
#include <QPointer>
#include <QUrl>
#include <memory>

class QEventLoop;
class QNetworkReply;

class QVRImageDownloadOperation : public QVRImageLoadOperationProtocol,
                                  public std::enable_shared_from_this<QVRImageDownloadOperation> {
public:
    QVRImageDownloadOperation(const QUrl &url, ProgressBlock progress, CompletedBlock completed,
                              CancelledBlock cancelled, int options);
    ~QVRImageDownloadOperation() override;

    // Makes the operation and puts it on the image queue.
    static std::shared_ptr<QVRImageDownloadOperation> enqueue(const QUrl &url, ProgressBlock progress,
                                                              CompletedBlock completed, CancelledBlock cancelled,
                                                              int options);

    QUrl URL() const { return m_url; }
    int options() const { return m_options; }
    qint64 expectedSize() const;

    // The operation body (the queue's thread).
    void start();
    void cancel() override;
    bool isCancelled() const override;
    bool isExecuting() const override;
    bool isFinished() const override;

    // Seconds without a byte moving before the download fails.
    static constexpr int kTransferTimeoutMs = 30000;

private:
    void onHead(QNetworkReply *reply);
    void onChunk(QNetworkReply *reply);
    void onEnd(QNetworkReply *reply);
    void progressivePicture();
    // Ends the operation and answers once; false when it had already ended.
    bool finishWith(const QImage &image, const QByteArray &data, const QVRImageError &error, bool finished,
                    int imageFrom);
    void sendProgress(qint64 received, qint64 expected);
    void done();

    const QUrl m_url;
    const int m_options;
    mutable QMutex m_mutex;
    ProgressBlock m_progressBlock;
    CompletedBlock m_completedBlock;
    CancelledBlock m_cancelledBlock;
    bool m_cancelled = false;
    bool m_executing = false;
    bool m_finished = false;
    QByteArray m_imageData;
    qint64 m_expectedSize = 0;
    int m_width = 0;
    int m_height = 0;
    QPointer<QNetworkReply> m_reply;
    QEventLoop *m_loop = nullptr;
};
