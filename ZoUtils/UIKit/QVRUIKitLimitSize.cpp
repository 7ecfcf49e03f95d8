/*
 * Looks a picture up through QVRUIKit, passes it through the size limit and keeps the result in a
 * cache of its own. A hit skips both steps, so a picture found once stays in use until its entry
 * is pushed out. The mutex is released while the picture is loaded and limited, so two threads may
 * do the same work and the later result replaces the earlier.
 */
#include "QVRUIKitLimitSize.h"

#include "Foundation/QVRFoundationString.h"
#include "Image/NSImageUtil.h"
#include "QVRUIKit.h"

#include <QCache>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex &limitMutex()
{
    static QMutex mutex;
    return mutex;
}

QCache<QString, QImage> &limitCache()
{
    static QCache<QString, QImage> cache(40);
    return cache;
}

} // namespace

// Fixed decimals make equal sizes give equal keys: "smile" at 100 by 50 is hashed as
// "smile-100.000000-50.000000".
QString QVRUIKitLimitSize::cacheKey(const QString &name, const QSizeF &limitSize)
{
    // "%@-%f-%f": six decimals, as the platform's formatter writes them.
    return QVRFoundationString::md5(QStringLiteral("%1-%2-%3")
                                        .arg(name)
                                        .arg(limitSize.width(), 0, 'f', 6)
                                        .arg(limitSize.height(), 0, 'f', 6));
}

QImage QVRUIKitLimitSize::imageNamed(const QString &name, const QSizeF &limitSize)
{
    if (name.isNull())
        return {};
    const QString key = cacheKey(name, limitSize);
    {
        QMutexLocker lock(&limitMutex());
        if (const QImage *cached = limitCache().object(key))
            return *cached;
    }
    const QImage image = QVRUIKit::imageNamed(name);
    if (image.isNull())
        return {};
    // The limit is a single number taken from the area, 20000 for 100 by 50. 50 by 100 gives the
    // same limit but has its own cache entry.
    const QImage limited =
        NSImageUtil::limitSizeImage(image, static_cast<qint64>(limitSize.width() * limitSize.height() * 4));
    QMutexLocker lock(&limitMutex());
    limitCache().insert(key, new QImage(limited));
    return limited;
}

int QVRUIKitLimitSize::cachedImageCount()
{
    QMutexLocker lock(&limitMutex());
    return limitCache().count();
}
