/*
 * Answers a request for a picture from memory on the calling thread, or else registers its blocks
 * under the key and starts a file read or network load on the main thread. Requests for a key
 * already loading can share its operation. The blocks made here store the picture and then hop to
 * the main thread, where endKey answers and forgets the callers of the key, while complete and
 * progress answer them and keep them waiting. An unreadable file turns into a network load for the
 * same callers.
 */
#include "QVRImageDownloader.h"

#include "Image/NSImageUtil.h"
#include "Image/QVRDefaultImageCache.h"
#include "Image/QVRImageLoadOperation.h"
#include "Image/QVRImageloadFomDatabaseOperation.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"

#include <QMutex>
#include <QMutexLocker>
#include <QUrl>
#include <atomic>

namespace {

std::atomic<bool> s_log{false};

void logLine(const QString &format, const QString &key)
{
    if (s_log.load())
        Log::debug(format.arg(key));
}

// On the main thread the block runs at once, since waiting there for itself would hang. A worker
// waits for it, which callers rely on: their blocks capture locals by reference and fill results
// read right after. No mutex of this class is held across the call.
void onMain(const std::function<void()> &block)
{
    if (isMainThread())
        block();
    else
        dispatchMainSync(block);
}

} // namespace

// Held by shared_ptr so that the blocks of running loads can keep weak references. Strong ones
// would form a cycle, from operations through an operation and its blocks back here.
struct QVRImageDownloader::Private : std::enable_shared_from_this<QVRImageDownloader::Private> {
    mutable QMutex mutex;  // convertor and cache: set on start-up, read from load threads
    QVRFileURLConvertPtr convertor;
    std::shared_ptr<QVRCacheProtocol> fileCache;

    // Main thread only.
    QHash<QString, QVRImageLoadOperationPtr> operations;
    QHash<QString, QList<QVRDownCallbacks>> callbacks;

    // The copied pointer keeps the cache alive for its user even if setFileCache replaces it
    // meanwhile, and the mutex is not held while the cache works.
    std::shared_ptr<QVRCacheProtocol> cache() const
    {
        QMutexLocker lock(&mutex);
        return fileCache;
    }
    QVRFileURLConvertPtr urlConvertor() const
    {
        QMutexLocker lock(&mutex);
        return convertor;
    }

    void complete(const QImage &image, const QByteArray &data, const QVRImageError &error, bool finished,
                  int imageFrom, const QString &key)
    {
        // A copy is walked because a block may append to or end this key's list.
        const QList<QVRDownCallbacks> list = callbacks.value(key);
        for (const QVRDownCallbacks &entry : list) {
            if (entry.completeBlock)
                entry.completeBlock(image, data, error, finished, imageFrom, key);
        }
    }

    void progress(qint64 received, qint64 total, const QString &key)
    {
        const QList<QVRDownCallbacks> list = callbacks.value(key);
        for (const QVRDownCallbacks &entry : list) {
            if (entry.progressBlock)
                entry.progressBlock(received, total, key);
        }
    }

    // Both records lose the key before anyone is answered, so a caller that
    // asks again from inside its callback starts a fresh load.
    void endKey(const QString &key, const QImage &image, const QByteArray &data, const QVRImageError &error,
                bool finished, int imageFrom)
    {
        const QList<QVRDownCallbacks> list = callbacks.take(key);
        operations.remove(key);
        for (const QVRDownCallbacks &entry : list) {
            if (entry.completeBlock)
                entry.completeBlock(image, data, error, finished, imageFrom, key);
        }
    }

    QVRImageLoadOperationPtr startNetworkLoad(const QString &key, int cacheType, int options)
    {
        logLine(QStringLiteral("从网络加载,%1"), key);
        std::weak_ptr<Private> weak = shared_from_this();
        auto progressBlock = [weak, key](qint64 received, qint64 expected) {
            onMain([&] {
                if (auto self = weak.lock())
                    self->progress(received, expected, key);
            });
        };
        auto completedBlock = [weak, key, cacheType](const QImage &image, const QByteArray &data,
                                                     const QVRImageError &error, bool finished, int imageFrom) {
            auto self = weak.lock();
            if (!self)
                return;
            // Scaled before the hop, so this work stays off the main thread when the load runs
            // elsewhere. Memory gets this limited picture while disk gets the received bytes
            // unchanged, which is why a file read has to limit again.
            const QImage limited = NSImageUtil::limitedImage(image);
            if (!limited.isNull() && finished) {
                // Stored before anyone is answered, so the next caller hits the cache.
                if (auto cache = self->cache()) {
                    if (cacheType & QVRImageCacheDisk)
                        cache->storeToDiskCache(data, key);
                    if (cacheType & QVRImageCacheMemory)
                        cache->storeToMemoryCache(QVariant::fromValue(limited), key);
                }
            }
            onMain([&] {
                // Partial pictures keep the key; an end, a failure or a
                // fruitless lookup answers everyone and ends it.
                if (finished || limited.isNull())
                    self->endKey(key, limited, data, error, finished, imageFrom);
                else
                    self->complete(limited, data, error, finished, imageFrom, key);
            });
        };
        // Cancelling ends the wait for everyone joined under the key. They can tell it from a
        // failure by the null error that comes with the null picture.
        auto cancelledBlock = [weak, key] {
            onMain([&] {
                if (auto self = weak.lock())
                    self->endKey(key, {}, {}, {}, false, QVRImageFromNone);
            });
        };
        return QVRImageLoadOperation::operationWithURL(key, progressBlock, completedBlock, cancelledBlock, options,
                                                       urlConvertor());
    }

    // The operation reports a null picture in two cases: with a null error it was cancelled, with
    // an error the file could not be used. The second leaves the callers registered and hands the
    // key to the network, so they are answered later by that load.
    QVRImageLoadOperationPtr startFileRead(const QString &key, int cacheType, int options)
    {
        std::weak_ptr<Private> weak = shared_from_this();
        auto cache = this->cache();
        auto completedBlock = [weak, key, cacheType, options](const QImage &image, const QByteArray &data,
                                                              const QVRImageError &error, bool, int) {
            auto self = weak.lock();
            if (!self)
                return;
            if (image.isNull()) {
                onMain([&] {
                    if (error.isNull()) {  // cancelled
                        self->endKey(key, {}, {}, {}, false, QVRImageFromNone);
                        return;
                    }
                    // An unreadable cached file: fetch the picture again.
                    Log::warning(QStringLiteral("Cached picture unreadable, loading it again"));
                    // The ended read gives up its place before the network load takes it. The
                    // refresh bit is added to the options passed on: 8 becomes 24.
                    self->operations.remove(key);
                    if (auto op = self->startNetworkLoad(key, cacheType, options | QVRImageOptionRefreshCached))
                        self->operations.insert(key, op);
                    else
                        self->endKey(key, {}, {}, error, false, QVRImageFromNone);
                });
                return;
            }
            logLine(QStringLiteral("从磁盘加载,%1"), key);
            // The file read decoded it at the limited size already.
            const QImage &limited = image;
            if (cacheType & QVRImageCacheMemory) {
                if (auto cache = self->cache())
                    cache->storeToMemoryCache(QVariant::fromValue(limited), key);
            }
            onMain([&] { self->endKey(key, limited, data, {}, true, QVRImageFromDisk); });
        };
        return QVRImageloadFomDatabaseOperation::operationWithURL(key, completedBlock, cache, options);
    }
};

QVRImageDownloader &QVRImageDownloader::shareDownLoader()
{
    // Never destroyed: loads may still report while the process exits.
    static QVRImageDownloader *loader = [] {
        auto *made = new QVRImageDownloader;
        made->setFileCache(std::make_shared<QVRDefaultImageCache>());
        return made;
    }();
    return *loader;
}

void QVRImageDownloader::configLog(bool enabled)
{
    s_log.store(enabled);
}

bool QVRImageDownloader::logEnabled()
{
    return s_log.load();
}

QVRImageDownloader::QVRImageDownloader() : d(std::make_shared<Private>()) {}

QVRImageDownloader::~QVRImageDownloader() = default;

QVRFileURLConvertPtr QVRImageDownloader::convertor() const
{
    return d->urlConvertor();
}

void QVRImageDownloader::setConvertor(QVRFileURLConvertPtr convertor)
{
    QMutexLocker lock(&d->mutex);
    d->convertor = std::move(convertor);
}

std::shared_ptr<QVRCacheProtocol> QVRImageDownloader::fileCache() const
{
    return d->cache();
}

// A running load looks the cache up when it stores, so its picture goes to the new cache, while a
// file read already started was given the old one to read from.
void QVRImageDownloader::setFileCache(std::shared_ptr<QVRCacheProtocol> fileCache)
{
    QMutexLocker lock(&d->mutex);
    d->fileCache = std::move(fileCache);
}

// The held type must be exactly QUrl or QString. Other values, such as a QByteArray or an invalid
// variant, give a null key, and nothing is loaded.
QString QVRImageDownloader::keyForURL(const QVariant &url)
{
    if (url.metaType() == QMetaType::fromType<QUrl>())
        return url.toUrl().toString();
    if (url.metaType() == QMetaType::fromType<QString>())
        return url.toString();
    return {};
}

QImage QVRImageDownloader::memoryImage(const QString &key) const
{
    auto cache = d->cache();
    if (!cache)
        return {};
    const QVariant object = cache->memoryCachedObject(key);
    if (object.metaType() == QMetaType::fromType<QImage>())
        return object.value<QImage>();
    if (object.metaType() == QMetaType::fromType<QByteArray>())
        return NSImageUtil::imageWithData(object.toByteArray(), NSImageUtil::scaleForAddress(key));
    return {};
}

// A null return means there is nothing to cancel: the key was null, memory answered already, or no
// load could start. An answer from memory comes before the method returns and skips the
// placeholder.
QVRImageLoadOperationPtr QVRImageDownloader::downloadImageWithURL(const QVariant &url, QVRImageProgressBlock progress,
                                                                  QVRImageCompleteBlock complete, int cacheType,
                                                                  int options, std::function<void()> placeholder)
{
    const QString key = keyForURL(url);
    if (key.isNull()) {
        if (placeholder)
            placeholder();
        return nullptr;
    }
    if (cacheType & QVRImageCacheMemory) {
        const QImage image = memoryImage(key);
        if (!image.isNull()) {
            logLine(QStringLiteral("从内存加载,%1"), key);
            if (complete)
                complete(image, {}, {}, true, QVRImageFromMemory, key);
            return nullptr;
        }
    }
    if (placeholder)
        placeholder();

    // The file check may touch the disk: done before the hop to the main thread.
    auto cache = d->cache();
    // cached() comes last so that the file system is asked only when both bit tests leave a file
    // read possible.
    const bool fromFile = cache && (cacheType & QVRImageCacheDisk) && !(options & QVRImageOptionRefreshCached)
                          && cache->cached(key);
    QVRImageLoadOperationPtr result;
    onMain([&] {
        // Registered before a load starts, so one that ends at once still finds its caller.
        d->callbacks[key].append(QVRDownCallbacks{key, complete, progress});
        if (QVRImageLoadOperationPtr running = d->operations.value(key)) {
            const bool fileRead = dynamic_cast<QVRImageloadFomDatabaseOperation *>(running.get()) != nullptr;
            const bool join = !running->isFinished() && !running->isCancelled()
                              && !(fileRead && (options & QVRImageOptionRefreshCached));
            // The joined caller adds just its blocks. The running load keeps the cacheType and
            // options of the call that started it, so two calls for one key give two callbacks and
            // one operation.
            if (join) {
                result = running;
                return;
            }
            d->operations.remove(key);
        }
        QVRImageLoadOperationPtr op = fromFile ? d->startFileRead(key, cacheType, options)
                                               : d->startNetworkLoad(key, cacheType, options);
        if (!op) {
            // A file key and no convertor: nobody could ever answer these callers.
            d->endKey(key, {}, {},
                      QVRImageError::make(QVRImageErrorDomain, 0, QStringLiteral("No convertor for the file key")),
                      false, QVRImageFromNone);
            return;
        }
        // An operation that has ended is not recorded. One recorded here and ending on another
        // thread waits for the main thread, so its endKey comes after the insert and removes it.
        if (!op->isFinished())
            d->operations.insert(key, op);
        result = op;
    });
    return result;
}

QVRImageLoadOperationPtr QVRImageDownloader::downloadImageWithURL(const QVariant &url, QVRImageProgressBlock progress,
                                                                  QVRImageCompleteBlock complete, int cacheType,
                                                                  std::function<void()> placeholder)
{
    return downloadImageWithURL(url, std::move(progress), std::move(complete), cacheType, 0, std::move(placeholder));
}

QVRImageLoadOperationPtr QVRImageDownloader::downloadImageWithURL(const QVariant &url, QVRImageProgressBlock progress,
                                                                  QVRImageCompleteBlock complete, int cacheType)
{
    return downloadImageWithURL(url, std::move(progress), std::move(complete), cacheType, 0, {});
}

// Starts nothing. The blocks wait under the key until a load for it reports, whether running now
// or started later.
void QVRImageDownloader::addProgressCallback(QVRImageProgressBlock progress, QVRImageCompleteBlock complete,
                                             const QString &urlKey)
{
    if (urlKey.isNull())
        return;
    onMain([&] { d->callbacks[urlKey].append(QVRDownCallbacks{urlKey, complete, progress}); });
}

// Unlike addProgressCallback it does not hop threads: call it on the main thread, where callbacks
// lives. The key stays registered even when finished is true.
void QVRImageDownloader::completeCallback(const QImage &image, const QByteArray &data, const QVRImageError &error,
                                          bool finished, int imageFrom, const QString &urlKey)
{
    d->complete(image, data, error, finished, imageFrom, urlKey);
}

void QVRImageDownloader::progressCallback(qint64 receivedSize, qint64 totalSize, const QString &urlKey)
{
    d->progress(receivedSize, totalSize, urlKey);
}

int QVRImageDownloader::pendingKeyCount() const
{
    int count = 0;
    onMain([&] { count = d->callbacks.size(); });
    return count;
}

int QVRImageDownloader::callbackCount(const QString &urlKey) const
{
    int count = 0;
    // value() leaves the hash as it is for an unknown key, giving 0; operator[] would insert an
    // entry and raise pendingKeyCount.
    onMain([&] { count = d->callbacks.value(urlKey).size(); });
    return count;
}
