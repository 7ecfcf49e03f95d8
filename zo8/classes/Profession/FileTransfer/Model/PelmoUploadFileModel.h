#pragma once

// One file sent to the server: where its local copy lies in the file cache
// (url until success), the parameters that went with it, the feature that
// asked for it and the attachment set it belongs to (relateTransportId).
// States: 0 waiting, 1 uploading, 2 failed, 3 done (final).

#include "PelmoFileModel.h"

#include <mutex>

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
    // the status notification on the main thread. While the record is
    // uploading (state 1) its row is written at most every 250 ms: a change
    // in between is written by the next write, at the latest 250 ms later
    // (a restart fails an uploading record whatever its row says).
    void setTransportStatusWithKVO(quint64 status) override;
    // The same for progress; no final-state test.
    void setTransportProgressWithKVO(float progress) override;
    // When the row takes an announced state: at once (as above); soon, with
    // the next write, at the latest 250 ms later (a start, which a final
    // state follows anyway); or by the caller's storeNow() right after (the
    // done state and the server's address land in one commit).
    enum class RowWrite { Now, Soon, ByCaller };
    void setTransportStatusWithKVO(quint64 status, RowWrite write);
    // Writes the whole row now, also what waited for a later write.
    void storeNow();

    QString createPrimaryKey() const override;

    // Every record left waiting (0) or uploading (1) becomes failed (2).
    static void correctionLaunching();

private:
    // Waits for the next write when asked to, or when `uploading` and a
    // write is due or the row was written less than the gap ago.
    void storeByTransportId(bool uploading, bool soon = false);
    void writeRow();
    void writeDeferred();
    // Observers first, then the row, then the notification.
    void announce(const QString &keyPath, const QString &notification, bool uploading,
                  RowWrite write = RowWrite::Now);

    // The row's last write and a change still waiting for one; a copy of
    // the record starts afresh.
    struct RowWrites {
        RowWrites() = default;
        RowWrites(const RowWrites &) {}
        RowWrites &operator=(const RowWrites &) { return *this; }
        std::mutex lock;
        qint64 lastWriteMs = -1;
        bool waiting = false;
        bool scheduled = false;
    };
    RowWrites m_rowWrites;
};

using PelmoUploadFileModelPtr = std::shared_ptr<PelmoUploadFileModel>;
