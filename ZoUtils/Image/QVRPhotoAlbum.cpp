/*
 * Keeps the album folder setting and writes pictures into that folder as new JPEG files named
 * after the current time. One mutex guards both the setting and the choice and writing of a file
 * name.
 */
#include "QVRPhotoAlbum.h"

#include "foundation/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

QMutex &albumMutex()
{
    static QMutex mutex;
    return mutex;
}

QString &customPath()
{
    static QString path;
    return path;
}

} // namespace

QString QVRPhotoAlbum::path()
{
    QMutexLocker lock(&albumMutex());
    if (!customPath().isEmpty())
        return customPath();
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

void QVRPhotoAlbum::setPath(const QString &path)
{
    QMutexLocker lock(&albumMutex());
    customPath() = path;
}

QString QVRPhotoAlbum::saveImage(const QImage &image)
{
    if (image.isNull())
        return {};
    // path() locks the same non-recursive mutex, so it has to be called before the lock below is
    // taken.
    const QString folder = path();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        Log::warning(QStringLiteral("Photo album folder unavailable"));
        return {};
    }
    QMutexLocker lock(&albumMutex());  // two saves in one millisecond get two names
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmsszzz"));
    QString file = folder + QStringLiteral("/IMG_%1.jpg").arg(stamp);
    // With stamp S the names tried are IMG_S.jpg, IMG_S_1.jpg, IMG_S_2.jpg and so on, so an
    // existing picture is not overwritten.
    for (int n = 1; QFile::exists(file); ++n)
        file = folder + QStringLiteral("/IMG_%1_%2.jpg").arg(stamp).arg(n);
    // QSaveFile puts the file under its final name only at commit, so a failed encode leaves no
    // partial picture there.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "JPEG", 95) || !out.commit()) {
        Log::warning(QStringLiteral("Saving a picture to the album failed"));
        return {};
    }
    return file;
}
