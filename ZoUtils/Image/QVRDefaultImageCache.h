#pragma once

// The image loader's own cache, for a process that never gives it the
// shared file cache: a memory store (30 MiB cost limit; entries carry no
// cost, so only explicit clearing removes them) and the folder
// "QVRDefaultImageCache" of the documents, one file per key named after the
// key's MD5. Memory entries are kept under the MD5 of the key too.

#include "Cache/QVRCacheProtocol.h"
#include "Cache/QVRMemoryCache.h"

#include <QString>
#include <QVariant>

class QVRDefaultImageCache : public QVRCacheProtocol {
public:
    static constexpr qint64 kMemoryCostLimit = 31457280;

    // Creates the folder when missing.
    QVRDefaultImageCache();
    ~QVRDefaultImageCache() override;

    QString folder() const { return m_folder; }
    // Folder + "/" + md5(key); null for a null key.
    QString filePath(const QString &key) const;

    bool cached(const QString &key) override;
    QVariant memoryCachedObject(const QString &key) override;
    QByteArray diskCachedObject(const QString &key) override;
    // Written atomically. On the main thread the write goes to the global
    // queue and the answer is true at once; elsewhere it is written first.
    bool storeToDiskCache(const QByteArray &data, const QString &key) override;
    // A picture is stored as JPEG at full quality, bytes as they are; any
    // other value is refused.
    bool storeObjectToDiskCache(const QVariant &object, const QString &key);
    bool storeToMemoryCache(const QVariant &object, const QString &key) override;
    void clearCache() override;

private:
    QString m_folder;
    QVRMemoryCache m_memory;
};
