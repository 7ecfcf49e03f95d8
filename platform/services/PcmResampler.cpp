/*
 * Turns float samples, pushed in blocks of any size, into 16-bit little-endian PCM at the target
 * rate. The constructor builds a low-pass filter, and push() interpolates between filtered
 * samples, carrying position and filter history over to the next block.
 */
#include "PcmResampler.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace {
// Pass band edge below the target's Nyquist frequency, with room for the
// filter's slope.
constexpr double kCutoffHz = 3600.0;
}  // namespace

PcmResampler::PcmResampler(int inputRate)
    : m_inputRate(inputRate > 0 ? inputRate : kTargetRate), m_step(double(m_inputRate) / kTargetRate)
{
    if (m_inputRate <= kTargetRate) {
        m_taps = {1.0f};
        return;
    }
    // Longer filters for larger ratios keep the transition band narrow.
    const int count = std::clamp(int(std::ceil(m_step * 12)) | 1, 15, 255);
    const double fc = kCutoffHz / m_inputRate;
    const double middle = (count - 1) / 2.0;
    double sum = 0;
    m_taps.resize(count);
    for (int k = 0; k < count; ++k) {
        const double x = k - middle;
        const double sinc = x == 0 ? 2 * fc : std::sin(2 * M_PI * fc * x) / (M_PI * x);
        const double window = 0.54 - 0.46 * std::cos(2 * M_PI * k / (count - 1));  // Hamming
        m_taps[k] = float(sinc * window);
        sum += m_taps[k];
    }
    // Taps summing to 1 leave a constant signal at its level.
    for (float &tap : m_taps)
        tap = float(tap / sum);
}

float PcmResampler::filtered(qint64 index) const
{
    double acc = 0;
    const qint64 taps = qint64(m_taps.size());
    for (qint64 k = 0; k < taps; ++k) {
        // Indexes are absolute over the whole stream; m_base is that of m_input[0]. Anything
        // earlier counts as silence.
        const qint64 at = index - k;
        if (at >= m_base)
            acc += m_taps[size_t(k)] * m_input[size_t(at - m_base)];
    }
    return float(acc);
}

QByteArray PcmResampler::push(const float *samples, qsizetype count)
{
    m_input.insert(m_input.end(), samples, samples + count);
    m_received += count;
    QByteArray out;
    out.reserve(qsizetype(count / m_step + 2) * 2);
    while (true) {
        const qint64 i = qint64(std::floor(m_next));
        // Interpolation needs the following sample too: at step 2 from position 0, five samples
        // yield outputs at 0 and 2, and position 4 waits for the next push.
        if (i + 1 >= m_received)
            break;
        const double frac = m_next - double(i);
        const double value = filtered(i) * (1 - frac) + filtered(i + 1) * frac;
        const auto sample = qint16(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
        char bytes[2];
        qToLittleEndian(sample, bytes);
        out.append(bytes, 2);
        m_next += m_step;
    }
    // Keep what the filter still reaches back to.
    const qint64 keepFrom = qint64(std::floor(m_next)) - qint64(m_taps.size());
    if (keepFrom > m_base) {
        const qint64 drop = std::min<qint64>(keepFrom - m_base, qint64(m_input.size()));
        m_input.erase(m_input.begin(), m_input.begin() + drop);
        m_base += drop;
    }
    return out;
}
