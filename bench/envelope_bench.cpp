// Building one request envelope of 50 pairs (sort, escape, MD5, gzip,
// Base64) against zlib compressing the same text alone. Goal: at most 3x.

#include "Core/Network/PelmoRequestEnvelope.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <cstdio>
#include <map>
#include <string>

namespace {

// 50 pairs in no particular order, with text that needs escaping.
QList<QPair<QString, QVariant>> samplePairs()
{
    QList<QPair<QString, QVariant>> pairs;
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
        QVariantMap map;
        for (const auto &p : pairs)
            map.insert(p.first, p.second);
        const auto text = PelmoRequestEnvelope::signedText(356, map, kKey);
        QByteArray body = PelmoRequestEnvelope::encodeBody(*text);
        benchmark::DoNotOptimize(body);
    }
}
BENCHMARK(BM_Envelope50Pairs);

void BM_ZlibAloneSameText(benchmark::State &state)
{
    QVariantMap map;
    for (const auto &p : samplePairs())
        map.insert(p.first, p.second);
    const QByteArray bytes = PelmoRequestEnvelope::signedText(356, map, kKey)->toUtf8();
    for (auto _ : state) {
        QByteArray gz = PelmoRequestEnvelope::gzip(bytes);
        benchmark::DoNotOptimize(gz);
    }
}
BENCHMARK(BM_ZlibAloneSameText);

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double envelope = reporter.perIteration["BM_Envelope50Pairs"];
    const double zlibAlone = reporter.perIteration["BM_ZlibAloneSameText"];
    if (envelope > 0 && zlibAlone > 0)
        std::printf("envelope / zlib alone = %.2fx (goal <= 3x)\n", envelope / zlibAlone);
    benchmark::Shutdown();
    return 0;
}
