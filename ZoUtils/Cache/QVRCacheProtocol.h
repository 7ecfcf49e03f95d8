#pragma once

// What the image downloader asks of its cache.

#include <QByteArray>
#include <QString>
#include <QVariant>

class QVRCacheProtocol {
public:
    virtual ~QVRCacheProtocol() = default;

    virtual bool cached(const QString &key) = 0;
    // The memory entry (data or an image), invalid for none.
    virtual QVariant memoryCachedObject(const QString &key) = 0;
    virtual QByteArray diskCachedObject(const QString &key) = 0;
    virtual bool storeToDiskCache(const QByteArray &data, const QString &key) = 0;
    virtual bool storeToMemoryCache(const QVariant &object, const QString &key) = 0;
    virtual void clearCache() = 0;
};
