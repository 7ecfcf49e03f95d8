#include "PlaceImages.h"

#include <QImageReader>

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
    // Drawn at twice the picture's own size, shown at its own size.
    QImageReader reader(QStringLiteral(":/place/%1.svg").arg(name));
    const QSize size = reader.size().isValid() ? reader.size() : QSize(24, 24);
    reader.setScaledSize(size * 2);
    QPixmap pixmap = QPixmap::fromImage(reader.read());
    pixmap.setDevicePixelRatio(2.0);
    return pixmap;
}
