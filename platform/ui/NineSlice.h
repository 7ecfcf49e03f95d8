#pragma once

// Draws a picture stretched the way phones stretch resizable images: the
// corners (given by cap insets, in points) keep their size, the edges stretch
// along their own axis and only the middle stretches both ways. A rounded
// picture so keeps round corners however wide it is drawn.

#include <QMargins>
#include <QPixmap>
#include <QRectF>

class QPainter;

class NineSlice {
public:
    // Empty cap insets stretch the whole picture.
    static void draw(QPainter &painter, const QRectF &target, const QPixmap &pixmap, const QMargins &capInsets);
};
