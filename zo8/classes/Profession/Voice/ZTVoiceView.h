#pragma once

// The panel that records one voice note of up to 60 seconds for a post. It
// slides up in place of the keyboard. One button records, stops, plays,
// pauses and resumes; a ring around it shows the playing progress; a label
// the time; two images the sound level; a delete button discards the note.
// The owner reads VoiceFilePath() (empty: no voice) and second().

#include "Core/Screens/PelmoViewProtocol.h"
#include "PlayAudioDelegate.h"
#include "RecordAudioDelegate.h"

#include <QPointer>
#include <QWidget>

class Button;
class ImageView;
class PlayAudio;
class ProgressHUD;
class QLabel;
class QTimer;
class RecordAudio;
class VoiceImageAnimator;
class ZTVoiceViewDelete;

class ZTVoiceView : public QWidget, public PelmoViewProtocol, public PlayAudioDelegate, public RecordAudioDelegate {
    Q_OBJECT
public:
    enum VoiceState { Empty = 0, Recording = 1, Recorded = 2, Playing = 3, Paused = 4 };

    static constexpr int kHeight = 216;
    static constexpr int kRecordTickMs = 200;
    static constexpr const char *kTooShortToast = "录音时间太短~";

    explicit ZTVoiceView(QWidget *parent = nullptr);
    ~ZTVoiceView() override;

    // Any QObject implementing ZTVoiceViewDelete.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    // The recorder and player to use instead of new ones (before the first show).
    void setRecorder(RecordAudio *record);
    void setPlayer(PlayAudio *player);

    // PelmoViewProtocol: the animation block is not used.
    void showInView(QWidget *view, const QRect &frame, Animation animation) override;
    void hide(Animation completion) override;
    bool showing() const { return m_showing; }
    // The owner leaves: everything stops; the state stays.
    void cancelVoiceView();

    int voiceState() const { return m_voiceState; }
    float second() const { return m_second; }
    QString VoiceFilePath() const { return m_voiceFilePath; }
    RecordAudio *record() const { return m_record; }
    PlayAudio *palyaudio() const { return m_palyaudio; }

    // Views, for the owner's layout and for tests.
    ImageView *voiceImg() const { return m_voiceImg; }
    QLabel *timeLab() const { return m_timeLab; }
    ImageView *yingliangImage1() const { return m_yingliang1; }
    ImageView *yingliangImage2() const { return m_yingliang2; }
    Button *deleteVoice() const { return m_deleteVoice; }
    float ringProgress() const;
    bool isButtonAnimating() const;
    bool isPlayingDisplayLinked() const { return m_displayLink != nullptr; }
    ProgressHUD *countdownOverlay() const;

    // The tap on the voice button, one tick of the record timer and one
    // refresh of the playing progress (what the timers run).
    void tapAction();
    void timeAction();
    void display();
    void deleteVoiceAction();

    void PlayStatus(int status) override;
    void updateMeters(QObject *sender, int level) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void configuration();
    void drawPace(float progress);
    void stopRecordTimer();
    void dropDisplayLink();
    void showCountdown(const QString &text);
    void removeCountdown();
    void showLevel(int level);
    bool onIPhone() const;
    ZTVoiceViewDelete *owner() const;

    QPointer<QObject> m_delegate;
    RecordAudio *m_record = nullptr;
    PlayAudio *m_palyaudio = nullptr;
    QTimer *m_recordTimer = nullptr;
    QTimer *m_displayLink = nullptr;
    QPointer<ProgressHUD> m_countdown;
    VoiceImageAnimator *m_buttonAnimation;

    ImageView *m_voiceImg;
    QLabel *m_timeLab;
    ImageView *m_yingliang1;
    ImageView *m_yingliang2;
    Button *m_deleteVoice;
    QWidget *m_paceLayer;

    QString m_voiceFilePath;
    float m_second = 0;
    int m_voiceState = Empty;
    bool m_recording = false;
    bool m_showing = false;
};
