#include "QVRActivityIndicatorView.h"

#include <QPainter>
#include <QTimer>

QVRActivityIndicatorView::QVRActivityIndicatorView(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(20, 20);
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % 12;
        update();
    });
    QWidget::hide();
}

void QVRActivityIndicatorView::startAnimating()
{
    m_animating = true;
    m_timer->start();
    // A bar item's spinner is started before its bar takes it: shown then it
    // was a window of its own, which flashed up and took the activation (the
    // next tap in the screen was lost). The bar shows it as it takes it.
    if (parentWidget())
        show();
}

void QVRActivityIndicatorView::stopAnimating()
{
    m_animating = false;
    m_timer->stop();
    hide();
}

void QVRActivityIndicatorView::paintEvent(QPaintEvent *)
{
    // A bar item's view is shown again whenever its screen reappears; a
    // stopped spinner stays invisible all the same.
    if (!m_animating)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    p.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < 12; ++i) {
        QColor colour(0x80, 0x80, 0x80);
        colour.setAlphaF(0.25 + 0.75 * (((i - m_step + 12) % 12) / 11.0));
        p.setPen(QPen(colour, side / 10.0, Qt::SolidLine, Qt::RoundCap));
        p.save();
        p.rotate(i * 30.0);
        p.drawLine(QPointF(0, -side * 0.25), QPointF(0, -side * 0.45));
        p.restore();
    }
}
