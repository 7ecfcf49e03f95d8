#pragma once

// The input-field background "et_common", stretched between 5-point caps.
// The application's picture of that name is used when it ships one; else a
// white field with a light grey rounded border is drawn. The view fills
// its parent and stays behind the parent's other children.

#include <QImage>
#include <QWidget>

class EtCommonBackground : public QWidget {
    Q_OBJECT
public:
    explicit EtCommonBackground(QWidget *parent = nullptr);

    // The picture, 5-point caps on every side.
    static QImage image();
    // Paints the picture stretched over the rectangle, caps kept.
    static void paintStretched(QPainter &painter, const QRect &rect);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Follows the parent's size.
    bool eventFilter(QObject *watched, QEvent *event) override;
};
