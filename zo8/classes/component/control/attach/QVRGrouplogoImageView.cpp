#include "QVRGrouplogoImageView.h"

#include "Cache/QVRFileCache.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "Image/CacheImageView.h"
#include "Image/NSImageUtil.h"
#include "RadiusImageView.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

QMutex &storeMutex()
{
    static QMutex m;
    return m;
}

std::shared_ptr<GroupLogoRecordStore> &storeSlot()
{
    static std::shared_ptr<GroupLogoRecordStore> slot;
    return slot;
}

QString memberAddress(const QVariant &item)
{
    return QStringLiteral("%1&th=%2").arg(item.toString()).arg(4);
}

bool isText(const QVariant &item)
{
    return item.typeId() == QMetaType::QString;
}

QString jsonText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(value.toList())).toJson(QJsonDocument::Compact));
}

}  // namespace

std::shared_ptr<GroupLogoRecordStore> GroupLogoRecordStore::shared()
{
    QMutexLocker lock(&storeMutex());
    return storeSlot();
}

void GroupLogoRecordStore::setShared(std::shared_ptr<GroupLogoRecordStore> store)
{
    QMutexLocker lock(&storeMutex());
    storeSlot() = std::move(store);
}

QVRGrouplogoImageView::QVRGrouplogoImageView(const QSize &size, QWidget *parent) : ImageView(parent)
{
    resize(size);
    setContentMode(ContentMode::AspectFit);
    for (int i = 0; i < 9; ++i) {
        auto *tile = new ImageView(this);
        tile->hide();
        tile->setContentMode(ContentMode::AspectFit);
        m_tiles.append(tile);
    }
    m_space = float(size.width()) / 25.0f;
}

void QVRGrouplogoImageView::showIcon(const std::shared_ptr<GroupLogoDiscussion> &discussion)
{
    if (!discussion)
        return;
    const QVariant manIds = discussion->manIds();
    const bool several = manIds.typeId() == QMetaType::QVariantList || manIds.typeId() == QMetaType::QStringList ||
                         manIds.toString().contains(QLatin1Char(','));
    setBackgroundColor(several ? QColor::fromRgb(kBackground) : QColor(Qt::transparent));
    const QString key = cacheKey(discussion->dId());
    m_requestedKey = key;
    QVRFileCache &cache = QVRFileCache::shareCache();
    const QImage memory = cache.getImageFromMemory(key);
    if (!memory.isNull()) {
        if (Log::debugEnabled())
            Log::debug(QStringLiteral("----- 从内存获取 ---- %1").arg(key));
        for (ImageView *tile : std::as_const(m_tiles))
            tile->hide();
        setImage(memory);
        return;
    }
    // The discussion's own values are read here, on the main thread.
    const QString dId = discussion->dId();
    const QString manIdsText = jsonText(manIds);
    const QStringList joinUrls = discussion->getJoinManUrls();
    const QString userMid = PelmoMainModuleProtocol::currentMid();
    QPointer<QVRGrouplogoImageView> self = this;
    DispatchQueue::globalQueue()->async([self, key, dId, manIdsText, joinUrls, userMid] {
        if (QVRFileCache::shareCache().fileCached(key)) {
            if (Log::debugEnabled())
                Log::debug(QStringLiteral("----- 从磁盘获取 ---- %1").arg(key));
            dispatchMainAsync([self, key] {
                if (!self || self->m_requestedKey != key)
                    return;
                for (ImageView *tile : std::as_const(self->m_tiles))
                    tile->hide();
                CacheImageView::setImageWithURL(self, key);
            });
            return;
        }
        QVariantList urls;
        const std::shared_ptr<GroupLogoRecordStore> store = GroupLogoRecordStore::shared();
        if (!store || !store->iconStrs(dId, userMid, &urls)) {
            urls.clear();
            for (const QString &u : joinUrls)
                urls.append(u);
            if (store) {
                if (Log::debugEnabled())
                    Log::debug(QStringLiteral("----- 新的数据加载 ---- %1").arg(key));
                store->insert(dId, userMid, manIdsText, jsonText(urls));
            }
        }
        dispatchMainAsync([self, key, urls] {
            if (!self || self->m_requestedKey != key)
                return;
            // The group's members changed since its tiles were built: built
            // again, though the key is the same.
            if (self->m_currentKey == key && self->m_shownUrls != urls)
                self->m_currentKey.clear();
            self->setContacts(urls, key);
        });
    });
}

void QVRGrouplogoImageView::setContacts(const QVariantList &urls, const QString &key)
{
    if (key == m_currentKey && key.isNull() == m_currentKey.isNull())
        return;
    for (ImageView *tile : std::as_const(m_tiles))
        tile->hide();
    setImage(QImage());
    m_currentKey = key;
    m_shownUrls = urls;
    if (key.isNull())
        return;
    const QImage memory = QVRFileCache::shareCache().getImageFromMemory(key);
    if (!memory.isNull()) {
        setImage(memory);
        return;
    }
    QPointer<QVRGrouplogoImageView> self = this;
    DispatchQueue::globalQueue()->async([self, urls, key] {
        const bool cached = QVRFileCache::shareCache().fileCached(key);
        dispatchMainAsync([self, urls, key, cached] {
            if (!self || self->m_currentKey != key)
                return;
            if (cached) {
                CacheImageView::setImageWithURL(self, key);
                return;
            }
            if (Log::debugEnabled())
                Log::debug(QStringLiteral("----- 从网络获取 ---- %1").arg(key));
            self->layoutImages(urls);
            self->loadImage(urls);
            self->update();
        });
    });
}

void QVRGrouplogoImageView::layoutImages(const QVariantList &urls)
{
    setImage(QImage());
    const int count = int(qMin<qsizetype>(urls.size(), m_tiles.size()));
    for (int i = 0; i < count; ++i) {
        ImageView *tile = m_tiles[i];
        tile->show();
        tile->setGeometry(imageRect(i, int(urls.size())).toRect());
        const QVariant &item = urls[i];
        if (isText(item)) {
            const QString address = memberAddress(item);
            if (urls.size() == 1)
                CacheImageView::setImageWithURL(tile, address, QVRImageCompleteBlock());
            else
                RadiusImageView::setRoundedImage(tile, address);
        } else {
            RadiusImageView::setRoundedImage(tile, QString());
        }
    }
}

void QVRGrouplogoImageView::loadImage(const QVariantList &urls)
{
    const QString key = m_currentKey;
    QList<QImage> pictures;
    for (const QVariant &item : urls) {
        QImage picture;
        if (isText(item)) {
            const QString address = memberAddress(item);
            picture = urls.size() == 1 ? RadiusImageView::commonImage(address) : RadiusImageView::roundImage(address);
        } else {
            picture = RadiusImageView::roundImage(QString());
        }
        // Not every member is cached yet: the tiles show the group for now.
        if (picture.isNull())
            return;
        pictures.append(picture);
    }
    const qreal scale = qApp ? qApp->devicePixelRatio() : 1.0;
    QImage canvas(QSize(width() * 2, height() * 2) * scale, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(scale);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath path;
    NSImageUtil::addRoundedRectToPath(path, QRectF(0, 0, width() * 2, height() * 2), 0, 15);
    painter.fillPath(path, QColor::fromRgb(kBackground));
    for (int i = 0; i < pictures.size(); ++i) {
        const QRectF r = imageRect(i, int(pictures.size()));
        painter.drawImage(QRectF(r.x() * 2, r.y() * 2, r.width() * 2, r.height() * 2), pictures[i]);
    }
    painter.end();
    if (canvas.isNull() || key.isNull())
        return;
    QVRFileCache::shareCache().storeImageToMemory(QVariant::fromValue(canvas), key);
    DispatchQueue::globalQueue()->async([canvas, key] {
        QVRFileCache::shareCache().storeFileToDisk(NSImageUtil::jpegData(canvas, 1.0f), key);
        if (Log::debugEnabled())
            Log::debug(QStringLiteral("加载完成 :: %1").arg(key));
    });
}

QRectF QVRGrouplogoImageView::imageRect(int i, int total) const
{
    const double W = width();
    const double H = height();
    const double S = m_space;
    const double L2 = (W - 3 * S) / 2;
    const double L3 = (W - 4 * S) / 3;
    const double t = (H - S - 2 * L3) / 2;
    auto sq = [](double x, double y, double side) { return QRectF(x, y, side, side); };
    switch (total) {
    case 1:
        return QRectF(0, 0, W, H);
    case 2:
        return sq(S + i * (L2 + S), (H - L2) / 2, L2);
    case 3:
        return i == 0 ? sq((W - L2) / 2, S, L2) : sq(S + (i - 1) * (L2 + S), 2 * S + L2, L2);
    case 4:
        return sq(S + (i % 2) * (L2 + S), S + (i / 2) * (L2 + S), L2);
    case 5:
        if (i == 0)
            return sq(t, t, L3);
        if (i == 1)
            return sq(t + L3 + S, t, L3);
        return sq(S + ((i + 1) % 3) * (L3 + S), t + L3 + S, L3);
    case 6:
        return sq(S + (i % 3) * (L3 + S), t + (i / 3) * (L3 + S), L3);
    case 7:
        if (i == 0)
            return sq(2 * S + L3, S, L3);
        return sq(S + ((i + 2) % 3) * (L3 + S), S + ((i + 2) / 3) * (L3 + S), L3);
    case 8: {
        const double x0 = (W - S - 2 * L3) / 2;
        if (i == 0)
            return sq(x0, S, L3);
        if (i == 1)
            return sq(x0 + L3 + S, S, L3);
        return sq(S + ((i + 1) % 3) * (L3 + S), S + ((i + 1) / 3) * (L3 + S), L3);
    }
    case 9:
        return sq(S + (i % 3) * (L3 + S), S + (i / 3) * (L3 + S), L3);
    default:
        return QRectF(0, 0, W, H);
    }
}
