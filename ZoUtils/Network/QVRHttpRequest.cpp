/*
 * Runs one HTTP request per object: the starting thread blocks while the transfer proceeds on a
 * network thread, and the outcome is left in the shared `Private` state. runAndWait posts
 * beginAttempt to that thread; the reply's signals then feed drain and takeAndReport, and
 * finishAttempt either ends the request or goes back to beginAttempt for another try. Whoever ends
 * it calls `done`, which releases the waiting thread, so the results must be complete before that
 * call. Settings and blocks carry no lock and belong before the start. start() reports through
 * blocks on the main thread, while startSynchronous() leaves its caller to read the results.
 */
#include "Network/QVRHttpRequest.h"

#include "Network/QVRNetworkThread.h"

#include "foundation/Dispatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSemaphore>

#include <atomic>

namespace {

// One file or data part of a multipart body. An empty contentType is sent as
// application/octet-stream.
struct FilePart {
    QString filePath;  // empty for a data part
    QByteArray data;
    QString fileName;
    QString contentType;
    QString key;
};

// Quotes of a Content-Disposition value; line breaks would end the header.
QByteArray dispositionValue(const QString &text)
{
    // A bare quote would end the quoted value early, so `a"b` becomes `a%22b`.
    QByteArray out = text.toUtf8();
    out.replace('"', "%22");
    out.replace('\r', "");
    out.replace('\n', "");
    return out;
}

// Joins the pairs in their order, duplicate keys included. The pairs ("a", "1 2") and ("b", "x&y")
// give `a=1%202&b=x%26y`: the encoding keeps a "&" or "=" inside a value from reading as a
// separator.
QByteArray formBody(const QList<QPair<QString, QString>> &values)
{
    QByteArray body;
    for (const auto &pair : values) {
        if (!body.isEmpty())
            body.append('&');
        body.append(QUrl::toPercentEncoding(pair.first));
        body.append('=');
        body.append(QUrl::toPercentEncoding(pair.second));
    }
    return body;
}

// A form body the network stack sends once: when a fresh connection drops
// before any answer, the stack would start the request again by itself,
// although the server may have handled it already. It cannot rewind this
// body, so the request fails instead and its caller decides.
class SentOnceBody : public QIODevice {
public:
    SentOnceBody(QByteArray data, QObject *parent) : QIODevice(parent), m_data(std::move(data))
    {
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return m_data.size(); }
    // Rewinding works until the first byte has been handed out; afterwards the refusal is what
    // stops a resend.
    bool reset() override { return !m_read && QIODevice::reset(); }
    // A seek to the current position moves nothing, so it stays allowed after reading has begun.
    bool seek(qint64 pos) override { return (!m_read || pos == this->pos()) && QIODevice::seek(pos); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Nothing left gives 0, a position beyond the data gives -1. Neither counts as a read, so
        // m_read stays as it was.
        const qint64 count = qMin(maxSize, m_data.size() - pos());
        if (count <= 0)
            return count == 0 ? 0 : -1;
        memcpy(data, m_data.constData() + pos(), size_t(count));
        m_read = true;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    bool m_read = false;
};

}  // namespace

// The state shared by the calling, network and main threads. The atomics may be touched from any
// thread at any time and `param` has its own lock; the other fields rely on the phases named
// below, before, during and after the transfer.
struct QVRHttpRequest::Private {
    // Set up; written before start, read on the network thread afterwards.
    QUrl url;
    QString method = QStringLiteral("GET");
    QList<QPair<QByteArray, QByteArray>> headers;
    QList<QPair<QString, QString>> postValues;
    QList<FilePart> files;
    PostFormat postFormat = PostFormat::UrlEncoded;
    double timeOutSeconds = 10.0;
    // Extra attempts, not the total: 2 allows up to three.
    int retriesOnTimeout = 0;
    bool persistent = true;
    // A non-empty path makes the request a download, whose body goes to disk instead of `data`.
    QString destinationPath;
    QString temporaryPath;
    bool allowResume = false;
    qint64 maxResponseSize = QVRHttpRequest::kDefaultMaxResponseSize;

    mutable QMutex paramLock;
    QVRJsonModelPtr param;

    Block willStartBlock;
    Block startedBlock;
    ProgressBlock bytesSentBlock;
    ProgressBlock bytesReceivedBlock;
    Block preCompletionBlock;
    Block completionBlock;
    Block failedBlock;

    std::atomic<bool> started{false};
    std::atomic<bool> executing{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> cancelled{false};
    // Null until runAndWait is about to post the transfer; cancel() uses it to find the thread
    // that owns the reply.
    std::atomic<QVRNetworkThread *> runningOn{nullptr};

    // Results; written on the network thread before the waiting thread is
    // released, read afterwards.
    int statusCode = 0;
    QList<QPair<QByteArray, QByteArray>> responseHeaders;
    QByteArray data;
    // Set when an attempt ends without failure. responseString() needs it to tell an empty answer
    // from none.
    bool answered = false;
    FailureKind failureKind = FailureKind::None;
    bool neverReached = false;
    QString errorString;
    // Bytes already on disk when the current attempt began, not a running count; back to 0 when
    // the server sends the whole file.
    qint64 partialSize = 0;
    int retryCount = 0;

    // Network thread only.
    QPointer<QNetworkReply> reply;
    // Open during a download attempt. Once it is null, drain puts the bytes into `data`, which is
    // where the body of an error status ends up.
    std::unique_ptr<QFile> file;
    bool downloadChecked = false;
    bool writeFailed = false;
    bool tooLarge = false;
    // Limits the fresh start after a 416 to one, so a server that keeps answering 416 cannot cause
    // an endless loop.
    bool rangeRetried = false;
    bool startedReported = false;
    qint64 lastSent = 0;

    bool isDownload() const { return !destinationPath.isEmpty(); }
    // Without a path of its own, the partial file for "/a/b.pdf" is "/a/b.pdf.download".
    QString partialPath() const
    {
        return temporaryPath.isEmpty() ? destinationPath + QStringLiteral(".download") : temporaryPath;
    }
    // A block that captured the request's shared pointer would keep the request alive in a cycle;
    // dropping the blocks breaks it.
    void clearBlocks()
    {
        willStartBlock = nullptr;
        startedBlock = nullptr;
        bytesSentBlock = nullptr;
        bytesReceivedBlock = nullptr;
        preCompletionBlock = nullptr;
        completionBlock = nullptr;
        failedBlock = nullptr;
    }
};

namespace {

using Done = std::function<void()>;

// Declared ahead because finishAttempt and beginAttempt call each other. Both run on the network
// thread and pass `done` along until one of them ends the request.
void beginAttempt(const QVRHttpRequestPtr &self, QVRHttpRequest::Private &d, QNetworkAccessManager &manager,
                  bool withBlocks, const Done &done);

// Ends the request as failed. The partial file is closed but stays on disk, so a later request
// with resume allowed can continue it. `done` comes last because it lets the waiting thread read
// the results.
void fail(QVRHttpRequest::Private &d, QVRHttpRequest::FailureKind kind, const QString &text, const Done &done)
{
    if (d.file) {
        d.file->close();
        d.file.reset();
    }
    d.failureKind = kind;
    d.errorString = text;
    done();
}

// Takes what the reply has ready: into the partial file for a download with
// a success status, into memory otherwise.
qint64 drain(QVRHttpRequest::Private &d, QNetworkReply *reply)
{
    // The status is judged once per attempt and before any byte is stored, because it decides
    // whether the bytes belong in the partial file at all.
    if (d.isDownload() && d.file && !d.downloadChecked) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status == 0)
            return 0;  // headers not in yet
        d.downloadChecked = true;
        // With 500 bytes on disk, a 206 carries the rest and is appended, while a 200 carries
        // everything from byte 0 and would otherwise land behind the old 500.
        if (status == 200 && d.partialSize > 0) {
            // The server ignored the range: start the file again.
            d.file->resize(0);
            d.file->seek(0);
            d.partialSize = 0;
        }
        // An error page must not end up in the partial file, where a later resume would build on
        // it.
        if (status < 200 || status >= 300) {
            d.file->close();
            d.file.reset();
        }
    }
    // An aborted reply is already closed, and reading a closed device yields nothing but a
    // warning.
    if (!reply->isOpen())
        return 0;
    const QByteArray chunk = reply->readAll();
    if (chunk.isEmpty())
        return 0;
    if (d.isDownload() && d.file) {
        if (d.file->write(chunk) != chunk.size()) {
            // Set before abort(), which may emit finished at once: finishAttempt tells this abort
            // from a time-out by the flag alone.
            d.writeFailed = true;
            reply->abort();
            return 0;
        }
    } else {
        if (d.tooLarge)
            return 0;
        // Tested before appending, so `data` never grows past the limit. With a limit of 100 and
        // 90 bytes held, a chunk of 11 drops everything and aborts.
        if (d.data.size() + chunk.size() > d.maxResponseSize) {
            d.tooLarge = true;
            d.data = QByteArray();
            reply->abort();
            return 0;
        }
        d.data.append(chunk);
    }
    return chunk.size();
}

// Takes what the reply has ready and reports it as received once it is
// stored, so that a report never runs ahead of the partial file. (Qt thins
// out its own progress signal, which would leave a stalled transfer
// unreported.)
void takeAndReport(const QVRHttpRequestPtr &self, QVRHttpRequest::Private &d, QNetworkReply *reply, bool withBlocks)
{
    const qint64 step = drain(d, reply);
    if (!withBlocks || step <= 0 || !d.bytesReceivedBlock)
        return;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // drain must have run first, since it may reset partialSize. A 206 with Content-Length 1500
    // after 500 bytes on disk gives 2000; a 200 gives its own length; an unknown length gives -1.
    const qint64 whole = length.isValid() ? length.toLongLong() + d.partialSize : -1;
    // Capturing `self` keeps the object behind `d` alive until the main thread gets here. The
    // block is tested again there, since clearBlocks empties it on that thread.
    dispatchMainAsync([self, &d, step, whole] {
        if (d.bytesReceivedBlock)
            d.bytesReceivedBlock(*self, step, whole);
    });
}

// Sorts out how an attempt ended. The order of the tests matters: cancelling, a failed write and
// an oversized body all end in abort(), which looks like a time-out in the reply's error, so their
// flags are tested first.
void finishAttempt(const QVRHttpRequestPtr &self, QVRHttpRequest::Private &d, QNetworkAccessManager &manager,
                   QNetworkReply *reply, bool withBlocks, const Done &done)
{
    using Kind = QVRHttpRequest::FailureKind;
    // Collects what readyRead has not delivered, and gives an answer without a body its status
    // check in drain too.
    takeAndReport(self, d, reply, withBlocks);
    reply->deleteLater();
    // From here on a late cancel() finds no reply to abort.
    d.reply = nullptr;
    const auto error = reply->error();
    d.statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    d.responseHeaders = reply->rawHeaderPairs();

    if (d.cancelled)
        return fail(d, Kind::RequestCancelled, QStringLiteral("The request was cancelled"), done);
    if (d.writeFailed)
        return fail(d, Kind::FileFailure, QStringLiteral("Cannot write %1").arg(d.partialPath()), done);
    if (d.tooLarge) {
        // Answered, but beyond what is kept: handed on empty, which no
        // reader takes for a valid answer.
        d.data = QByteArray();
        d.answered = true;
        d.failureKind = Kind::None;
        if (withBlocks && d.preCompletionBlock)
            d.preCompletionBlock(*self);
        done();
        return;
    }
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
        // Only cancel() aborts on purpose, so an abort here is the transfer time-out.
        if (d.retryCount < d.retriesOnTimeout) {
            ++d.retryCount;
            // The next attempt opens the partial file anew. With resume allowed it measures the
            // size again, so bytes saved before the time-out are not fetched twice.
            if (d.file) {
                d.file->close();
                d.file.reset();
            }
            d.data.clear();
            return beginAttempt(self, d, manager, withBlocks, done);
        }
        return fail(d, Kind::RequestTimedOut, QStringLiteral("The request timed out"), done);
    }
    if (error == QNetworkReply::ProtocolUnknownError || error == QNetworkReply::ProtocolInvalidOperationError)
        return fail(d, Kind::UnableToCreateRequest, reply->errorString(), done);
    // Status 0 means no status line arrived. Errors that do carry a status, such as a 404, fall
    // through to the status tests below.
    if (error != QNetworkReply::NoError && d.statusCode == 0) {
        // An attempt that timed out before this one may have reached it.
        d.neverReached = d.retryCount == 0
            && (error == QNetworkReply::ConnectionRefusedError || error == QNetworkReply::HostNotFoundError);
        return fail(d, Kind::ConnectionFailure, reply->errorString(), done);
    }
    // Whatever its body says, an answer outside 2xx is no answer (a 503
    // page may well read as success).
    if (!d.isDownload() && (d.statusCode < 200 || d.statusCode >= 300))
        return fail(d, Kind::HttpStatus, QStringLiteral("The server answered HTTP status %1").arg(d.statusCode),
                    done);

    if (d.isDownload()) {
        // A range starting at or past the end of the server's file, such as `bytes=500-` for a
        // file of 500 bytes, is answered with 416. With the partial file removed, the next attempt
        // finds size 0 and sends no range.
        if (d.statusCode == 416 && d.partialSize > 0 && !d.rangeRetried) {
            // The partial file does not fit the server's file: fetch it whole.
            d.rangeRetried = true;
            if (d.file) {
                d.file->close();
                d.file.reset();
            }
            QFile::remove(d.partialPath());
            return beginAttempt(self, d, manager, withBlocks, done);
        }
        if (d.statusCode < 200 || d.statusCode >= 300 || !d.file)
            return fail(d, Kind::ConnectionFailure,
                        QStringLiteral("The server answered HTTP status %1").arg(d.statusCode), done);
        // Closed before the move, because an open file cannot be renamed on every platform.
        d.file->close();
        d.file.reset();
        // QFile::rename refuses to overwrite, so an earlier file at the destination has to go
        // first.
        if (QFileInfo::exists(d.destinationPath))
            QFile::remove(d.destinationPath);
        if (!QFile::rename(d.partialPath(), d.destinationPath))
            return fail(d, Kind::FileFailure, QStringLiteral("Cannot move the download to %1").arg(d.destinationPath),
                        done);
    }
    d.answered = true;
    d.failureKind = Kind::None;
    // Runs on the network thread while the starting thread still waits, thus before the completion
    // block.
    if (withBlocks && d.preCompletionBlock)
        d.preCompletionBlock(*self);
    done();
}

void beginAttempt(const QVRHttpRequestPtr &self, QVRHttpRequest::Private &d, QNetworkAccessManager &manager,
                  bool withBlocks, const Done &done)
{
    using Kind = QVRHttpRequest::FailureKind;
    // Catches a cancel() that came before there was a reply to abort, and one made between two
    // attempts.
    if (d.cancelled)
        return fail(d, Kind::RequestCancelled, QStringLiteral("The request was cancelled"), done);
    const QString scheme = d.url.scheme().toLower();
    if (!d.url.isValid() || d.url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return fail(d, Kind::UnableToCreateRequest, QStringLiteral("Unusable address %1").arg(d.url.toString()), done);

    QNetworkRequest request(d.url);
    // 10.0 seconds become 10000 ms. The lower bound matters because Qt takes 0 as "no time-out": a
    // setting of 0 gives 1 ms, not an endless wait.
    request.setTransferTimeout(qMax(1, int(d.timeOutSeconds * 1000)));
    // setRawHeader replaces, so of two headers with the same name the later one counts, and the
    // Connection and Range headers set below win over the caller's.
    for (const auto &header : d.headers)
        request.setRawHeader(header.first, header.second);
    if (!d.persistent)
        request.setRawHeader("Connection", "close");

    // These belong to a single attempt. retryCount, rangeRetried and startedReported are left
    // alone, as they count across attempts.
    d.lastSent = 0;
    d.downloadChecked = false;
    d.partialSize = 0;
    if (d.isDownload()) {
        const QString partial = d.partialPath();
        QDir().mkpath(QFileInfo(partial).absolutePath());
        // Unbuffered, so that the partial file's size tells the progress.
        d.file = std::make_unique<QFile>(partial);
        const qint64 existing = QFileInfo(partial).size();
        bool opened;
        // Offsets start at 0, so 500 bytes on disk ask for `bytes=500-`. Append mode keeps those
        // bytes; the other branch discards them.
        if (d.allowResume && existing > 0) {
            opened = d.file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
            d.partialSize = existing;
            request.setRawHeader("Range", "bytes=" + QByteArray::number(existing) + "-");
        } else {
            opened = d.file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
        }
        if (!opened)
            return fail(d, Kind::FileFailure, QStringLiteral("Cannot open %1").arg(partial), done);
    }

    const QByteArray verb = d.method.toLatin1().toUpper();
    QNetworkReply *reply = nullptr;
    // Attached files force multipart, whatever format was chosen.
    const bool multipart = d.postFormat == QVRHttpRequest::PostFormat::Multipart || !d.files.isEmpty();
    if (multipart) {
        auto *parts = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const auto &pair : d.postValues) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QByteArray("form-data; name=\"") + dispositionValue(pair.first) + '"');
            part.setBody(pair.second.toUtf8());
            parts->append(part);
        }
        for (const auto &file : d.files) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QByteArray("form-data; name=\"") + dispositionValue(file.key) + "\"; filename=\""
                               + dispositionValue(file.fileName) + '"');
            part.setHeader(QNetworkRequest::ContentTypeHeader,
                           file.contentType.isEmpty() ? QByteArray("application/octet-stream") : file.contentType.toUtf8());
            if (file.filePath.isEmpty()) {
                part.setBody(file.data);
            } else {
                // setBodyDevice does not take ownership. As a child of `parts` the file stays open
                // for the whole upload and is deleted with it, also on the early return below.
                auto *device = new QFile(file.filePath, parts);
                if (!device->open(QIODevice::ReadOnly)) {
                    delete parts;
                    return fail(d, Kind::UnableToCreateRequest, QStringLiteral("Cannot read %1").arg(file.filePath),
                                done);
                }
                part.setBodyDevice(device);
            }
            parts->append(part);
        }
        reply = manager.sendCustomRequest(request, verb, parts);
        // The body must outlive the upload, so the reply owns it and deletes it with itself.
        parts->setParent(reply);
    } else if (verb == "GET" && d.postValues.isEmpty()) {
        reply = manager.get(request);
    } else if (verb == "HEAD") {
        reply = manager.head(request);
    } else if (verb == "DELETE" && d.postValues.isEmpty()) {
        reply = manager.deleteResource(request);
    } else {
        // Takes POST, PUT and the like, and also a GET or DELETE that has post values. Without
        // values the body is empty.
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArray("application/x-www-form-urlencoded; charset=utf-8"));
        if (d.persistent) {
            // A pooled connection may have gone stale: Qt's resend mends that.
            reply = manager.sendCustomRequest(request, verb, formBody(d.postValues));
        } else {
            auto *body = new SentOnceBody(formBody(d.postValues), nullptr);
            // Qt needs the length stated here, because an upload that is not buffered is not
            // measured for it.
            request.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
            request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
            reply = manager.sendCustomRequest(request, verb, body);
            body->setParent(reply);
        }
    }
    d.reply = reply;

    // A retry does not report the start a second time.
    if (withBlocks && !d.startedReported) {
        d.startedReported = true;
        if (d.startedBlock)
            dispatchMainAsync([self, &d] {
                if (d.startedBlock)
                    d.startedBlock(*self);
            });
    }
    // Qt reports running totals, the block gets steps: totals of 1000 and then 2500 give 1000 and
    // 1500. Steps of 0 or less are dropped. With `reply` as context, the connection and its share
    // in the request end with the reply.
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [self, &d, withBlocks](qint64 sent, qint64 total) {
        const qint64 step = sent - d.lastSent;
        d.lastSent = sent;
        if (withBlocks && step > 0 && d.bytesSentBlock)
            dispatchMainAsync([self, &d, step, total] {
                if (d.bytesSentBlock)
                    d.bytesSentBlock(*self, step, total);
            });
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [self, &d, reply, withBlocks] { takeAndReport(self, d, reply, withBlocks); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [self, &d, &manager, reply, withBlocks, done] {
        finishAttempt(self, d, manager, reply, withBlocks, done);
    });
}

}  // namespace

QVRHttpRequest::QVRHttpRequest(const QUrl &url) : d(std::make_unique<Private>()) { d->url = url; }

QVRHttpRequest::~QVRHttpRequest() = default;

QVRHttpRequestPtr QVRHttpRequest::requestWithURL(const QUrl &url)
{
    // Ownership by a shared pointer is required, as start(), startSynchronous() and cancel() call
    // shared_from_this().
    return QVRHttpRequestPtr(new QVRHttpRequest(url));
}

QVRHttpRequestPtr QVRHttpRequest::formRequestWithURL(const QUrl &url)
{
    auto request = requestWithURL(url);
    request->d->method = QStringLiteral("POST");
    return request;
}

QUrl QVRHttpRequest::url() const { return d->url; }
QString QVRHttpRequest::requestMethod() const { return d->method; }
// Kept in upper case because the methods that add values or files compare it with "GET".
void QVRHttpRequest::setRequestMethod(const QString &method) { d->method = method.toUpper(); }
void QVRHttpRequest::addRequestHeader(const QByteArray &name, const QByteArray &value)
{
    d->headers.append({name, value});
}

// Overwrites the first pair with this key in its place, or appends one. Use addPostValue to send a
// key more than once.
void QVRHttpRequest::setPostValue(const QString &key, const QString &value)
{
    for (auto &pair : d->postValues) {
        if (pair.first == key) {
            pair.second = value;
            return;
        }
    }
    addPostValue(key, value);
}

void QVRHttpRequest::addPostValue(const QString &key, const QString &value)
{
    d->postValues.append({key, value});
    // A GET turns into a POST because it now has a body; a method chosen on purpose, such as PUT,
    // stays.
    if (d->method == QLatin1String("GET"))
        d->method = QStringLiteral("POST");
}

QList<QPair<QString, QString>> QVRHttpRequest::postValues() const { return d->postValues; }

// Stores the path and not the contents: each attempt opens the file afresh, so it must stay
// readable until the request has ended.
void QVRHttpRequest::addFile(const QString &filePath, const QString &fileName, const QString &contentType,
                             const QString &key)
{
    d->files.append({filePath, {}, fileName.isEmpty() ? QFileInfo(filePath).fileName() : fileName, contentType, key});
    d->postFormat = PostFormat::Multipart;
    if (d->method == QLatin1String("GET"))
        d->method = QStringLiteral("POST");
}

// Holds the bytes in memory, with "file" as the name when none is given.
void QVRHttpRequest::addData(const QByteArray &data, const QString &fileName, const QString &contentType,
                             const QString &key)
{
    d->files.append({QString(), data, fileName.isEmpty() ? QStringLiteral("file") : fileName, contentType, key});
    d->postFormat = PostFormat::Multipart;
    if (d->method == QLatin1String("GET"))
        d->method = QStringLiteral("POST");
}

void QVRHttpRequest::setPostFormat(PostFormat format) { d->postFormat = format; }
QVRHttpRequest::PostFormat QVRHttpRequest::postFormat() const { return d->postFormat; }
void QVRHttpRequest::setTimeOutSeconds(double seconds) { d->timeOutSeconds = seconds; }
double QVRHttpRequest::timeOutSeconds() const { return d->timeOutSeconds; }
void QVRHttpRequest::setNumberOfTimesToRetryOnTimeout(int times) { d->retriesOnTimeout = qMax(0, times); }
int QVRHttpRequest::numberOfTimesToRetryOnTimeout() const { return d->retriesOnTimeout; }
int QVRHttpRequest::retryCount() const { return d->retryCount; }
void QVRHttpRequest::setShouldAttemptPersistentConnection(bool persistent) { d->persistent = persistent; }
bool QVRHttpRequest::shouldAttemptPersistentConnection() const { return d->persistent; }
void QVRHttpRequest::setDownloadDestinationPath(const QString &path) { d->destinationPath = path; }
QString QVRHttpRequest::downloadDestinationPath() const { return d->destinationPath; }
void QVRHttpRequest::setTemporaryFileDownloadPath(const QString &path) { d->temporaryPath = path; }
QString QVRHttpRequest::temporaryFileDownloadPath() const { return d->temporaryPath; }
void QVRHttpRequest::setAllowResumeForFileDownloads(bool allow) { d->allowResume = allow; }
bool QVRHttpRequest::allowResumeForFileDownloads() const { return d->allowResume; }

void QVRHttpRequest::setParam(const QVRJsonModelPtr &param)
{
    QMutexLocker locker(&d->paramLock);
    d->param = param;
}

QVRJsonModelPtr QVRHttpRequest::param() const
{
    QMutexLocker locker(&d->paramLock);
    return d->param;
}

// The network thread tests some of these blocks without a lock, so they have to be set before the
// start.
void QVRHttpRequest::setStartedBlock(Block block) { d->startedBlock = std::move(block); }
void QVRHttpRequest::setWillStartBlock(Block block) { d->willStartBlock = std::move(block); }
void QVRHttpRequest::setBytesSentBlock(ProgressBlock block) { d->bytesSentBlock = std::move(block); }
void QVRHttpRequest::setBytesReceivedBlock(ProgressBlock block) { d->bytesReceivedBlock = std::move(block); }
void QVRHttpRequest::setPreCompletionBlock(Block block) { d->preCompletionBlock = std::move(block); }
void QVRHttpRequest::setCompletionBlock(Block block) { d->completionBlock = std::move(block); }
void QVRHttpRequest::setFailedBlock(Block block) { d->failedBlock = std::move(block); }

namespace {
// Runs the transfer on `thread` and waits for its end on the calling thread.
void runAndWait(const QVRHttpRequestPtr &self, QVRHttpRequest::Private &d, QVRNetworkThread &thread, bool withBlocks)
{
    using Kind = QVRHttpRequest::FailureKind;
    // Cancelled before it began: nothing is posted, and the caller gets the ordinary failure
    // result.
    if (d.cancelled) {
        d.failureKind = Kind::RequestCancelled;
        d.errorString = QStringLiteral("The request was cancelled");
        return;
    }
    // The wait below would block the very thread that has to run the transfer, and never end.
    if (thread.isCurrent()) {
        d.failureKind = Kind::UnableToCreateRequest;
        d.errorString = QStringLiteral("A request cannot wait on the network thread itself");
        return;
    }
    // Set before posting. A cancel() that still sees null has already raised the flag beginAttempt
    // tests; one that sees the thread posts its abort there.
    d.runningOn = &thread;
    // Shared with the posted task, so that a late release() still finds a semaphore after this
    // wait has been given up.
    auto ended = std::make_shared<QSemaphore>();
    const bool posted = thread.post([self, &d, withBlocks, ended](QNetworkAccessManager &manager) {
        beginAttempt(self, d, manager, withBlocks, [ended] { ended->release(); });
    });
    if (!posted) {
        d.failureKind = Kind::ConnectionFailure;
        d.errorString = QStringLiteral("The network thread has stopped");
        return;
    }
    // Waits in slices of 250 ms so that a stopped network thread, which would never release the
    // semaphore, is noticed.
    while (!ended->tryAcquire(1, 250)) {
        if (QVRNetworkThread::stopped()) {
            d.failureKind = Kind::ConnectionFailure;
            d.errorString = QStringLiteral("The network thread has stopped");
            return;
        }
    }
}
}  // namespace

// Blocks the calling thread until the transfer ends, then queues the completion or failed block on
// the main thread. Further calls return without any report, so a repeat needs a new object.
void QVRHttpRequest::start()
{
    if (d->started.exchange(true))
        return;
    auto self = shared_from_this();
    // Runs on the calling thread before anything is posted.
    if (d->willStartBlock && !d->cancelled)
        d->willStartBlock(*this);
    d->executing = true;
    runAndWait(self, *d, QVRNetworkThread::shared(), true);
    d->executing = false;
    d->finished = true;
    const bool ok = d->failureKind == FailureKind::None;
    // The blocks are released on the main thread, after the report.
    dispatchMainAsync([self, ok] {
        if (ok) {
            if (self->d->completionBlock)
                self->d->completionBlock(*self);
        } else if (self->d->failedBlock) {
            self->d->failedBlock(*self);
        }
        self->d->clearBlocks();
    });
}

// Uses the separate synchronous thread and, apart from willStartBlock, calls no block. Once it
// returns, the outcome is read from failureKind() and the response getters.
void QVRHttpRequest::startSynchronous()
{
    if (d->started.exchange(true))
        return;
    if (d->willStartBlock && !d->cancelled)
        d->willStartBlock(*this);
    d->executing = true;
    runAndWait(shared_from_this(), *d, QVRNetworkThread::synchronous(), false);
    d->executing = false;
    d->finished = true;
}

// Returns without waiting. The abort is posted because a reply may be touched only on its own
// thread; the request then ends through finishAttempt as RequestCancelled.
void QVRHttpRequest::cancel()
{
    if (d->cancelled.exchange(true))
        return;
    QVRNetworkThread *thread = d->runningOn;
    // With no thread yet the flag is enough, and a finished request has nothing left to abort.
    if (!thread || d->finished)
        return;
    auto self = shared_from_this();
    thread->post([self](QNetworkAccessManager &) {
        if (self->d->reply)
            self->d->reply->abort();
    });
}

bool QVRHttpRequest::isCancelled() const { return d->cancelled; }
bool QVRHttpRequest::isExecuting() const { return d->executing; }
bool QVRHttpRequest::isFinished() const { return d->finished; }

int QVRHttpRequest::responseStatusCode() const { return d->statusCode; }

// Ignores case and answers the first match, or a null array when the header is absent.
QByteArray QVRHttpRequest::responseHeader(const QByteArray &name) const
{
    for (const auto &header : d->responseHeaders) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return QByteArray();
}

// After an HttpStatus failure this still holds the server's error page. For a finished download it
// is empty, since the bytes went to the file.
QByteArray QVRHttpRequest::responseData() const { return d->data; }
void QVRHttpRequest::setMaxResponseSize(qint64 bytes) { d->maxResponseSize = bytes; }
qint64 QVRHttpRequest::maxResponseSize() const { return d->maxResponseSize; }

// Null means the request was not answered. An answer without a body, or one beyond the size limit,
// gives an empty text that is not null.
QString QVRHttpRequest::responseString() const
{
    if (!d->answered)
        return QString();
    QString text = QString::fromUtf8(d->data);
    if (text.isNull())
        text = QLatin1String("");
    return text;
}

QVRHttpRequest::FailureKind QVRHttpRequest::failureKind() const { return d->failureKind; }
bool QVRHttpRequest::neverReached() const { return d->neverReached; }
QString QVRHttpRequest::errorString() const { return d->errorString; }
// Tells where the last attempt resumed, not how far it got.
qint64 QVRHttpRequest::partialDownloadSize() const { return d->partialSize; }
