// Movies converted into the cache folder (with ffmpeg; skipped without it).

#include "Cache/QVRFileCache.h"

#include "TestSupport.h"

#include "services/FfmpegTool.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>

namespace {

TEST(FileCacheMovie, ConvertsIntoTheCacheFolderUnderNewNamesAndReportsWholeSeconds)
{
    // Both tools must be present before any clip is made, so a machine with only one of them skips
    // the test instead of failing it.
    if (!FfmpegTool::available() || !FfmpegTool::available(QStringLiteral("ffprobe")))
        GTEST_SKIP() << "ffmpeg missing";
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("clip.mov"));
    ASSERT_TRUE(FfmpegTool::run(QStringLiteral("ffmpeg"),
                                {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                 "testsrc=size=160x120:rate=10:duration=3.6", "-pix_fmt", "yuv420p",
                                 FfmpegTool::fileInput(clip)},
                                60000)
                    .ok());
    QVRFileCache &cache = QVRFileCache::shareCache();
    std::mutex lock;
    QStringList paths;
    QList<qint64> seconds;
    // The same clip is given once as a file URL and once as a plain path, so both address forms
    // have to convert.
    for (const QString &address : {QUrl::fromLocalFile(clip).toString(), clip})
        cache.convertMovieFileToCache(address, [&](const QString &path, qint64 s) {
            // The callback may arrive on another thread while the wait below polls the lists. Path
            // and seconds are added under one lock, so two paths also mean two durations.
            std::lock_guard<std::mutex> guard(lock);
            paths << path;
            seconds << s;
        });
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard<std::mutex> guard(lock);
        return paths.size() == 2;
    }, 60000));
    EXPECT_NE(paths.at(0), paths.at(1)) << "two conversions in a row never share a file";
    for (int i = 0; i < 2; ++i) {
        // The clip lasts 3.6 seconds, so 3 shows that the fraction is cut off; rounding would give
        // 4.
        EXPECT_EQ(seconds.at(i), 3);
        EXPECT_EQ(QFileInfo(paths.at(i)).absolutePath(), QDir(cache.cacheFolder()).absolutePath());
        EXPECT_TRUE(QFileInfo(paths.at(i)).fileName().contains(QRegularExpression(QStringLiteral("-\\d+CacheFile\\.mp4$"))));
        EXPECT_GT(QFileInfo(paths.at(i)).size(), 0);
    }

    std::atomic<int> calls{0};
    cache.convertMovieFileToCache(QString(), [&](const QString &, qint64) { ++calls; });
    // Neither an empty address nor a missing file may reach the callback. The pause that follows
    // gives a late call time to show up before the count is read.
    cache.convertMovieFileToCache(dir.filePath(QStringLiteral("missing.mov")), [&](const QString &, qint64) { ++calls; });
    QThread::msleep(500);
    EXPECT_EQ(calls.load(), 0);
}

}  // namespace
