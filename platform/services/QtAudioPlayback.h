#pragma once

// Playback through Qt Multimedia: the WAV image is read in memory (PCM of 8
// or 16 bits, any rate and channel count) and played through a QAudioSink on
// the default output. Levels are computed from the samples being played.

#include "AudioPlayback.h"

#include <QAudioFormat>

class QtAudioPlayback : public AudioPlayback {
public:
    std::unique_ptr<AudioPlayer> createPlayer(const QByteArray &data) override;

    // The samples and their format of a WAV image; false when it is none.
    static bool readWav(const QByteArray &data, QAudioFormat *format, QByteArray *samples);
};
