// The album picker's picture work against plain Qt on the same files:
//   results: nine full-resolution photos (12 MP JPEGs) turned into picked
//     results (untouched bytes into the file cache, full decode, size
//     limiter) vs. decoding them with QImageReader and limiting them
//     directly; the results path should take at most 1.5 times as long.
//     The growth of the process's peak memory over one such run is
//     printed next to the size of one decoded photo.
//   thumbnails: grid thumbnails by scaled decoding vs. a full decode and a
//     scale; scaled decoding should be at least 3 times faster.

#include "component/control/media/QVRMutiImageSelectTool.h"

#include "Cache/QVRFileCache.h"
#include "Image/NSImageUtil.h"
#include "foundation/AppFolders.h"
#include "services/MediaLibrary.h"

#include "BenchRatio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPhotos = 9;
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kThumbnail = 160;

struct Fixture {
    QTemporaryDir album;
    QList<QVRALAssetPtr> assets;
    QStringList paths;

    Fixture()
    {
        for (int i = 0; i < kPhotos; ++i) {
            // Gradients with noise: JPEG work like a camera picture's.
            QImage image(kWidth, kHeight, QImage::Format_RGB32);
            QPainter painter(&image);
            QLinearGradient gradient(0, 0, kWidth, kHeight);
            gradient.setColorAt(0, QColor::fromHsv((i * 40) % 360, 200, 220));
            gradient.setColorAt(1, QColor::fromHsv((i * 40 + 180) % 360, 160, 90));
            painter.fillRect(image.rect(), gradient);
            QRandomGenerator random(i + 1);
            for (int n = 0; n < 4000; ++n) {
                painter.setPen(QColor::fromRgb(random.generate()));
                painter.drawEllipse(QPoint(random.bounded(kWidth), random.bounded(kHeight)), random.bounded(4, 120),
                                    random.bounded(4, 120));
            }
            painter.end();
            const QString path = album.filePath(QStringLiteral("IMG_%1.jpg").arg(i));
            image.save(path, "JPEG", 90);
            paths << path;
            auto asset = std::make_shared<QVRALAsset>(path);
            asset->setIsFullResolution(true);
            assets << asset;
        }
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_NineFullResolutionResults(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        const auto results = QVRMutiImageSelectTool::resultsForAssets(f.assets, QSize(750, 1334));
        benchmark::DoNotOptimize(results);
        state.PauseTiming();
        for (const auto &result : results)
            QVRFileCache::shareCache().unStoreDataForKey(result->imageCacheKey());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPhotos);
}
BENCHMARK(BM_NineFullResolutionResults)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_NineQtDecodeAndLimit(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        for (const QString &path : std::as_const(f.paths)) {
            QImageReader reader(path);
            reader.setAutoTransform(true);
            const QImage limited = NSImageUtil::limitSizeImage(reader.read(), 0);
            benchmark::DoNotOptimize(limited);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPhotos);
}
BENCHMARK(BM_NineQtDecodeAndLimit)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ThumbnailScaledDecode(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        for (const QString &path : std::as_const(f.paths))
            benchmark::DoNotOptimize(MediaLibrary::thumbnail(path, kThumbnail));
    state.SetItemsProcessed(state.iterations() * kPhotos);
}
// Several passes per repetition, so that one slowed pass does not set the ratio.
BENCHMARK(BM_ThumbnailScaledDecode)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ThumbnailFullDecodeAndScale(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        for (const QString &path : std::as_const(f.paths)) {
            QImageReader reader(path);
            reader.setAutoTransform(true);
            const QImage image = reader.read();
            const int edge = std::min(image.width(), image.height());
            const QImage square = image.copy((image.width() - edge) / 2, (image.height() - edge) / 2, edge, edge)
                                      .scaled(kThumbnail, kThumbnail, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            benchmark::DoNotOptimize(square);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPhotos);
}
BENCHMARK(BM_ThumbnailFullDecodeAndScale)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Kilobytes of a /proc/self/status line ("VmHWM", "VmRSS"); -1 when absent.
qint64 statusKB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The peak's growth over one run of the results path, after the process's
// peak was put back to its present size (Linux: clear_refs 5), less what
// the results keep: one photo and nine should need the same.
double transientMB(const QList<QVRALAssetPtr> &assets, bool *reset)
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    *reset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
    clear.close();
    const qint64 before = *reset ? statusKB("VmRSS:") : statusKB("VmHWM:");
    const auto results = QVRMutiImageSelectTool::resultsForAssets(assets, QSize(750, 1334));
    const qint64 peak = statusKB("VmHWM:");
    qint64 kept = 0;
    for (const auto &result : results) {
        kept += result->bigImage().sizeInBytes();
        QVRFileCache::shareCache().unStoreDataForKey(result->imageCacheKey());
    }
    return (peak - before) / 1024.0 - kept / (1024.0 * 1024.0);
}

void printPeakMemory()
{
    Fixture &f = fixture();
    bool reset = false;
    transientMB(f.assets.mid(0, 1), &reset);  // warms the allocator and the cache
    const double one = transientMB(f.assets.mid(0, 1), &reset);
    const double nine = transientMB(f.assets, &reset);
    printf("peak memory beyond what the results keep (%s): one photo +%.1f MB, nine photos +%.1f MB; one decoded "
           "photo is %.1f MB (the size limiter's JPEG pass holds a second one while it runs)\n",
           reset ? "peak reset before each run" : "peak not resettable: upper bound", one, nine,
           double(kWidth) * kHeight * 4 / (1024.0 * 1024.0));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir root;
    AppFolders::setDataRoot(root.path());
    benchmark::Initialize(&argc, argv);
    qint64 bytes = 0;
    for (const QString &path : std::as_const(fixture().paths))
        bytes += QFileInfo(path).size();
    printf("photos: %d JPEGs of %dx%d, %.1f MB each on average\n", kPhotos, kWidth, kHeight,
           bytes / double(kPhotos) / (1024.0 * 1024.0));
    printPeakMemory();
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.goal("album: nine full-resolution results / QImageReader and size limit", "BM_NineFullResolutionResults",
                  "BM_NineQtDecodeAndLimit", 1.5);
    // CPU time is steadier on a busy machine; every run here is single-threaded.
    reporter.noteCpu("album: nine full-resolution results / QImageReader and size limit, CPU time",
                     "BM_NineFullResolutionResults", "BM_NineQtDecodeAndLimit");
    reporter.speedGoal("album: grid thumbnails, speed of scaled decoding / full decode and scale",
                       "BM_ThumbnailScaledDecode", "BM_ThumbnailFullDecodeAndScale", 3);
    reporter.noteCpu("album: grid thumbnails, full decode and scale / scaled decoding, CPU time",
                     "BM_ThumbnailFullDecodeAndScale", "BM_ThumbnailScaledDecode");
    benchmark::Shutdown();
    return 0;
}
