#pragma once

// Pictures made on the fly, a recorder of loader answers and a file-key
// convertor that answers from a table.

#include "Image/QVRDownCallbacks.h"
#include "Network/QVRFileURLConvertProtocol.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QString>
#include <QUrl>

QImage makePicture(int width, int height, QColor colour = QColor(40, 120, 200));
QByteArray pngBytes(const QImage &image);
QByteArray jpegBytes(const QImage &image, int quality = 90);

struct LoadAnswer {
    QImage image;
    QByteArray data;
    QVRImageError error;
    bool finished = false;
    int imageFrom = -1;
    QString key;
    bool onMainThread = false;
};

// Thread-safe list of answers of one caller.
class AnswerRecorder {
public:
    QVRImageCompleteBlock block();
    QList<LoadAnswer> answers() const;
    int count() const;
    LoadAnswer last() const;

private:
    mutable QMutex m_mutex;
    QList<LoadAnswer> m_answers;
};

class TableConvertor : public QVRFileURLConvertProtocol {
public:
    QHash<QString, QUrl> table;
    int lookups = 0;

    QUrl converFileKeyToURL(const QString &fileKey) override { return table.value(fileKey); }
    // Answers on the main thread later, like the real lookup.
    QVRHttpRequestPtr converFileKeyToURL(const QString &fileKey, Completion complete) override;
};
