#pragma once

// Hold to talk: press starts a recording, leaving a fixed box marks it for
// cancelling, release ends it (cancelled, too short, or sent). A 0.2-second
// tick counts the time, shows a countdown from 52 seconds and ends the
// recording at 59. The button only decides and reports; the mouse stands
// in for the finger and a lost grab for the system's cancel.

#include <QPushButton>

class QLabel;
class QTimer;
class QVRVoiceRecordButtonDelegate;

class QVRVoiceRecordButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kTickMs = 200;
    static constexpr int kPauseMs = 2000;
    // Said on a press when there is no microphone to record from.
    static inline const QString kNoMicrophoneTitle = QStringLiteral("无法录音");
    static inline const QString kNoMicrophoneMessage = QStringLiteral("没有可用的麦克风");

    // Placed at (44, 5, screenWidth - 135, 33), its caption over the whole
    // button in the chosen size.
    static QVRVoiceRecordButton *newButton(int screenWidth, QWidget *parent = nullptr);

    QVRVoiceRecordButtonDelegate *delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(QVRVoiceRecordButtonDelegate *delegate) { m_delegate = delegate; }

    bool isRecord() const { return m_isRecord; }
    bool isCancel() const { return m_cancel; }
    float second() const { return m_second; }
    QString caption() const;
    // The countdown text, empty while none is shown.
    QString countdownText() const;
    // Ticks come from the timer; tests drive them by hand.
    void setTimerEnabled(bool enabled) { m_timerEnabled = enabled; }
    void setPauseMs(int ms) { m_pauseMs = ms; }

    // The touch steps, also reached from the mouse.
    void touchesBegan();
    void touchesMoved(const QPoint &pos);
    void touchesEnded();
    void touchesCancelled() { touchesEnded(); }
    void timeAction();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    explicit QVRVoiceRecordButton(QWidget *parent);
    void touchBegin();
    void setRecordingLook(bool recording);
    void removeCountdown();

    QLabel *m_label = nullptr;
    QTimer *m_time = nullptr;
    QLabel *m_hud = nullptr;
    QVRVoiceRecordButtonDelegate *m_delegate = nullptr;
    float m_second = 0;
    bool m_isRecord = false;
    bool m_cancel = false;
    bool m_timerEnabled = true;
    bool m_pressed = false;
    int m_pauseMs = kPauseMs;
};
