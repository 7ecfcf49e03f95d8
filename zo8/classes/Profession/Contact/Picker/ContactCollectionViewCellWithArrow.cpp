/*
 * Paints an arrow in the strip the base layout keeps free at the right, after the base cell has
 * painted itself.
 */
#include "ContactCollectionViewCellWithArrow.h"

#include <QPainter>

ContactCollectionViewCellWithArrow::ContactCollectionViewCellWithArrow(const QString &reuseIdentifier, QWidget *parent)
    : ContactCollectionViewCell(reuseIdentifier, parent)
{
}

void ContactCollectionViewCellWithArrow::paintEvent(QPaintEvent *event)
{
    ContactCollectionViewCell::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xBB, 0xBB, 0xBB), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // For a width of 76, side is 60: the shaft runs from x 63 to 73 at y 30, level with the middle
    // of a 60-point avatar.
    const qreal side = width() - kArrowRoom;
    const qreal y = side / 2.0;
    const qreal left = side + 3, right = width() - 3;
    p.drawLine(QPointF(left, y), QPointF(right, y));
    p.drawPolyline(QPolygonF({QPointF(right - 4, y - 4), QPointF(right, y), QPointF(right - 4, y + 4)}));
}
