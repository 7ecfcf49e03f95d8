#include "QVRNoneSeparatorCell.h"

#include <QPainter>

QVRNoneSeparatorCell::QVRNoneSeparatorCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
}

void QVRNoneSeparatorCell::paintEvent(QPaintEvent *event)
{
    TableViewCell::paintEvent(event);
    if (isHighlighted() || isSelected())
        return;
    // The table may switch the line on at any time; paint it out again.
    QPainter painter(this);
    painter.setPen(QPen(backgroundColor(), 1));
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
    painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
}
