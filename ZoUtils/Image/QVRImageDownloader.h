#pragma once

// Loads the picture of an address (or of a server file key, through the
// convertor) from the fastest place that has it: the cache's memory store,
// the cache's files, or the network. Callers asking for the same address
// while it loads wait for the same load; every delivered picture has the
// size the size limit of NSImageUtil gives (without its recompression:
// NSImageUtil::limitedImage); the cache is filled as pictures arrive.
//
// The per-address records live on the main thread only; calls from other
// threads hop to it synchronously, so never call the loader from a thread
// the main thread is waiting for. Callbacks run on the main thread, except
// a memory hit, which is answered at once on the caller's thread.

#include "Cache/QVRCacheProtocol.h"
#include "Image/QVRDownCallbacks.h"
#include "Image/QVRImageLoadOperationProtocol.h"
#include "Network/QVRFileURLConvertProtocol.h"

#include <QHash>
#include <QList>
#include <QVariant>
#include <functional>
#include <memory>

class QVRImageDownloader {
public:
    // The loader of the process, born with a QVRDefaultImageCache.
    static QVRImageDownloader &shareDownLoader();
    // Console lines of the loader ("从内存加载,..." and so on); off by default.
    static void configLog(bool enabled);
    static bool logEnabled();

    QVRImageDownloader();
    ~QVRImageDownloader();
    QVRImageDownloader(const QVRImageDownloader &) = delete;
    QVRImageDownloader &operator=(const QVRImageDownloader &) = delete;

    QVRFileURLConvertPtr convertor() const;
    void setConvertor(QVRFileURLConvertPtr convertor);
    std::shared_ptr<QVRCacheProtocol> fileCache() const;
    void setFileCache(std::shared_ptr<QVRCacheProtocol> fileCache);

    // The load. `url` is a QUrl or text; anything else only runs the
    // placeholder. A memory hit is answered at once (source 3) and returns
    // null without running the placeholder. Otherwise the placeholder runs,
    // the callbacks are registered, and the operation loading the address
    // is returned: the one already running for it (callers share it, so
    // cancelling it ends the load for all), a read of the cache's file, or
    // a network load. Null when nothing could be started (a file key without
    // convertor): the callbacks are then answered with nothing, not finished.
    QVRImageLoadOperationPtr downloadImageWithURL(const QVariant &url, QVRImageProgressBlock progress,
                                                  QVRImageCompleteBlock complete, int cacheType, int options,
                                                  std::function<void()> placeholder);
    QVRImageLoadOperationPtr downloadImageWithURL(const QVariant &url, QVRImageProgressBlock progress,
                                                  QVRImageCompleteBlock complete, int cacheType,
                                                  std::function<void()> placeholder);
    QVRImageLoadOperationPtr downloadImageWithURL(const QVariant &url, QVRImageProgressBlock progress,
                                                  QVRImageCompleteBlock complete, int cacheType);

    // Registers a caller's blocks for the key (nothing for a null key).
    void addProgressCallback(QVRImageProgressBlock progress, QVRImageCompleteBlock complete, const QString &urlKey);
    // Answer every caller of the key in registration order (main thread).
    void completeCallback(const QImage &image, const QByteArray &data, const QVRImageError &error, bool finished,
                          int imageFrom, const QString &urlKey);
    void progressCallback(qint64 receivedSize, qint64 totalSize, const QString &urlKey);

    // Addresses with callers waiting (tests and diagnostics).
    int pendingKeyCount() const;
    int callbackCount(const QString &urlKey) const;
    // The text form of an address object or text; null otherwise.
    static QString keyForURL(const QVariant &url);

private:
    QImage memoryImage(const QString &key) const;

    struct Private;
    std::shared_ptr<Private> d;
};
