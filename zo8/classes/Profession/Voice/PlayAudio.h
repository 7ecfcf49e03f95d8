#pragma once

// Plays voice notes. A note is fetched by its key from the file cache or
// downloaded, turned from AMR (or AMR in 3GP) into WAV and played from
// memory; the conversion runs on the global queue and the playback starts
// back on the main thread. One delegate hears the playback states
// (PlayAudioDelegate) and, while audio plays, the level twenty times a second
// (RecordAudioDelegate). A note that cannot be had or played says so in a
// toast. sharePlayAudio() serves the screens that share one player; a screen
// that keeps its own creates one. Main thread only.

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
    // AMR to WAV (convertAmrToWav by default); runs on the global queue.
    using Decoder = std::function<QByteArray(const QByteArray &amr, bool *tooLong)>;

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
    // Plays audio data (AMR or AMR in 3GP) once it is converted; a newer
    // play or a stop drops a conversion still running.
    void play(const QByteArray &audio);
    // True while a conversion runs for this player.
    bool isDecoding() const { return m_decoding != 0; }
    void setDecoder(Decoder decoder) { m_decoder = std::move(decoder); }

    static constexpr const char *kCannotPlayToast = "语音无法播放";
    static constexpr const char *kTooLongToast = "语音过长（超过65秒），无法播放";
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
    void startPlayer(const QByteArray &wav, bool tooLong);
    void sendStatus(int status);
    static void showFailure(const char *text);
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
    Decoder m_decoder;
    quint64 m_pendingFetch = 0;
    // The running conversion (0: none); a newer play or a stop changes it.
    quint64 m_decoding = 0;
    quint64 m_lastDecode = 0;
    bool m_playStatu = false;
    bool m_playMode = false;
    int m_volumeObserver = -1;
};
