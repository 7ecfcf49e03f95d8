#pragma once

// Kit pictures limited to a size: QVRUIKit::imageNamed passed through the
// picture size limit, cached (at most 40 entries) under the MD5 of
// "<name>-<width>-<height>", so one name at two sizes is two entries.

#include <QImage>
#include <QSizeF>
#include <QString>

class QVRUIKitLimitSize {
public:
    static QImage imageNamed(const QString &name, const QSizeF &limitSize);
    // The cache key of a name at a size.
    static QString cacheKey(const QString &name, const QSizeF &limitSize);
    static int cachedImageCount();
};
