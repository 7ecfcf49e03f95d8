/*
 * Test doubles that stand in for the platform's audio session, recorder, player and voice file
 * source, so that a test sets what the hardware would do and then counts what was asked of it. The
 * capture and playback factories copy their settings into the object they create, hand over its
 * ownership and keep a raw pointer in `last`. That pointer holds only while the receiver keeps the
 * object alive. Nothing here runs on a clock: recordings end, players finish and fetches are
 * answered when a test calls for it. The delegate log collects what the code under test reports
 * back.
 */
#pragma once

// Fakes of the audio services and of the voice file source, and a delegate
// that writes down what it hears.

#include "Profession/Voice/PlayAudioDelegate.h"
#include "Profession/Voice/RecordAudioDelegate.h"
#include "Profession/Voice/VoiceFileFetcher.h"

#include "services/AudioCapture.h"
#include "services/AudioPlayback.h"
#include "services/AudioPlayer.h"
#include "services/AudioRecorder.h"
#include "services/AudioSession.h"

#include <QFile>
#include <QHash>
#include <QObject>
#include <QStringList>

class FakeAudioSession : public AudioSession {
public:
    void setCategoryPlayAndRecord() override { ++categorySets; }
    void setActive(bool value, bool notify) override
    {
        // Counts calls, not changes of state: activating an already active session raises
        // `activations` again.
        active = value;
        (value ? activations : deactivations)++;
        // A subset of `deactivations`: setActive(false, false) raises that counter but not this
        // one.
        if (!value && notify)
            ++notifiedDeactivations;
    }
    bool isActive() const override { return active; }
    float outputVolume() const override { return volume; }
    int addVolumeChangedHandler(std::function<void(float)> handler) override
    {
        // Ids start at 1 and are not reused, so removing an old id cannot drop a handler that was
        // added later.
        volumeHandlers.insert(++lastObserver, std::move(handler));
        return lastObserver;
    }
    void removeVolumeChangedHandler(int id) override { volumeHandlers.remove(id); }
    void changeVolume(float value)
    {
        // Only the handlers hear the new value. outputVolume() goes on returning the `volume`
        // field, which a test sets for itself.
        for (const auto &handler : std::as_const(volumeHandlers))
            handler(value);
    }
    void overrideOutputToSpeaker() override { ++speakerOverrides; }
    QStringList outputPortTypes() const override { return ports; }
    QString deviceModel() const override { return model; }
    bool proximityState() const override { return near; }
    void setProximityMonitoringEnabled(bool enabled) override { proximityMonitoring = enabled; }

    bool active = false;
    int activations = 0, deactivations = 0, notifiedDeactivations = 0, categorySets = 0, speakerOverrides = 0;
    float volume = 1.0f;
    QHash<int, std::function<void(float)>> volumeHandlers;
    int lastObserver = 0;
    QStringList ports;
    QString model = QStringLiteral("Desktop");
    bool near = false;
    bool proximityMonitoring = false;
};

class FakeAudioPlayer : public AudioPlayer {
public:
    explicit FakeAudioPlayer(QByteArray wav, bool refuse) : data(std::move(wav)), refuses(refuse) {}
    bool play() override
    {
        ++plays;
        // A refused play still counts in `plays`, and it leaves the player not playing.
        playing = !refuses;
        return playing;
    }
    void pause() override { playing = false; ++pauses; }
    void stop() override { playing = false; ++stops; }
    bool isPlaying() const override { return playing; }
    double currentTime() const override { return time; }
    // Takes off the 48 bytes in front of the samples and divides by 16000 bytes a second (8000
    // samples of 2 bytes). An image of 32048 bytes therefore lasts 2.0 seconds.
    double duration() const override { return (data.size() - 48) / 16000.0; }
    void setVolume(float value) override { volumeSet = value; }
    float volume() const override { return volumeSet; }
    void updateMeters() override { ++meterUpdates; }
    float peakPowerForChannel(int) const override { return peak; }

    void finish() { reportFinished(true); }
    void failDecoding() { reportDecodeError(); }

    QByteArray data;
    bool refuses;
    bool playing = false;
    int plays = 0, pauses = 0, stops = 0, meterUpdates = 0;
    double time = 0;
    // Stays at -1 until setVolume() is called, so a test can tell an untouched volume from one set
    // to 0.
    float volumeSet = -1;
    float peak = -160;
};

// Makes players for WAV images only, as the platform does.
class FakeAudioPlayback : public AudioPlayback {
public:
    std::unique_ptr<AudioPlayer> createPlayer(const QByteArray &data) override
    {
        // Data that is not a WAV image, such as unconverted AMR, gives no player and leaves `last`
        // and `created` as they were.
        if (!data.startsWith("RIFF"))
            return nullptr;
        auto player = std::make_unique<FakeAudioPlayer>(data, refuse);
        last = player.get();
        ++created;
        return player;
    }
    // Read when a player is created; changing it later does not reach players that already exist.
    bool refuse = false;
    FakeAudioPlayer *last = nullptr;
    int created = 0;
};

class FakeVoiceFetcher : public VoiceFileFetcher {
public:
    QByteArray cachedData(const QString &key) override { return cache.value(key); }
    quint64 fetch(const QString &key, Completion completion) override
    {
        // Keeps the completion instead of calling it, so the answer comes later, through
        // deliver(). Tickets count up from 1.
        pending.insert(++lastTicket, {key, std::move(completion)});
        return lastTicket;
    }
    void cancel(quint64 ticket) override
    {
        // The key has to be read before the entry is removed. A ticket that is no longer pending
        // adds an empty string here. The completion is dropped without being called.
        cancelled.append(pending.value(ticket).first);
        pending.remove(ticket);
    }
    // Answers every fetch of the key.
    void deliver(const QString &key, const QByteArray &data)
    {
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->first == key) {
                // Copied out and erased before the call, because the stored function goes with its
                // entry. While the completion runs, its fetch is no longer pending.
                auto completion = it->second;
                it = pending.erase(it);
                completion(data);
            } else {
                ++it;
            }
        }
    }
    QHash<QString, QByteArray> cache;
    QHash<quint64, QPair<QString, Completion>> pending;
    QStringList cancelled;
    quint64 lastTicket = 0;
};

// Writes the given PCM into the recorder's file on stop, as the local
// capture writes what the microphone gave.
class FakeAudioRecorder : public AudioRecorder {
public:
    FakeAudioRecorder(QString path, QByteArray pcm, bool microphone)
        : filePath(std::move(path)), samples(std::move(pcm)), hasMicrophone(microphone) {}
    bool record(double maxSeconds) override
    {
        // Stored before the microphone check, so the limit asked for can be read even after a
        // failed start.
        limit = maxSeconds;
        if (!hasMicrophone)
            return false;
        QFile file(filePath);
        // Creates the file empty at the start, so it exists while the recording runs; the samples
        // arrive in stop().
        file.open(QIODevice::WriteOnly);
        recording = true;
        return true;
    }
    void stop() override
    {
        // A second stop, or one after a failed start, leaves the file untouched.
        if (!recording)
            return;
        recording = false;
        QFile file(filePath);
        if (file.open(QIODevice::WriteOnly))
            file.write(samples);
    }
    bool isRecording() const override { return recording; }
    void updateMeters() override { ++meterUpdates; }
    float peakPowerForChannel(int) const override { return peak; }
    // The time limit reached.
    void endBySelf()
    {
        // Stops first, so the samples are in the file and isRecording() is false by the time the
        // end is reported.
        stop();
        reportFinished(true);
    }

    QString filePath;
    QByteArray samples;
    bool hasMicrophone;
    bool recording = false;
    double limit = 0;
    int meterUpdates = 0;
    float peak = -160;
};

class FakeAudioCapture : public AudioCapture {
public:
    std::unique_ptr<AudioRecorder> createRecorder(const QString &filePath) override
    {
        // The samples and the microphone flag are taken at this moment. A test may change them
        // after building the code under test, and the next recorder will use them.
        auto recorder = std::make_unique<FakeAudioRecorder>(filePath, pcm, microphone);
        recorder->peak = peak;
        last = recorder.get();
        return recorder;
    }
    QByteArray pcm;
    bool microphone = true;
    float peak = -160;
    FakeAudioRecorder *last = nullptr;
};

// One log serves as the delegate of both a player and a recorder: statuses become strings such as
// "status:0", levels go into a list in order of arrival.
class VoiceDelegateLog : public QObject, public PlayAudioDelegate, public RecordAudioDelegate {
public:
    void PlayStatus(int status) override { events.append(QStringLiteral("status:%1").arg(status)); }
    void updateMeters(QObject *sender, int level) override
    {
        levels.append(level);
        lastSender = sender;
    }
    QStringList events;
    QList<int> levels;
    QObject *lastSender = nullptr;
};
