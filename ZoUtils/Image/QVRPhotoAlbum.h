#pragma once

// The phone's photo album on the desktop: the user's pictures folder
// (overridable, for tests and for a custom folder).

#include <QImage>
#include <QString>

class QVRPhotoAlbum {
public:
    // The album folder; the pictures location unless set.
    static QString path();
    // An empty path restores the pictures location.
    static void setPath(const QString &path);
    // Writes the picture as a new JPEG file of the album; the file's path,
    // or null on failure. Any thread.
    static QString saveImage(const QImage &image);
};
