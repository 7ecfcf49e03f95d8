#include "ZTVoiceBubbleView.h"

#include "VoiceImages.h"

#include "Core/Screens/PelmoImage.h"
#include "ui/NineSlice.h"

#include <QMouseEvent>
#include <QPainter>

ZTVoiceBubbleView::ZTVoiceBubbleView(QWidget *parent) : QWidget(parent) {}

void ZTVoiceBubbleView::setImageName(const QString &name)
{
    m_name = name;
    m_pixmap = QPixmap::fromImage(VoiceImages::image(name));
    PelmoImage::setImageName(this, name);
    update();
}

void ZTVoiceBubbleView::paintEvent(QPaintEvent *)
{
    if (m_pixmap.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF size = m_pixmap.deviceIndependentSize();
    // Caps at (30, 30); the right and bottom keep what lies behind the
    // one stretched point.
    const QMargins caps(30, 30, std::max(0, int(size.width()) - 31), std::max(0, int(size.height()) - 31));
    NineSlice::draw(painter, QRectF(rect()), m_pixmap, caps);
}

void ZTVoiceBubbleView::mousePressEvent(QMouseEvent *event)
{
    // Taken, so that the release comes here too.
    event->accept();
}

void ZTVoiceBubbleView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_tap && rect().contains(event->position().toPoint()))
        m_tap();
}
