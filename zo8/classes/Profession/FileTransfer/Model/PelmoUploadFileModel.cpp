/*
 * Announces each accepted change of an upload to observers and by notification, and limits how
 * often the row is written while doing so. Status and progress setters change the field and go
 * through announce, which decides with storeByTransportId whether the row is written at once or by
 * a timer on the main queue. The lock in m_rowWrites covers both the bookkeeping and the write
 * itself. A write takes the record's values at that moment, so one late write covers all changes
 * before it.
 */
#include "PelmoUploadFileModel.h"

#include "PelmoTransportNotification.h"
#include "TransferStorage.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/QVRKVOObject.h"
#include "foundation/Dispatch.h"

#include <QElapsedTimer>

PELMO_DATABASE_TABLE(PelmoUploadFileModel)

namespace {

// Every write is a durable commit; an upload reports progress many times a
// second, and only the states 2 and 3 outlive a restart.
constexpr qint64 kUploadingWriteGapMs = 250;

qint64 nowMs()
{
    // Started on first use and monotonic, so a change of the system time neither stretches nor
    // cancels the write gap.
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

}  // namespace

QString PelmoUploadFileModel::createPrimaryKey() const
{
    return QString::number(transportId());
}

void PelmoUploadFileModel::writeRow()
{
    QVRDBMapper *db = TransferStorage::db();
    if (!db)
        return;
    // A record not stored yet writes nothing; its insert stores the state.
    db->updateToDB(std::static_pointer_cast<QVRDBRecord>(shared_from_this()),
                   QVRDBWhere(QStringLiteral("transportId=?"), {transportId()}));
}

void PelmoUploadFileModel::storeByTransportId(bool uploading, bool soon)
{
    std::lock_guard<std::mutex> guard(m_rowWrites.lock);
    const qint64 now = nowMs();
    RowWrites &w = m_rowWrites;
    // Only a row known to exist (inserted or loaded) can wait.
    const bool recent = w.lastWriteMs >= 0 && now - w.lastWriteMs < kUploadingWriteGapMs;
    // A change joins a write that is already scheduled, so at most one timer runs per record.
    // Final and failed states arrive with uploading false and soon false, and so pass straight to
    // the write below.
    if (rowid() > 0 && (soon || (uploading && (w.scheduled || recent)))) {
        w.waiting = true;
        if (!w.scheduled) {
            w.scheduled = true;
            // Counted from the last write: with a write at 1000 ms and a change at 1100 ms, the
            // delay is 150 ms. Without a recent write it is the full 250 ms.
            const int delay = recent ? int(w.lastWriteMs + kUploadingWriteGapMs - now) : int(kUploadingWriteGapMs);
            // The timer holds the record, so a waiting change is written even if everyone else has
            // let go of it.
            const auto self = std::static_pointer_cast<PelmoUploadFileModel>(shared_from_this());
            dispatchAfter(delay, DispatchQueue::mainQueue(), [self] { self->writeDeferred(); });
        }
        return;
    }
    // This write covers whatever was waiting. A timer already scheduled still fires, but finds
    // nothing to do.
    w.waiting = false;
    // Without a row nothing is written, so the time is not noted and the first change after the
    // insert is not held back.
    if (rowid() > 0)
        w.lastWriteMs = now;
    // Under the lock: a late deferred write never lands after a newer one.
    writeRow();
}

void PelmoUploadFileModel::writeDeferred()
{
    std::lock_guard<std::mutex> guard(m_rowWrites.lock);
    // Cleared before the early return, or no later change could schedule a timer again.
    m_rowWrites.scheduled = false;
    if (!m_rowWrites.waiting)
        return;
    m_rowWrites.waiting = false;
    m_rowWrites.lastWriteMs = nowMs();
    writeRow();
}

void PelmoUploadFileModel::storeNow()
{
    storeByTransportId(false);
}

void PelmoUploadFileModel::announce(const QString &keyPath, const QString &notification, bool uploading,
                                    RowWrite write)
{
    // Observers run before the row lock is taken, so one that changes the record again does not
    // block on it.
    QVRKVOObject::observeValueForKeyPath(*this, keyPath);
    if (write != RowWrite::ByCaller)
        storeByTransportId(uploading, write == RowWrite::Soon);
    PelmoTransportNotification::postOnMain(
        notification, std::static_pointer_cast<QVRJsonModel>(std::const_pointer_cast<QVRDBRecord>(shared_from_this())));
}

void PelmoUploadFileModel::setTransportStatusWithKVO(quint64 status)
{
    setTransportStatusWithKVO(status, RowWrite::Now);
}

void PelmoUploadFileModel::setTransportStatusWithKVO(quint64 status, RowWrite write)
{
    if (status == transportStatus() || transportStatus() == 3)
        return;
    setTransportStatus(status);
    announce(QStringLiteral("transportStatus"), PelmoTransportNotification::statusName(), status == 1, write);
}

void PelmoUploadFileModel::setTransportProgressWithKVO(float progress)
{
    if (progress == transportProgress())
        return;
    setTransportProgress(progress);
    // Progress reported outside state 1 is written at once.
    announce(QStringLiteral("transportProgress"), PelmoTransportNotification::progressName(), transportStatus() == 1);
}

void PelmoUploadFileModel::correctionLaunching()
{
    TransferStorage::failUnfinished(QStringLiteral("PelmoUploadFileModel"));
}
