#pragma once

// One file sent to the server: where its local copy lies in the file cache
// (url until success), the parameters that went with it, the feature that
// asked for it and the attachment set it belongs to (relateTransportId).
// States: 0 waiting, 1 uploading, 2 failed, 3 done (final).

#include "PelmoFileModel.h"

class PelmoUploadFileModel : public PelmoFileModel {
    Q_GADGET
    QVR_MODEL(PelmoUploadFileModel)
    Q_PROPERTY(quint64 transportStatus READ transportStatus WRITE setTransportStatus)
    Q_PROPERTY(float transportProgress READ transportProgress WRITE setTransportProgress)
    Q_PROPERTY(quint64 source MEMBER source)
    Q_PROPERTY(quint64 uploadType MEMBER uploadType)
    Q_PROPERTY(QString param MEMBER param)

public:
    quint64 source = 0;      // the asking feature's number, stored unchanged
    quint64 uploadType = 0;  // 0 picture (re-encoded), 1 file or video as it lies
    QString param;           // the upload parameters as JSON object text

    // Refused while done (3) or for an equal value; else tells the
    // "transportStatus" observers, updates the row by transportId and posts
    // the status notification on the main thread.
    void setTransportStatusWithKVO(quint64 status) override;
    // The same for progress; no final-state test.
    void setTransportProgressWithKVO(float progress) override;

    QString createPrimaryKey() const override;

    // Every record left waiting (0) or uploading (1) becomes failed (2).
    static void correctionLaunching();

private:
    void storeByTransportId();
    // Observers first, then the row, then the notification.
    void announce(const QString &keyPath, const QString &notification);
};

using PelmoUploadFileModelPtr = std::shared_ptr<PelmoUploadFileModel>;
