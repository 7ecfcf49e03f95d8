#pragma once

// A stand-alone player for one voice: play/stop button, a bar that fills
// while the voice plays and the elapsed time "00:ss". It plays through a
// PlayAudio of its own; a 60 Hz timer follows the playback.

#include "Profession/Voice/PlayAudioDelegate.h"

#include <QWidget>

class PlayAudio;
class QLabel;
class QPushButton;
class QTimer;
class QVariantAnimation;

class ZTVoiceProgressPlay : public QWidget, public PlayAudioDelegate {
    Q_OBJECT
public:
    explicit ZTVoiceProgressPlay(QWidget *parent = nullptr);
    ~ZTVoiceProgressPlay() override;

    // Length of the full bar: 190 + W - 320.
    static int barLength();
    // The elapsed-time text at t seconds.
    static QString timeText(double seconds);

    QWidget *backProgressView() const { return m_back; }
    QWidget *ProgressView() const { return m_progress; }
    QPushButton *btnKsbf() const { return m_button; }
    QLabel *timeLab() const { return m_timeLab; }
    PlayAudio *palyaudio() const { return m_player; }
    // Takes ownership; made on the first show when none is set.
    void setPalyaudio(PlayAudio *player);
    QString VoiceFilePath() const { return m_path; }
    void setVoiceFilePath(const QString &path) { m_path = path; }
    bool displayLinkRunning() const { return m_displayLink != nullptr; }
    // The width the bar is heading for.
    int paceTarget() const { return m_paceTarget; }

    // Styles the view and adds it to the container; frame and label unused.
    void showInView(QWidget *container, const QRect &frame = {}, QLabel *lab = nullptr);
    void ksbfAction();
    void display();
    void drawPace(double fraction);
    void PlayStatus(int status) override;
    void cancelVoiceView();

private:
    void dropDisplayLink();
    void backToIdle();

    QWidget *m_back = nullptr;
    QWidget *m_progress = nullptr;
    QPushButton *m_button = nullptr;
    QLabel *m_timeLab = nullptr;
    PlayAudio *m_player = nullptr;
    QString m_path;
    QTimer *m_displayLink = nullptr;
    QVariantAnimation *m_pace = nullptr;
    int m_paceTarget = 0;
};
