#pragma once

// Brings mono samples of any rate down (or up) to 8 kHz 16-bit for voice
// notes. Above 8 kHz a windowed-sinc low-pass keeps what the target rate can
// hold, so that higher tones do not fold back into speech; output samples
// are then read between input samples by linear interpolation. Works on a
// stream: feed blocks of any size.

#include <QByteArray>
#include <QtGlobal>
#include <vector>

class PcmResampler {
public:
    static constexpr int kTargetRate = 8000;

    explicit PcmResampler(int inputRate);

    int inputRate() const { return m_inputRate; }
    // Samples from -1 to 1; returns the new 16-bit little-endian samples.
    QByteArray push(const float *samples, qsizetype count);

private:
    float filtered(qint64 index) const;

    int m_inputRate;
    double m_step;
    std::vector<float> m_taps;
    std::vector<float> m_input;  // input samples from absolute index m_base on
    qint64 m_base = 0;
    qint64 m_received = 0;
    double m_next = 0;           // input position of the next output sample
};
