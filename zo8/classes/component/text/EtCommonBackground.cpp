/*
 * Paints a bordered picture behind a widget's children as a nine-part stretch. The constructor
 * fits the view to its parent and then watches the parent's resize events; paintEvent() hands the
 * current rectangle to paintStretched(), which takes its source from image(). The picture is made
 * once and shared by all instances.
 */
#include "EtCommonBackground.h"

#include "UIKit/QVRUIKit.h"

#include <QPainter>
#include <QEvent>
#include <QPainterPath>

namespace {
constexpr int kCap = 5;
}

EtCommonBackground::EtCommonBackground(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (parent) {
        setGeometry(parent->rect());
        lower();
        // A child is not told when its parent is resized, so the parent's events are watched.
        parent->installEventFilter(this);
    }
}

bool EtCommonBackground::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

QImage EtCommonBackground::image()
{
    static const QImage picture = [] {
        QImage shipped = QVRUIKit::imageNamed(QStringLiteral("et_common"));
        if (!shipped.isNull())
            return shipped;
        QImage drawn(2 * kCap + 1, 2 * kCap + 1, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter p(&drawn);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xCC, 0xCC, 0xCC), 1));
        p.setBrush(Qt::white);
        // The half-pixel inset puts the 1-wide pen on whole pixels: in the 11 by 11 picture the
        // outline runs from 0.5 to 10.5. The radius of 4 stays within the 5-pixel cap, so corners
        // are not stretched.
        p.drawRoundedRect(QRectF(0.5, 0.5, drawn.width() - 1, drawn.height() - 1), 4, 4);
        return drawn;
    }();
    return picture;
}

void EtCommonBackground::paintStretched(QPainter &painter, const QRect &rect)
{
    const QImage src = image();
    // Below 10 in either direction the caps would overlap, so the whole picture is scaled instead.
    if (src.isNull() || rect.width() < 2 * kCap || rect.height() < 2 * kCap) {
        painter.drawImage(rect, src);
        return;
    }
    const int sw = src.width();
    const int sh = src.height();
    const int xs[4] = {0, kCap, sw - kCap, sw};
    const int ys[4] = {0, kCap, sh - kCap, sh};
    // QRect::right() is left + width - 1, hence the + 1. For left 0 and width 100 the edges are 0,
    // 5, 95 and 100; at width 10 they are 0, 5, 5 and 10, and the empty middle column is skipped.
    const int xd[4] = {rect.left(), rect.left() + kCap, rect.right() + 1 - kCap, rect.right() + 1};
    const int yd[4] = {rect.top(), rect.top() + kCap, rect.bottom() + 1 - kCap, rect.bottom() + 1};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRect from(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
            const QRect to(xd[col], yd[row], xd[col + 1] - xd[col], yd[row + 1] - yd[row]);
            if (from.isEmpty() || to.isEmpty())
                continue;
            painter.drawImage(to, src, from);
        }
    }
}

void EtCommonBackground::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintStretched(painter, rect());
}
