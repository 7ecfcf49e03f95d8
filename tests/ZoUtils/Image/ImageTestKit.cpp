/*
 * Makes test pictures and their encoded bytes, records loader answers under a mutex and looks up
 * file keys in a table. The block that a recorder hands out appends to that same recorder, on
 * whatever thread the answer arrives.
 */
#include "ImageTestKit.h"

#include "foundation/Dispatch.h"

#include <QBuffer>
#include <QMutexLocker>
#include <QPainter>

QImage makePicture(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::white);
    painter.end();
    return image;
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray jpegBytes(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

QVRImageCompleteBlock AnswerRecorder::block()
{
    // Captures the recorder itself, which must outlive every load that still holds this block.
    return [this](const QImage &image, const QByteArray &data, const QVRImageError &error, bool finished,
                  int imageFrom, const QString &key) {
        QMutexLocker lock(&m_mutex);
        m_answers.append(LoadAnswer{image, data, error, finished, imageFrom, key, isMainThread()});
    };
}

QList<LoadAnswer> AnswerRecorder::answers() const
{
    QMutexLocker lock(&m_mutex);
    return m_answers;
}

int AnswerRecorder::count() const
{
    QMutexLocker lock(&m_mutex);
    return m_answers.size();
}

LoadAnswer AnswerRecorder::last() const
{
    QMutexLocker lock(&m_mutex);
    return m_answers.isEmpty() ? LoadAnswer{} : m_answers.last();
}

QVRHttpRequestPtr TableConvertor::converFileKeyToURL(const QString &fileKey, Completion complete)
{
    // Counts these later lookups only; the direct overload does not touch it. An unknown key still
    // completes, with an empty URL.
    ++lookups;
    const QUrl url = table.value(fileKey);
    dispatchMainAsync([complete, url] { complete(url, nullptr); });
    return nullptr;
}
