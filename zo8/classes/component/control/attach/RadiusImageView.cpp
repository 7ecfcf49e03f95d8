#include "RadiusImageView.h"

#include "Cache/QVRFileCache.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "Image/NSImageUtil.h"
#include "Image/QVRDownCallbacks.h"
#include "Image/QVRImageDownloader.h"
#include "QVRShowFileCells.h"
#include "ui/ImageView.h"

#include <QBuffer>
#include <QMutex>
#include <QPainter>
#include <QPointer>
#include <QtMath>

namespace {

const char *kUpdateKeyProperty = "zo_updateKey";

QMutex &loaderMutex()
{
    static QMutex m;
    return m;
}

RadiusImageView::Loader &loaderSlot()
{
    static RadiusImageView::Loader slot;
    return slot;
}

void defaultLoad(const QString &address, std::function<void(const QImage &)> done)
{
    QVRImageDownloader::shareDownLoader().downloadImageWithURL(
        address, {},
        [done](const QImage &image, const QByteArray &, const QVRImageError &, bool finished, int, const QString &) {
            if (finished || !image.isNull())
                done(image);
        },
        QVRImageCacheMemory);
}

QByteArray pngData(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

void storeRounded(const QImage &image, const QString &key)
{
    QVRFileCache &cache = QVRFileCache::shareCache();
    cache.storeFile(pngData(image), key);
    cache.storeImageToMemory(QVariant::fromValue(image), key);
}

}  // namespace

QString RadiusImageView::updateKey(const ImageView *view)
{
    return view->property(kUpdateKeyProperty).toString();
}

void RadiusImageView::setUpdateKey(ImageView *view, const QString &key)
{
    view->setProperty(kUpdateKeyProperty, key.isNull() ? QVariant() : QVariant(key));
}

QString RadiusImageView::roundKey(const QString &address)
{
    return address.size() < 7 ? kDefaultRoundKey : address + QStringLiteral("__round");
}

QImage RadiusImageView::roundImage(const QString &address)
{
    return QVRFileCache::shareCache().getImageFromCache(roundKey(address));
}

QImage RadiusImageView::commonImage(const QString &address)
{
    return QVRFileCache::shareCache().getImageFromCache(address.size() < 7 ? QStringLiteral("people") : address);
}

QImage RadiusImageView::rounded(const QImage &image)
{
    if (image.isNull())
        return image;
    const qreal points = image.width() / image.devicePixelRatio();
    return NSImageUtil::roundedRectImage(image, float(points / 10.0), 15);
}

void RadiusImageView::setLoader(Loader loader)
{
    QMutexLocker lock(&loaderMutex());
    loaderSlot() = std::move(loader);
}

RadiusImageView::Loader RadiusImageView::loader()
{
    QMutexLocker lock(&loaderMutex());
    return loaderSlot() ? loaderSlot() : Loader(defaultLoad);
}

void RadiusImageView::roundImage(const QString &address, ImageCallback callback, const QString &updateKey)
{
    auto answer = [callback, updateKey](const QImage &image, bool finished) {
        if (callback)
            callback(image, finished, updateKey);
    };
    const QString key = roundKey(address);
    QVRFileCache &cache = QVRFileCache::shareCache();
    const QImage cached = cache.getImageFromCache(key);
    if (!cached.isNull()) {
        answer(cached, true);
        return;
    }
    QImage defaultImage = cache.getImageFromCache(kDefaultRoundKey);
    if (defaultImage.isNull()) {
        const QImage people = AttachImages::image(QStringLiteral("people"));
        DispatchQueue::globalQueue()->async([people, answer] {
            const QImage round = RadiusImageView::rounded(people);
            storeRounded(round, kDefaultRoundKey);
            dispatchMainAsync([answer, round] { answer(round, false); });
        });
    }
    if (address.size() < 7) {
        answer(defaultImage, true);
        return;
    }
    answer(defaultImage, false);
    loader()(address, [answer, key](const QImage &image) {
        if (image.isNull())
            return;
        DispatchQueue::globalQueue()->async([image, answer, key] {
            const QImage round = RadiusImageView::rounded(image);
            storeRounded(round, key);
            dispatchMainAsync([answer, round] { answer(round, true); });
        });
    });
}

void RadiusImageView::setRoundedImage(ImageView *view, const QString &address, std::function<void()> complete)
{
    setUpdateKey(view, address);
    QPointer<ImageView> weak = view;
    roundImage(
        address,
        [weak, address, complete](const QImage &image, bool finished, const QString &key) {
            if (!weak)
                return;
            const QString current = updateKey(weak);
            if (Log::debugEnabled())
                Log::debug(QStringLiteral("%1   %2").arg(address, current));
            if (current != key)
                return;
            // A null picture (the default still being made) keeps what shows.
            if (!image.isNull())
                weak->setImage(image);
            if (finished && complete)
                complete();
        },
        address);
}

QImage imageRotatedByDegrees(const QImage &image, double degrees)
{
    const int w = image.width();
    const int h = image.height();
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(w / 2.0, h / 2.0);
    painter.rotate(degrees);
    QImage source = image;
    source.setDevicePixelRatio(1.0);
    painter.drawImage(QRectF(-w / 2.0, -h / 2.0, w, h), source);
    painter.end();
    return out;
}
