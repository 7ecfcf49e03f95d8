#pragma once

// Playback states of PlayAudio: 0 started; 1 ended (finished, stopped, or
// the audio could not be played); 2 the audio could not be decoded while
// playing.

class PlayAudioDelegate {
public:
    virtual ~PlayAudioDelegate() = default;
    virtual void PlayStatus(int status) = 0;
};
