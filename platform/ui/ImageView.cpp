/*
 * Draws one image inside the widget, placed by the content mode. The setters store their value and
 * schedule a repaint; imageRect() works out the target rectangle anew at each paint. Sizes are in
 * logical pixels, the image's own size divided by its device pixel ratio, both for the size hint
 * and for placement.
 */
#include "ImageView.h"

#include <QPainter>
#include <QPainterPath>

ImageView::ImageView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

ImageView::ImageView(const QImage &image, QWidget *parent) : ImageView(parent)
{
    setImage(image);
}

void ImageView::setImage(const QImage &image)
{
    // The same image data (the key changes with every change to the pixels).
    if (image.cacheKey() == m_image.cacheKey())
        return;
    m_image = image;
    // The size hint follows the image, so layouts have to ask for it again.
    updateGeometry();
    update();
}

void ImageView::setContentMode(ContentMode mode)
{
    m_mode = mode;
    update();
}

void ImageView::setCornerRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void ImageView::setBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

QSize ImageView::sizeHint() const
{
    if (m_image.isNull())
        return QSize(0, 0);
    return (QSizeF(m_image.size()) / m_image.devicePixelRatio()).toSize();
}

QRectF ImageView::imageRect() const
{
    const QRectF bounds = rect();
    if (m_image.isNull() || bounds.isEmpty())
        return QRectF();
    const QSizeF imageSize = QSizeF(m_image.size()) / m_image.devicePixelRatio();
    QSizeF size = imageSize;
    switch (m_mode) {
    case ContentMode::ScaleToFill:
        return bounds;
    case ContentMode::AspectFit:
        // A 200x100 image in a 100x100 view becomes 100x50 here and stays 200x100 with AspectFill.
        size = imageSize.scaled(bounds.size(), Qt::KeepAspectRatio);
        break;
    case ContentMode::AspectFill:
        size = imageSize.scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
        break;
    case ContentMode::Center:
        break;
    }
    // Centred on both axes; a size larger than the view gives a negative offset, so 200 wide in
    // 100 starts at x = -50 and the widget cuts both sides evenly.
    return QRectF(bounds.center().x() - size.width() / 2, bounds.center().y() - size.height() / 2, size.width(), size.height());
}

void ImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Square corners need no clip path: the widget clips already, and a
    // path clip costs a grid of thumbnails about as much as drawing them.
    if (m_radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        // Set before any drawing, so the background is rounded along with the image.
        painter.setClipPath(clip);
    }
    if (m_background.isValid())
        painter.fillRect(rect(), m_background);
    if (!m_image.isNull())
        painter.drawImage(imageRect(), m_image);
}
