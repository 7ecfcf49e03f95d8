// File cache read hit of 64 KB against reading the same file directly
// (goal: at most 1.5x), and a memory cache hit, in one run.

#include "BenchMain.h"

#include "Cache/QVRFileCache.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDatabaseReadWriteQueue.h"

#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Stores one 64 KB file in the shared cache and times several ways of getting it back. prepare()
// does this once for the process, whichever benchmark comes first, and leaves the file's path in
// g_path for the direct read. The cache benchmarks ask by key instead: from disk, from disk after
// a database write, and from memory. Only the plain disk hit has a goal; the other two are
// reported as notes against the same direct read.
const QString kKey = QStringLiteral("http://files.example.test/bench/picture.png");
constexpr int kSize = 64 * 1024;

// Set by prepare(); empty until then, so the direct read must call it first.
QString g_path;

void prepare()
{
    static bool done = false;
    // Later calls return here, which keeps the file and its index row unchanged between
    // benchmarks.
    if (done)
        return;
    done = true;
    QVRFileCache &cache = QVRFileCache::shareCache();
    cache.clearCache();
    QByteArray data(kSize, Qt::Uninitialized);
    for (int i = 0; i < kSize; ++i)
        data[i] = char(i * 31);
    auto row = cache.storeFile(data, kKey);
    // Without the stored file there is nothing to compare, so the whole program stops with 1.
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
        // Opening and closing the file are timed too. The size check uses the data and catches a
        // short read.
        if (!file.open(QIODevice::ReadOnly) || file.readAll().size() != kSize) {
            state.SkipWithError("direct read failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_DirectFileRead);

void BM_FileCacheDiskHit(benchmark::State &state)
{
    prepare();
    QVRFileCache &cache = QVRFileCache::shareCache();
    for (auto _ : state) {
        // A miss could return quickly and pass for a fast hit, so a wrong size ends the benchmark
        // with an error.
        if (cache.getDataFromDisk(kKey).size() != kSize) {
            state.SkipWithError("file cache missed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_FileCacheDiskHit);

// The same hit when the database saw a write since the last one, so the
// index row is read again (no goal; the writes themselves are not timed).
void BM_FileCacheDiskHitAfterWrite(benchmark::State &state)
{
    prepare();
    QVRFileCache &cache = QVRFileCache::shareCache();
    auto queue = QVRDBHelper::shareDBHelper()->queueForTableName(QStringLiteral("QVRFileCacheData"));
    for (auto _ : state) {
        state.PauseTiming();
        // The callback changes nothing; it is passing through the write queue of the index table
        // that matters here.
        queue->writeDatabase([](QVRDatabase *) {});
        state.ResumeTiming();
        if (cache.getDataFromDisk(kKey).size() != kSize) {
            state.SkipWithError("file cache missed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_FileCacheDiskHitAfterWrite);

void BM_FileCacheMemoryHit(benchmark::State &state)
{
    prepare();
    QVRFileCache &cache = QVRFileCache::shareCache();
    // Copies the file from disk into memory before the loop, so the first timed lookup already
    // finds it there.
    cache.storeFileToMemory(cache.getDataFromDisk(kKey), kKey);
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.getDataFromCache(kKey));
}
BENCHMARK(BM_FileCacheMemoryHit);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Core | BenchMain::DataRoot | BenchMain::FreshDefaults);
    return bench.run([&](BenchRatioReporter &reporter) {
        // Goal and notes share the direct read as their divisor, so the three ratios can be
        // compared with each other.
        reporter.goal("file cache: 64 KB file hit / reading the file directly", "BM_FileCacheDiskHit", "BM_DirectFileRead",
                      1.5);
        reporter.note("file cache: 64 KB file hit after a write / reading the file directly", "BM_FileCacheDiskHitAfterWrite",
                      "BM_DirectFileRead");
        reporter.note("file cache: memory hit / reading the file directly", "BM_FileCacheMemoryHit", "BM_DirectFileRead");
    });
}
