/*
 * Turns a mouse hold into a recording session and tells the delegate how it went. A press reaches
 * touchBegin(), which starts the tick; moves flip the cancel mark; a release, a lost press or the
 * time limit all meet in touchesEnded(), which picks one outcome. m_isRecord guards both ends, so
 * a second start or end of the same session does nothing. m_pressed separately tracks the mouse,
 * since the time limit can end a recording while the button is still held.
 */
#include "QVRVoiceRecordButton.h"

#include "QVRVoiceRecordButtonDelegate.h"

#include "services/AudioCapture.h"
#include "ui/AlertView.h"
#include "utils/ChosenFontScale.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QPointer>
#include <QTimer>

namespace {
// The box is measured from the button's top left corner and does not follow its width: at a screen
// width of 375 the button is 240 wide, yet x = 210 is already outside.
constexpr int kBoxWidth = 196;
constexpr int kBoxHeight = 33;
} // namespace

QVRVoiceRecordButton *QVRVoiceRecordButton::newButton(int screenWidth, QWidget *parent)
{
    auto *button = new QVRVoiceRecordButton(parent);
    // The caption covers the button, so that its centred text stays centred
    // in it at every width.
    button->setGeometry(44, 5, screenWidth - 135, 33);
    return button;
}

QVRVoiceRecordButton::QVRVoiceRecordButton(QWidget *parent)
    : QPushButton(parent)
{
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setStyleSheet(QStringLiteral("color:#555555;background:transparent;border:none;"));
    // Presses on the caption go to the button beneath it.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setFont(ChosenFontScale::font(17));
    m_time = new QTimer(this);
    m_time->setInterval(kTickMs);
    connect(m_time, &QTimer::timeout, this, &QVRVoiceRecordButton::timeAction);
    setRecordingLook(false);
}

void QVRVoiceRecordButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    m_label->setGeometry(rect());
}

void QVRVoiceRecordButton::showEvent(QShowEvent *event)
{
    QPushButton::showEvent(event);
    // Shown at each switch to voice: a size chosen meanwhile applies.
    m_label->setFont(ChosenFontScale::font(17));
}

QString QVRVoiceRecordButton::caption() const
{
    return m_label->text();
}

QString QVRVoiceRecordButton::countdownText() const
{
    return m_hud ? m_hud->text() : QString();
}

void QVRVoiceRecordButton::setRecordingLook(bool recording)
{
    m_label->setText(recording ? QStringLiteral("松开 结束") : QStringLiteral("按住 说话"));
    setStyleSheet(QStringLiteral("QPushButton{background:%1;border-radius:3px;border:1px solid #D3D3D3;}")
                      .arg(recording ? QStringLiteral("#D3D3D3") : QStringLiteral("#FFFFFF")));
}

void QVRVoiceRecordButton::touchesBegan()
{
    // The desktop asks no microphone permission, but it may have no
    // microphone at all: then nothing starts and the user is told why.
    if (const auto capture = AudioCapture::shared(); capture && !capture->hasMicrophone()) {
        if (!m_isRecord) {
            auto *alert = new AlertView(kNoMicrophoneTitle, kNoMicrophoneMessage, QStringLiteral("确定"));
            alert->show(window());
        }
        return;
    }
    touchBegin();
}

void QVRVoiceRecordButton::touchBegin()
{
    if (m_isRecord)
        return;
    m_second = 0;
    if (m_timerEnabled)
        m_time->start();
    // The state is complete before the delegate is called, so it can already query the button.
    m_isRecord = true;
    m_cancel = false;
    setRecordingLook(true);
    if (m_delegate)
        m_delegate->voiceRecordBeginRecord(this);
}

void QVRVoiceRecordButton::timeAction()
{
    m_second = float(double(m_second) + 0.2);
    // Same limit as the 59.0 test in touchesEnded(), so a session stopped here, unless marked for
    // cancelling, is reported as too long. The mouse release that follows finds m_isRecord false
    // and is ignored.
    if (int(m_second) > 58) {
        removeCountdown();
        touchesEnded();
        return;
    }
    if (m_second >= 52.0f) {
        if (!m_hud) {
            // The countdown is a child of the window, as the button's own area would clip it.
            QWidget *window = QApplication::activeWindow() ? QApplication::activeWindow() : this->window();
            m_hud = new QLabel(window);
            m_hud->setAlignment(Qt::AlignCenter);
            m_hud->setStyleSheet(
                QStringLiteral("color:white;background:rgba(0,0,0,180);border-radius:6px;padding:10px;"));
        }
        // Counts down from 8 to 1, cutting off the fraction: at 55.4 seconds 4.6 remain and 4 is
        // shown.
        m_hud->setText(QStringLiteral("录音时间还剩下%1秒").arg(int(60.0f - m_second)));
        m_hud->adjustSize();
        if (QWidget *w = m_hud->parentWidget())
            m_hud->move((w->width() - m_hud->width()) / 2, (w->height() - m_hud->height()) / 2 + 200);
        m_hud->show();
        m_hud->raise();
    }
}

void QVRVoiceRecordButton::touchesMoved(const QPoint &pos)
{
    const bool inside = pos.x() >= 0 && pos.x() <= kBoxWidth && pos.y() >= 0 && pos.y() <= kBoxHeight;
    // Only a crossing of the edge is reported, not each move on the same side.
    if (!inside && !m_cancel) {
        m_cancel = true;
        if (m_delegate)
            m_delegate->voiceRecordWillCancelRecord(this);
    } else if (inside && m_cancel) {
        m_cancel = false;
        if (m_delegate)
            m_delegate->voiceRecordContinueRecord(this);
    }
}

void QVRVoiceRecordButton::removeCountdown()
{
    delete m_hud;
    m_hud = nullptr;
}

void QVRVoiceRecordButton::touchesEnded()
{
    if (!m_isRecord)
        return;
    m_time->stop();
    removeCountdown();
    m_isRecord = false;
    // Cancelling is tested before the length, so a short recording released outside the box
    // reports only the cancel.
    if (m_cancel) {
        setRecordingLook(false);
        if (m_delegate)
            m_delegate->voiceRecordCancelRecord(this);
        return;
    }
    // Time advances in steps of 0.2, so releases after no, one or two ticks (0.4) are too short
    // and the third tick (0.6) is enough.
    const bool tooShort = m_second <= 0.5f;
    if (tooShort || m_second >= 59.0f) {
        // A pause without touches, in the recording look, before the next try.
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        QPointer<QVRVoiceRecordButton> self(this);
        QTimer::singleShot(m_pauseMs, this, [self] {
            if (!self)
                return;
            self->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            self->setRecordingLook(false);
        });
        if (m_delegate) {
            if (tooShort)
                m_delegate->voiceRecordRecordTimeSmall(this);
            else
                m_delegate->voiceRecordRecordTimeBig(this);
        }
        return;
    }
    setRecordingLook(false);
    // A hold counted as 3.4 seconds is reported as 4.4.
    if (m_delegate)
        m_delegate->voiceRecordEndRecord(this, m_second + 1.0f);
}

void QVRVoiceRecordButton::mousePressEvent(QMouseEvent *event)
{
    // The base handler is not called, so the mouse neither sets the button's down state nor emits
    // clicked.
    if (event->button() != Qt::LeftButton || testAttribute(Qt::WA_TransparentForMouseEvents))
        return;
    m_pressed = true;
    touchesBegan();
}

void QVRVoiceRecordButton::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed)
        touchesMoved(event->position().toPoint());
}

void QVRVoiceRecordButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    touchesEnded();
}

bool QVRVoiceRecordButton::event(QEvent *event)
{
    // The press is taken away (window lost, button hidden): the system's cancel.
    if (m_pressed
        && (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide
            || event->type() == QEvent::UngrabMouse)) {
        // Cleared first, so that a release arriving later, or another of these events, does not
        // end the session twice.
        m_pressed = false;
        touchesCancelled();
    }
    return QPushButton::event(event);
}
