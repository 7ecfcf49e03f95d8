/*
 * Finds a picture by name in three steps: the pictures already decoded, the resources, then the
 * ones painted in code. Both caches are static, live as long as the program and share one mutex,
 * which is held for the lookups and inserts but not while a picture is decoded or painted.
 * Painting works in points on a canvas of double density. The stretch margins and the name kept on
 * a widget depend on the name alone, not on where the picture came from.
 */
#include "PelmoImage.h"

#include "ui/UIStyle.h"

#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace {
// The one property key that setImageName writes and imageName reads; both must use the same one.
constexpr const char *kNameProperty = "pelmoImageName";

// The sizes are in points: canvas(22, 22) holds 44 x 44 pixels, and with the ratio of 2 a painter
// on it still works in coordinates from 0 to 22. The fill is needed because a new QImage has
// undefined pixels.
QImage canvas(int width, int height)
{
    QImage image(width * 2, height * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2.0);
    image.fill(Qt::transparent);
    return image;
}

QImage disc(int size, const QColor &colour)
{
    QImage image = canvas(size, size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // The half-point inset keeps the smoothed edge inside the canvas: a disc of 22 runs from 0.5
    // to 21.5.
    painter.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    return image;
}
}  // namespace

QImage PelmoImage::imageNamed(const QString &name)
{
    if (name.isEmpty())
        return {};
    // A named picture is decoded once: list rows ask for the same
    // placeholders again and again. Drawn pictures are kept apart and only
    // used when no resource has the name, so that a resource registered
    // later still wins over them.
    static QMutex lock;
    static QHash<QString, QImage> decoded;
    static QHash<QString, QImage> drawnOnes;
    {
        // The lock is released before decoding, so two threads may decode the same picture at
        // once; the second insert then just replaces an equal image.
        const QMutexLocker guard(&lock);
        if (const auto it = decoded.constFind(name); it != decoded.cend())
            return *it;
    }
    // Names without a resource come through here on every call, even when their drawing is cached.
    // That repeated check is what lets a resource registered later take over.
    const QString base = QStringLiteral(":/zo8/images/") + name;
    for (const QString &path : {base, base + QStringLiteral(".png")}) {
        if (QFile::exists(path)) {
            QImage image(path);
            // A file that exists but can't be decoded is passed over: the next path is tried, then
            // the drawing.
            if (!image.isNull()) {
                const QMutexLocker guard(&lock);
                decoded.insert(name, image);
                return image;
            }
        }
    }
    // The empty pictures carry a text at the chosen size: one per size.
    const QString key = name.startsWith(QStringLiteral("data_null"))
        ? name + QLatin1Char('@') + QString::number(UIStyle::textScale())
        : name;
    {
        const QMutexLocker guard(&lock);
        if (const auto it = drawnOnes.constFind(key); it != drawnOnes.cend())
            return *it;
    }
    QImage image = drawn(name);
    // Null results aren't cached, so an unknown name goes through the whole search each time it is
    // asked for.
    if (!image.isNull()) {
        const QMutexLocker guard(&lock);
        drawnOnes.insert(key, image);
    }
    return image;
}

QImage PelmoImage::drawn(const QString &rawName)
{
    // With or without the suffix the same picture is painted, though imageNamed caches the two
    // spellings as separate entries.
    QString name = rawName;
    if (name.endsWith(QStringLiteral(".png")))
        name.chop(4);
    const QColor red(0xF2, 0x3D, 0x3D);
    if (name == QStringLiteral("tab_unread_bg"))
        return disc(22, red);
    if (name == QStringLiteral("tab_unread_small_bg"))
        return disc(11, red);
    if (name == QStringLiteral("f_attach_count"))
        return disc(22, QColor(0x44, 0xAD, 0xFF));
    if (name == QStringLiteral("icontishi5")) {
        QImage image = disc(22, red);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        // The dots start at 5.5, 10 and 14.5 points and are 2.5 wide, so the row ends at 17,
        // inside the disc of 22.
        for (int i = 0; i < 3; ++i)
            painter.drawEllipse(QRectF(5.5 + i * 4.5, 9.5, 2.5, 2.5));
        return image;
    }
    if (name == QStringLiteral("barbuttonicon_back")) {
        QImage image = canvas(22, 22);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The tip lies at x 6 and half the height; the ends stay 3 points from the top and bottom,
        // which leaves room for the round caps of the 2.2-point pen.
        painter.drawPolyline(QPolygonF({QPointF(14, 3), QPointF(6, 11), QPointF(14, 19)}));
        return image;
    }
    if (name == QStringLiteral("data_null_icon") || name == QStringLiteral("data_null_canAdd_icon")
        || name == QStringLiteral("bg_error")) {
        const bool canAdd = name == QStringLiteral("data_null_canAdd_icon");
        // Each picture has a fixed size in points. The text scale never enlarges the canvas; the
        // sheet inside has to make room instead.
        const QSize size = name == QStringLiteral("bg_error") ? QSize(123, 96)
                                                             : (canAdd ? QSize(143, 134) : QSize(123, 138));
        QImage image = canvas(size.width(), size.height());
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor line(0xC8, 0xC8, 0xC8);
        painter.setPen(QPen(line, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(QColor(0xF4, 0xF4, 0xF4));
        // A sheet with a folded corner and a few text lines: nothing here yet.
        const bool withText = name != QStringLiteral("bg_error");
        QFont font = painter.font();
        // Scale 1 gives 13 and scale 1.5 gives 20 (19.5 rounded up). The lower bound of 1 is there
        // because QFont rejects a pixel size of zero or less.
        font.setPixelSize(qMax(1, qRound(13 * UIStyle::textScale())));
        const QString text = canAdd ? QStringLiteral("暂无数据\n点击添加") : QStringLiteral("暂无数据");
        const qreal y = size.height() * 0.08;
        // The sheet gives way to a text grown at the chosen size.
        const qreal textHeight = withText ? QFontMetricsF(font).height() * (canAdd ? 2 : 1) : 0;
        // The sheet takes 46% of the height unless the text needs the room. For data_null_icon,
        // 138 high, y is 11.04 and the sheet wants 63.48; 118.96 less the text height is
        // available, so it starts to shrink once the text is taller than 55.48.
        const qreal h = qMin(size.height() * 0.46, size.height() - y - 8 - textHeight);
        const qreal w = size.width() * 0.36;
        const qreal x = (size.width() - w) / 2;
        const qreal fold = w * 0.28;
        painter.drawPolygon(QPolygonF({QPointF(x, y), QPointF(x + w - fold, y), QPointF(x + w, y + fold),
                                       QPointF(x + w, y + h), QPointF(x, y + h)}));
        // The outline above cuts the corner off diagonally; these two strokes add the turned-down
        // flap.
        painter.drawPolyline(QPolygonF({QPointF(x + w - fold, y), QPointF(x + w - fold, y + fold), QPointF(x + w, y + fold)}));
        for (int i = 0; i < 3; ++i) {
            // The lines sit at 42%, 60% and 78% of the sheet's height, so they move closer
            // together when it shrinks. The last one stops at 55% of the width, like the end of a
            // paragraph.
            const qreal ly = y + h * (0.42 + 0.18 * i);
            painter.drawLine(QPointF(x + w * 0.2, ly), QPointF(x + w * (i == 2 ? 0.55 : 0.8), ly));
        }
        if (withText) {
            painter.setFont(font);
            painter.setPen(QColor(0xAA, 0xAA, 0xAA));
            // The text starts 8 points below the sheet and gets all the height left. When the
            // sheet was shrunk, that is exactly the measured text height, which is why the same 8
            // appears in the calculation of h.
            painter.drawText(QRectF(0, y + h + 8, size.width(), size.height() - y - h - 8),
                             Qt::AlignHCenter | Qt::AlignTop, text);
        }
        return image;
    }
    if (name == QStringLiteral("bt_common") || name == QStringLiteral("bt_common_sel")
        || name == QStringLiteral("et_common")) {
        const bool field = name == QStringLiteral("et_common");
        QImage image = canvas(60, 50);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Only the field has a rim. Its 1-point pen is centred on a rectangle inset by 0.5, so the
        // stroke covers 0 to 1 and isn't clipped at the canvas edge.
        painter.setPen(field ? QPen(QColor(0xE1, 0xE1, 0xE1), 1) : Qt::NoPen);
        painter.setBrush(field ? QColor(Qt::white)
                               : (name == QStringLiteral("bt_common") ? QColor(0x44, 0xAD, 0xFF) : QColor(0x2E, 0x8F, 0xDB)));
        painter.drawRoundedRect(QRectF(0.5, 0.5, 59, 49), 5, 5);
        return image;
    }
    if (name == QStringLiteral("top_bg")) {
        // One flat colour needs no double density: 2 x 2 pixels stretch to any size without a
        // visible change, and capInsets gives no margins for this name.
        QImage image(2, 2, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(0x22, 0x29, 0x2C));
        return image;
    }
    if (name == QStringLiteral("dv_status")) {
        QImage image(2, 2, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(0x66, 0x6E, 0x72));
        return image;
    }
    return {};
}

QMargins PelmoImage::capInsets(const QString &rawName)
{
    // The suffix is cut just as in drawn, so both spellings of a name get the same margins. On the
    // 60 x 50 drawing, margins of 10 leave a middle of 40 x 30 to stretch.
    QString name = rawName;
    if (name.endsWith(QStringLiteral(".png")))
        name.chop(4);
    // The rounded backgrounds have 5-point corners; 10 leaves room for the
    // anti-aliased rim.
    if (name == QStringLiteral("bt_common") || name == QStringLiteral("bt_common_sel")
        || name == QStringLiteral("et_common"))
        return QMargins(10, 10, 10, 10);
    return {};
}

// Only records the name; showing the picture is left to the caller. A null view is ignored.
void PelmoImage::setImageName(QWidget *view, const QString &name)
{
    if (view)
        view->setProperty(kNameProperty, name);
}

QString PelmoImage::imageName(const QWidget *view)
{
    // A null view and a view that was never given a name both yield a null string.
    return view ? view->property(kNameProperty).toString() : QString();
}
