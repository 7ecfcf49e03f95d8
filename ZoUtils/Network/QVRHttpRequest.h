#pragma once

// One request of the HTTP client: a form post (URL-encoded or multipart), a
// plain GET, or a download to a file that resumes from a partial file. The
// transfer runs on the client's network thread (Qt Network); the request is
// itself the operation that a shared queue runs: start() occupies the queue's
// worker until the transfer has ended.
//
// Where the blocks run:
//   started, bytes sent, bytes received, completion, failed: the main thread
//   pre-completion: the network thread, after a complete answer without
//     error and before the completion is reported; never after an error.
// Blocks receive the request itself, so they never need to hold it.
//
// TLS certificates are always verified; SSL errors fail the request.

#include "Foundation/QVRJsonModel.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QVRHttpRequest;
using QVRHttpRequestPtr = std::shared_ptr<QVRHttpRequest>;

class QVRHttpRequest : public std::enable_shared_from_this<QVRHttpRequest> {
public:
    enum class FailureKind {
        None,
        ConnectionFailure,      // refused, reset, host not found, TLS, HTTP error of a download...
        RequestTimedOut,        // no byte moved within the time-out (after the retries)
        RequestCancelled,       // cancel() was called
        UnableToCreateRequest,  // bad address or scheme, unreadable file part
        FileFailure,            // the download's files could not be written or moved
        HttpStatus,             // an answer with a status outside 2xx (not a download)
    };
    enum class PostFormat { UrlEncoded, Multipart };

    using Block = std::function<void(QVRHttpRequest &request)>;
    // Bytes of this step and the total (-1 when unknown).
    using ProgressBlock = std::function<void(QVRHttpRequest &request, qint64 size, qint64 total)>;

    // A GET of `url`; adding a post value or a file makes it a POST.
    static QVRHttpRequestPtr requestWithURL(const QUrl &url);
    // A POST of `url` (URL-encoded form unless a file part is added).
    static QVRHttpRequestPtr formRequestWithURL(const QUrl &url);
    ~QVRHttpRequest();
    QVRHttpRequest(const QVRHttpRequest &) = delete;
    QVRHttpRequest &operator=(const QVRHttpRequest &) = delete;

    // --- Set up (before start) ---
    QUrl url() const;
    QString requestMethod() const;  // "GET", "POST", "PUT", "DELETE", "HEAD"...
    void setRequestMethod(const QString &method);
    void addRequestHeader(const QByteArray &name, const QByteArray &value);

    // Form fields, in the order given; setPostValue replaces a field of the
    // same key, addPostValue appends.
    void setPostValue(const QString &key, const QString &value);
    void addPostValue(const QString &key, const QString &value);
    QList<QPair<QString, QString>> postValues() const;
    // File parts make the body multipart/form-data.
    void addFile(const QString &filePath, const QString &fileName, const QString &contentType, const QString &key);
    void addData(const QByteArray &data, const QString &fileName, const QString &contentType, const QString &key);
    void setPostFormat(PostFormat format);
    PostFormat postFormat() const;

    // Seconds without any byte moving before the request times out (10 by
    // default); applied as the transfer time-out of every attempt.
    void setTimeOutSeconds(double seconds);
    double timeOutSeconds() const;
    // Attempts after a time-out before it counts as one.
    void setNumberOfTimesToRetryOnTimeout(int times);
    int numberOfTimesToRetryOnTimeout() const;
    int retryCount() const;  // retries made so far
    // false sends "Connection: close".
    void setShouldAttemptPersistentConnection(bool persistent);
    bool shouldAttemptPersistentConnection() const;

    // Download to a file: the answer goes into the temporary file and is
    // moved to the destination when complete. With resuming allowed an
    // existing temporary file is continued with an HTTP range request.
    void setDownloadDestinationPath(const QString &path);
    QString downloadDestinationPath() const;
    void setTemporaryFileDownloadPath(const QString &path);
    QString temporaryFileDownloadPath() const;
    void setAllowResumeForFileDownloads(bool allow);
    bool allowResumeForFileDownloads() const;

    // Most bytes of an answer kept in memory (64 MB by default); a larger
    // answer is cut off and handed on empty, so that it reads as malformed.
    // Downloads to a file have no such limit.
    static constexpr qint64 kDefaultMaxResponseSize = 64LL * 1024 * 1024;
    void setMaxResponseSize(qint64 bytes);
    qint64 maxResponseSize() const;

    // The parameter object of the request (the duplicate guard compares it).
    void setParam(const QVRJsonModelPtr &param);
    QVRJsonModelPtr param() const;

    void setStartedBlock(Block block);
    // Called on the starting thread just before the request goes out, when
    // what it sends may still change (a signature made when it was queued).
    void setWillStartBlock(Block block);
    void setBytesSentBlock(ProgressBlock block);
    void setBytesReceivedBlock(ProgressBlock block);
    void setPreCompletionBlock(Block block);
    void setCompletionBlock(Block block);
    void setFailedBlock(Block block);

    // --- Running ---
    // The operation body: runs the transfer on the network thread, waits for
    // it on the calling thread, then reports completion or failure on the
    // main thread. A request starts once; later calls do nothing.
    void start();
    // Runs the transfer and returns when it has ended; no block is called.
    void startSynchronous();
    // Any thread. A running transfer is aborted; the failure road reports it.
    void cancel();
    bool isCancelled() const;
    bool isExecuting() const;
    bool isFinished() const;

    // --- Results (once finished) ---
    int responseStatusCode() const;  // 0 when no answer came
    QByteArray responseHeader(const QByteArray &name) const;
    QByteArray responseData() const;  // empty for a download to a file
    QString responseString() const;   // the answer as UTF-8 text; null when none came
    FailureKind failureKind() const;
    QString errorString() const;
    // The connection was refused or the host not found: the request never
    // reached a server.
    bool neverReached() const;
    qint64 partialDownloadSize() const;  // bytes resumed from the partial file

    struct Private;  // the transfer's state (QVRHttpRequest.cpp)

private:
    explicit QVRHttpRequest(const QUrl &url);
    std::unique_ptr<Private> d;
};
