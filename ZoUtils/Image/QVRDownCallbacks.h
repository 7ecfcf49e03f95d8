#pragma once

// The callbacks one caller of the image loader waits with, and the block
// types of the loader.

#include "Image/QVRImageError.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>

// Where a picture came from.
enum QVRImageFrom : int {
    QVRImageFromNone = 0,     // no picture
    QVRImageFromNetwork = 1,  // the network (partial pictures and refused statuses too)
    QVRImageFromDisk = 2,     // the cache's files
    QVRImageFromMemory = 3,   // the cache's memory store
};

// Cache type bits.
enum QVRImageCacheType : int {
    QVRImageCacheDisk = 2,
    QVRImageCacheMemory = 4,
    QVRImageCacheDefault = 6,
};

// Option bits.
enum QVRImageOptions : int {
    QVRImageOptionLowPriority = 2,
    QVRImageOptionHighPriority = 4,
    QVRImageOptionProgressive = 8,
    QVRImageOptionRefreshCached = 16,
};

using QVRImageCompleteBlock = std::function<void(const QImage &image, const QByteArray &data, const QVRImageError &error,
                                                 bool finished, int imageFrom, const QString &key)>;
using QVRImageProgressBlock = std::function<void(qint64 receivedSize, qint64 expectedSize, const QString &key)>;

struct QVRDownCallbacks {
    QString urlKey;
    QVRImageCompleteBlock completeBlock;
    QVRImageProgressBlock progressBlock;
};
