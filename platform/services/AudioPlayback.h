#pragma once

// Makes players for audio files held in memory (WAV with PCM samples).
// shared() is the program's one factory (Qt Multimedia unless a test or the
// program sets another).

#include <QByteArray>
#include <memory>

class AudioPlayer;

class AudioPlayback {
public:
    virtual ~AudioPlayback();

    static std::shared_ptr<AudioPlayback> shared();
    static void setShared(std::shared_ptr<AudioPlayback> playback);

    // A prepared player with metering on; null for data it cannot read.
    virtual std::unique_ptr<AudioPlayer> createPlayer(const QByteArray &data) = 0;
};
