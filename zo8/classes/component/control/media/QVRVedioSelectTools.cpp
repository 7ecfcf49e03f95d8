/*
 * Lets the user record or choose a video, exports it as an MPEG-4 file under a new name and
 * answers with the file path and the length in seconds. Both concrete tools share operate() and
 * showPicker(), and fromCamera() decides the source, the recording limit and how the picker is
 * closed. Control runs from the picker to closePicker(), then to the exporter and last to the
 * completion, which is reached just when the export completes.
 */
#include "QVRVedioSelectTools.h"

#include "MediaToolSupport.h"

#include "Foundation/BaseTimeUtil.h"
#include "Image/QVRPhotoAlbum.h"

#include "foundation/AppFolders.h"
#include "foundation/Dispatch.h"
#include "services/MediaPicker.h"
#include "services/MovieExporter.h"
#include "ui/ViewController.h"

#include <QDir>

const QString &QVRVedioSelectTool::filePathKey()
{
    static const QString key = QStringLiteral("QVRVedioSelectFilePath");
    return key;
}

const QString &QVRVedioSelectTool::durationKey()
{
    static const QString key = QStringLiteral("QVRVedioSelectVedioDuration");
    return key;
}

const QString &QVRVedioSelectTool::maximumDurationKey()
{
    static const QString key = QStringLiteral("QVRVedioMaximumDuration");
    return key;
}

QString QVRVedioSelectTool::vedioCacheFolder()
{
    const QString folder = AppFolders::documents() + QStringLiteral("/QVRVedioCache");
    // mkpath() also succeeds when the folder is already there, so it can be called each time.
    QDir().mkpath(folder);
    return folder;
}

QString QVRVedioSelectTool::newVedioFilePath()
{
    // The two-argument arg() fills both places in one pass, so a percent sign followed by a digit
    // in the folder path is not taken for a placeholder.
    return QStringLiteral("%1/%2Vedio.mp4").arg(vedioCacheFolder(), BaseTimeUtil::nowStringWithRandom());
}

QVariantMap QVRVedioSelectTool::vedioResult(const QString &path, qint64 durationValue, qint32 timescale)
{
    QVariantMap result;
    // The division drops the fraction: 4500 units at a timescale of 600 are 7.5 seconds and give
    // 7. A timescale of 0 or less gives 0 and avoids a division by zero.
    result.insert(durationKey(), QVariant::fromValue<qint64>(timescale > 0 ? durationValue / timescale : 0));
    result.insert(filePathKey(), path);
    return result;
}

void QVRVedioSelectTool::operate(QObject *viewController, InitCallback initCallback, CompleteCallback completeCallback)
{
    // Each camera run starts again from 31 seconds, so a limit from an earlier run, or one set
    // with setMaxDuration() before operate(), does not carry over.
    if (fromCamera())
        m_maxDuration = kDefaultMaxDuration;
    // The init callback is copied here, not moved, because it is called again below to read the
    // recording limit.
    QVRBaseTool::operate(viewController, initCallback, std::move(completeCallback));
    if (initCallback) {
        QVariantMap options;
        initCallback(options);
        if (fromCamera() && options.contains(maximumDurationKey()))
            m_maxDuration = options.value(maximumDurationKey()).toLongLong();
    }
    showPicker();
}

void QVRVedioSelectFromCameraTool::selectFramCamera()
{
    showPicker();
}

void QVRVedioSelectFromLibraryTool::selectFromLibrary()
{
    showPicker();
}

void QVRVedioSelectTool::showPicker()
{
    if (fromCamera() && !MediaToolSupport::cameraMayOpen(QStringLiteral("该设备不能摄像")))
        return;
    ViewController *presenter = MediaToolSupport::presenterOf(*this);
    auto self = MediaToolSupport::heldTool(this);
    if (!presenter || !self)
        return;
    MediaPicker::Request request;
    request.sourceType = fromCamera() ? MediaPicker::SourceType::Camera : MediaPicker::SourceType::PhotoLibrary;
    request.mediaType = MediaPicker::MediaType::Movie;
    if (fromCamera())
        request.videoMaximumDuration = static_cast<double>(m_maxDuration);
    request.libraryFolder = QVRPhotoAlbum::path();
    MediaPicker::shared()->present(presenter, request, [self](const MediaPicker::Result &result, ViewController *picker) {
        if (result.cancelled || result.mediaPath.isEmpty()) {
            MediaToolSupport::closePicker(picker, true);
            return;
        }
        // The values the export needs are copied out of the result, since startExport is passed on
        // to closePicker() and must not rely on the reference.
        const QString source = result.mediaPath;
        const QString output = newVedioFilePath();
        const bool camera = self->fromCamera();
        auto startExport = [self, source, output, camera] {
            MovieExporter::shared()->exportMpeg4(source, output, [self, output, camera](const MovieExporter::Outcome &outcome) {
                if (outcome.status != MovieExporter::Status::Completed)
                    return;
                const QVariantMap answer = vedioResult(output, outcome.durationValue, outcome.durationTimescale);
                auto deliver = [self, answer] {
                    if (const CompleteCallback complete = self->completeCallback())
                        complete(answer);
                };
                // A camera export that ends on the main thread answers at once. An album export is
                // posted to the main queue even from the main thread, so its completion runs after
                // the current call has returned.
                if (camera && isMainThread())
                    deliver();
                else
                    dispatchMainAsync(deliver);
            });
        };
        // The export is handed over as the follow-up of closing the picker, not started beside it;
        // the flag is false for the camera and true for the album.
        MediaToolSupport::closePicker(picker, !camera, startExport);
    });
}
