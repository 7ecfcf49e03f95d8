#include "NSImageUtil.h"

#include "JpegStrips.h"

#include "foundation/Dispatch.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPointer>
#include <QFileInfo>
#include <QImageReader>
#include <QMediaPlayer>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <cmath>

namespace {

// Camera pictures easily pass Qt's default reader limit (128 MB).
constexpr int kAllocationLimitMB = 512;

QSizeF pointSize(const QImage &image)
{
    const qreal dpr = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
    return QSizeF(image.width() / dpr, image.height() / dpr);
}

QSize wholeSize(float w, float h)
{
    return QSize(std::max(1, static_cast<int>(std::lround(w))), std::max(1, static_cast<int>(std::lround(h))));
}

// w x h fitted into W x H (aspect kept; unchanged when it fits), in 32-bit
// floats as the size limit computes it.
QSize fittedSize(float w, float h, float W, float H)
{
    float tw = w;
    float th = h;
    if (!(h <= H && w <= W) && h > 0 && H > 0) {
        const float aspect = w / h;
        const float box = W / H;
        if (aspect < box) {
            tw = H * w / h;
            th = H;
        } else if (aspect > box) {
            tw = W;
            th = h * W / w;
        } else {
            tw = W;
            th = H;
        }
    }
    return wholeSize(tw, th);
}

bool isHuge(float w, float h)
{
    return w / 720.0f >= 2.0f || h / 1280.0f >= 2.0f;
}

// Below 50 the JPEG reader decodes and resamples for speed.
constexpr int kFastDecodingQuality = 49;

// A reader over bytes, turned as the picture says and with the raised limit.
struct BytesReader {
    QBuffer buffer;
    QImageReader reader;
    explicit BytesReader(const QByteArray &data)
    {
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setAllocationLimit(kAllocationLimitMB);
        reader.setAutoTransform(true);
    }
    // Refused before decoding: the header alone says how much memory it takes.
    bool announcesTooManyPixels() const
    {
        const QSize announced = reader.size();
        return announced.isValid() && qint64(announced.width()) * announced.height() > NSImageUtil::kMaxPixels;
    }
};

} // namespace

QImage NSImageUtil::imageWithData(const QByteArray &data, qreal scale)
{
    if (data.isEmpty())
        return {};
    BytesReader bytes(data);
    if (bytes.announcesTooManyPixels())
        return {};
    QImage image = bytes.reader.read();
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(scale > 0 ? scale : 1.0);
    return image;
}

qreal NSImageUtil::scaleForAddress(const QString &address)
{
    QString path = QUrl(address).path();
    if (path.isEmpty())
        path = address;
    const QString base = QFileInfo(path).completeBaseName();
    if (base.endsWith(QLatin1String("@3x")))
        return 3.0;
    if (base.endsWith(QLatin1String("@2x")))
        return 2.0;
    return 1.0;
}

bool NSImageUtil::isAnimatedData(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.supportsAnimation() && reader.imageCount() > 1;
}

QByteArray NSImageUtil::jpegData(const QImage &image, float quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage flat = image;
    if (flat.hasAlphaChannel()) {
        // JPEG has no alpha: transparent parts become white, not black.
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
        painter.end();
        flat = opaque;
    }
    flat.save(&buffer, "JPEG", std::clamp(static_cast<int>(std::lround(quality * 100.0f)), 0, 100));
    return bytes;
}

namespace {

// Draws the picture smoothly scaled to `target` on `canvas`, filled with
// `background` first; the canvas holds the target's rows from `top` on.
void drawScaled(QImage &canvas, const QImage &image, const QSize &target, Qt::GlobalColor background, int top = 0)
{
    canvas.fill(background);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (top != 0)
        painter.translate(0, -top);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(target)), image);
}

// Fits the picture into the size and draws it on white.
QImage fitted(const QImage &image, const QSizeF &size)
{
    const QSizeF points = pointSize(image);
    const float w = static_cast<float>(points.width());
    const float h = static_cast<float>(points.height());
    const QSize target =
        fittedSize(w, h, static_cast<float>(size.width()), static_cast<float>(size.height()));
    QImage canvas(target, QImage::Format_RGB32);
    drawScaled(canvas, image, target, Qt::white);
    return canvas;
}

// The drawing decoded from JPEG at quality 0.5 (and those bytes when asked);
// the drawing itself when the JPEG does not decode.
QImage recompressed(const QImage &canvas, QByteArray *jpeg)
{
    QByteArray bytes = NSImageUtil::jpegData(canvas, 0.5f);
    QImage out = NSImageUtil::imageWithData(bytes);
    if (out.isNull())
        return canvas;
    if (jpeg)
        *jpeg = std::move(bytes);
    return out;
}

QImage fitAndRecompress(const QImage &image, const QSizeF &size, QByteArray *jpeg)
{
    if (image.isNull())
        return {};
    return recompressed(fitted(image, size), jpeg);
}

// The drawing the size limit leaves of a picture, before its JPEG round
// trip: a huge one is crushed first and halved, any other fits 720 x 1280.
QImage limitedCanvas(const QImage &image)
{
    const QSizeF points = pointSize(image);
    const float w = static_cast<float>(points.width());
    const float h = static_cast<float>(points.height());
    if (isHuge(w, h)) {
        QImage crushed = NSImageUtil::imageWithData(NSImageUtil::jpegData(image, 0.01f), image.devicePixelRatio());
        if (crushed.isNull())
            crushed = image;
        return fitted(crushed, QSizeF(w / 2.0f, h / 2.0f));
    }
    return fitted(image, QSizeF(720, 1280));
}

}  // namespace

QImage NSImageUtil::limitSizeImage(const QImage &image, qint64 size)
{
    Q_UNUSED(size)
    return limitSizeImageWithJpeg(image, nullptr);
}

QImage NSImageUtil::limitSizeImageWithJpeg(const QImage &image, QByteArray *jpeg)
{
    if (image.isNull())
        return {};
    return recompressed(limitedCanvas(image), jpeg);
}

namespace {

constexpr int kStrips = 4;

// The limit's drawing fitted into 720 x 1280 and its JPEG at quality 0.5,
// drawn and written in strips side by side: an upload waits for both.
QByteArray fittedJpegInStrips(const QImage &image, const QSize &target)
{
    QImage source = image;
    // Converted once here rather than by every strip's painter.
    if (source.format() != QImage::Format_RGB32 && source.format() != QImage::Format_ARGB32_Premultiplied)
        source = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                  : QImage::Format_RGB32);
    QImage canvas(target, QImage::Format_RGB32);
    if (canvas.isNull())
        return {};
    uchar *bits = canvas.bits();
    const qsizetype stride = canvas.bytesPerLine();
    const int rows = JpegStrips::stripRows(target.height(), kStrips);
    const int count = (target.height() + rows - 1) / rows;
    QList<QByteArray> strips(count);
    // Every strip is worth a thread of its own.
    dispatchApply(count, [&](qsizetype i) {
        const int y0 = int(i) * rows;
        const int height = qMin(rows, target.height() - y0);
        QImage strip(bits + y0 * stride, target.width(), height, stride, QImage::Format_RGB32);
        strip.setDotsPerMeterX(canvas.dotsPerMeterX());
        drawScaled(strip, source, target, Qt::white, y0);
        strips[i] = JpegStrips::encodeStrip(strip, 0, height, 50);
    }, 1);
    return JpegStrips::join(strips, target.width(), target.height(), rows);
}

}  // namespace

QByteArray NSImageUtil::limitSizeJpeg(const QImage &image, QSize *size)
{
    if (image.isNull())
        return {};
    const QSizeF points = pointSize(image);
    const float w = static_cast<float>(points.width());
    const float h = static_cast<float>(points.height());
    if (!isHuge(w, h)) {
        const QSize target = fittedSize(w, h, 720, 1280);
        QByteArray data = fittedJpegInStrips(image, target);
        if (!data.isEmpty()) {
            if (size)
                *size = target;
            return data;
        }
    }
    const QImage canvas = limitedCanvas(image);
    if (size)
        *size = canvas.size();
    return jpegData(canvas, 0.5f);
}

QImage NSImageUtil::limitSizeImageWithGSize(const QImage &image, const QSizeF &size)
{
    return fitAndRecompress(image, size, nullptr);
}

QSize NSImageUtil::limitedSize(const QSizeF &points)
{
    const float w = static_cast<float>(points.width());
    const float h = static_cast<float>(points.height());
    if (isHuge(w, h))
        return fittedSize(w, h, w / 2.0f, h / 2.0f);
    return fittedSize(w, h, 720, 1280);
}

QImage NSImageUtil::limitedImage(const QImage &image)
{
    if (image.isNull())
        return {};
    const QSize target = limitedSize(pointSize(image));
    if (target == image.size()) {
        QImage same = image;
        same.setDevicePixelRatio(1.0);
        return same;
    }
    // Drawn as the limit draws it; QImage's own smooth scaling costs several
    // times the decoding of the picture.
    QImage canvas(target, image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    drawScaled(canvas, image, target, Qt::transparent);
    return canvas;
}

QImage NSImageUtil::limitedImageWithData(const QByteArray &data, qreal scale)
{
    if (data.isEmpty())
        return {};
    const qreal dpr = scale > 0 ? scale : 1.0;
    BytesReader bytes(data);
    if (bytes.announcesTooManyPixels())
        return {};
    QImageReader &reader = bytes.reader;
    const QSize stored = reader.size();
    if (stored.isValid() && !stored.isEmpty()) {
        // The limit applies to the picture as shown; the decoder scales the
        // picture as stored, which a quarter turn swaps.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize shown = turned ? stored.transposed() : stored;
        const QSize target = limitedSize(QSizeF(shown.width() / dpr, shown.height() / dpr));
        const QSize storedTarget = turned ? target.transposed() : target;
        // Scaled decoding pays where the decoder can drop at least half of
        // each side while it reads (JPEG). For less, the JPEG decoder's
        // smooth road is slower than a full decode and one smooth scaling,
        // and its fast one (fast transform, plain resampling) costs no more
        // than the full decode: the limit re-encoded such pictures at half
        // quality before, so the fast road loses nothing it kept.
        const bool halves = storedTarget.width() * 2 <= stored.width() && storedTarget.height() * 2 <= stored.height();
        const bool jpeg = reader.format() == "jpeg" && reader.supportsOption(QImageIOHandler::ScaledSize);
        if (storedTarget != stored && (halves || jpeg)) {
            if (!halves)
                reader.setQuality(kFastDecodingQuality);
            reader.setScaledSize(storedTarget);
            QImage image = reader.read();
            if (!image.isNull())
                image.setDevicePixelRatio(1.0);
            return image;
        }
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(dpr);
    return limitedImage(image);
}

QImage NSImageUtil::decodedImageWithImage(const QImage &image)
{
    if (image.isNull())
        return image;
    QImage decoded = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (decoded.isNull())
        return image;
    decoded.setDevicePixelRatio(1.0);
    // A detached copy: nothing is shared with the source any more.
    decoded.detach();
    return decoded;
}

namespace {

// On the main thread: the player, its sink and the time limit live together
// and go as one, after the first of the frame, the end, an error, 5 s.
void takeVideoStill(const QString &path, const std::function<void(const QImage &)> &finish)
{
    auto *holder = new QObject(QCoreApplication::instance());
    auto *player = new QMediaPlayer(holder);
    auto *sink = new QVideoSink(holder);
    player->setVideoSink(sink);
    auto ended = std::make_shared<bool>(false);
    auto end = [holder, player, ended, finish](const QImage &frame) {
        if (*ended)
            return;
        *ended = true;
        player->stop();
        holder->deleteLater();
        finish(frame);
    };
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, holder,
                     [player, end, seeked = false](QMediaPlayer::MediaStatus status) mutable {
                         if (status == QMediaPlayer::LoadedMedia && !seeked) {
                             seeked = true;
                             player->setPosition(1000);  // the frame at one second
                             player->play();
                         } else if (status == QMediaPlayer::InvalidMedia || status == QMediaPlayer::EndOfMedia) {
                             end(QImage());
                         }
                     });
    QObject::connect(player, &QMediaPlayer::errorOccurred, holder, [end] { end(QImage()); });
    QObject::connect(sink, &QVideoSink::videoFrameChanged, holder, [end](const QVideoFrame &frame) {
        if (!frame.isValid() || frame.startTime() < 900000)
            return;
        end(frame.toImage());
    });
    QTimer::singleShot(5000, holder, [end] { end(QImage()); });
    player->setSource(QUrl::fromLocalFile(path));
}

}  // namespace

void NSImageUtil::getVideoThumbnailImage(const QString &path, QObject *context,
                                         std::function<void(const QImage &)> done)
{
    if (!done)
        return;
    const QPointer<QObject> receiver(context);
    std::function<void(const QImage &)> finish = [receiver, done = std::move(done)](const QImage &frame) {
        if (!receiver)
            return;
        done(frame.isNull() ? QImage() : frame.scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    };
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        dispatchMainAsync([finish] { finish(QImage()); });
        return;
    }
    if (!isMainThread()) {
        dispatchMainAsync([path, finish] { takeVideoStill(path, finish); });
        return;
    }
    takeVideoStill(path, finish);
}

QSizeF NSImageUtil::limitSize(const QSizeF &size, const QSizeF &maxSize)
{
    const float w = static_cast<float>(size.width());
    const float h = static_cast<float>(size.height());
    const float W = static_cast<float>(maxSize.width());
    const float H = static_cast<float>(maxSize.height());
    const float r = w > 0 ? h / w : 0.0f;
    const float R = W > 0 ? H / W : 0.0f;
    float width = w;
    if (w > W && r < R)
        width = W;
    else if (r > 0 && h > H && r >= R)
        width = H / r;
    return QSizeF(width, r * width);
}

void NSImageUtil::addRoundedRectToPath(QPainterPath &path, const QRectF &rect, float radius, int cornerMask)
{
    const qreal r = std::max(0.0f, radius);
    const qreal l = rect.left(), t = rect.top(), rt = rect.right(), b = rect.bottom();
    const qreal d = 2 * r;
    // Left edge at the radius above the bottom, then up, along the top, down
    // the right edge and along the bottom.
    path.moveTo(l, b - r);
    if (cornerMask & TopLeft) {
        path.lineTo(l, t + r);
        path.arcTo(QRectF(l, t, d, d), 180, -90);
    } else {
        path.lineTo(l, t);
    }
    if (cornerMask & TopRight) {
        path.lineTo(rt - r, t);
        path.arcTo(QRectF(rt - d, t, d, d), 90, -90);
    } else {
        path.lineTo(rt, t);
    }
    if (cornerMask & BottomRight) {
        path.lineTo(rt, b - r);
        path.arcTo(QRectF(rt - d, b - d, d, d), 0, -90);
    } else {
        path.lineTo(rt, b);
    }
    if (cornerMask & BottomLeft) {
        path.lineTo(l + r, b);
        path.arcTo(QRectF(l, b - d, d, d), 270, -90);
    } else {
        path.lineTo(l, b);
        path.lineTo(l, b - r);
    }
    path.closeSubpath();
}

QImage NSImageUtil::roundedRectImage(const QImage &image, float radius, int cornerMask)
{
    if (image.isNull())
        return {};
    const QSizeF points = pointSize(image);
    const int w = static_cast<int>(points.width());
    const int h = static_cast<int>(points.height());
    if (w <= 0 || h <= 0)
        return {};
    QImage canvas(w, h, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath path;
    addRoundedRectToPath(path, QRectF(0, 0, w, h), radius, cornerMask);
    painter.setClipPath(path);
    painter.drawImage(QRectF(0, 0, w, h), image);
    painter.end();
    return canvas;
}
