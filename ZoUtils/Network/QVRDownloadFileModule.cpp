/*
 * Downloads files by key, keeps them in two folders under the app's documents, and lets several
 * callers wait on one transfer. A request first passes the network test, then its key is used as
 * the address or turned into one by the convertor, and joinOrStart either joins the running
 * download or queues a new one on the download queue. The key, not the address, ties everything
 * together: running requests, waiting callbacks and the stored local name are all looked up by it.
 * The request's blocks report to the waiters under that key and then drop its entries. One mutex
 * guards the shared tables and is released before any callback runs.
 */
#include "Network/QVRDownloadFileModule.h"

#include "Network/NetworkUtil.h"
#include "Network/QVRFileProtocol.h"
#include "Network/QVRNetErrorModel.h"
#include "Network/QVRRequestQueue.h"

#include "Foundation/BaseTimeUtil.h"
#include "Foundation/QVRValidateUtil.h"
#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

namespace {

// The rest of each settings entry is the raw key, and the value is the bare local file name.
// Changing this prefix would cut stored names off from files already on disk.
const QString kNameMapPrefix = QStringLiteral("QVRDownloadFileModuleFileNameMap+");

// Seconds without a byte moving before a download counts as failed.
constexpr double kDownloadTimeOut = 30.0;

using CallbackList = QList<std::shared_ptr<QVRFileDownCallback>>;

// Creates the folder on demand, so every path built from the result has an existing parent, even
// if the folder was removed while the program ran.
QString folder(const QString &name)
{
    const QString path = AppFolders::documents() + QLatin1Char('/') + name;
    if (!QFileInfo::exists(path))
        AppFolders::ensureFolder(path);
    return path;
}

}  // namespace

// Held by shared pointer so that the blocks of a queued request can keep it alive after the module
// itself is gone.
struct QVRDownloadFileModule::Private {
    // Not recursive: code holding it must not call a block or another method that locks it, or the
    // thread would wait for itself.
    mutable QMutex lock;
    QVRFileURLConvertPtr convertor;
    const QMetaObject *fileClass = nullptr;
    QHash<QString, QVRHttpRequestPtr> operations;
    // One list per key, in the order the callers joined; each caller adds its own entry, so two
    // requests for the same key get two reports.
    QHash<QString, CallbackList> callbacks;

    // Hands out a copy, so the reporting loops run unlocked. A callback may then call back into
    // the module or add waiters without a deadlock or a disturbed loop.
    CallbackList callbacksFor(const QString &key) const
    {
        QMutexLocker locker(&lock);
        return callbacks.value(key);
    }
    void drop(const QString &key)
    {
        QMutexLocker locker(&lock);
        operations.remove(key);
        callbacks.remove(key);
    }
    void complete(const QVRResponsePtr &object, const QByteArray &data, const QString &key) const
    {
        for (const auto &callback : callbacksFor(key)) {
            if (callback->completeCallback)
                callback->completeCallback(object, data);
        }
    }
    void failed(const QVRResponsePtr &error, const QString &key) const
    {
        for (const auto &callback : callbacksFor(key)) {
            if (callback->failedCallback)
                callback->failedCallback(error);
        }
    }
    void progress(qint64 size, qint64 total, const QString &key) const
    {
        for (const auto &callback : callbacksFor(key)) {
            if (callback->progressCallback)
                callback->progressCallback(size, total);
        }
    }
};

namespace {
QMutex g_downloadModuleLock;
std::shared_ptr<QVRDownloadFileModule> g_downloadModule;
}  // namespace

QVRDownloadFileModule::QVRDownloadFileModule() : d(std::make_shared<Private>()) {}

QVRDownloadFileModule::QVRDownloadFileModule(const QVRFileURLConvertPtr &convertor) : QVRDownloadFileModule()
{
    d->convertor = convertor;
}

QVRDownloadFileModule::~QVRDownloadFileModule() = default;

// Only the first call's make is used; later calls get the same object whatever class they ask for.
// It runs with the lock held, so the constructor it calls must not ask for the shared module.
std::shared_ptr<QVRDownloadFileModule> QVRDownloadFileModule::shareModuleImpl(
    const std::function<std::shared_ptr<QVRDownloadFileModule>()> &make)
{
    QMutexLocker locker(&g_downloadModuleLock);
    if (!g_downloadModule)
        g_downloadModule = make();
    return g_downloadModule;
}

QVRFileURLConvertPtr QVRDownloadFileModule::convertor() const
{
    QMutexLocker locker(&d->lock);
    return d->convertor;
}

void QVRDownloadFileModule::setConvertor(const QVRFileURLConvertPtr &convertor)
{
    QMutexLocker locker(&d->lock);
    d->convertor = convertor;
}

const QMetaObject *QVRDownloadFileModule::fileClass() const { return d->fileClass; }
void QVRDownloadFileModule::setFileClass(const QMetaObject *fileClass) { d->fileClass = fileClass; }

QHash<QString, QVRHttpRequestPtr> QVRDownloadFileModule::downloadOperations() const
{
    QMutexLocker locker(&d->lock);
    return d->operations;
}

QHash<QString, CallbackList> QVRDownloadFileModule::downloadCallbacks() const
{
    QMutexLocker locker(&d->lock);
    return d->callbacks;
}

// Null means that no request was made. Being offline is also reported to the failed block; a null
// parameter, one that does not adopt QVRFileProtocol, or a missing convertor is told by the null
// alone.
QVRHttpRequestPtr QVRDownloadFileModule::downloadDataFromServer(const QVRJsonModelPtr &param,
                                                                QVRProgressBlock progressBlock,
                                                                QVRDataCompleteBlock completeBlock,
                                                                QVRFailedBlock failedBlock)
{
    if (!param)
        return nullptr;
    if (!NetworkUtil::getNetworkStatue()) {
        if (failedBlock)
            failedBlock(QVRNetErrorModel::create(QVRNetErrorModel::NoNetwork, nullptr));
        return nullptr;
    }
    auto file = dynamic_cast<const QVRFileProtocol *>(param.get());
    if (!file)
        return nullptr;
    // Taken before any conversion. Callers must pass this same string to cancle, downLoadFilePath
    // and deleteDownLoadFile, even when the file came from a converted address.
    const QString key = file->fileURL();
    QUrl url;
    if (QVRValidateUtil::isURL(key)) {
        url = QUrl(key);
    } else {
        const QVRFileURLConvertPtr convert = convertor();
        if (!convert)
            return nullptr;
        // Looked up without waiting, so that no download holds up the
        // caller's thread (the window's) for the lookup.
        const std::weak_ptr<char> alive = m_alive;
        const QString fileName = file->fileName();
        // The request returned here is the convertor's, not the download's. The download enters
        // the running table only after the lookup answers, so cancle with the key finds nothing
        // before then.
        return convert->converFileKeyToURL(
            key,
            [this, alive, param, fileName, key, progressBlock, completeBlock,
             failedBlock](const QUrl &address, const QVRJsonModelPtr &) {
                // The lambda uses this, so the test must come first. When the module is gone, the
                // lookup ends without calling either block.
                if (alive.expired())
                    return;
                if (address.isEmpty()) {
                    if (failedBlock)
                        failedBlock(
                            QVRNetErrorModel::create(QVRNetErrorModel::FileMissing, param, kQVRFileMissingMessage));
                    return;
                }
                joinOrStart(address, fileName, progressBlock, completeBlock, failedBlock, key);
            },
            // The server's reason is the failure's, so that it can be shown.
            [alive, param, failedBlock](const QString &why) {
                if (alive.expired() || !failedBlock)
                    return;
                auto error = QVRNetErrorModel::create(QVRNetErrorModel::FileMissing, param, kQVRFileMissingMessage);
                error->shownReason = why;
                failedBlock(error);
            });
    }
    return joinOrStart(url, file->fileName(), std::move(progressBlock), std::move(completeBlock),
                       std::move(failedBlock), key);
}

QVRHttpRequestPtr QVRDownloadFileModule::joinOrStart(const QUrl &url, const QString &fileName,
                                                     QVRProgressBlock progressBlock, QVRDataCompleteBlock completeBlock,
                                                     QVRFailedBlock failedBlock, const QString &urlKey)
{
    // Added before the test for a running download, so one path serves both cases: a joining
    // caller is already on the list, and a new request finds its first waiter there.
    addProgressCallback(std::move(progressBlock), std::move(completeBlock), std::move(failedBlock), urlKey);
    {
        QMutexLocker locker(&d->lock);
        // Callers share one request object, so cancelling it ends the download for all of them.
        if (QVRHttpRequestPtr running = d->operations.value(urlKey))
            return running;
    }

    const QString partialFolder = temporaryFileDownloadPath();
    QString localName = safeFileName(fileNameFor(urlKey));
    // A stored name is reused only while its partial file exists, which lets an interrupted
    // download go on. If "a.pdf" is stored but its partial is gone, a new name is chosen, such as
    // "a(1).pdf" when a finished "a.pdf" is present.
    if (localName.isEmpty() || !QFileInfo::exists(partialFolder + QLatin1Char('/') + localName)) {
        localName = newLocalName(fileName);
        // Stored before the download starts, so that a later run can find the partial file and a
        // complete callback can ask downLoadFilePath for the result.
        registerKeyNameMap(urlKey, localName);
    }
    const QString destination = downloadDestinationPath() + QLatin1Char('/') + localName;
    const QString partial = partialFolder + QLatin1Char('/') + localName;

    QVRHttpRequestPtr request = QVRHttpRequest::requestWithURL(url);
    request->setAllowResumeForFileDownloads(true);
    request->setDownloadDestinationPath(destination);
    request->setTemporaryFileDownloadPath(partial);
    request->setTimeOutSeconds(kDownloadTimeOut);

    // The blocks capture the shared state and not this, because the request can outlive the
    // module.
    std::shared_ptr<Private> state = d;
    request->setCompletionBlock([state, urlKey](QVRHttpRequest &) {
        // Handed on as the file (downLoadFilePath), never read into memory:
        // attachments can be far larger than what memory should hold.
        state->complete(nullptr, QByteArray(), urlKey);
        // Must follow the report, since drop deletes the list that the report reads.
        state->drop(urlKey);
    });
    request->setFailedBlock([state, urlKey](QVRHttpRequest &) {
        // A cancelled download fails its waiters too, so that none waits forever.
        state->failed(nullptr, urlKey);
        state->drop(urlKey);
    });
    // Progress is the size on disk, not the count passed in, so a resumed download includes its
    // earlier bytes: 300 kept and 200 new are reported as 500.
    request->setBytesReceivedBlock([state, partial, destination, urlKey](QVRHttpRequest &, qint64, qint64 total) {
        // The last report can run after the finished file left its partial
        // name: the file present is then the finished one, not nothing.
        const QFileInfo present(partial);
        state->progress(present.exists() ? present.size() : QFileInfo(destination).size(), total, urlKey);
    });
    {
        // Inserted before queueing. A request that ended very quickly would otherwise drop its
        // entry first, and the late insert would leave a finished request that later callers join
        // in vain.
        QMutexLocker locker(&d->lock);
        d->operations.insert(urlKey, request);
    }
    QVRRequestQueue::downLoadQueue().addOperation(request);
    return request;
}

// Reduces a name to one plain file name, or a null string when nothing usable is left. For example
// "docs/..\a.txt" gives "a.txt", "a..b" gives "ab" and "..." gives null.
QString QVRDownloadFileModule::safeFileName(const QString &name)
{
    QString base = name;
    // Both separators count on every platform, and the later one wins; with neither, the result is
    // -1 and the name stays whole.
    const qsizetype slash = qMax(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        base = base.mid(slash + 1);
    base.remove(QStringLiteral(".."));
    QString out;
    out.reserve(base.size());
    for (const QChar c : std::as_const(base)) {
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            out.append(c);
    }
    out = out.trimmed();
    // A lone dot would name the folder itself.
    if (out.isEmpty() || out == QLatin1String("."))
        return QString();
    return out;
}

QString QVRDownloadFileModule::newLocalName(const QString &fileName) const
{
    QString base = safeFileName(fileName);
    if (base.isEmpty())
        base = BaseTimeUtil::nowStringWithRandom();
    // The number goes before the last extension; a name without one is
    // numbered at its end. A name counts as taken when a finished copy or
    // another address's partial file has it.
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 does not start an extension. So "a.tar.gz" becomes "a.tar(1).gz", while
    // ".profile" becomes ".profile(1)".
    const QString stem = dot > 0 ? base.left(dot) : base;
    const QString extension = dot > 0 ? base.mid(dot + 1) : QString();
    const QDir done(downloadDestinationPath());
    const QDir partial(temporaryFileDownloadPath());
    auto taken = [&](const QString &candidate) { return done.exists(candidate) || partial.exists(candidate); };
    if (!taken(base))
        return base;
    // Takes the lowest free number: with "photo.jpg" and "photo(1).jpg" taken, the answer is
    // "photo(2).jpg".
    for (long n = 1;; ++n) {
        const QString candidate = extension.isNull()
            ? QStringLiteral("%1(%2)").arg(stem).arg(n)
            : QStringLiteral("%1(%2).%3").arg(stem).arg(n).arg(extension);
        if (!taken(candidate))
            return candidate;
    }
}

// Null when the key has no stored name. A path does not prove that the file is there, because the
// name is stored as soon as a download starts.
QString QVRDownloadFileModule::downLoadFilePath(const QString &urlKey) const
{
    const QString name = safeFileName(fileNameFor(urlKey));
    if (name.isEmpty())
        return QString();
    return downloadDestinationPath() + QLatin1Char('/') + name;
}

// The same file as downLoadFilePath, but relative to the documents folder: prefixing
// AppFolders::documents() gives the full path. The folder name here must match the one in
// downloadDestinationPath.
QString QVRDownloadFileModule::IndirectFilePath(const QString &urlKey) const
{
    const QString name = safeFileName(fileNameFor(urlKey));
    if (name.isEmpty())
        return QString();
    return QStringLiteral("/downloadDestinationPath/%1").arg(name);
}

// Removes the finished copy, the partial file and the stored name. A running request and its
// callbacks are left as they are.
void QVRDownloadFileModule::deleteDownLoadFile(const QString &urlKey)
{
    const QString name = safeFileName(fileNameFor(urlKey));
    if (!name.isEmpty()) {
        QFile::remove(downloadDestinationPath() + QLatin1Char('/') + name);
        QFile::remove(temporaryFileDownloadPath() + QLatin1Char('/') + name);
    }
    // The name entry goes with the copy, so entries do not pile up.
    if (!urlKey.isEmpty())
        UserDefaults::standardUserDefaults().removeObjectForKey(kNameMapPrefix + urlKey);
}

// Does nothing for a key without a running download. The table entries are not removed here but by
// the request's failed block, after the waiters have been told.
void QVRDownloadFileModule::cancle(const QString &urlKey)
{
    QVRHttpRequestPtr request;
    {
        QMutexLocker locker(&d->lock);
        request = d->operations.value(urlKey);
    }
    // Called after the lock is released, because cancelling can lead to the failed block, which
    // takes the same lock.
    if (request)
        request->cancel();
}

// A later name for the same key replaces the earlier one.
void QVRDownloadFileModule::registerKeyNameMap(const QString &urlKey, const QString &fileName)
{
    if (urlKey.isEmpty() || fileName.isEmpty())
        return;
    UserDefaults::standardUserDefaults().setString(kNameMapPrefix + urlKey, fileName);
}

QString QVRDownloadFileModule::fileNameFor(const QString &urlKey) const
{
    if (urlKey.isEmpty())
        return QString();
    return UserDefaults::standardUserDefaults().stringForKey(kNameMapPrefix + urlKey);
}

QString QVRDownloadFileModule::downloadDestinationPath() const
{
    return folder(QStringLiteral("downloadDestinationPath"));
}

QString QVRDownloadFileModule::temporaryFileDownloadPath() const
{
    return folder(QStringLiteral("temporaryFileDownloadPath"));
}

// Any of the three callbacks may be empty; each is tested before it is called. A null key is
// ignored.
void QVRDownloadFileModule::addProgressCallback(QVRProgressBlock progressCallback,
                                                QVRDataCompleteBlock completeCallback, QVRFailedBlock failedCallback,
                                                const QString &urlKey)
{
    if (urlKey.isNull())
        return;
    auto callback = std::make_shared<QVRFileDownCallback>();
    callback->progressCallback = std::move(progressCallback);
    callback->completeCallback = std::move(completeCallback);
    callback->failedCallback = std::move(failedCallback);
    QMutexLocker locker(&d->lock);
    d->callbacks[urlKey].append(callback);
}

// This and the next two methods only report to the key's current waiters. They leave the entries
// in place, so a repeated call reports again.
void QVRDownloadFileModule::completeCallback(const QVRResponsePtr &object, const QByteArray &data,
                                             const QString &urlKey)
{
    d->complete(object, data, urlKey);
}

void QVRDownloadFileModule::failedCallback(const QVRResponsePtr &error, const QString &urlKey)
{
    d->failed(error, urlKey);
}

void QVRDownloadFileModule::progressCallback(qint64 size, qint64 totalSize, const QString &urlKey)
{
    d->progress(size, totalSize, urlKey);
}
