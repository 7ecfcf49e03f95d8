#pragma once

// One playback of audio held in memory, made by AudioPlayback. Levels are
// read as the peak power of a channel in decibels (0 full scale, down to
// -160) after updateMeters(). The handlers run on the main thread; the
// player calls none of them after it is destroyed.

#include <functional>

class AudioPlayer {
public:
    virtual ~AudioPlayer();

    // False when the output refuses to start (no device, say).
    virtual bool play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    virtual double currentTime() const = 0;
    virtual double duration() const = 0;
    virtual void setVolume(float volume) = 0;
    virtual float volume() const = 0;
    virtual void updateMeters() = 0;
    virtual float peakPowerForChannel(int channel) const = 0;

    // The end of the audio (true) or of the output (false).
    void setFinishedHandler(std::function<void(bool successfully)> handler) { m_finished = std::move(handler); }
    // The audio could not be read while playing.
    void setDecodeErrorHandler(std::function<void()> handler) { m_decodeError = std::move(handler); }

protected:
    void reportFinished(bool successfully)
    {
        // A copy: the handler may replace this object's handlers.
        if (auto handler = m_finished)
            handler(successfully);
    }
    void reportDecodeError()
    {
        if (auto handler = m_decodeError)
            handler();
    }

private:
    std::function<void(bool)> m_finished;
    std::function<void()> m_decodeError;
};
