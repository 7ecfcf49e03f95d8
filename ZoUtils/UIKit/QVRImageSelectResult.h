#pragma once

// One picked or taken image, as every photo-picking tool hands it over.
// The thumbnail and the big image fall back to `image` when not stored.

#include <QImage>
#include <QMetaType>
#include <QString>
#include <memory>

class QVRImageSelectResult {
public:
    QString filename() const { return m_filename; }
    void setFilename(const QString &filename) { m_filename = filename; }
    QImage thumbnailImage() const { return m_thumbnailImage.isNull() ? m_image : m_thumbnailImage; }
    void setThumbnailImage(const QImage &image) { m_thumbnailImage = image; }
    QImage bigImage() const { return m_bigImage.isNull() ? m_image : m_bigImage; }
    void setBigImage(const QImage &image) { m_bigImage = image; }
    QImage image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }
    // The file cache key of the picked file's unaltered bytes, when stored.
    QString imageCacheKey() const { return m_imageCacheKey; }
    void setImageCacheKey(const QString &key) { m_imageCacheKey = key; }

private:
    QString m_filename;
    QImage m_thumbnailImage;
    QImage m_bigImage;
    QImage m_image;
    QString m_imageCacheKey;
};

using QVRImageSelectResultPtr = std::shared_ptr<QVRImageSelectResult>;
Q_DECLARE_METATYPE(QVRImageSelectResultPtr)
