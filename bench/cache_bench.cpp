// File cache read hit against reading the same file directly, and a memory
// cache hit, in one run; the ratios are printed at the end.

#include "Cache/QVRFileCache.h"

#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

const QString kKey = QStringLiteral("http://files.example.test/bench/picture.png");
constexpr int kSize = 64 * 1024;

QString g_path;

void prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QVRFileCache &cache = QVRFileCache::shareCache();
    cache.clearCache();
    QByteArray data(kSize, Qt::Uninitialized);
    for (int i = 0; i < kSize; ++i)
        data[i] = char(i * 31);
    auto row = cache.storeFile(data, kKey);
    if (!row) {
        std::fprintf(stderr, "cannot store the benchmark file\n");
        std::exit(1);
    }
    g_path = cache.filePath(*row);
}

void BM_DirectFileRead(benchmark::State &state)
{
    prepare();
    for (auto _ : state) {
        QFile file(g_path);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_DirectFileRead);

void BM_FileCacheDiskHit(benchmark::State &state)
{
    prepare();
    QVRFileCache &cache = QVRFileCache::shareCache();
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.getDataFromDisk(kKey));
    state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_FileCacheDiskHit);

void BM_FileCacheMemoryHit(benchmark::State &state)
{
    prepare();
    QVRFileCache &cache = QVRFileCache::shareCache();
    cache.storeFileToMemory(cache.getDataFromDisk(kKey), kKey);
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.getDataFromCache(kKey));
}
BENCHMARK(BM_FileCacheMemoryHit);

// Keeps each benchmark's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    AppFolders::setDataRoot(root.path());
    UserDefaults::resetStandardUserDefaults();

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double direct = reporter.times["BM_DirectFileRead"];
    const double disk = reporter.times["BM_FileCacheDiskHit"];
    const double memory = reporter.times["BM_FileCacheMemoryHit"];
    if (direct > 0 && disk > 0 && memory > 0) {
        std::printf("file cache read hit / direct read: %.2f\n", disk / direct);
        std::printf("memory cache hit / direct read:    %.4f\n", memory / direct);
        std::printf("memory cache hit / file cache hit: %.4f\n", memory / disk);
    }
    benchmark::Shutdown();
    return 0;
}
