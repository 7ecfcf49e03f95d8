#pragma once

// Plays voice notes. A note is fetched by its key from the file cache or
// downloaded, turned from AMR (or AMR in 3GP) into WAV and played from
// memory. One delegate hears the playback states (PlayAudioDelegate) and,
// while audio plays, the level twenty times a second (RecordAudioDelegate).
// sharePlayAudio() serves the screens that share one player; a screen that
// keeps its own creates one. Main thread only.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class AudioPlayer;
class AudioPlayback;
class AudioSession;
class QTimer;
class VoiceFileFetcher;

class PlayAudio : public QObject {
    Q_OBJECT
public:
    using ReadyCallback = std::function<void(bool ready)>;

    static constexpr int kLevelIntervalMs = 50;

    // The platform services default to the shared ones.
    explicit PlayAudio(QObject *parent = nullptr, std::shared_ptr<AudioPlayback> playback = {},
                       std::shared_ptr<AudioSession> session = {}, std::shared_ptr<VoiceFileFetcher> fetcher = {});
    ~PlayAudio() override;

    static PlayAudio *sharePlayAudio();

    // Any QObject; it hears what it implements of the two delegate classes.
    void setDelegate(QObject *delegate);
    QObject *delegate() const { return m_delegate; }
    bool playStatu() const { return m_playStatu; }
    // The route the owner chose (true earpiece); kept for the owner only.
    bool playMode() const { return m_playMode; }
    void setPlayMode(bool earpiece) { m_playMode = earpiece; }

    // Plays the note stored under the key. The callback (may be empty) hears
    // YES before playback starts, NO when the note cannot be had. A newer
    // play drops a fetch still pending, so a late file never plays over it.
    void play(const QString &key, ReadyCallback readyCallback);
    // Plays audio data at once (AMR or AMR in 3GP, converted first).
    void play(const QByteArray &audio);
    void stopPlay();
    void pausePlay();
    void ZTVoiceContinue();
    double getPlayerCurrentTime() const;
    double getPlayerDuration() const;
    // Length in seconds of audio data as the platform player reads it,
    // without conversion; 0 when it cannot be read.
    static double getAudioTime(const QByteArray &data);
    // The WAV image of AMR data; null for null.
    static QByteArray decodeAmr(const QByteArray &data);
    bool isHeadsetPluggedIn() const;

private:
    void sendStatus(int status);
    void playerFinished();
    void playerDecodeError();
    void startLevelTimer();
    void stopLevelTimer();
    void levelTick();
    void releaseSession();

    std::shared_ptr<AudioPlayback> m_playback;
    std::shared_ptr<AudioSession> m_session;
    std::shared_ptr<VoiceFileFetcher> m_fetcher;
    std::unique_ptr<AudioPlayer> m_player;
    QTimer *m_levelTimer = nullptr;
    QPointer<QObject> m_delegate;
    quint64 m_pendingFetch = 0;
    bool m_playStatu = false;
    bool m_playMode = false;
    int m_volumeObserver = -1;
};
