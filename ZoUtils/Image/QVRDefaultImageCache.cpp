/*
 * Turns a key into an MD5 name and keeps values under it in two independent stores, a memory store
 * and a folder of files. Neither lookup falls back on the other, and storing in one leaves the
 * other as it was, so the caller picks the order. Disk writes create the folder first and then
 * replace the file in one step; pictures reach them as JPEG bytes.
 */
#include "QVRDefaultImageCache.h"

#include "Foundation/QVRFoundationString.h"
#include "Image/NSImageUtil.h"
#include "foundation/AppFolders.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSaveFile>

namespace {

bool writeAtomically(const QString &path, const QByteArray &data)
{
    // Data goes to a temporary file that commit() renames over the target; leaving without a
    // commit drops it, so a reader finds the old file or the whole new one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        Log::warning(QStringLiteral("Image cache write failed: %1").arg(path));
        return false;
    }
    return true;
}

} // namespace

QVRDefaultImageCache::QVRDefaultImageCache()
{
    m_memory.setTotalCostLimit(kMemoryCostLimit);
    m_folder = AppFolders::documents() + QStringLiteral("/QVRDefaultImageCache");
    AppFolders::ensureFolder(m_folder);
}

QVRDefaultImageCache::~QVRDefaultImageCache() = default;

QString QVRDefaultImageCache::filePath(const QString &key) const
{
    if (key.isNull())
        return {};
    return m_folder + QLatin1Char('/') + QVRFoundationString::md5(key);
}

bool QVRDefaultImageCache::cached(const QString &key)
{
    return !key.isNull() && QFile::exists(filePath(key));
}

QVariant QVRDefaultImageCache::memoryCachedObject(const QString &key)
{
    if (key.isNull())
        return {};
    return m_memory.objectForKey(QVRFoundationString::md5(key));
}

QByteArray QVRDefaultImageCache::diskCachedObject(const QString &key)
{
    if (key.isNull())
        return {};
    QFile file(filePath(key));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool QVRDefaultImageCache::storeToDiskCache(const QByteArray &data, const QString &key)
{
    if (key.isNull() || data.isNull())
        return false;
    const QString path = filePath(key);
    const QString folder = m_folder;
    if (isMainThread()) {
        // The block takes copies of path, folder and data and not this, so it can run after the
        // cache object is gone.
        DispatchQueue::globalQueue()->async([path, folder, data] {
            AppFolders::ensureFolder(folder);
            writeAtomically(path, data);
        });
        return true;
    }
    AppFolders::ensureFolder(folder);
    writeAtomically(path, data);
    return true;
}

bool QVRDefaultImageCache::storeObjectToDiskCache(const QVariant &object, const QString &key)
{
    if (key.isNull())
        return false;
    // The held type must match exactly; a string, for example, reaches the final refusal instead
    // of being converted to bytes.
    if (object.metaType() == QMetaType::fromType<QImage>()) {
        const QImage image = object.value<QImage>();
        if (image.isNull())
            return false;
        return storeToDiskCache(NSImageUtil::jpegData(image, 1.0f), key);
    }
    if (object.metaType() == QMetaType::fromType<QByteArray>())
        return storeToDiskCache(object.toByteArray(), key);
    return false;
}

bool QVRDefaultImageCache::storeToMemoryCache(const QVariant &object, const QString &key)
{
    if (key.isNull() || !object.isValid())
        return false;
    m_memory.setObject(object, QVRFoundationString::md5(key));
    return true;
}

void QVRDefaultImageCache::clearCache()
{
    m_memory.removeAllObjects();
    QDir(m_folder).removeRecursively();
    AppFolders::ensureFolder(m_folder);
}
