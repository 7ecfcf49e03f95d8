#pragma once

#include <QImage>
#include <QWidget>

// A widget with an observable image, as image views have.
class TestImageWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
public:
    QImage image() const { return m_image; }
    void setImage(const QImage &image)
    {
        m_image = image;
        emit imageChanged();
    }

signals:
    void imageChanged();

private:
    QImage m_image;
};
