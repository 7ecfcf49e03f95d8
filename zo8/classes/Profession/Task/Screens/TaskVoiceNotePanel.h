#pragma once

// The task header's voice note: play/stop, a bar that fills while the note
// plays and a time label. It plays through the app's shared player; a
// 16 ms timer follows the playback. Idle, the label shows the note's length.
// The panel stops playing when it is hidden (its screen left or covered).

#include "Profession/Voice/PlayAudioDelegate.h"

#include <QWidget>

class Button;
class PlayAudio;
class QLabel;
class QTimer;
class QVariantAnimation;

class TaskVoiceNotePanel : public QWidget, public PlayAudioDelegate {
    Q_OBJECT
public:
    explicit TaskVoiceNotePanel(QWidget *parent = nullptr);
    ~TaskVoiceNotePanel() override;

    // The note's address and its own play time in seconds.
    void setVoice(const QString &path, int seconds);
    QString VoiceFilePath() const { return m_path; }
    // The length text of a note of t seconds: "00:0t", "00:tt" or "00:60".
    static QString lengthText(int seconds);
    // The player to use instead of the shared one (tests).
    void setPlayer(PlayAudio *player) { m_player = player; }

    void ksbfAction();
    void display();
    void drawPace(double fraction);
    void PlayStatus(int status) override;
    void cancelVoiceView();

    Button *btnKsbf() const { return m_button; }
    QLabel *timeLab() const { return m_timeLab; }
    QWidget *ProgressView() const { return m_progress; }
    bool playing() const { return m_displayLink != nullptr; }
    int paceTarget() const { return m_paceTarget; }

protected:
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    PlayAudio *player() const;
    void dropDisplayLink();

    Button *m_button = nullptr;
    QWidget *m_back = nullptr;
    QWidget *m_progress = nullptr;
    QLabel *m_timeLab = nullptr;
    QTimer *m_displayLink = nullptr;
    QVariantAnimation *m_pace = nullptr;
    PlayAudio *m_player = nullptr;
    QString m_path;
    int m_seconds = 0;
    int m_paceTarget = 0;
};
