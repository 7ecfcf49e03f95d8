/*
 * Paints a two-state button as a rounded track with a round knob. The checked state of the base
 * class is the only record of the value, so a click and setOn both arrive at the toggled signal,
 * which repaints and runs the handler.
 */
#include "Switch.h"

#include <QPainter>

Switch::Switch(QWidget *parent) : QAbstractButton(parent), m_onColor(0x4C, 0xD9, 0x64)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(51, 31);
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        update();
        if (m_handler)
            m_handler(on);
    });
}

void Switch::setOnTintColor(const QColor &color)
{
    m_onColor = color;
    update();
}

void Switch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.5);
    // Half a point in on each side keeps the outline inside the widget: 51 x 31 gives a 50 x 30
    // track.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = track.height() / 2;
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_onColor);
    } else {
        painter.setPen(QPen(QColor(0xE5, 0xE5, 0xEA), 1.5));
        painter.setBrush(Qt::white);
    }
    painter.drawRoundedRect(track, radius, radius);
    const qreal knob = track.height() - 3;
    // With a 27-point knob, x is 22 when on and 2 when off.
    const qreal x = isChecked() ? track.right() - knob - 1.5 : track.left() + 1.5;
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 1.5, knob, knob));
}
