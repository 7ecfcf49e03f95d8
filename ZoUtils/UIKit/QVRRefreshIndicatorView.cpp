/*
 * Draws one image turned by m_degrees, which the pull sets before a refresh and the spin animation
 * sets during it. Position is handled apart from the angle: it follows the pull directly, then
 * glides for half a second when a refresh starts or stops. The caller feeds offsets, then calls
 * startAnimating() and finally stopAnimating(), which brings the angle back to zero.
 */
#include "QVRRefreshIndicatorView.h"

#include "QVRScreen.h"
#include "QVRUIKit.h"
#include "Foundation/BaseTimeUtil.h"

#include <QPainter>
#include <QPropertyAnimation>
#include <QVariantAnimation>

namespace {
QPointer<QVRRefreshIndicatorView> &sharedIndicator()
{
    // Handed out by reference, so the caller's assignment changes this static itself.
    static QPointer<QVRRefreshIndicatorView> indicator;
    return indicator;
}
} // namespace

QVRRefreshIndicatorView *QVRRefreshIndicatorView::sharedManagerWithFrame(const QRect &frame)
{
    auto &shared = sharedIndicator();
    if (!shared)
        shared = new QVRRefreshIndicatorView(frame);
    return shared;
}

QVRRefreshIndicatorView::QVRRefreshIndicatorView(const QRect &frame)
    : QWidget(nullptr)
    , m_spin(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    m_image = QPixmap::fromImage(QVRUIKit::imageNamed(QStringLiteral("head_refresh_IndicatorView@2x.png")));
    setGeometry(frame);
    // One full turn per second, endlessly.
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(1000);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_degrees = value.toDouble();
        update();
    });
}

QPointF QVRRefreshIndicatorView::center() const
{
    return QPointF(x() + width() / 2.0, y() + height() / 2.0);
}

void QVRRefreshIndicatorView::setCenter(const QPointF &c)
{
    // Widgets sit on whole pixels, so center() may read back up to half a pixel away from the
    // value set.
    move(qRound(c.x() - width() / 2.0), qRound(c.y() - height() / 2.0));
}

bool QVRRefreshIndicatorView::isSpinning() const
{
    return m_spin->state() == QAbstractAnimation::Running;
}

void QVRRefreshIndicatorView::followScrollViewDidScroll(double y)
{
    if (y > 0)
        return;
    const double screenWidth = QVRScreen::width();
    // Short of 65 points the view travels with the list: 30 high and pulled by 50, its centre is
    // at 20. A glide still running is stopped first, or its next step would move the view away
    // again.
    if (y > -65) {
        if (m_move)
            m_move->stop();
        setCenter(QPointF(screenWidth - 35, -y - height()));
        return;
    }
    // Two degrees for every point pulled beyond 65.
    m_degrees = (-65 - y) * 2;
    // A pull of 100 points gives 70 degrees; the position stays as it was.
    update();
}

void QVRRefreshIndicatorView::moveCenterAnimated(const QPointF &target)
{
    // Stopping also deletes the old glide, and one that ends by itself is deleted too. m_move is a
    // QPointer and then reads null, so no dead animation is stopped here.
    if (m_move)
        m_move->stop();
    auto *animation = new QPropertyAnimation(this, "center", this);
    animation->setDuration(500);
    animation->setStartValue(center());
    animation->setEndValue(target);
    m_move = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void QVRRefreshIndicatorView::startAnimating()
{
    m_spin->stop();
    // Begins at the angle the pull reached, so the image does not jump when the spin takes over.
    m_spin->setStartValue(m_degrees);
    m_spin->setEndValue(m_degrees + 360.0);
    m_spin->start();
    startTime = BaseTimeUtil::now().toLongLong() / 1000;
    // The same spot a 65-point pull gives: a centre 35 down for a view 30 high.
    moveCenterAnimated(QPointF(QVRScreen::width() - 35, 65 - height()));
}

void QVRRefreshIndicatorView::stopAnimating()
{
    m_spin->stop();
    // Short pulls leave the angle alone, so without this the next one would show the image tilted.
    m_degrees = 0;
    update();
    // Half a height above the top edge leaves the view just out of the parent's sight.
    moveCenterAnimated(QPointF(QVRScreen::width() - 35, -height() / 2.0));
}

void QVRRefreshIndicatorView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    // rotate() turns about the origin, so the origin goes to the middle first and the target
    // rectangle is centred on it.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(m_degrees);
    const QRectF target(-width() / 2.0, -height() / 2.0, width(), height());
    p.drawPixmap(target, m_image, QRectF(m_image.rect()));
}
