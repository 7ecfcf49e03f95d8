#pragma once

// One download the user asked for, one per server file id, so that lists
// can show its state and the downloaded file is found again after a
// restart. States: 0 not started, 1 downloading, 2 failed, 3 done (final),
// 4 paused.

#include "Core/Model/File/PelmoFileModel.h"

class PelmoDownloadFileModel : public PelmoFileModel {
    Q_GADGET
    QVR_MODEL(PelmoDownloadFileModel)
    Q_PROPERTY(quint64 source MEMBER source)
    Q_PROPERTY(quint64 transportStatus READ transportStatus WRITE setTransportStatus)
    Q_PROPERTY(float transportProgress READ transportProgress WRITE setTransportProgress)

public:
    // The screen that started it: 9 the company file system's transfer list,
    // 11 the in-app browser, 0 any other.
    quint64 source = 0;

    // On the main thread (waiting there from elsewhere): refused for an
    // equal value or while done, else set and posted. Then stored, always.
    void setTransportStatusWithKVO(quint64 status) override;
    // An equal value does nothing; else set and posted on the main thread,
    // then stored.
    void setTransportProgressWithKVO(float progress) override;

    // The file id; a file without one is keyed by its address.
    QString createPrimaryKey() const override;

    // Every record left waiting (0) or downloading (1) becomes failed (2).
    static void correctionLaunching();
};

using PelmoDownloadFileModelPtr = std::shared_ptr<PelmoDownloadFileModel>;
