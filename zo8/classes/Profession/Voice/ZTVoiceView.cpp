/*
 * Runs the voice panel as a state machine over m_voiceState. tapAction() moves to the next state
 * and configuration() then brings the views and timers in line with it, calling itself again when
 * it changes the state. While recording, a 200 ms timer drives timeAction(), which counts m_second
 * and ends the note at 60; while playing, another timer drives display(), which follows the
 * player's clock. The player reports its end through PlayStatus(), which returns to Recorded.
 * showInView() has to run before the first tap, since it supplies the recorder and player and
 * makes the panel their delegate.
 */
#include "ZTVoiceView.h"

#include "PlayAudio.h"
#include "RecordAudio.h"
#include "VoiceImages.h"
#include "ZTVoiceViewDelete.h"

#include "UIKit/DialogUtil.h"
#include "UIKit/QVREventBlockAlertView.h"
#include "foundation/Log.h"
#include "services/AudioSession.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ProgressHUD.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>
#include <cmath>

namespace {

constexpr int kButtonSize = 120;
constexpr int kAnimationMs = 250;
const QColor kRingColour(0x5D, 0xA8, 0xE2);

const QString kIdleImage = QStringLiteral("icon_yuyinrenwu.png");
const QString kPlayImage = QStringLiteral("btn_baofang");
const QString kPlayingImage = QStringLiteral("btn_baofangguocheng");
const QString kLevelOneImage = QStringLiteral("bg_yingliang_1@3x");
const QStringList kRecordingImages = {QStringLiteral("bg_bofangzhuangtai_1"), QStringLiteral("bg_bofangzhuangtai_2"),
                                      QStringLiteral("bg_bofangzhuangtai_3")};

// The progress ring over the voice button: an arc from the top, clockwise.
class PaceRing : public QWidget {
public:
    // The ring lies on top of the voice button, so clicks have to pass through it to reach the
    // button.
    explicit PaceRing(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    float progress = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (progress <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kRingColour, 6, Qt::SolidLine, Qt::FlatCap));
        // The inset is half the pen width of 6, so the stroke is not clipped at the widget's edge.
        const QRectF circle = QRectF(rect()).adjusted(3, 3, -3, -3);
        // Qt counts angles anticlockwise from three o'clock in 1/16 degrees.
        painter.drawArc(circle, 90 * 16, -int(std::lround(std::min(progress, 1.0f) * 360 * 16)));
    }
};

}  // namespace

ZTVoiceView::ZTVoiceView(QWidget *parent)
    : QWidget(parent)
    , m_voiceImg(new ImageView(this))
    , m_timeLab(new QLabel(QStringLiteral("00:00"), this))
    , m_yingliang1(new ImageView(this))
    , m_yingliang2(new ImageView(this))
    , m_deleteVoice(new Button(QStringLiteral("删除"), this))
    , m_paceLayer(new PaceRing(this))
{
    // A QWidget subclass paints its style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("ZTVoiceView { background: #F7F7F9; }"));
    m_buttonAnimation = new VoiceImageAnimator(m_voiceImg);
    m_voiceImg->setObjectName(QStringLiteral("voiceImg"));
    m_voiceImg->setContentMode(ImageView::ContentMode::AspectFit);
    m_voiceImg->installEventFilter(this);
    m_timeLab->setAlignment(Qt::AlignCenter);
    m_timeLab->setFont(UIStyle::font(14));
    m_timeLab->setStyleSheet(QStringLiteral("color: #666666;"));
    for (ImageView *level : {m_yingliang1, m_yingliang2})
        level->setContentMode(ImageView::ContentMode::AspectFit);
    m_deleteVoice->setObjectName(QStringLiteral("deleteVoice"));
    m_deleteVoice->setImage(QPixmap::fromImage(VoiceImages::image(QStringLiteral("voice_delete"))));
    m_deleteVoice->setTitleColor(QColor(0x8E, 0x8E, 0x93));
    connect(m_deleteVoice, &Button::clicked, this, &ZTVoiceView::deleteVoiceAction);
    VoiceImages::show(m_voiceImg, kIdleImage);
    VoiceImages::show(m_yingliang1, kLevelOneImage);
    VoiceImages::show(m_yingliang2, kLevelOneImage);
    resize(375, kHeight);
}

// The countdown overlay is a child of the key window, not of the panel, so it would outlive the
// panel if it were not removed here.
ZTVoiceView::~ZTVoiceView()
{
    removeCountdown();
}

// The panel keeps a plain pointer and does not take ownership, so the recorder must live as long
// as the panel uses it. Only recorders created in showInView() are children of the panel.
void ZTVoiceView::setRecorder(RecordAudio *record)
{
    m_record = record;
}

void ZTVoiceView::setPlayer(PlayAudio *player)
{
    m_palyaudio = player;
}

void ZTVoiceView::resizeEvent(QResizeEvent *)
{
    const int w = width();
    // At width 375 the button starts at x = 127, the left level image covers 67 to 106 and the
    // right one starts at 267, which leaves 20 pixels on either side. QRect::right() is x + width
    // - 1, hence the 21 below.
    const QRect button((w - kButtonSize) / 2, 40, kButtonSize, kButtonSize);
    m_timeLab->setGeometry(0, 12, w, 20);
    m_voiceImg->setGeometry(button);
    // The ring: the button's frame moved by (20, 19.5) and 40 smaller.
    m_paceLayer->setGeometry(button.x() + 20, int(std::lround(button.y() + 19.5)), button.width() - 40,
                             button.height() - 40);
    m_paceLayer->raise();
    m_yingliang1->setGeometry(button.x() - 60, button.y() + 30, 40, 60);
    m_yingliang2->setGeometry(button.right() + 21, button.y() + 30, 40, 60);
    m_deleteVoice->setGeometry(w - 96, kHeight - 42, 84, 32);
}

// The image view has no click signal in use here, so the release of the mouse on it serves as the
// tap. Both events are consumed and go no further.
bool ZTVoiceView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_voiceImg) {
        if (event->type() == QEvent::MouseButtonPress)
            return true;
        if (event->type() == QEvent::MouseButtonRelease) {
            tapAction();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ZTVoiceView::showInView(QWidget *view, const QRect &frame, Animation)
{
    if (!m_record) {
        m_record = new RecordAudio(this);
    }
    // Set on every show, so that a recorder or player handed in beforehand reports to this panel
    // too.
    m_record->setDelegate(this);
    if (!m_palyaudio)
        m_palyaudio = new PlayAudio(this);
    m_palyaudio->setDelegate(this);
    configuration();
    slideIn(this, view, frame, view->width(), kAnimationMs);
    m_showing = true;
}

// Only slides the panel out; recording and playback are left to cancelVoiceView(). A slide still
// running is stopped first, so that two animations do not drive the same geometry. stop() emits no
// finished signal, so of two hide() calls within one slide only the second completion runs.
void ZTVoiceView::hide(Animation completion)
{
    for (auto *running : findChildren<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly))
        running->stop();
    m_showing = false;
    auto *slide = new QPropertyAnimation(this, "geometry", this);
    slide->setDuration(kAnimationMs);
    slide->setEndValue(geometry().translated(0, kHeight));
    connect(slide, &QPropertyAnimation::finished, this, [this, completion] {
        QWidget::hide();
        // The panel is detached before the completion runs. From here on no parent deletes it, so
        // whoever holds it has to.
        setParent(nullptr);
        if (completion)
            completion();
    });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

// Can run before the first showInView(), when there is no recorder or player yet.
void ZTVoiceView::cancelVoiceView()
{
    if (m_palyaudio)
        m_palyaudio->stopPlay();
    if (m_record)
        m_record->cancelRecord();
    dropDisplayLink();
    stopRecordTimer();
    removeCountdown();
    m_buttonAnimation->stop();
    drawPace(0);
}

void ZTVoiceView::tapAction()
{
    switch (m_voiceState) {
    case Empty:
        // Nothing records without a microphone: the panel stays empty.
        if (!m_record || !m_record->startRecord())
            return;
        m_voiceState = Recording;
        if (ZTVoiceViewDelete *delegate = owner())
            delegate->ZTVoiceRecordBeginRecord(this);
        break;
    case Recording:
        // The path is taken before cancelRecord(). The owner is told before configuration() runs,
        // so it still sees the path of a note that is then dropped as too short.
        m_voiceFilePath = m_record->stopRecordByFilePath();
        m_record->cancelRecord();
        m_voiceState = Recorded;
        if (ZTVoiceViewDelete *delegate = owner())
            delegate->ZTVoiceRecordCancelRecord(this);
        break;
    case Recorded:
        // The state changes without waiting for the callback, which only logs. The way back to
        // Recorded is PlayStatus().
        m_palyaudio->play(m_voiceFilePath, [](bool ready) {
            Log::debug(QStringLiteral("voice note ready: %1").arg(ready));
        });
        m_voiceState = Playing;
        break;
    case Playing:
        m_palyaudio->pausePlay();
        dropDisplayLink();
        m_voiceState = Paused;
        break;
    case Paused:
        m_palyaudio->ZTVoiceContinue();
        m_voiceState = Playing;
        break;
    default:
        break;
    }
    configuration();
}

// Applies m_voiceState to the views and timers. It is not a plain redraw: in Recording,
// m_recording tells the first call, which starts the timer, from a later one, which ends the note
// once the limit is reached.
void ZTVoiceView::configuration()
{
    if (m_voiceState == Empty) {
        m_deleteVoice->setVisible(false);
        m_timeLab->setVisible(false);
        m_yingliang1->setVisible(false);
        m_yingliang2->setVisible(false);
        m_buttonAnimation->stop();
        VoiceImages::show(m_voiceImg, kIdleImage);
        stopRecordTimer();
        removeCountdown();
        drawPace(0);
        return;
    }
    m_deleteVoice->setVisible(true);
    m_timeLab->setVisible(true);
    m_yingliang1->setVisible(true);
    m_yingliang2->setVisible(true);

    switch (m_voiceState) {
    case Recording:
        if (!m_recording) {
            m_buttonAnimation->start(kRecordingImages, 1000);
            // Reset here and not on delete, so second() keeps the last length until a new
            // recording starts.
            m_second = 0;
            stopRecordTimer();
            m_recordTimer = new QTimer(this);
            m_recordTimer->setInterval(kRecordTickMs);
            connect(m_recordTimer, &QTimer::timeout, this, &ZTVoiceView::timeAction);
            m_recordTimer->start();
            m_recording = true;
        } else {
            stopRecordTimer();
            // Reached from timeAction() at 60 s. The nested configuration() call draws the
            // Recorded state, and its length test cannot discard a note this long, so the owner is
            // told afterwards.
            if (m_second >= 59) {
                m_buttonAnimation->stop();
                m_recording = false;
                m_voiceFilePath = m_record->stopRecordByFilePath();
                m_record->cancelRecord();
                m_voiceState = Recorded;
                configuration();
                if (ZTVoiceViewDelete *delegate = owner())
                    delegate->ZTVoiceRecordCancelRecord(this);
            }
        }
        break;
    case Recorded:
        m_buttonAnimation->stop();
        stopRecordTimer();
        m_recording = false;
        removeCountdown();
        // With ticks of 0.2 s, a note stopped after two ticks (0.4) is dropped and one with three
        // (0.6) is kept. The path is cleared because the owner takes an empty one as no voice. The
        // end of playback also passes here, with m_second unchanged since the recording.
        if (m_second <= 0.5f) {
            DialogUtil::sharedInstance()->showDlgTextOnly(this, QString::fromUtf8(kTooShortToast));
            m_voiceFilePath = QString(QLatin1String(""));
            m_voiceState = Empty;
            configuration();
            return;
        }
        VoiceImages::show(m_voiceImg, kPlayImage);
        VoiceImages::show(m_yingliang1, kLevelOneImage);
        VoiceImages::show(m_yingliang2, kLevelOneImage);
        drawPace(0);
        break;
    case Playing:
        m_buttonAnimation->stop();
        VoiceImages::show(m_voiceImg, kPlayingImage);
        // Any earlier timer goes first, so that just one refreshes the progress; this also covers
        // resuming after a pause.
        dropDisplayLink();
        m_displayLink = new QTimer(this);
        m_displayLink->setInterval(16);
        connect(m_displayLink, &QTimer::timeout, this, &ZTVoiceView::display);
        m_displayLink->start();
        break;
    case Paused:
        m_buttonAnimation->stop();
        // The ring is empty while paused. After resuming, the next display() draws it again from
        // the player's position.
        drawPace(0);
        VoiceImages::show(m_voiceImg, kPlayImage);
        break;
    default:
        break;
    }
}

// Adds one tick to the recorded time. The time is counted in ticks, not read from a clock, so the
// 0.2 must match kRecordTickMs.
void ZTVoiceView::timeAction()
{
    m_second = float(double(m_second) + 0.2);
    const int s = int(m_second);
    if (s == 60) {
        stopRecordTimer();
        removeCountdown();
        configuration();
    }
    // The hint blinks once a second: at 52.0 it appears with 8 seconds left, by 52.4 it is gone,
    // and at 53 it returns with 7. At 60 this block is skipped, so the hint removed above stays
    // away.
    if (s >= 52 && s < 60) {
        const float fraction = m_second - float(s);
        if (fraction > 0.2f)
            removeCountdown();
        else
            showCountdown(QStringLiteral("录音时间还剩下%1秒").arg(60 - int(m_second)));
    }
    m_timeLab->setText(s < 10 ? QStringLiteral("00:0%1").arg(s) : QStringLiteral("00:%1").arg(s));
}

void ZTVoiceView::display()
{
    if (!m_palyaudio)
        return;
    const double t = m_palyaudio->getPlayerCurrentTime();
    const double d = m_palyaudio->getPlayerDuration();
    // A duration of 0 would divide by zero, so it draws no ring. At 3 s of 12 s the ring is a
    // quarter full.
    drawPace(d > 0 ? float(t / d) : 0);
    if (t >= 59) {
        m_timeLab->setText(QStringLiteral("00:60"));
        return;
    }
    // The padding is chosen from the rounded number, not from t: 9.6 rounds to 10 and gives 00:10,
    // where a test on t would add one zero too many.
    const QString rounded = QString::asprintf("%.0f", t);
    m_timeLab->setText((rounded.toInt() < 10 ? QStringLiteral("00:0") : QStringLiteral("00:")) + rounded);
}

void ZTVoiceView::deleteVoiceAction()
{
    auto *alert = new AlertView(QStringLiteral("确定删除语音内容？"), QString(), QStringLiteral("取消"),
                                {QStringLiteral("确定")});
    // The panel may be destroyed while the alert is open, so the block holds a guarded pointer and
    // checks it first.
    QPointer<ZTVoiceView> self(this);
    QVREventBlockAlertView::showWithBlock(alert, [self](int, const QString &title) {
        if (!self || title != QStringLiteral("确定"))
            return;
        self->m_recording = false;
        if (self->m_record)
            self->m_record->cancelRecord();
        if (self->m_palyaudio)
            self->m_palyaudio->stopPlay();
        // Set after stopPlay(): a PlayStatus() call made during it would set Recorded, and Empty
        // has to win.
        self->m_voiceState = Empty;
        // The Empty branch of configuration() stops the record timer but not this one. It also
        // hides the time label and level images without resetting them, hence the lines after it.
        self->dropDisplayLink();
        self->m_voiceFilePath = QString(QLatin1String(""));
        self->configuration();
        self->m_timeLab->setText(QStringLiteral("00:00"));
        VoiceImages::show(self->m_yingliang1, kLevelOneImage);
        VoiceImages::show(self->m_yingliang2, kLevelOneImage);
        if (ZTVoiceViewDelete *delegate = self->owner())
            delegate->ZTVoiceRecordDeleteRecord(self);
    });
}

// Status 0 switches proximity monitoring on and leaves the state alone, since tapAction() sets
// Playing itself. Any other status ends playback: monitoring goes off and the note can be played
// again from Recorded.
void ZTVoiceView::PlayStatus(int status)
{
    auto session = AudioSession::shared();
    if (status == 0) {
        if (onIPhone())
            session->setProximityMonitoringEnabled(true);
        return;
    }
    if (onIPhone())
        session->setProximityMonitoringEnabled(false);
    m_voiceState = Recorded;
    dropDisplayLink();
    configuration();
}

void ZTVoiceView::updateMeters(QObject *, int level)
{
    showLevel(level);
}

void ZTVoiceView::showLevel(int level)
{
    const int shown = level > 7 ? 6 : std::max(level, 1);
    const QString name = QStringLiteral("bg_yingliang_%1@3x").arg(shown);
    VoiceImages::show(m_yingliang1, name);
    VoiceImages::show(m_yingliang2, name);
}

// The cast holds because the constructor always creates m_paceLayer as a PaceRing, a type the
// header cannot name.
float ZTVoiceView::ringProgress() const
{
    return static_cast<PaceRing *>(m_paceLayer)->progress;
}

ProgressHUD *ZTVoiceView::countdownOverlay() const
{
    return m_countdown;
}

bool ZTVoiceView::isButtonAnimating() const
{
    return m_buttonAnimation->isAnimating();
}

// Takes any value: paintEvent() draws nothing at 0 or below and stops at a full circle.
void ZTVoiceView::drawPace(float progress)
{
    static_cast<PaceRing *>(m_paceLayer)->progress = progress;
    m_paceLayer->update();
}

// Also runs inside the timer's own timeout, through timeAction(), so the timer is deleted later
// and not on the spot. The null pointer makes a second call harmless.
void ZTVoiceView::stopRecordTimer()
{
    if (!m_recordTimer)
        return;
    m_recordTimer->stop();
    m_recordTimer->deleteLater();
    m_recordTimer = nullptr;
}

void ZTVoiceView::dropDisplayLink()
{
    if (!m_displayLink)
        return;
    m_displayLink->stop();
    m_displayLink->deleteLater();
    m_displayLink = nullptr;
}

void ZTVoiceView::showCountdown(const QString &text)
{
    if (m_countdown) {
        m_countdown->setLabelText(text);
        return;
    }
    // Without a key window no hint appears, and the next tick that wants one tries again.
    Window *window = Window::keyWindow();
    if (!window)
        return;
    m_countdown = new ProgressHUD(window);
    m_countdown->setMode(ProgressHUD::Mode::Text);
    m_countdown->setMargin(10);
    m_countdown->setYOffset(200);
    m_countdown->setRemoveFromSuperViewOnHide(true);
    m_countdown->setLabelText(text);
    m_countdown->show(false);
}

void ZTVoiceView::removeCountdown()
{
    if (!m_countdown)
        return;
    ProgressHUD *overlay = m_countdown;
    // Cleared before hide(), so a call arriving meanwhile finds no overlay to hide twice.
    m_countdown = nullptr;
    overlay->hide(false);
}

bool ZTVoiceView::onIPhone() const
{
    return AudioSession::shared()->deviceModel() == QStringLiteral("iPhone");
}

// Null when the delegate is unset, already destroyed or does not implement the interface, so
// callers test the result.
ZTVoiceViewDelete *ZTVoiceView::owner() const
{
    return dynamic_cast<ZTVoiceViewDelete *>(m_delegate.data());
}
