#pragma once

// One recording into a file, made by AudioCapture: raw 8 kHz mono 16-bit
// little-endian PCM, no header. Levels as AudioPlayer's. The finished
// handler runs on the main thread when the recording ends by itself (the
// time limit or the device going away), not after stop().

#include <functional>

class AudioRecorder {
public:
    virtual ~AudioRecorder();

    // Starts recording for at most the given seconds; false when nothing
    // records (no microphone, the device refused, the file cannot be made).
    virtual bool record(double maxSeconds) = 0;
    // Ends the recording; the file holds everything captured.
    virtual void stop() = 0;
    virtual bool isRecording() const = 0;
    virtual void updateMeters() = 0;
    virtual float peakPowerForChannel(int channel) const = 0;

    void setFinishedHandler(std::function<void(bool successfully)> handler) { m_finished = std::move(handler); }

protected:
    void reportFinished(bool successfully)
    {
        // A copy: the handler may replace this object's handlers.
        if (auto handler = m_finished)
            handler(successfully);
    }

private:
    std::function<void(bool)> m_finished;
};
