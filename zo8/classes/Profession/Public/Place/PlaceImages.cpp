#include "PlaceImages.h"

#include <QIcon>

static void initPlaceImages()
{
    // The library is static: its resources register only when asked.
    static const bool done = [] {
        Q_INIT_RESOURCE(place);
        return true;
    }();
    Q_UNUSED(done);
}

QPixmap PlaceImages::pixmap(const QString &rawName)
{
    initPlaceImages();
    QString name = rawName;
    if (name.endsWith(QStringLiteral(".png")))
        name.chop(4);
    if (name.endsWith(QStringLiteral("@2x")))
        name.chop(3);
    const QIcon icon(QStringLiteral(":/place/%1.svg").arg(name));
    const QList<QSize> sizes = icon.availableSizes();
    const QSize size = sizes.isEmpty() ? QSize(24, 24) : sizes.first();
    QPixmap pixmap = icon.pixmap(size, 2.0);
    return pixmap;
}
