#pragma once

// The one pull-to-refresh indicator of the process: an image that follows
// the user's pull, turns as the pull goes on and spins while a refresh
// runs. Positions are the centre in the parent's coordinates; the "screen"
// is the key window.

#include <QPointF>
#include <QPointer>
#include <QWidget>

class QPropertyAnimation;
class QVariantAnimation;

class QVRRefreshIndicatorView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPointF center READ center WRITE setCenter)
public:
    // Created on the first call with that frame; later calls answer the same
    // view and ignore their frame. Should a screen holding it be destroyed
    // (taking the view with it), the next call makes a new one.
    static QVRRefreshIndicatorView *sharedManagerWithFrame(const QRect &frame);

    // Follows the list's vertical content offset while it is pulled down.
    void followScrollViewDidScroll(double contentOffsetY);
    void startAnimating();
    void stopAnimating();

    QPointF center() const;
    void setCenter(const QPointF &center);
    // The turn drawn now, in degrees.
    double rotationDegrees() const { return m_degrees; }
    bool isSpinning() const;
    // Whole seconds since 1970 when the current spin began.
    qint64 startTime = 0;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    explicit QVRRefreshIndicatorView(const QRect &frame);
    void moveCenterAnimated(const QPointF &center);

    QPixmap m_image;
    double m_degrees = 0;
    QVariantAnimation *m_spin;
    QPointer<QPropertyAnimation> m_move;
};
