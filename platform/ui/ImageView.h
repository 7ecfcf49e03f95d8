#pragma once

// Shows an image with a content mode: scale to fill, aspect fit, aspect fill
// or centre; optional rounded corners.

#include <QImage>
#include <QPixmap>
#include <QWidget>

class ImageView : public QWidget {
    Q_OBJECT
public:
    enum class ContentMode { ScaleToFill, AspectFit, AspectFill, Center };

    explicit ImageView(QWidget *parent = nullptr);
    explicit ImageView(const QImage &image, QWidget *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    void setPixmap(const QPixmap &pixmap) { setImage(pixmap.toImage()); }
    ContentMode contentMode() const { return m_mode; }
    void setContentMode(ContentMode mode);
    void setCornerRadius(qreal radius);
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const { return m_background; }

    // Where the image lands inside the view for the current mode.
    QRectF imageRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    ContentMode m_mode = ContentMode::ScaleToFill;
    qreal m_radius = 0;
    QColor m_background;
};
