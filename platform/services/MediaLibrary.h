#pragma once

// The phone's media library on the desktop: an album folder whose picture
// and video files are the assets, each subfolder holding media being an
// album of its own. Video pictures are their first frame, made once with
// ffmpeg and kept in the caches folder. Any thread.

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

class MediaLibrary {
public:
    enum Filter { Pictures = 1, Videos = 2, AllMedia = 3 };
    enum class Authorization { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

    static bool isPicture(const QString &path);
    static bool isVideo(const QString &path);

    // Readable: authorised; present but unreadable: denied; missing: not
    // determined (nothing to show yet).
    static Authorization authorization(const QString &root);
    // The albums in the order the library reports them: subfolders holding
    // media (by path), then the root itself.
    static QStringList albums(const QString &root);
    // The media files of one album folder (not its subfolders), by name.
    static QStringList mediaFiles(const QString &folder, Filter filter = AllMedia);

    // A centred square of the given side; null when the file does not decode.
    static QImage thumbnail(const QString &path, int side);
    // Fitted into the bounds (never enlarged), EXIF orientation applied.
    static QImage fittedImage(const QString &path, const QSize &bounds);
    // The whole picture: the reader's allocation limit is lifted on purpose.
    static QImage fullResolutionImage(const QString &path);
    // A video's first frame at full size (cached); null when none.
    static QImage videoFirstFrame(const QString &path);
};
