/*
 * Paints the round tick mark in its two states, keeps each painted picture for reuse, and dresses
 * buttons and labels with the mark and the green badge.
 */
#include "QVRMutiImagePickerMarks.h"

#include "ui/Button.h"

#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

QPixmap QVRMutiImagePickerMarks::tick(int side, bool on)
{
    // Drawn once per size and state: every cell of a grid takes both.
    static QHash<int, QPixmap> drawn;
    // The lowest bit holds the state, so no two marks share a key: side 40 gives 80 when off and
    // 81 when on.
    const int key = side * 2 + (on ? 1 : 0);
    if (const auto found = drawn.constFind(key); found != drawn.constEnd())
        return *found;
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Painter coordinates run from 0 to side, because the pixmap has twice the pixels at a ratio
    // of 2. Side 40 puts the circle from 6 to 34.
    const QRectF circle(side * 0.15, side * 0.15, side * 0.7, side * 0.7);
    if (on) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(green());
    } else {
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(QColor(0, 0, 0, 60));
    }
    painter.drawEllipse(circle);
    if (on) {
        QPainterPath mark;
        mark.moveTo(circle.left() + circle.width() * 0.25, circle.center().y());
        mark.lineTo(circle.left() + circle.width() * 0.45, circle.top() + circle.height() * 0.7);
        mark.lineTo(circle.left() + circle.width() * 0.78, circle.top() + circle.height() * 0.32);
        painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(mark);
    }
    // Painting must end before the pixmap is shared with the cache and the caller.
    painter.end();
    drawn.insert(key, pixmap);
    return pixmap;
}

void QVRMutiImagePickerMarks::styleTickButton(Button *button, int side)
{
    button->setImage(tick(side, false), Button::Normal);
    button->setImage(tick(side, true), Button::Selected);
}

void QVRMutiImagePickerMarks::styleBadge(QLabel *label)
{
    label->setAlignment(Qt::AlignCenter);
    // A radius of 11 makes a full circle only on a label of 22 by 22.
    label->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 11px; font-size: 13px;")
                             .arg(green().name()));
}
