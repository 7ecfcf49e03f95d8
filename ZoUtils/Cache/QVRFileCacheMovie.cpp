#include "Cache/QVRFileCache.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/BaseTimeUtil.h"
#include "services/MovieExporter.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <atomic>

namespace {

// Ids are taken without writing a row, so two conversions in a row would be
// handed the same id (and the same file): never hand one out twice.
int freshMovieId()
{
    static std::atomic<int> last{0};
    int id = QVRDBHelper::shareDBHelper()->newIdforTable(QStringLiteral("QVRFileCacheData"));
    int previous = last.load();
    int next = 0;
    do {
        next = std::max(id, previous + 1);
    } while (!last.compare_exchange_weak(previous, next));
    return next;
}

}  // namespace

void QVRFileCache::convertMovieFileToCache(const QString &movieAddress, MovieCallback callback)
{
    if (movieAddress.isEmpty())
        return;
    const QUrl url(movieAddress);
    const QString source = url.isLocalFile() ? url.toLocalFile() : movieAddress;
    const QString folder = cacheFolder();
    QDir().mkpath(folder);
    QString output;
    do {
        output = QStringLiteral("%1/%2-%3CacheFile.mp4").arg(folder, BaseTimeUtil::nowString()).arg(freshMovieId());
    } while (QFile::exists(output));
    MovieExporter::shared()->exportMpeg4(
        source, output, [output, callback = std::move(callback)](const MovieExporter::Outcome &outcome) {
            if (outcome.status != MovieExporter::Status::Completed || !callback)
                return;
            callback(output, outcome.durationTimescale > 0 ? outcome.durationValue / outcome.durationTimescale : 0);
        });
}
