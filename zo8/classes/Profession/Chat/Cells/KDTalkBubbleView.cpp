/*
 * Draws the bubble background and the thumbnails cut to a bubble's shape. Both views fetch their
 * picture by name through ChatCellImages and stretch it by the same caps, so an outline and a
 * background of equal size coincide. Setters only store and request a repaint; the drawing happens
 * in paintEvent.
 */
#include "KDTalkBubbleView.h"

#include "ChatCellImages.h"

#include "Core/Screens/PelmoImage.h"
#include "ui/NineSlice.h"

#include <QPainter>
#include <QVariantAnimation>

KDTalkBubbleView::KDTalkBubbleView(QWidget *parent) : QWidget(parent) {}

void KDTalkBubbleView::setImageName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    m_image = ChatCellImages::image(name);
    PelmoImage::setImageName(this, name);
    update();
}

void KDTalkBubbleView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    NineSlice::draw(painter, QRectF(rect()), QPixmap::fromImage(m_image), ChatCellImages::bubbleCaps(m_image));
}

KDTalkMaskedImageView::KDTalkMaskedImageView(QWidget *parent) : ImageView(parent) {}

void KDTalkMaskedImageView::setMaskName(const QString &name)
{
    m_maskName = name;
    m_mask = name.isEmpty() ? QImage() : ChatCellImages::image(name);
    update();
}

void KDTalkMaskedImageView::fadeIn(int milliseconds)
{
    if (!m_fade) {
        // Made on the first fade and reused afterwards; the view owns it as its parent.
        m_fade = new QVariantAnimation(this);
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_alpha = value.toReal();
            update();
        });
    }
    m_fade->stop();
    m_fade->setDuration(milliseconds);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    // Set before the start so that a repaint in between does not show the picture at full
    // strength.
    m_alpha = 0;
    m_fade->start();
}

bool KDTalkMaskedImageView::isFading() const
{
    return m_fade && m_fade->state() == QAbstractAnimation::Running;
}

void KDTalkMaskedImageView::paintEvent(QPaintEvent *)
{
    if (width() <= 0 || height() <= 0)
        return;
    // The picture into a layer, then only what lies inside the bubble's
    // outline is kept.
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels to stay sharp: a 100 x 50 view at ratio 2 gets a 200 x 100 layer.
    QImage layer(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!image().isNull())
            painter.drawImage(imageRect(), image());
        if (!m_mask.isNull()) {
            // DestinationIn multiplies what is already drawn by the mask's alpha. It needs a layer
            // of its own, because on the widget's painter it would also erase what lies beneath.
            painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            NineSlice::draw(painter, QRectF(rect()), QPixmap::fromImage(m_mask), ChatCellImages::bubbleCaps(m_mask));
        }
    }
    QPainter painter(this);
    painter.setOpacity(m_alpha);
    painter.drawImage(QPointF(0, 0), layer);
}
