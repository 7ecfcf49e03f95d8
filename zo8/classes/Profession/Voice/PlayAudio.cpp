/*
 * Plays one voice note at a time and reports to a delegate. A key is fetched or taken from the
 * cache, the bytes are decoded on a background queue, and startPlayer takes over on the main
 * thread, replacing the previous player. Two numbers guard the waiting steps: m_pendingFetch for
 * the download and m_decoding for the decoding, each 0 when nothing is awaited. The delegate hears
 * status 0 for started, 1 for ended or stopped and 2 for failed, and gets level readings from a
 * timer while the note plays.
 */
#include "PlayAudio.h"

#include "AmrWavConversion.h"
#include "PlayAudioDelegate.h"
#include "RecordAudioDelegate.h"
#include "VoiceFileFetcher.h"
#include "VoiceLevel.h"

#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "services/AudioPlayback.h"
#include "services/AudioPlayer.h"
#include "services/AudioSession.h"
#include "ui/ProgressHUD.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
const QString kIPhone = QStringLiteral("iPhone");
const QString kHeadphones = QStringLiteral("Headphones");
}  // namespace

// A null service is replaced by the shared one, so the other methods use these pointers without
// testing them.
PlayAudio::PlayAudio(QObject *parent, std::shared_ptr<AudioPlayback> playback, std::shared_ptr<AudioSession> session,
                     std::shared_ptr<VoiceFileFetcher> fetcher)
    : QObject(parent)
    , m_playback(playback ? std::move(playback) : AudioPlayback::shared())
    , m_session(session ? std::move(session) : AudioSession::shared())
    , m_fetcher(fetcher ? std::move(fetcher) : VoiceFileFetcher::shared())
{
}

// The volume handler is registered with the session, which may outlive this object, so it is taken
// out here.
PlayAudio::~PlayAudio()
{
    if (m_pendingFetch)
        m_fetcher->cancel(m_pendingFetch);
    if (m_volumeObserver >= 0)
        m_session->removeVolumeChangedHandler(m_volumeObserver);
}

// The application object must exist before the first call, because it becomes the parent.
PlayAudio *PlayAudio::sharePlayAudio()
{
    // Lives as long as the application object.
    static PlayAudio *shared = new PlayAudio(QCoreApplication::instance());
    return shared;
}

void PlayAudio::setDelegate(QObject *delegate)
{
    m_delegate = delegate;
}

void PlayAudio::play(const QString &key, ReadyCallback readyCallback)
{
    // The latest request wins: a note still downloading must not start after the one asked for
    // now.
    if (m_pendingFetch) {
        m_fetcher->cancel(m_pendingFetch);
        m_pendingFetch = 0;
    }
    // Cached data is handled at once, so readyCallback can run before this method returns.
    const QByteArray cached = m_fetcher->cachedData(key);
    if (!cached.isEmpty()) {
        if (readyCallback)
            readyCallback(true);
        play(cached);
        return;
    }
    QPointer<PlayAudio> self(this);
    // Until the new note has been fetched and decoded, the current player keeps running;
    // startPlayer is what stops it.
    m_pendingFetch = m_fetcher->fetch(key, [self, readyCallback](const QByteArray &data) {
        if (!self)
            return;
        // Cleared before readyCallback runs: a play() called from there may store a new id, which
        // clearing later would wipe out.
        self->m_pendingFetch = 0;
        if (data.isEmpty()) {
            showFailure(kCannotPlayToast);
            if (readyCallback)
                readyCallback(false);
            return;
        }
        if (readyCallback)
            readyCallback(true);
        self->play(data);
    });
}

void PlayAudio::play(const QByteArray &audio)
{
    // A 65-second note decodes in milliseconds, but a hostile one must not
    // hold the event loop while it is counted and refused.
    const quint64 ticket = ++m_lastDecode;
    // Marks this decoding as the awaited one. If A gets ticket 1 and B ticket 2, A's result finds
    // 2 here and is dropped, whichever finishes first.
    m_decoding = ticket;
    QPointer<PlayAudio> self(this);
    // Copied on the calling thread, so the background block reads no member; self is dereferenced
    // back on the main thread.
    const Decoder decode = m_decoder ? m_decoder : Decoder(&convertAmrToWav);
    DispatchQueue::globalQueue()->async([self, ticket, audio, decode] {
        bool tooLong = false;
        // Null audio still goes through startPlayer, so the failure is shown and reported like any
        // other.
        const QByteArray wav = audio.isNull() ? QByteArray() : decode(audio, &tooLong);
        dispatchMainAsync([self, ticket, wav, tooLong] {
            if (!self || self->m_decoding != ticket)
                return;
            self->m_decoding = 0;
            self->startPlayer(wav, tooLong);
        });
    });
}

void PlayAudio::startPlayer(const QByteArray &wav, bool tooLong)
{
    if (m_player)
        m_player->stop();
    stopLevelTimer();

    m_session->setActive(true);
    m_session->setCategoryPlayAndRecord();
    m_playStatu = true;

    m_player = m_playback->createPlayer(wav);
    if (m_player) {
        m_player->setFinishedHandler([this](bool) { playerFinished(); });
        m_player->setDecodeErrorHandler([this] { playerDecodeError(); });
        m_player->setVolume(m_session->outputVolume());
        // Registered once, with the first player. The handler looks m_player up at each change, so
        // it serves later players too.
        if (m_volumeObserver < 0) {
            QPointer<PlayAudio> self(this);
            m_volumeObserver = m_session->addVolumeChangedHandler([self](float volume) {
                if (self && self->m_player)
                    self->m_player->setVolume(volume);
            });
        }
    }
    // Sound goes to the loudspeaker unless headphones are plugged in or the proximity sensor
    // reports something near, as when the phone is held to the ear.
    if (!isHeadsetPluggedIn() && !m_session->proximityState())
        m_session->overrideOutputToSpeaker();

    // Covers both a note that gave no player and a player that refuses to start; tooLong just
    // picks the message.
    const bool started = m_player && m_player->play();
    if (!started) {
        Log::info(QStringLiteral("voice: the audio could not be played"));
        m_playStatu = false;
        releaseSession();
        showFailure(tooLong ? kTooLongToast : kCannotPlayToast);
        sendStatus(2);
        return;
    }
    sendStatus(0);
    startLevelTimer();
}

void PlayAudio::sendStatus(int status)
{
    if (status == 1)
        m_playStatu = false;
    // The delegate may start a new playback; only the one reported stops.
    AudioPlayer *reported = m_player.get();
    if (auto *delegate = dynamic_cast<PlayAudioDelegate *>(m_delegate.data()))
        delegate->PlayStatus(status);
    // The pointer was noted before the delegate ran and is compared before use, so a player
    // replaced meanwhile is neither stopped nor touched.
    if (status != 0 && reported && m_player.get() == reported)
        reported->stop();
}

void PlayAudio::playerFinished()
{
    releaseSession();
    sendStatus(1);
    stopLevelTimer();
}

void PlayAudio::playerDecodeError()
{
    showFailure(kCannotPlayToast);
    sendStatus(2);
    stopLevelTimer();
}

void PlayAudio::showFailure(const char *text)
{
    // Without a key window there is nowhere to show the text and it is dropped.
    if (Window *window = Window::keyWindow())
        ProgressHUD::showToast(window, QString::fromUtf8(text));
}

void PlayAudio::stopPlay()
{
    // Read before the reset, so that a stop during decoding, when there may be no player yet,
    // still reports status 1.
    const bool decoding = m_decoding != 0;
    // No ticket is 0, so a result still on its way is dropped when it arrives.
    m_decoding = 0;
    if (m_player || decoding) {
        if (m_player)
            m_player->stop();
        sendStatus(1);
    }
    stopLevelTimer();
    releaseSession();
}

// The player is kept, so ZTVoiceContinue can resume it; the delegate gets no status for either
// call.
void PlayAudio::pausePlay()
{
    if (m_player)
        m_player->pause();
    stopLevelTimer();
}

void PlayAudio::ZTVoiceContinue()
{
    if (m_player)
        m_player->play();
    startLevelTimer();
}

double PlayAudio::getPlayerCurrentTime() const
{
    return m_player ? m_player->currentTime() : 0;
}

double PlayAudio::getPlayerDuration() const
{
    return m_player ? m_player->duration() : 0;
}

// Opens a player just to read the duration and does not convert, so AMR data should go through
// decodeAmr first.
double PlayAudio::getAudioTime(const QByteArray &data)
{
    const auto player = AudioPlayback::shared()->createPlayer(data);
    return player ? player->duration() : 0;
}

// Decodes on the caller's thread, unlike play(), and does not use m_decoder.
QByteArray PlayAudio::decodeAmr(const QByteArray &data)
{
    if (data.isNull())
        return {};
    return convertAmrToWav(data);
}

bool PlayAudio::isHeadsetPluggedIn() const
{
    // Any other device model counts as having no headset, whatever its outputs are.
    if (m_session->deviceModel() != kIPhone)
        return false;
    return m_session->outputPortTypes().contains(kHeadphones);
}

void PlayAudio::startLevelTimer()
{
    // Resuming may find a timer still running; stopping it first keeps it to one.
    stopLevelTimer();
    m_levelTimer = new QTimer(this);
    m_levelTimer->setInterval(kLevelIntervalMs);
    connect(m_levelTimer, &QTimer::timeout, this, &PlayAudio::levelTick);
    m_levelTimer->start();
}

void PlayAudio::stopLevelTimer()
{
    if (!m_levelTimer)
        return;
    m_levelTimer->stop();
    // Deleted later, because the delegate can stop playback from within levelTick, that is, during
    // this timer's own signal.
    m_levelTimer->deleteLater();
    m_levelTimer = nullptr;
}

void PlayAudio::levelTick()
{
    if (!m_player)
        return;
    // Refreshes the readings before the peak is read.
    m_player->updateMeters();
    const int level = voiceLevelForPeakPower(m_player->peakPowerForChannel(0));
    // Levels use the recorder's delegate interface; a delegate without it still gets its status
    // calls.
    if (auto *delegate = dynamic_cast<RecordAudioDelegate *>(m_delegate.data()))
        delegate->updateMeters(this, level);
}

void PlayAudio::releaseSession()
{
    m_session->setActive(false, true);
}
