#pragma once

// The network road of the image loader. For an address it is a download on
// the image queue; for a server file key it is this object: the convertor's
// lookup of the key's address, followed by the download of that address.

#include "Image/QVRImageDownloadOperation.h"
#include "Image/QVRImageLoadOperationProtocol.h"
#include "Network/QVRFileURLConvertProtocol.h"

#include <QMutex>
#include <QString>
#include <memory>

class QVRImageLoadOperation : public QVRImageLoadOperationProtocol,
                              public std::enable_shared_from_this<QVRImageLoadOperation> {
public:
    // A download for an address; a lookup-then-download for a file key when
    // there is a convertor; null otherwise. A key the convertor finds no
    // address for is answered with nothing, not finished, source 0 and an
    // error.
    static QVRImageLoadOperationPtr operationWithURL(const QString &url, ProgressBlock progress,
                                                     CompletedBlock completed, CancelledBlock cancelled, int options,
                                                     const QVRFileURLConvertPtr &convertor);

    explicit QVRImageLoadOperation(CancelledBlock cancelled);

    // Once only: cancels the lookup and the download when they still run,
    // then calls the cancelled block.
    void cancel() override;
    bool isCancelled() const override;
    // As the download once there is one, else whether the lookup runs.
    bool isExecuting() const override;
    bool isFinished() const override;

    std::shared_ptr<QVRImageDownloadOperation> imageDownLoadOperation() const;

private:
    mutable QMutex m_mutex;
    bool m_cancelled = false;
    bool m_executing = true;
    bool m_lookupFailed = false;
    CancelledBlock m_cancelBlock;
    std::weak_ptr<QVRHttpRequest> m_urlConvertorOperation;
    std::weak_ptr<QVRImageDownloadOperation> m_imageDownLoadOperation;
};
