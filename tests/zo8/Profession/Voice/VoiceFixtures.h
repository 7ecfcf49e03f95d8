#pragma once

// Audio made inside the tests: tones as 8 kHz 16-bit PCM, their AMR form,
// and measures of decoded WAV images.

#include <QByteArray>
#include <QtEndian>
#include <cmath>

namespace VoiceFixtures {

inline QByteArray tone(double seconds, double hz = 440, double amplitude = 8000, int rate = 8000)
{
    const int count = int(seconds * rate);
    QByteArray pcm(count * 2, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        const auto v = qint16(std::lround(amplitude * std::sin(2 * M_PI * hz * i / rate)));
        qToLittleEndian(v, pcm.data() + i * 2);
    }
    return pcm;
}

inline qint16 sampleAt(const QByteArray &pcm, qsizetype index)
{
    return qFromLittleEndian<qint16>(pcm.constData() + index * 2);
}

inline quint32 le32(const QByteArray &data, int offset)
{
    return qFromLittleEndian<quint32>(data.constData() + offset);
}

inline quint16 le16(const QByteArray &data, int offset)
{
    return qFromLittleEndian<quint16>(data.constData() + offset);
}

// Root mean square of 16-bit samples, from a sample index on.
inline double rms(const QByteArray &pcm, qsizetype from = 0)
{
    const qsizetype count = pcm.size() / 2;
    double sum = 0;
    for (qsizetype i = from; i < count; ++i) {
        const double v = sampleAt(pcm, i);
        sum += v * v;
    }
    return count > from ? std::sqrt(sum / double(count - from)) : 0;
}

// An AMR note of `frames` frames: one 12.2 kbit/s speech frame, then
// one-byte no-data frames (each still 20 ms, 320 bytes once decoded).
inline QByteArray noDataNote(qint64 frames)
{
    QByteArray amr("#!AMR\n");
    amr.append(char(0x3C));
    amr.append(31, '\0');
    amr.append(QByteArray(frames - 1, char(0x7C)));
    return amr;
}

}  // namespace VoiceFixtures
