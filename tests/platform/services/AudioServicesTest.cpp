// The resampler of the local capture and the WAV reader of the local
// playback.

#include "services/AudioPlayer.h"
#include "services/LocalAudioSession.h"
#include "services/PcmResampler.h"
#include "services/QtAudioPlayback.h"

#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Sample i is the sine at time i / rate, so the same call gives the same pitch at any rate. The
// default amplitude of 0.5 stays well inside full scale.
std::vector<float> toneAt(int rate, double hz, double seconds, float amplitude = 0.5f)
{
    std::vector<float> out(size_t(rate * seconds));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = amplitude * float(std::sin(2 * M_PI * hz * double(i) / rate));
    return out;
}

// Loudness of little-endian 16-bit samples, scaled so that full scale is 1. The first 100 samples
// are left out to keep the filter's start from colouring the mean. If no more than that remain,
// the result is 0 and nothing is divided by zero.
double rms16(const QByteArray &pcm, qsizetype skip = 100)
{
    double sum = 0;
    const qsizetype count = pcm.size() / 2;
    for (qsizetype i = skip; i < count; ++i) {
        const double v = qFromLittleEndian<qint16>(pcm.constData() + i * 2) / 32768.0;
        sum += v * v;
    }
    return count > skip ? std::sqrt(sum / double(count - skip)) : 0;
}

// Builds a WAV image by hand so that odd headers can be tried. The RIFF size stays the text
// "0000", so the reader has to manage without it. fmtSize must be at least 16, because the fields
// fill 16 bytes; anything beyond stays zero.
QByteArray wav(int rate, int channels, int bits, const QByteArray &samples, int fmtSize = 16)
{
    QByteArray out("RIFF0000WAVEfmt ");
    char b[4];
    qToLittleEndian<quint32>(quint32(fmtSize), b);
    // The four bytes have no terminator and may contain zeros, so the length has to be passed.
    out.append(b, 4);
    QByteArray fmt(fmtSize, '\0');
    qToLittleEndian<quint16>(1, fmt.data());
    qToLittleEndian<quint16>(quint16(channels), fmt.data() + 2);
    qToLittleEndian<quint32>(quint32(rate), fmt.data() + 4);
    qToLittleEndian<quint32>(quint32(rate * channels * bits / 8), fmt.data() + 8);
    qToLittleEndian<quint16>(quint16(channels * bits / 8), fmt.data() + 12);
    qToLittleEndian<quint16>(quint16(bits), fmt.data() + 14);
    out += fmt + "data";
    qToLittleEndian<quint32>(quint32(samples.size()), b);
    out.append(b, 4);
    return out + samples;
}

}  // namespace

TEST(PcmResamplerTest, KeepsSpeechBandAndDropsWhatWouldFoldBack)
{
    for (int rate : {48000, 44100, 16000}) {
        SCOPED_TRACE(rate);
        PcmResampler speech(rate);
        const auto low = toneAt(rate, 1000, 1.0);
        const QByteArray kept = speech.push(low.data(), qsizetype(low.size()));
        // One second comes out as about 8000 samples of two bytes, whatever the input rate.
        EXPECT_NEAR(kept.size() / 2, 8000, 2);
        // A sine's RMS is its amplitude over the square root of 2, here about 0.354.
        EXPECT_NEAR(rms16(kept), 0.5 / std::sqrt(2.0), 0.03);

        PcmResampler high(rate);
        // The output can carry tones only up to 4000 Hz. Unfiltered, 6500 Hz would come back as an
        // audible 1500 Hz, which is 8000 - 6500.
        const auto noise = toneAt(rate, 6500, 1.0);
        EXPECT_LT(rms16(high.push(noise.data(), qsizetype(noise.size()))), 0.02);
    }
}

TEST(PcmResamplerTest, BlocksOfAnySizeGiveTheSameStream)
{
    const auto input = toneAt(44100, 700, 0.3);
    PcmResampler whole(44100);
    const QByteArray once = whole.push(input.data(), qsizetype(input.size()));
    PcmResampler chunked(44100);
    QByteArray joined;
    // The blocks of 333 end at arbitrary points between output samples, so the resampler must
    // carry its position and filter history from one push to the next. The last block is shorter.
    for (size_t at = 0; at < input.size(); at += 333)
        joined += chunked.push(input.data() + at, qsizetype(std::min<size_t>(333, input.size() - at)));
    EXPECT_EQ(joined, once);

    PcmResampler same(8000);
    const auto narrow = toneAt(8000, 440, 0.1);
    // At equal rates the output is one sample short of the input: 800 samples in, 799 out, or 1598
    // bytes.
    EXPECT_EQ(same.push(narrow.data(), qsizetype(narrow.size())).size(), qsizetype(narrow.size() - 1) * 2);
}

TEST(QtAudioPlaybackTest, ReadsPcmWavImages)
{
    QAudioFormat format;
    QByteArray samples;
    // The voice conversion writes a 20-byte format chunk.
    ASSERT_TRUE(QtAudioPlayback::readWav(wav(8000, 1, 16, QByteArray(16000, '\0'), 20), &format, &samples));
    EXPECT_EQ(format.sampleRate(), 8000);
    EXPECT_EQ(format.channelCount(), 1);
    EXPECT_EQ(format.sampleFormat(), QAudioFormat::Int16);
    EXPECT_EQ(samples.size(), 16000);

    auto player = QtAudioPlayback().createPlayer(wav(8000, 1, 16, QByteArray(16000, '\0')));
    ASSERT_TRUE(player);
    // 16000 bytes are 8000 samples of two bytes, one second at 8000 Hz.
    EXPECT_DOUBLE_EQ(player->duration(), 1.0);
    EXPECT_DOUBLE_EQ(player->currentTime(), 0.0);

    // A data size beyond the end is cut to what is there.
    QByteArray cut = wav(8000, 2, 8, QByteArray(101, '\x80'));
    ASSERT_TRUE(QtAudioPlayback::readWav(cut.left(cut.size() - 1), &format, &samples));
    // The header promises 101 bytes and 100 are there, which makes 50 whole stereo frames of two
    // bytes.
    EXPECT_EQ(samples.size(), 100);

    // In turn: another format's header, no bytes, a sample width of 24 bits, a rate of zero, and a
    // header cut off after 20 bytes. None may give a player.
    for (const QByteArray &bad : {QByteArray("#!AMR\n"), QByteArray(), wav(8000, 1, 24, QByteArray(30, '\0')),
                                  wav(0, 1, 16, QByteArray(30, '\0')), wav(8000, 1, 16, "").left(20)})
        EXPECT_FALSE(QtAudioPlayback().createPlayer(bad));
}

TEST(LocalAudioSessionTest, DesktopHasNoRouteOrSensor)
{
    LocalAudioSession session;
    session.setActive(true, false);
    EXPECT_TRUE(session.isActive());
    // The second argument differs between the two calls, yet isActive follows the first one alone.
    session.setActive(false, true);
    EXPECT_FALSE(session.isActive());
    EXPECT_NE(session.deviceModel(), QStringLiteral("iPhone"));
    EXPECT_FLOAT_EQ(session.outputVolume(), 1.0f);
    EXPECT_FALSE(session.proximityState());
}
