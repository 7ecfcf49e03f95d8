#pragma once

// One read of a picture's file from the loader's cache, run on the shared
// image queue: the file's bytes decoded into a ready-to-draw picture.

#include "Cache/QVRCacheProtocol.h"
#include "Image/QVRImageLoadOperationProtocol.h"

#include <QMutex>
#include <QString>
#include <memory>

class QVRImageloadFomDatabaseOperation : public QVRImageLoadOperationProtocol {
public:
    QVRImageloadFomDatabaseOperation(const QString &url, CompletedBlock complete,
                                     std::shared_ptr<QVRCacheProtocol> fileCache);

    // Makes the operation and puts it on the image queue.
    static std::shared_ptr<QVRImageloadFomDatabaseOperation> operationWithURL(
        const QString &url, CompletedBlock complete, std::shared_ptr<QVRCacheProtocol> fileCache, int options);

    QString url() const { return m_url; }

    // Reports the picture, its bytes, finished and source 2; or nothing, not
    // finished, source 0 and an error when there are no bytes or nothing
    // decodes (a cancel reports the same without an error).
    void start();
    // Before the end: reports nothing, not finished, source 0.
    void cancel() override;
    bool isCancelled() const override;
    bool isExecuting() const override;
    bool isFinished() const override;

private:
    CompletedBlock take();

    const QString m_url;
    std::shared_ptr<QVRCacheProtocol> m_fileCache;
    mutable QMutex m_mutex;
    CompletedBlock m_completeBlock;
    bool m_cancelled = false;
    bool m_executing = false;
    bool m_finished = false;
};
