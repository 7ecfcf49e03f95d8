/*
 * Plays one voice note through a PlayAudio object and shows its progress as a bar and a time
 * label. ksbfAction starts or stops the note, and while m_displayLink exists its timer calls
 * display, which sets the label and passes the played share to drawPace. PlayStatus, called by the
 * player as its delegate, puts the button, bar and label back to idle. The player may be shared,
 * so cancelVoiceView stops it only while this panel is its delegate.
 */
#include "TaskVoiceNotePanel.h"

#include "Profession/Chat/VoiceProgress/ZTVoiceProgressPlay.h"
#include "Profession/Voice/PlayAudio.h"

#include "foundation/Log.h"
#include "ui/Button.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>

TaskVoiceNotePanel::TaskVoiceNotePanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("voicePlay"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(40);
    setStyleSheet(QStringLiteral("#voicePlay{border:1px solid #CAD0D5;border-radius:3px;background:white;}"
                                 "#backProgressView{border:1px solid #CAD0D5;border-radius:2px;}"
                                 "#ProgressView{background:#4A90E2;border-radius:2px;}"));
    m_button = new Button(this);
    m_button->setObjectName(QStringLiteral("btnKsbf"));
    m_button->setTitle(QStringLiteral("▶"));
    m_button->setTitle(QStringLiteral("■"), Button::Selected);
    m_button->setGeometry(5, 5, 30, 30);
    QPointer<TaskVoiceNotePanel> self(this);
    m_button->setAction([self] {
        if (self)
            self->ksbfAction();
    });
    m_back = new QWidget(this);
    m_back->setObjectName(QStringLiteral("backProgressView"));
    m_back->setAttribute(Qt::WA_StyledBackground);
    m_progress = new QWidget(m_back);
    m_progress->setObjectName(QStringLiteral("ProgressView"));
    m_progress->setAttribute(Qt::WA_StyledBackground);
    m_progress->setGeometry(0, 0, 0, 5);
    m_timeLab = new QLabel(this);
    m_timeLab->setObjectName(QStringLiteral("timeLab"));
    m_pace = new QVariantAnimation(this);
    connect(m_pace, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_progress->resize(value.toInt(), m_progress->height()); });
}

TaskVoiceNotePanel::~TaskVoiceNotePanel()
{
    // Also takes this panel off the player as delegate, so the player isn't left with a pointer to
    // a destroyed object.
    cancelVoiceView();
}

void TaskVoiceNotePanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The bar leaves 45 on the left for the button and 65 on the right for the label. At width 300
    // it is 190 long and ends at 235, and the label runs from 240 to 295.
    const int length = qMax(40, width() - 45 - 65);
    m_back->setGeometry(45, 17, length, 5);
    m_progress->setGeometry(0, 0, m_progress->width(), 5);
    m_timeLab->setGeometry(50 + length, 10, 55, 20);
}

void TaskVoiceNotePanel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (playing())
        cancelVoiceView();
}

PlayAudio *TaskVoiceNotePanel::player() const
{
    return m_player ? m_player : PlayAudio::sharePlayAudio();
}

QString TaskVoiceNotePanel::lengthText(int seconds)
{
    // Lengths from 59 seconds up all read "00:60", 58 reads "00:58", and a negative length reads
    // "00:00".
    if (seconds >= 59)
        return QStringLiteral("00:60");
    return seconds >= 10 ? QStringLiteral("00:%1").arg(seconds) : QStringLiteral("00:0%1").arg(qMax(0, seconds));
}

void TaskVoiceNotePanel::setVoice(const QString &path, int seconds)
{
    m_path = path;
    m_seconds = seconds;
    // During playback the label shows the elapsed time; PlayStatus writes the new length when the
    // note ends.
    if (!playing())
        m_timeLab->setText(lengthText(seconds));
}

void TaskVoiceNotePanel::ksbfAction()
{
    PlayAudio *audio = player();
    if (m_button->isSelected()) {
        m_button->setSelected(false);
        audio->setDelegate(this);
        audio->stopPlay();
        dropDisplayLink();
        return;
    }
    m_button->setSelected(true);
    // The delegate is set before play so that a status reported during the call already reaches
    // this panel.
    audio->setDelegate(this);
    audio->play(m_path, {});
    if (!m_displayLink) {
        m_displayLink = new QTimer(this);
        m_displayLink->setInterval(16);
        connect(m_displayLink, &QTimer::timeout, this, &TaskVoiceNotePanel::display);
        m_displayLink->start();
    }
}

void TaskVoiceNotePanel::display()
{
    const double c = player()->getPlayerCurrentTime();
    const double d = player()->getPlayerDuration();
    // A duration of 0 would make the division below meaningless, so that tick is skipped.
    if (d == 0)
        return;
    drawPace(c / d + 0.01);
    // The chat's voice bar counts the elapsed time the same way.
    m_timeLab->setText(ZTVoiceProgressPlay::timeText(c));
}

void TaskVoiceNotePanel::drawPace(double fraction)
{
    if (fraction == 0)
        return;
    // Halfway through a note the fraction is 0.51, so a bar 190 wide aims for 96 and takes about
    // 75 ms. The sum can pass 1.0 near the end, so the width is capped at the full bar.
    m_paceTarget = int(qMin(1.0, fraction) * m_back->width());
    m_pace->stop();
    // Starting from the present width lets the next tick take over a running animation without a
    // jump.
    m_pace->setStartValue(m_progress->width());
    m_pace->setEndValue(m_paceTarget);
    m_pace->setDuration(int((fraction / 20 + 0.05) * 1000));
    m_pace->start();
}

void TaskVoiceNotePanel::PlayStatus(int status)
{
    // No proximity sensor here.
    if (status == 0)
        return;
    dropDisplayLink();
    m_button->setSelected(false);
    m_pace->stop();
    m_paceTarget = 0;
    m_progress->resize(0, m_progress->height());
    m_timeLab->setText(lengthText(m_seconds));
}

void TaskVoiceNotePanel::cancelVoiceView()
{
    PlayAudio *audio = player();
    if (audio->delegate() == this) {
        audio->stopPlay();
        audio->setDelegate(nullptr);
    }
    dropDisplayLink();
    // A button still selected means that stopping brought no PlayStatus call, so the idle state is
    // set here.
    if (m_button->isSelected())
        PlayStatus(1);
}

void TaskVoiceNotePanel::dropDisplayLink()
{
    // playing() tests this pointer, so it must be null once the timer is gone. Deleting a null
    // pointer does nothing, so no check is needed.
    delete m_displayLink;
    m_displayLink = nullptr;
}
