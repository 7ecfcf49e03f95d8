/*
 * Converts movies by running ffmpeg, either on the calling thread through exportNow() or on Qt's
 * global thread pool through exportMpeg4(), which wraps it. The exporter in use is a lock-guarded
 * shared instance, created on first request unless another was installed.
 */
#include "MovieExporter.h"

#include "FfmpegTool.h"
#include "foundation/Log.h"

#include <QFileInfo>
#include <QThreadPool>
#include <mutex>

namespace {
std::mutex g_movieExporterLock;
std::shared_ptr<MovieExporter> g_movieExporter;
}  // namespace

MovieExporter::~MovieExporter() = default;

std::shared_ptr<MovieExporter> MovieExporter::shared()
{
    std::lock_guard<std::mutex> guard(g_movieExporterLock);
    if (!g_movieExporter)
        g_movieExporter = std::make_shared<FfmpegMovieExporter>();
    return g_movieExporter;
}

void MovieExporter::setShared(std::shared_ptr<MovieExporter> exporter)
{
    std::lock_guard<std::mutex> guard(g_movieExporterLock);
    g_movieExporter = std::move(exporter);
}

void FfmpegMovieExporter::exportMpeg4(const QString &sourcePath, const QString &outputPath, Completion completion)
{
    // The task captures copies of the paths and not the exporter itself, so it can outlive the
    // object that started it. The completion runs on the pool thread.
    QThreadPool::globalInstance()->start([sourcePath, outputPath, completion = std::move(completion)] {
        const Outcome outcome = exportNow(sourcePath, outputPath);
        if (completion)
            completion(outcome);
    });
}

MovieExporter::Outcome FfmpegMovieExporter::exportNow(const QString &sourcePath, const QString &outputPath,
                                                      int timeLimitMs)
{
    Outcome outcome;
    // Failed is set up front, so the early returns below report it unless they choose another
    // status.
    outcome.status = Status::Failed;
    if (sourcePath.isEmpty() || outputPath.isEmpty() || !QFileInfo(sourcePath).isFile()) {
        Log::warning(QStringLiteral("Movie export: no source movie"));
        return outcome;
    }
    // Medium quality: at most 640 points wide, even sides for H.264.
    const QStringList arguments = {
        QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
        QStringLiteral("-y"), QStringLiteral("-i"), FfmpegTool::fileInput(sourcePath),
        QStringLiteral("-vf"), QStringLiteral("scale=trunc(min(640\\,iw)/2)*2:-2"),
        QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("veryfast"),
        QStringLiteral("-crf"), QStringLiteral("28"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
        QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("96k"),
        QStringLiteral("-movflags"), QStringLiteral("+faststart"), QStringLiteral("-f"), QStringLiteral("mp4"),
        FfmpegTool::fileInput(outputPath)};
    // The scale filter keeps narrow movies at their size and rounds odd widths down: 1920 becomes
    // 640, 501 becomes 500. The -2 derives an even height from the aspect ratio. The escaped comma
    // keeps the filter parser from ending the scale filter there.
    const FfmpegTool::Outcome run = FfmpegTool::run(QStringLiteral("ffmpeg"), arguments, timeLimitMs);
    if (!run.started) {
        Log::warning(QStringLiteral("Movie export failed: ffmpeg is not available"));
        return outcome;
    }
    // Tested before the exit code, which only counts for a run that ended by itself. A run stopped
    // at its limit is reported as Cancelled, not Failed.
    if (!run.finished) {
        Log::warning(QStringLiteral("Movie export stopped at its time limit"));
        outcome.status = Status::Cancelled;
        return outcome;
    }
    if (run.exitCode != 0) {
        Log::warning(QStringLiteral("Movie export failed: ffmpeg exit code %1").arg(run.exitCode));
        return outcome;
    }
    // An unreadable duration does not undo a finished export: it stays Completed with 0 over 0. A
    // source of 12,500 ms gives 12500 over 1000, or 12.5 seconds.
    const qint64 ms = FfmpegTool::durationMs(sourcePath);
    outcome.status = Status::Completed;
    outcome.durationValue = ms < 0 ? 0 : ms;
    outcome.durationTimescale = ms < 0 ? 0 : 1000;
    return outcome;
}
