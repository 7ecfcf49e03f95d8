// The image loader against plain Qt decoding of the same pictures:
//   file hit: one 800 x 600 picture (over the size limit) read from the
//     loader's cache file on the image queue and handed to the main thread,
//     size limit included, vs. reading and decoding the same file with Qt
//     (goal: at most 1.5x);
//   memory hit: the loader answering from its memory store vs. decoding the
//     picture's file bytes with Qt;
//   16 pictures from the cache files on the image queue (width 4) vs.
//     decoding the same 16 files with Qt on one thread and on four.
// The main thread waits for the loader in an event loop, without spinning.

#include "BenchMain.h"

#include "Image/QVRDefaultImageCache.h"
#include "Image/QVRImageDownloader.h"
#include "foundation/AppFolders.h"

#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <benchmark/benchmark.h>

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

// Loads the keys from the cache files only (the memory store stays empty
// between rounds) and waits in an event loop until each has answered; false
// when a picture did not arrive at the limited size.
bool loadFromFiles(const QStringList &keys)
{
    Fixture &f = fixture();
    int answered = 0;
    bool ok = true;
    QEventLoop loop;
    for (const QString &key : keys) {
        f.loader.downloadImageWithURL(key, {},
                                      [&](const QImage &image, const QByteArray &, const QVRImageError &, bool,
                                          int imageFrom, const QString &) {
                                          ok = ok && imageFrom == QVRImageFromDisk && image.size() == QSize(720, 540);
                                          if (++answered == keys.size())
                                              loop.quit();
                                      },
                                      QVRImageCacheDisk);
    }
    if (answered < keys.size())
        loop.exec();
    return ok;
}

QImage decodeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QImage::fromData(file.readAll());
}

void BM_LoaderFileHitOne(benchmark::State &state)
{
    Fixture &f = fixture();
    const QStringList one{f.keys.first()};
    for (auto _ : state) {
        if (!loadFromFiles(one)) {
            state.SkipWithError("file hit failed");
            break;
        }
    }
}
BENCHMARK(BM_LoaderFileHitOne)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_QtDecodeFileOne(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString path = f.cache->filePath(f.keys.first());
    for (auto _ : state) {
        QImage image = decodeFile(path);
        if (image.isNull()) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_QtDecodeFileOne)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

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
        if (!loadFromFiles(f.keys)) {
            state.SkipWithError("file hit failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(BM_LoaderFileHitWidth4)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_QtDecodeFilesSerial(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        for (const QString &key : std::as_const(f.keys)) {
            QImage image = decodeFile(f.cache->filePath(key));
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
                QImage image = decodeFile(path);
                benchmark::DoNotOptimize(image);
            });
        }
        pool.waitForDone();
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(BM_QtDecodeFilesWidth4)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Widgets | BenchMain::DataRoot);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.goal("image: file hit of a picture over the size limit / plain decode of the file", "BM_LoaderFileHitOne",
                      "BM_QtDecodeFileOne", 1.5);
        // The loader's work runs on other threads (the image queue, Qt's own
        // scaling threads, the main thread): CPU time of the whole process.
        reporter.noteCpu("image: file hit of a picture over the size limit / plain decode, process CPU time",
                         "BM_LoaderFileHitOne", "BM_QtDecodeFileOne");
        reporter.note("image: memory hit / decoding the bytes", "BM_LoaderMemoryHit", "BM_QtDecodeOne");
        reporter.note("image: 16 file hits at width 4 / plain decode, serial", "BM_LoaderFileHitWidth4",
                      "BM_QtDecodeFilesSerial");
        reporter.note("image: 16 file hits at width 4 / plain decode at width 4", "BM_LoaderFileHitWidth4",
                      "BM_QtDecodeFilesWidth4");
    });
}
