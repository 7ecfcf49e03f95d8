// The most used display form of record times (the day-part form of chat
// bubbles, notices and replies) against QDateTime::toString of the same
// 10,000 stamps, in one run; prints the ratio of the two at the end.

#include "BenchMain.h"

#include "Core/Utils/QVRTimeUtil.h"

#include <QDateTime>
#include <QTimeZone>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kStamps = 10000;

const std::vector<qint64> &stamps()
{
    // Spread over the last two years, denser towards now, as chat lists are.
    static const std::vector<qint64> values = [] {
        std::vector<qint64> v;
        v.reserve(kStamps);
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        quint64 seed = 88172645463325252ULL;
        for (int i = 0; i < kStamps; ++i) {
            seed ^= seed << 13;
            seed ^= seed >> 7;
            seed ^= seed << 17;
            const qint64 span = (i % 4 == 0) ? 2 * 365 * 86400 : (i % 4 == 1 ? 30 * 86400 : 86400 * 3);
            v.push_back((now - qint64(seed % quint64(span))) * 1000 + qint64(seed % 1000));
        }
        return v;
    }();
    return values;
}

void BM_getTimeStrStyle2(benchmark::State &state)
{
    const auto &values = stamps();
    for (auto _ : state) {
        for (qint64 stamp : values) {
            QString text = QVRTimeUtil::getTimeStrStyle2(stamp);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * kStamps);
}
BENCHMARK(BM_getTimeStrStyle2)->Unit(benchmark::kMillisecond);

void BM_QDateTimeToString(benchmark::State &state)
{
    const auto &values = stamps();
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
    for (auto _ : state) {
        for (qint64 stamp : values) {
            QString text = QDateTime::fromMSecsSinceEpoch(stamp).toString(format);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * kStamps);
}
BENCHMARK(BM_QDateTimeToString)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::NoApplication);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.note("time text: getTimeStrStyle2 / QDateTime::toString over 10,000 stamps", "BM_getTimeStrStyle2",
                      "BM_QDateTimeToString");
    });
}
