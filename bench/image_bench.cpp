// The image loader against plain Qt decoding of the same pictures:
//   memory hit: the loader answering from its memory store vs. decoding the
//     picture's file bytes with Qt;
//   file hit: 16 pictures read from the loader's cache files on the image
//     queue (width 4, size limit included) vs. decoding the same 16 files
//     with Qt on one thread and on four.
// Ratios are printed after the runs.

#include "Image/QVRDefaultImageCache.h"
#include "Image/QVRImageDownloader.h"
#include "foundation/AppFolders.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <benchmark/benchmark.h>
#include <map>

namespace {

constexpr int kPictures = 16;

struct Fixture {
    std::shared_ptr<QVRDefaultImageCache> cache;
    QVRImageDownloader loader;
    QStringList keys;
    QList<QByteArray> files;

    Fixture()
    {
        cache = std::make_shared<QVRDefaultImageCache>();
        cache->clearCache();
        loader.setFileCache(cache);
        for (int i = 0; i < kPictures; ++i) {
            QImage image(800, 600, QImage::Format_RGB32);
            QPainter painter(&image);
            for (int y = 0; y < 600; y += 20)
                for (int x = 0; x < 800; x += 20)
                    painter.fillRect(x, y, 20, 20, QColor((x * 3 + i * 17) % 256, (y * 5) % 256, (x + y + i) % 256));
            painter.end();
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPEG", 85);
            const QString key = QStringLiteral("http://127.0.0.1:1/bench/%1.jpg").arg(i);
            QFile file(cache->filePath(key));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            keys << key;
            files << bytes;
        }
    }
};

Fixture &fixture()
{
    static Fixture *made = new Fixture;
    return *made;
}

void BM_LoaderMemoryHit(benchmark::State &state)
{
    Fixture &f = fixture();
    f.cache->storeToMemoryCache(QVariant::fromValue(QImage::fromData(f.files.first())), f.keys.first());
    int hits = 0;
    for (auto _ : state) {
        f.loader.downloadImageWithURL(f.keys.first(), {},
                                      [&](const QImage &image, const QByteArray &, const QVRImageError &, bool, int,
                                          const QString &) { hits += !image.isNull(); },
                                      QVRImageCacheDefault);
    }
    if (hits != state.iterations())
        state.SkipWithError("memory hit missed");
}
BENCHMARK(BM_LoaderMemoryHit);

void BM_QtDecodeOne(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        QImage image = QImage::fromData(f.files.first());
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_QtDecodeOne);

void BM_LoaderFileHitWidth4(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        std::atomic<int> answered{0};
        for (const QString &key : std::as_const(f.keys)) {
            // Files only: the memory store stays empty between rounds.
            f.loader.downloadImageWithURL(key, {},
                                          [&](const QImage &, const QByteArray &, const QVRImageError &, bool, int,
                                              const QString &) { ++answered; },
                                          QVRImageCacheDisk);
        }
        while (answered.load() < kPictures)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(BM_LoaderFileHitWidth4)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_QtDecodeFilesSerial(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        for (const QString &key : std::as_const(f.keys)) {
            QFile file(f.cache->filePath(key));
            file.open(QIODevice::ReadOnly);
            QImage image = QImage::fromData(file.readAll());
            benchmark::DoNotOptimize(image);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(BM_QtDecodeFilesSerial)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_QtDecodeFilesWidth4(benchmark::State &state)
{
    Fixture &f = fixture();
    QThreadPool pool;
    pool.setMaxThreadCount(4);
    for (auto _ : state) {
        for (const QString &key : std::as_const(f.keys)) {
            const QString path = f.cache->filePath(key);
            pool.start([path] {
                QFile file(path);
                file.open(QIODevice::ReadOnly);
                QImage image = QImage::fromData(file.readAll());
                benchmark::DoNotOptimize(image);
            });
        }
        pool.waitForDone();
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(BM_QtDecodeFilesWidth4)->UseRealTime()->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration (in nanoseconds) for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> nanos;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                nanos[run.benchmark_name()] = run.GetAdjustedRealTime() *
                                              (run.time_unit == benchmark::kMillisecond ? 1e6 : 1.0);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double of(const std::string &prefix) const
    {
        for (const auto &[name, value] : nanos)
            if (name.rfind(prefix, 0) == 0)
                return value;
        return 0;
    }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir root;
    AppFolders::setDataRoot(root.path());
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double hit = reporter.of("BM_LoaderMemoryHit");
    const double decode = reporter.of("BM_QtDecodeOne");
    const double fileHit = reporter.of("BM_LoaderFileHitWidth4");
    const double serial = reporter.of("BM_QtDecodeFilesSerial");
    const double wide = reporter.of("BM_QtDecodeFilesWidth4");
    if (hit > 0 && decode > 0)
        printf("memory hit: %.0f ns vs Qt decode %.0f ns: the loader answers %.1fx faster\n", hit, decode,
               decode / hit);
    if (fileHit > 0 && serial > 0 && wide > 0)
        printf("file hit (16 pictures, width 4, size limit included): %.2f ms; Qt decode serial %.2f ms "
               "(ratio %.2f), Qt decode width 4 %.2f ms (ratio %.2f)\n",
               fileHit / 1e6, serial / 1e6, fileHit / serial, wide / 1e6, fileHit / wide);
    benchmark::Shutdown();
    return 0;
}
