#pragma once

// Receives the sound level (1 to 8) of a recording or a playback twenty
// times a second.

class QObject;

class RecordAudioDelegate {
public:
    virtual ~RecordAudioDelegate() = default;
    virtual void updateMeters(QObject *sender, int level) = 0;
};
