/*
 * Finds pictures by name, first among the application's own resources and then in the kit's
 * bundle, where a loaded picture is kept in a shared cache. The cache and its mutex are
 * function-local statics, created at first use. Lookups that find nothing return a null image and
 * are not remembered, so they are tried again.
 */
#include "QVRUIKit.h"

#include <QCache>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex &cacheMutex()
{
    static QMutex mutex;
    return mutex;
}

QCache<QString, QImage> &imageCache()
{
    // Entries are inserted at the default cost of 1, so 40 is a count of images; beyond it QCache
    // deletes those used least recently. It owns the images and does no locking itself, and even a
    // lookup reorders it, so reads take the mutex too.
    static QCache<QString, QImage> cache(40);
    return cache;
}

QImage loadPng(const QString &path)
{
    if (path.isEmpty() || !QFile::exists(path))
        return {};
    return QImage(path);
}

} // namespace

QString QVRUIKit::bundle()
{
    // Worked out once, at the first call; a bundle registered after that is not noticed.
    static const QString path = [] {
        const QString dir = QStringLiteral(":/QVRUIKitResource");
        return QDir(dir).exists() ? dir : QString();
    }();
    return path;
}

QString QVRUIKit::pathForResource(const QString &name, const QString &type)
{
    const QString root = bundle();
    // Names never leave the bundle.
    if (root.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1String("..")))
        return {};
    const QString path = root + QLatin1Char('/') + name + (type.isEmpty() ? QString() : QLatin1Char('.') + type);
    return QFile::exists(path) ? path : QString();
}

QImage QVRUIKit::mainBundleImageNamed(const QString &name)
{
    // Slashes are allowed here, unlike in pathForResource(), so a name may point into a subfolder.
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return {};
    const QString base = QStringLiteral(":/") + name;
    QImage image = loadPng(base);
    if (image.isNull() && !name.endsWith(QLatin1String(".png")))
        image = loadPng(base + QStringLiteral(".png"));
    return image;
}

QImage QVRUIKit::imageNamed(const QString &name)
{
    if (name.isNull())
        return {};
    // Asked before the cache so that an application picture wins even when the kit's is already
    // cached.
    const QImage own = mainBundleImageNamed(name);
    if (!own.isNull())
        return own;
    {
        QMutexLocker lock(&cacheMutex());
        // Returned by value while the lock is held, because a later insert may delete the cached
        // object.
        if (const QImage *cached = imageCache().object(name))
            return *cached;
    }
    // "smile.png" and "smile" both name the file smile.png; "x@2x.png" names x@2x.png.
    QString file = name;
    if (file.endsWith(QLatin1String(".png")))
        file.chop(4);
    const QImage image = loadPng(pathForResource(file, QStringLiteral("png")));
    if (image.isNull())
        return {};
    QMutexLocker lock(&cacheMutex());
    // Stored under the name as asked for, so "smile" and "smile.png" take two entries.
    imageCache().insert(name, new QImage(image));
    return image;
}

int QVRUIKit::cachedImageCount()
{
    QMutexLocker lock(&cacheMutex());
    return imageCache().count();
}
