/*
 * Plays one voice and lets a bar and a time text follow it. The checked state of the button is the
 * play state: ksbfAction flips it, starts or stops the player and runs a timer whose ticks go
 * through display to drawPace, which animates the bar. The player reports back through PlayStatus,
 * and a non-zero status or a failed start returns the view to idle. A player must be set, by
 * setPalyaudio or the first showInView, before ksbfAction does anything.
 */
#include "ZTVoiceProgressPlay.h"

#include "Profession/Voice/PlayAudio.h"
#include "UIKit/QVRScreen.h"

#include "foundation/Log.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVariantAnimation>

ZTVoiceProgressPlay::ZTVoiceProgressPlay(QWidget *parent)
    : QWidget(parent)
{
    // On a 320 wide screen the bar is 190 long, from 45 to 235, the time starts at 240 and the
    // whole view is 300 wide.
    const int length = barLength();
    resize(length + 110, 40);
    setObjectName(QStringLiteral("ZTVoiceProgressPlay"));
    m_button = new QPushButton(this);
    m_button->setCheckable(true);
    m_button->setGeometry(5, 5, 30, 30);
    m_button->setText(QStringLiteral("▶"));
    connect(m_button, &QPushButton::clicked, this, [this] {
        // The button's own toggle is undone: ksbfAction decides the state.
        m_button->setChecked(!m_button->isChecked());
        ksbfAction();
    });
    connect(m_button, &QPushButton::toggled, this,
            [this](bool on) { m_button->setText(on ? QStringLiteral("■") : QStringLiteral("▶")); });
    m_back = new QWidget(this);
    m_back->setObjectName(QStringLiteral("backProgressView"));
    m_back->setGeometry(45, 17, length, 5);
    // Created after the background bar, so it is drawn on top of it.
    m_progress = new QWidget(this);
    m_progress->setObjectName(QStringLiteral("ProgressView"));
    m_progress->setGeometry(45, 17, 0, 5);
    m_timeLab = new QLabel(QStringLiteral("00:00"), this);
    m_timeLab->setGeometry(50 + length, 10, 55, 20);
    m_pace = new QVariantAnimation(this);
    connect(m_pace, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress->resize(value.toInt(), m_progress->height());
    });
}

ZTVoiceProgressPlay::~ZTVoiceProgressPlay()
{
    // The player and timer are still alive here; as children they are deleted later, by the base
    // destructor.
    cancelVoiceView();
}

int ZTVoiceProgressPlay::barLength()
{
    return 190 + QVRScreen::width() - 320;
}

QString ZTVoiceProgressPlay::timeText(double seconds)
{
    // From 59 seconds on the text stays at "00:60". Below that the seconds are rounded before the
    // padding is chosen, so 9.4 gives "00:09" and 9.6 gives "00:10", not "00:010".
    if (seconds >= 59)
        return QStringLiteral("00:60");
    const QString whole = QString::asprintf("%.0f", seconds);
    return (whole.toInt() < 10 ? QStringLiteral("00:0") : QStringLiteral("00:")) + whole;
}

void ZTVoiceProgressPlay::setPalyaudio(PlayAudio *player)
{
    // Setting the same player again must stop here, or the delete below would destroy the very
    // object being kept. Null is accepted: it frees the old player and leaves the view without
    // one.
    if (m_player == player)
        return;
    delete m_player;
    m_player = player;
    if (m_player) {
        m_player->setParent(this);
        m_player->setDelegate(this);
    }
}

void ZTVoiceProgressPlay::showInView(QWidget *container, const QRect &frame, QLabel *lab)
{
    (void)frame;
    (void)lab;
    setStyleSheet(QStringLiteral(
        "#ZTVoiceProgressPlay{border:1px solid #CAD0D5;border-radius:3px;}"
        "#backProgressView{border:1px solid #CAD0D5;border-radius:2px;}"
        "#ProgressView{background:#4A90E2;border-radius:2px;}"));
    // A QWidget subclass paints the border and background of a style sheet only with this
    // attribute.
    setAttribute(Qt::WA_StyledBackground);
    m_back->setAttribute(Qt::WA_StyledBackground);
    m_progress->setAttribute(Qt::WA_StyledBackground);
    if (!m_player)
        setPalyaudio(new PlayAudio(this));
    // setParent hides a widget, so show has to come after it. From here on the container owns the
    // view.
    setParent(container);
    show();
}

void ZTVoiceProgressPlay::ksbfAction()
{
    if (!m_player)
        return;
    if (m_button->isChecked()) {
        m_button->setChecked(false);
        m_player->stopPlay();
        dropDisplayLink();
        return;
    }
    // Checked before play is called, because the callback may report a failure at once and its
    // backToIdle must have the last word on the button.
    m_button->setChecked(true);
    QPointer<ZTVoiceProgressPlay> self(this);
    m_player->play(m_path, [self](bool ready) {
        if (!ready)
            Log::debug(QStringLiteral("voice progress: the voice is not available"));
        // A voice that can be had neither from the cache nor the server
        // would leave the button selected for good.
        if (self && !ready)
            self->backToIdle();
    });
    // The button is asked again: if play has already failed, no timer may start. An existing timer
    // is kept, so there is never a second one.
    if (!m_displayLink && m_button->isChecked()) {
        m_displayLink = new QTimer(this);
        m_displayLink->setInterval(16);
        connect(m_displayLink, &QTimer::timeout, this, &ZTVoiceProgressPlay::display);
        m_displayLink->start();
    }
}

void ZTVoiceProgressPlay::display()
{
    if (!m_player)
        return;
    const double t = m_player->getPlayerCurrentTime();
    const double d = m_player->getPlayerDuration();
    // While the duration is still 0 there is no fraction to compute, and the bar and time wait for
    // a later tick.
    if (d == 0)
        return;
    drawPace(t / d);
    m_timeLab->setText(timeText(t));
}

// Each call restarts the animation from the bar's present width, so the bar glides to the new
// target and does not jump. With a length of 190, fraction 0.5 heads for 95 in about 525 ms.
// Fraction 0 leaves bar and target alone.
void ZTVoiceProgressPlay::drawPace(double fraction)
{
    if (fraction == 0)
        return;
    const int length = barLength();
    m_paceTarget = int(fraction * length);
    m_pace->stop();
    m_pace->setStartValue(m_progress->width());
    m_pace->setEndValue(m_paceTarget);
    m_pace->setDuration(int((fraction / 20 + 0.5) * 1000));
    m_pace->start();
}

void ZTVoiceProgressPlay::PlayStatus(int status)
{
    // No proximity sensor here.
    if (status == 0)
        return;
    backToIdle();
}

// The timer goes first, as another tick would start the animation again, and the animation is
// stopped before the resize, as a late value would widen the bar again. setChecked emits toggled
// but not clicked, so the icon changes without calling ksbfAction.
void ZTVoiceProgressPlay::backToIdle()
{
    dropDisplayLink();
    m_button->setChecked(false);
    m_pace->stop();
    m_paceTarget = 0;
    m_progress->resize(0, m_progress->height());
}

void ZTVoiceProgressPlay::cancelVoiceView()
{
    if (m_player)
        m_player->stopPlay();
    dropDisplayLink();
}

void ZTVoiceProgressPlay::dropDisplayLink()
{
    delete m_displayLink;
    // The null pointer is what tells ksbfAction and displayLinkRunning that no timer runs.
    m_displayLink = nullptr;
}
