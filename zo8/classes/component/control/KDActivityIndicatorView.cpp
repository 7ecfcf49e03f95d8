/*
 * Shows a turning wait image while work runs and a check mark that fades away when it ends. The
 * constructor draws both images. startAnimating() runs an endless animation that writes m_angle,
 * by which paintEvent() rotates the image; stopAnimating() swaps the image, ends the turn and
 * fades the opacity effect to 0. Either may be called in any state, since both first clear the
 * turn and the fade left by earlier calls. The QPointers tell which animation is alive.
 */
#include "KDActivityIndicatorView.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVariantAnimation>

namespace {

constexpr int kImageSize = 64;

// The wait image: twelve spokes fading round the circle.
QImage makeWaitImage()
{
    QImage image(kImageSize, kImageSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(kImageSize / 2.0, kImageSize / 2.0);
    // Opacity climbs from 0.25 for the first spoke to 1.0 for the twelfth, and 12 turns of 30
    // degrees close the circle. Spokes run from 14.08 to 26.88 pixels from the centre; the round
    // cap adds 3.2, which stays inside the 32 available.
    for (int i = 0; i < 12; ++i) {
        QColor spoke(0x99, 0x99, 0x99);
        spoke.setAlphaF(0.25 + 0.75 * i / 11.0);
        p.setPen(QPen(spoke, kImageSize / 10.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -kImageSize * 0.22), QPointF(0, -kImageSize * 0.42));
        p.rotate(30);
    }
    return image;
}

// The done image: a white check mark on a green disc.
QImage makeDoneImage()
{
    QImage image(kImageSize, kImageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4C, 0xB9, 0x4C));
    p.drawEllipse(QRectF(2, 2, kImageSize - 4, kImageSize - 4));
    QPainterPath tick;
    tick.moveTo(kImageSize * 0.27, kImageSize * 0.52);
    tick.lineTo(kImageSize * 0.44, kImageSize * 0.68);
    tick.lineTo(kImageSize * 0.74, kImageSize * 0.36);
    p.setPen(QPen(Qt::white, kImageSize / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
    return image;
}

}  // namespace

KDActivityIndicatorView::KDActivityIndicatorView(const QRect &frame, QWidget *parent)
    : ImageView(parent), m_waitImage(makeWaitImage()), m_doneImage(makeDoneImage())
{
    setGeometry(frame);
    setContentMode(ContentMode::AspectFit);
    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(1.0);
    setGraphicsEffect(m_opacity);
    // Clicks go to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void KDActivityIndicatorView::startAnimating()
{
    // A fade still running from an earlier stop must not hide the restarted spinner.
    cancelFade();
    // An earlier fade leaves the effect below 1.0, and at 0 after a full one.
    m_opacity->setOpacity(1.0);
    setImage(m_waitImage);
    show();
    removeRotation();  // a second start replaces the first turn
    auto *turn = new QVariantAnimation(this);
    turn->setObjectName(QString::fromLatin1(kRotationAnimationKey));
    turn->setStartValue(0.0);
    turn->setEndValue(360.0);
    turn->setDuration(kTurnMilliseconds);
    turn->setLoopCount(-1);
    connect(turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toReal();
        update();
    });
    m_rotation = turn;
    turn->start(QAbstractAnimation::DeleteWhenStopped);
}

void KDActivityIndicatorView::stopAnimating()
{
    setImage(m_doneImage);
    removeRotation();
    cancelFade();
    auto *fade = new QPropertyAnimation(m_opacity, "opacity", this);
    // Starts from the present opacity, so a second stop at 0.4 goes on from there instead of
    // flashing back to full.
    fade->setStartValue(m_opacity->opacity());
    fade->setEndValue(0.0);
    fade->setDuration(kFadeMilliseconds);
    // Hidden when the fade ends, whether or not it ran to completion.
    connect(fade, &QAbstractAnimation::finished, this, [this] { hide(); });
    m_fade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void KDActivityIndicatorView::removeRotation()
{
    if (m_rotation) {
        // Gone at once: a stopped animation would only be deleted later and
        // would still sit under the key until then.
        QVariantAnimation *turn = m_rotation;
        m_rotation = nullptr;
        disconnect(turn, nullptr, this, nullptr);
        turn->stop();
        delete turn;
    }
    // Back to 0 so that paintEvent() takes the plain path and the check mark is drawn upright.
    m_angle = 0;
    update();
}

void KDActivityIndicatorView::cancelFade()
{
    if (m_fade) {
        QPropertyAnimation *fade = m_fade;
        m_fade = nullptr;
        // Cut before the stop, so the finished handler cannot hide a view that is being shown
        // again. The opacity stays where the fade had got to, and the stopped animation deletes
        // itself later.
        disconnect(fade, nullptr, this, nullptr);
        fade->stop();
    }
}

QStringList KDActivityIndicatorView::animationKeys() const
{
    QStringList keys;
    if (m_rotation)
        keys.append(QString::fromLatin1(kRotationAnimationKey));
    return keys;
}

bool KDActivityIndicatorView::isAnimating() const
{
    return !m_rotation.isNull();
}

bool KDActivityIndicatorView::isFading() const
{
    return !m_fade.isNull();
}

qreal KDActivityIndicatorView::opacity() const
{
    return m_opacity->opacity();
}

void KDActivityIndicatorView::paintEvent(QPaintEvent *event)
{
    if (m_angle == 0) {
        ImageView::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moves the origin to the centre, turns, and moves back, so a 20 by 20 view rotates about (10,
    // 10) rather than its top left corner.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(m_angle);
    p.translate(-width() / 2.0, -height() / 2.0);
    p.drawImage(imageRect(), image());
}
