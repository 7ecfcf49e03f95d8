// A 60-second voice note through the conversion functions against calling
// the codec directly on the same frames, both ways (goal: at most 1.2x the
// codec's time each way).

#include "Profession/Voice/AmrWavConversion.h"

#include "BenchMain.h"

#include <QByteArray>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <opencore-amrnb/interf_dec.h>
#include <opencore-amrnb/interf_enc.h>

#include <cmath>
#include <cstring>

namespace {

// At 50 frames a second, 60 seconds make 3,000 frames. With 160 samples each that is 480,000
// samples, exactly kSeconds * 8000, so the direct loops consume the whole input with no partial
// frame at the end.
constexpr int kSeconds = 60;
constexpr int kFrames = kSeconds * 50;
constexpr int kSamples = 160;

// Speech-like input: two tones with a slow swell.
const QByteArray &pcm()
{
    static const QByteArray data = [] {
        // The buffer is 960,000 bytes and may start uninitialized because the loop writes every
        // two-byte sample.
        QByteArray out(kSeconds * 8000 * 2, Qt::Uninitialized);
        for (int i = 0; i < kSeconds * 8000; ++i) {
            const double t = i / 8000.0;
            // The swell factor stays between 0 and 1 and the tones add up to at most 9,000, so the
            // rounded value fits a qint16.
            const double v = (0.5 + 0.5 * std::sin(2 * M_PI * 3 * t))
                             * (6000 * std::sin(2 * M_PI * 220 * t) + 3000 * std::sin(2 * M_PI * 1250 * t));
            qToLittleEndian(qint16(std::lround(v)), out.data() + i * 2);
        }
        return out;
    }();
    return data;
}

const QByteArray &amr()
{
    // Encoded once, on first use. The decode benchmarks call amr() ahead of their timed loops,
    // which keeps this encoding out of the decode times.
    static const QByteArray data = convertCafToAmr(pcm(), 1, 16);
    return data;
}

void BM_DecodeConversion(benchmark::State &state)
{
    const QByteArray &note = amr();
    for (auto _ : state)
        benchmark::DoNotOptimize(convertAmrToWav(note));
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_DecodeConversion)->Unit(benchmark::kMillisecond);

void BM_DecodeDirect(benchmark::State &state)
{
    const QByteArray &note = amr();
    // Skips the six-byte AMR file header. The loop then steps 32 bytes a frame, which holds only
    // while every frame is a 12.2 kbit/s one: one type byte and 31 speech bytes.
    const auto *frames = reinterpret_cast<const unsigned char *>(note.constData()) + 6;
    for (auto _ : state) {
        // The codec carries state from frame to frame, so each iteration starts with a new
        // decoder, and its setup and release count in the time.
        void *decoder = Decoder_Interface_init();
        QByteArray out(kFrames * kSamples * 2, Qt::Uninitialized);
        auto *samples = reinterpret_cast<short *>(out.data());
        for (int f = 0; f < kFrames; ++f)
            Decoder_Interface_Decode(decoder, frames + f * 32, samples + f * kSamples, 0);
        Decoder_Interface_exit(decoder);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_DecodeDirect)->Unit(benchmark::kMillisecond);

void BM_EncodeConversion(benchmark::State &state)
{
    const QByteArray &input = pcm();
    for (auto _ : state)
        benchmark::DoNotOptimize(convertCafToAmr(input, 1, 16));
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_EncodeConversion)->Unit(benchmark::kMillisecond);

void BM_EncodeDirect(benchmark::State &state)
{
    const QByteArray &input = pcm();
    const auto *samples = reinterpret_cast<const short *>(input.constData());
    for (auto _ : state) {
        // The 0 turns discontinuous transmission off, so silence does not shorten frames and the
        // fixed 32-byte step holds.
        void *encoder = Encoder_Interface_init(0);
        // Room for the header and 3,000 frames, 96,006 bytes. The six header bytes stay unwritten,
        // as nothing reads this output as a file.
        QByteArray out(6 + kFrames * 32, Qt::Uninitialized);
        auto *frames = reinterpret_cast<unsigned char *>(out.data()) + 6;
        for (int f = 0; f < kFrames; ++f)
            Encoder_Interface_Encode(encoder, MR122, samples + f * kSamples, frames + f * 32, 0);
        Encoder_Interface_exit(encoder);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_EncodeDirect)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::NoApplication);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.goal("voice: decode a 60 s note, conversion / codec direct", "BM_DecodeConversion", "BM_DecodeDirect", 1.2);
        reporter.goal("voice: encode a 60 s note, conversion / codec direct", "BM_EncodeConversion", "BM_EncodeDirect", 1.2);
    });
}
