#pragma once

// Square grid thumbnails kept on disk under the data root, so that an album
// reopened, or opened after a restart, reads small pictures instead of
// decoding every photo again. One entry per photo and side: a small JPEG (a
// PNG when the thumbnail has transparency) followed by a digest of the
// photo's path, size and modification time and of the picture bytes. An
// entry whose photo changed, or whose bytes are damaged, is decoded again
// and replaced. The store is bounded by its total size; the entries used
// longest ago go first. Any thread; each call may block on the disk.

#include <QImage>
#include <QString>
#include <QStringList>

class ThumbnailStore {
public:
    // The photo's thumbnail from its entry, else decoded (MediaLibrary) and
    // kept. Null when the photo is gone or does not decode; a gone photo's
    // entry goes with it.
    static QImage thumbnail(const QString &path, int side);
    // Drops the entries of the folder's photos that are not among files
    // (absolute paths of the photos the folder holds now).
    static void keepOnly(const QString &folder, const QStringList &files);

    // Where the entries live (under the data root's caches).
    static QString folder();
    // The entry a photo's thumbnail of that side is kept in.
    static QString entryPath(const QString &path, int side);
    // The bound on the entries' total size, in bytes.
    static qint64 limitBytes();
    static void setLimitBytes(qint64 bytes);
    // The entries' total size now (a walk of the folder).
    static qint64 storedBytes();
};
