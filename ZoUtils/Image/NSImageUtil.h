#pragma once

// Picture operations: decoding, the size limit and recompression that every
// loaded picture goes through, the decoded copy, video thumbnails, rounded
// corners and size fitting. No state; safe on any thread.
//
// Sizes are in points: a picture's pixel size divided by its device pixel
// ratio (2 for an address or file named "...@2x.png").

#include <QByteArray>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

class QObject;

class NSImageUtil {
public:
    // Corner bits of the rounded-rectangle operations (as the picture is seen).
    enum Corner { TopLeft = 1, TopRight = 2, BottomRight = 4, BottomLeft = 8, AllCorners = 15 };

    // Pictures whose header announces more pixels than this are refused
    // before decoding (a few kilobytes can announce gigabytes).
    static constexpr qint64 kMaxPixels = 100'000'000;
    // Decodes bytes (PNG, JPEG, GIF's first frame, ...) into a picture with
    // the given device pixel ratio; null when nothing decodes or the header
    // announces more than kMaxPixels.
    static QImage imageWithData(const QByteArray &data, qreal scale = 1.0);
    // 2 or 3 for an address or file name whose base name ends with "@2x" or
    // "@3x", else 1.
    static qreal scaleForAddress(const QString &address);
    // Whether the bytes hold an animated picture (a GIF with several frames).
    static bool isAnimatedData(const QByteArray &data);

    // Fitted and recompressed for display and upload: a picture at least
    // 1440 points wide or 2560 high is crushed (JPEG quality 0.01) and halved,
    // any other is fitted into 720 x 1280; both end recompressed at 0.5.
    // `size` has no effect.
    static QImage limitSizeImage(const QImage &image, qint64 size);
    // Fitted into the bounding size and recompressed as JPEG at quality 0.5.
    static QImage limitSizeImageWithGSize(const QImage &image, const QSizeF &size);
    // limitSizeImage, also handing out the JPEG bytes (quality 0.5) the
    // answer was decoded from: they hold exactly the limited picture, so an
    // upload needs no second encoding. Empty when the answer is the undecoded
    // drawing.
    static QImage limitSizeImageWithJpeg(const QImage &image, QByteArray *jpeg);
    // Only those bytes and the size they decode to, for a caller that
    // decodes them later (or never); empty when no JPEG could be made.
    static QByteArray limitSizeJpeg(const QImage &image, QSize *size);
    // The pixel size the size limit gives a picture of this size in points.
    static QSize limitedSize(const QSizeF &points);
    // The size limit without the recompression, for the image loader: a
    // decoded picture is full size in memory whatever its JPEG quality, so
    // only the size counts. Scale 1; the picture itself when it already fits.
    // Like the limit, not to be applied twice (1500 x 2000 would be halved).
    static QImage limitedImage(const QImage &image);
    // Decodes bytes straight to the limited size (the decoder scales while it
    // reads, which is much cheaper than decoding in full and redrawing);
    // null when nothing decodes.
    static QImage limitedImageWithData(const QByteArray &data, qreal scale = 1.0);
    // A fully decoded bitmap copy (premultiplied ARGB, scale 1).
    static QImage decodedImageWithImage(const QImage &image);
    // The frame at one second of a local video, at most 200 x 200, or null
    // when there is no path or no frame (5 s at most), handed to `done` on
    // the main thread later, unless `context` is gone by then. No event loop
    // of its own: a screen a tap takes away meanwhile is not used after.
    static void getVideoThumbnailImage(const QString &path, QObject *context,
                                       std::function<void(const QImage &)> done);
    // The size fitted into the bounding size (aspect kept).
    static QSizeF limitSize(const QSizeF &size, const QSizeF &maxSize);
    // A copy clipped to a rounded rectangle; corners whose bit is clear stay square.
    static QImage roundedRectImage(const QImage &image, float radius, int cornerMask);
    // Adds the rounded-rectangle outline to the path.
    static void addRoundedRectToPath(QPainterPath &path, const QRectF &rect, float radius, int cornerMask);

    // JPEG bytes at a quality from 0 to 1.
    static QByteArray jpegData(const QImage &image, float quality);
};
