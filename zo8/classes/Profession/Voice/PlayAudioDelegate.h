#pragma once

// Playback states of PlayAudio: 0 started; 1 ended (finished or stopped);
// 2 the audio could not be played (not decodable, too long, refused by the
// output, or a decode error while playing).

class PlayAudioDelegate {
public:
    virtual ~PlayAudioDelegate() = default;
    virtual void PlayStatus(int status) = 0;
};
