// The album picker's picture work against plain Qt on the same files:
//   results: nine full-resolution photos (12 MP JPEGs) turned into picked
//     results (untouched bytes into the file cache, full decode, size
//     limiter) vs. decoding them with QImageReader and limiting them
//     directly; the results path should take at most 1.5 times as long.
//     The growth of the process's peak memory over one such run is
//     printed next to the size of one decoded photo.
//   kept thumbnails: the grid reopened (thumbnails read from the store) vs.
//     decoding them at 1/8; at least 20 times as fast.
//   first opening: scaled decoding and keeping the thumbnails vs. a full
//     decode and a scale; at least twice as fast. Beside it, the entropy
//     decoding alone (the coefficients of the whole file, which every
//     decode pays), the floor of any scaled decoding.
//   album size: the grid of an album of 1,000 photos opened to its first
//     screen drawn (thumbnails kept) vs. an album of one screen (40 photos:
//     its first screen holds the same cells); at most 1.3 times as long.
//     Beside it, an album of 24, which fills only part of the screen, and
//     the listing of the 1,000 photos against its floor.

#include "component/control/media/QVRMutiImagePickerAssetViewController.h"
#include "component/control/media/QVRMutiImageSelectTool.h"

#include "Cache/QVRFileCache.h"
#include "Image/NSImageUtil.h"
#include "UIKit/QVRMutiImagePickerAssetCell.h"
#include "services/MediaLibrary.h"
#include "services/ThumbnailStore.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewCell.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

#include "BenchMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThreadPool>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <jpeglib.h>
#include <unistd.h>

namespace {

constexpr int kPhotos = 9;
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kThumbnail = QVRMutiImagePickerAssetCell::kThumbnailSide;
constexpr int kBigAlbum = 1000;
constexpr int kScreenAlbum = 40;
constexpr int kSmallAlbum = 24;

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
        // Albums of links to the same photos: paths of their own (so
        // thumbnails of their own), no copies of 4.5 MB each.
        bigAlbum = linkAlbum(QStringLiteral("big"), kBigAlbum);
        screenAlbum = linkAlbum(QStringLiteral("screen"), kScreenAlbum);
        smallAlbum = linkAlbum(QStringLiteral("small"), kSmallAlbum);
    }

    QString linkAlbum(const QString &name, int count) const
    {
        const QString folder = album.filePath(name);
        QDir().mkpath(folder);
        for (int i = 0; i < count; ++i) {
            const QString link = QDir(folder).filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
            if (::link(QFile::encodeName(paths.at(i % kPhotos)).constData(), QFile::encodeName(link).constData()) != 0)
                qFatal("album_bench: cannot link the album's photos");
        }
        return folder;
    }

    QString bigAlbum;
    QString screenAlbum;
    QString smallAlbum;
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

void BM_ThumbnailKept(benchmark::State &state)
{
    Fixture &f = fixture();
    for (const QString &path : std::as_const(f.paths))
        ThumbnailStore::thumbnail(path, kThumbnail);
    for (auto _ : state)
        for (const QString &path : std::as_const(f.paths))
            benchmark::DoNotOptimize(ThumbnailStore::thumbnail(path, kThumbnail));
    state.SetItemsProcessed(state.iterations() * kPhotos);
}
BENCHMARK(BM_ThumbnailKept)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ThumbnailFirstOpening(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString &path : std::as_const(f.paths))
            QFile::remove(ThumbnailStore::entryPath(path, kThumbnail));
        state.ResumeTiming();
        for (const QString &path : std::as_const(f.paths))
            benchmark::DoNotOptimize(ThumbnailStore::thumbnail(path, kThumbnail));
    }
    state.SetItemsProcessed(state.iterations() * kPhotos);
}
BENCHMARK(BM_ThumbnailFirstOpening)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The part of every decode no scale saves: the entropy decoding of the
// whole file into its coefficients, nothing after it.
void BM_ThumbnailCoefficientsOnly(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        for (const QString &path : std::as_const(f.paths)) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                qFatal("album_bench: a photo went");
            const uchar *bytes = file.map(0, file.size());
            jpeg_decompress_struct info;
            jpeg_error_mgr errors;
            info.err = jpeg_std_error(&errors);
            jpeg_create_decompress(&info);
            jpeg_mem_src(&info, bytes, static_cast<unsigned long>(file.size()));
            jpeg_read_header(&info, TRUE);
            benchmark::DoNotOptimize(jpeg_read_coefficients(&info));
            jpeg_finish_decompress(&info);
            jpeg_destroy_decompress(&info);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPhotos);
}
BENCHMARK(BM_ThumbnailCoefficientsOnly)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The album's grid in a phone-sized window until every cell in view shows
// its thumbnail and the window is drawn.
struct GridWindow {
    Window window;
    int cellsShown = 0;

    GridWindow()
    {
        window.resize(Window::kPhoneWidth, Window::kPhoneHeight);
        window.makeKeyAndVisible();
    }

    void open(const QString &folder)
    {
        auto *grid = new QVRMutiImagePickerAssetViewController;
        grid->setGroup(folder);
        window.setRootViewController(new NavigationController(grid));
        const auto shown = [grid] {
            if (!grid->collectionView())
                return false;
            const QList<CollectionViewCell *> cells = grid->collectionView()->visibleCells();
            return !cells.isEmpty() && std::all_of(cells.begin(), cells.end(), [](CollectionViewCell *cell) {
                return !static_cast<QVRMutiImagePickerAssetCell *>(cell)->imageThumbnail()->image().isNull();
            });
        };
        // Sleeping between events, as the client's loop does: a loop that
        // spins takes a processor from the pool reading the thumbnails.
        while (!shown())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        benchmark::DoNotOptimize(window.grab());
        cellsShown = static_cast<int>(grid->collectionView()->visibleCells().size());
    }

    // Closed, with its reading ahead and its sweep done.
    void close()
    {
        window.setRootViewController(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
};

// Cells on the first screen of each album (1,000, one screen, 24).
int g_cellsShown[3] = {0, 0, 0};

void openAlbum(benchmark::State &state, const QString &folder, int *cellsShown)
{
    GridWindow grid;
    grid.open(folder);  // keeps the thumbnails of its first screens
    grid.close();
    for (auto _ : state) {
        grid.open(folder);
        state.PauseTiming();
        grid.close();
        state.ResumeTiming();
    }
    *cellsShown = grid.cellsShown;
}

void BM_OpenAlbumOf1000(benchmark::State &state)
{
    openAlbum(state, fixture().bigAlbum, &g_cellsShown[0]);
}
BENCHMARK(BM_OpenAlbumOf1000)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OpenAlbumOf40(benchmark::State &state)
{
    openAlbum(state, fixture().screenAlbum, &g_cellsShown[1]);
}
BENCHMARK(BM_OpenAlbumOf40)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OpenAlbumOf24(benchmark::State &state)
{
    openAlbum(state, fixture().smallAlbum, &g_cellsShown[2]);
}
BENCHMARK(BM_OpenAlbumOf24)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What opening the big album pays for its size: listing its photos, and
// the floor of any listing that keeps only the readable files (the names
// from the directory and one read check each, nothing else).
void BM_ListAlbumOf1000(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(MediaLibrary::mediaFiles(f.bigAlbum));
}
BENCHMARK(BM_ListAlbumOf1000)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_ListAlbumOf1000Raw(benchmark::State &state)
{
    Fixture &f = fixture();
    const QByteArray folder = QFile::encodeName(f.bigAlbum);
    for (auto _ : state) {
        DIR *dir = ::opendir(folder.constData());
        int readable = 0;
        while (const dirent *entry = ::readdir(dir))
            readable += entry->d_name[0] != '.' && ::faccessat(::dirfd(dir), entry->d_name, R_OK, AT_EACCESS) == 0;
        ::closedir(dir);
        benchmark::DoNotOptimize(readable);
    }
}
BENCHMARK(BM_ListAlbumOf1000Raw)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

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
    BenchMain bench(argc, argv, BenchMain::Widgets | BenchMain::DataRoot);
    qint64 bytes = 0;
    for (const QString &path : std::as_const(fixture().paths))
        bytes += QFileInfo(path).size();
    printf("photos: %d JPEGs of %dx%d, %.1f MB each on average\n", kPhotos, kWidth, kHeight,
           bytes / double(kPhotos) / (1024.0 * 1024.0));
    printPeakMemory();
    return bench.run([](BenchRatioReporter &reporter) {
        reporter.goal("album: nine full-resolution results / QImageReader and size limit",
                      "BM_NineFullResolutionResults", "BM_NineQtDecodeAndLimit", 1.5);
        // CPU time is steadier on a busy machine; every run here is single-threaded.
        reporter.noteCpu("album: nine full-resolution results / QImageReader and size limit, CPU time",
                         "BM_NineFullResolutionResults", "BM_NineQtDecodeAndLimit");
        reporter.speedGoal("album: reopened grid, speed of kept thumbnails / decoding them at 1/8", "BM_ThumbnailKept",
                           "BM_ThumbnailScaledDecode", 20);
        reporter.speedGoal("album: first opening, speed of scaled decoding and keeping / full decode and scale",
                           "BM_ThumbnailFirstOpening", "BM_ThumbnailFullDecodeAndScale", 2);
        reporter.note("album: first opening, speed of the coefficients alone (entropy decoding) / full decode and scale",
                      "BM_ThumbnailFullDecodeAndScale", "BM_ThumbnailCoefficientsOnly");
        reporter.note("album: speed of scaled decoding alone / full decode and scale", "BM_ThumbnailFullDecodeAndScale",
                      "BM_ThumbnailScaledDecode");
        reporter.goal("album: 1,000 photos opened to the first screen drawn, thumbnails kept / an album of one screen (40)",
                      "BM_OpenAlbumOf1000", "BM_OpenAlbumOf40", 1.3);
        std::printf("cells on the first screen: %d of the 1,000 photos, %d of the 40, %d of the 24\n", g_cellsShown[0],
                    g_cellsShown[1], g_cellsShown[2]);
        // An album of 24 fills only part of the screen: its ratio, and the
        // same per cell shown.
        reporter.note("album: 1,000 photos opened to the first screen drawn / an album of 24", "BM_OpenAlbumOf1000",
                      "BM_OpenAlbumOf24");
        const double ratio = reporter.ratio("BM_OpenAlbumOf1000", "BM_OpenAlbumOf24");
        if (ratio > 0 && g_cellsShown[0] > 0 && g_cellsShown[2] > 0)
            std::printf("ratio | album: 1,000 photos / 24, per cell of the first screen (%d cells / %d) | %.3fx\n",
                        g_cellsShown[0], g_cellsShown[2], ratio * g_cellsShown[2] / g_cellsShown[0]);
        reporter.note("album: listing the 1,000 photos / names and read checks alone (the floor)",
                      "BM_ListAlbumOf1000", "BM_ListAlbumOf1000Raw");
    });
}
