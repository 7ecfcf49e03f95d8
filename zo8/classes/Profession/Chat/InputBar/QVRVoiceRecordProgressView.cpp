/*
 * Draws the recording overlay as one shared widget that switches between three looks: recording
 * with a level picture, a warning that release will cancel, and a short message that hides itself.
 * Every look goes through setLook(), so pictures of different looks do not mix. show() moves the
 * widget into a window and hide() takes it out again, which lets the same instance serve one
 * window after another.
 */
#include "QVRVoiceRecordProgressView.h"

#include "InputBarImages.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

QLabel *picture(QWidget *parent, const QRect &frame, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setGeometry(frame);
    label->setAlignment(Qt::AlignCenter);
    // The icon may yield a pixmap smaller than the frame but not a larger one; the alignment then
    // centres it.
    label->setPixmap(InputBarImages::icon(name).pixmap(frame.size()));
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("background:transparent;"));
    return label;
}

} // namespace

QVRVoiceRecordProgressView *QVRVoiceRecordProgressView::shareButton()
{
    static QPointer<QVRVoiceRecordProgressView> shared;
    // A window destroyed while it holds the overlay deletes it too; the guarded pointer turns null
    // and a new one is built.
    if (!shared)
        shared = new QVRVoiceRecordProgressView();
    return shared;
}

QVRVoiceRecordProgressView::QVRVoiceRecordProgressView()
    : QWidget(nullptr)
{
    resize(kSide, kSide);
    // A plain QWidget subclass needs this to paint a style sheet background. The name selector
    // below keeps that background off the child labels.
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("semitrans_bg"));
    setStyleSheet(QStringLiteral("#semitrans_bg{background:rgba(0,0,0,150);border-radius:8px;}"));
    m_voiceImage = picture(this, QRect(25, 20, 60, 90), QStringLiteral("FavoritesActionSheetVoiceIcon"));
    m_progressImage = picture(this, QRect(80, 20, 60, 90), QStringLiteral("RecordingSignal001"));
    m_progressName = QStringLiteral("RecordingSignal001");
    m_cancelImage = picture(this, QRect(20, 20, 120, 90), QStringLiteral("rcd_cancel_icon.png"));
    m_labelBackView = new QLabel(this);
    m_labelBackView->setGeometry(10, 132, 140, 25);
    m_labelBackView->setStyleSheet(QStringLiteral("background:#A03030;border-radius:3px;"));
    m_alertImage = picture(this, QRect(10, 20, 140, 140), QStringLiteral("MessageTooShort@2x.png"));
    m_label = new QLabel(this);
    m_label->setGeometry(0, 135, kSide, 20);
    m_label->setAlignment(Qt::AlignCenter);
    QFont font = m_label->font();
    font.setPixelSize(15);
    m_label->setFont(font);
    m_label->setStyleSheet(QStringLiteral("color:white;background:transparent;"));
    setLook(true, false, false, QStringLiteral("手指上划,取消发送"));
}

void QVRVoiceRecordProgressView::setLook(bool recording, bool cancel, bool alert, const QString &text)
{
    m_voiceImage->setVisible(recording);
    m_progressImage->setVisible(recording);
    m_cancelImage->setVisible(cancel);
    m_labelBackView->setVisible(cancel);
    m_alertImage->setVisible(alert);
    m_label->setText(text);
    // The message picture reaches from 20 to 160 and would cover the text line at 135.
    m_label->raise();
}

void QVRVoiceRecordProgressView::show(QWidget *window)
{
    // Outdates a hide still pending from an earlier message.
    ++m_generation;
    reShow();
    if (!window)
        window = QApplication::activeWindow();
    if (window) {
        setParent(window);
        move((window->width() - kSide) / 2, (window->height() - kSide) / 2);
    }
    // Changing the parent hides a widget, so showing comes after it.
    QWidget::show();
    raise();
}

void QVRVoiceRecordProgressView::reShow()
{
    setLook(true, false, false, QStringLiteral("手指上划,取消发送"));
}

void QVRVoiceRecordProgressView::willHide()
{
    // Changes only the look; the overlay stays on screen until hide().
    setLook(false, true, false, QStringLiteral("放开手指,取消发送"));
}

void QVRVoiceRecordProgressView::hide()
{
    QWidget::hide();
    // Without a parent the overlay survives the closing of the window it was shown in.
    setParent(nullptr);
}

void QVRVoiceRecordProgressView::messageLook(const QString &text)
{
    setLook(false, false, true, text);
    // A newer show wins over the pending hide.
    const quint64 generation = m_generation;
    QPointer<QVRVoiceRecordProgressView> self(this);
    QTimer::singleShot(m_pauseMs, this, [self, generation] {
        // A message shown at generation 4 hides only if the count is still 4; a show() in between
        // makes it 5 and the timer does nothing.
        if (self && self->m_generation == generation)
            self->hide();
    });
}

void QVRVoiceRecordProgressView::recordTimeSmall()
{
    messageLook(QStringLiteral("录音时间太短"));
}

void QVRVoiceRecordProgressView::recordTimeBig()
{
    messageLook(QStringLiteral("录音时间太长"));
}

void QVRVoiceRecordProgressView::setStrength(int level)
{
    // Keeps the name within the eight one-digit pictures: 0 gives RecordingSignal001 and 12 gives
    // RecordingSignal008.
    level = std::clamp(level, 1, 8);
    m_progressName = QStringLiteral("RecordingSignal00%1").arg(level);
    m_progressImage->setPixmap(InputBarImages::icon(m_progressName).pixmap(m_progressImage->size()));
}

QString QVRVoiceRecordProgressView::labelText() const
{
    return m_label->text();
}

bool QVRVoiceRecordProgressView::cancelShown() const
{
    // isHidden() reads the picture's own flag, so the answer holds even while the overlay itself
    // is not on screen; isVisible() would be false then.
    return !m_cancelImage->isHidden();
}

bool QVRVoiceRecordProgressView::alertShown() const
{
    return !m_alertImage->isHidden();
}
