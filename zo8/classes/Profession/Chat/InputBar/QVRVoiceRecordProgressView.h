#pragma once

// The recording overlay: one 160 x 160 panel in the middle of the window
// with the microphone and the input level, the will-cancel hint, and the
// too-short and too-long messages (which hide themselves after 2 seconds).

#include <QWidget>

class QLabel;

class QVRVoiceRecordProgressView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 160;

    // The one overlay of the process, created on first use.
    static QVRVoiceRecordProgressView *shareButton();

    // Recording look, put into the window (the active one by default).
    void show(QWidget *window = nullptr);
    void reShow();
    void willHide();
    void hide();
    void recordTimeSmall();
    void recordTimeBig();
    void setStrength(int level);

    QString labelText() const;
    // Name of the level picture shown.
    QString progressImageName() const { return m_progressName; }
    bool cancelShown() const;
    bool alertShown() const;
    void setPauseMs(int ms) { m_pauseMs = ms; }

private:
    QVRVoiceRecordProgressView();
    void setLook(bool recording, bool cancel, bool alert, const QString &text);
    void messageLook(const QString &text);

    QLabel *m_voiceImage = nullptr;
    QLabel *m_progressImage = nullptr;
    QLabel *m_cancelImage = nullptr;
    QLabel *m_labelBackView = nullptr;
    QLabel *m_alertImage = nullptr;
    QLabel *m_label = nullptr;
    QString m_progressName;
    int m_pauseMs = 2000;
    quint64 m_generation = 0;
};
