/*
 * Cuts the picture and the target into a grid of three by three and paints each source cell into
 * its target cell. Caps are fitted twice, to the picture and then to the target, and cut lines are
 * worked out in points; only the source cells are scaled to pixels.
 */
#include "NineSlice.h"

#include <QPainter>

#include <array>

namespace {

// Caps wider than the room they get shrink proportionally, so the two sides
// meet in the middle rather than overlap.
void fitCaps(qreal &first, qreal &second, qreal room)
{
    first = qMax<qreal>(0, first);
    second = qMax<qreal>(0, second);
    const qreal sum = first + second;
    if (sum > room && sum > 0) {
        // Caps of 30 and 10 in a room of 20 become 15 and 5. Taking the second by subtraction
        // makes the two add up to the room.
        first = room * first / sum;
        second = room - first;
    }
}

}  // namespace

void NineSlice::draw(QPainter &painter, const QRectF &target, const QPixmap &pixmap, const QMargins &capInsets)
{
    if (pixmap.isNull() || target.isEmpty())
        return;
    if (capInsets.isNull()) {
        painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
        return;
    }
    const qreal ratio = pixmap.devicePixelRatio();
    const QSizeF source = pixmap.deviceIndependentSize();

    qreal srcLeft = capInsets.left(), srcRight = capInsets.right();
    qreal srcTop = capInsets.top(), srcBottom = capInsets.bottom();
    fitCaps(srcLeft, srcRight, source.width());
    fitCaps(srcTop, srcBottom, source.height());
    // Target caps start from the fitted source caps, so corners keep their size unless the target
    // is too small for them.
    qreal dstLeft = srcLeft, dstRight = srcRight, dstTop = srcTop, dstBottom = srcBottom;
    fitCaps(dstLeft, dstRight, target.width());
    fitCaps(dstTop, dstBottom, target.height());

    // A picture 30 wide with side caps of 10, drawn 100 wide from 0, is cut at 0, 10, 20, 30 and
    // lands at 0, 10, 90, 100.
    const std::array<qreal, 4> sx{0, srcLeft, source.width() - srcRight, source.width()};
    const std::array<qreal, 4> sy{0, srcTop, source.height() - srcBottom, source.height()};
    const std::array<qreal, 4> dx{target.left(), target.left() + dstLeft, target.right() - dstRight, target.right()};
    const std::array<qreal, 4> dy{target.top(), target.top() + dstTop, target.bottom() - dstBottom, target.bottom()};

    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF to(QPointF(dx[column], dy[row]), QPointF(dx[column + 1], dy[row + 1]));
            // Source rectangles of a pixmap are in its own pixels, so at a ratio of 2 a cut at 10
            // points falls on pixel 20.
            const QRectF from(QPointF(sx[column] * ratio, sy[row] * ratio),
                              QPointF(sx[column + 1] * ratio, sy[row + 1] * ratio));
            // A zero cap, or caps that meet in the middle, leave cells without area.
            if (to.isEmpty() || from.isEmpty())
                continue;
            painter.drawPixmap(to, pixmap, from);
        }
    }
}
