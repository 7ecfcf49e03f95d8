// Building one whole request envelope of 50 pairs (sort, escape, MD5, gzip,
// Base64) against zlib compressing the same text with a stream that is
// reused (reset) between rounds. Goal: at most 3x.

#include "BenchMain.h"

#include "Core/Network/PelmoRequestEnvelope.h"

#include <benchmark/benchmark.h>

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <zlib.h>

namespace {

// 50 pairs in no particular order, with text that needs escaping.
QList<QPair<QString, QVariant>> samplePairs()
{
    QList<QPair<QString, QVariant>> pairs;
    // Multiples of 3 become numbers and the rest text: i = 48 gives num48 = 1700000000048, and i =
    // 49 gives field49 with "进度 98%". That makes 17 numbers and 33 texts.
    for (int i = 49; i >= 0; --i) {
        if (i % 3 == 0)
            pairs.append({QStringLiteral("num%1").arg(i), qint64(1700000000000LL + i)});
        else
            pairs.append({QStringLiteral("field%1").arg(i),
                          QStringLiteral("任务 %1: a b/c & d=e, 进度 %2%").arg(i).arg(i * 2)});
    }
    return pairs;
}

const QString kKey = QStringLiteral("0123456789abcdef0123456789abcdef");

void BM_Envelope50Pairs(benchmark::State &state)
{
    const auto pairs = samplePairs();
    for (auto _ : state) {
        // The map is filled inside the timed loop, because its ordering by key is the sort that
        // belongs to the measured envelope.
        QVariantMap map;
        for (const auto &p : pairs)
            map.insert(p.first, p.second);
        const auto text = PelmoRequestEnvelope::signedText(356, map, kKey);
        QByteArray body = PelmoRequestEnvelope::encodeBody(*text);
        benchmark::DoNotOptimize(body);
    }
}
BENCHMARK(BM_Envelope50Pairs);

void BM_ZlibReusedStreamSameText(benchmark::State &state)
{
    QVariantMap map;
    for (const auto &p : samplePairs())
        map.insert(p.first, p.second);
    // Signing and encoding happen once, before the loop, so that this side times nothing but
    // compression.
    const QByteArray bytes = PelmoRequestEnvelope::signedText(356, map, kKey)->toUtf8();
    z_stream stream{};
    // Window bits of 31 mean 15 + 16: the largest window, with a gzip header and trailer instead
    // of the zlib ones.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        state.SkipWithError("deflateInit2 failed");
        return;
    }
    // deflateBound is asked after deflateInit2 so that it counts the gzip wrapper. With that much
    // room a single Z_FINISH call can complete the stream.
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(bytes.size()))), Qt::Uninitialized);
    for (auto _ : state) {
        if (deflateReset(&stream) != Z_OK) {
            state.SkipWithError("deflateReset failed");
            break;
        }
        // deflate moves these pointers and counts as it works, so all four are set again each
        // round. The const_cast only suits zlib's non-const field; the input is not written.
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
        stream.avail_in = static_cast<uInt>(bytes.size());
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        if (deflate(&stream, Z_FINISH) != Z_STREAM_END) {
            state.SkipWithError("deflate failed");
            // Leaving by break rather than return still reaches deflateEnd, which frees the
            // stream's state.
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    deflateEnd(&stream);
}
BENCHMARK(BM_ZlibReusedStreamSameText);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::NoApplication);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.goal("envelope: whole envelope of 50 pairs / zlib with a reused stream", "BM_Envelope50Pairs",
                      "BM_ZlibReusedStreamSameText", 3);
    });
}
