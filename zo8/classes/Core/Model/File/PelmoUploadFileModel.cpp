/*
 * Passes each accepted change of an upload's status or progress on to the observers, the database
 * row and the notification. Both setters store the plain value before calling announce, which
 * hands over the record itself, so the value must be in place by then.
 */
#include "PelmoUploadFileModel.h"

#include "PelmoTransportNotification.h"
#include "TransferStorage.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/QVRKVOObject.h"

QVR_MODEL_DEFINE(PelmoUploadFileModel)

PELMO_DATABASE_TABLE(PelmoUploadFileModel)

QString PelmoUploadFileModel::createPrimaryKey() const
{
    return QString::number(transportId());
}

void PelmoUploadFileModel::storeByTransportId()
{
    QVRDBMapper *db = TransferStorage::db();
    if (!db)
        return;
    // A record not stored yet writes nothing; its insert stores the state.
    db->updateToDB(std::static_pointer_cast<QVRDBRecord>(shared_from_this()),
                   QVRDBWhere(QStringLiteral("transportId=?"), {transportId()}));
}

// shared_from_this requires the record to be owned by a shared_ptr.
void PelmoUploadFileModel::announce(const QString &keyPath, const QString &notification)
{
    QVRKVOObject::observeValueForKeyPath(*this, keyPath);
    storeByTransportId();
    PelmoTransportNotification::postOnMain(
        notification, std::static_pointer_cast<QVRJsonModel>(std::const_pointer_cast<QVRDBRecord>(shared_from_this())));
}

void PelmoUploadFileModel::setTransportStatusWithKVO(quint64 status)
{
    // Only 3 is final: 3 to 2 is dropped, while 2 to 1 passes, so a failed upload can start again.
    if (status == transportStatus() || transportStatus() == 3)
        return;
    setTransportStatus(status);
    announce(QStringLiteral("transportStatus"), PelmoTransportNotification::statusName());
}

void PelmoUploadFileModel::setTransportProgressWithKVO(float progress)
{
    if (progress == transportProgress())
        return;
    setTransportProgress(progress);
    announce(QStringLiteral("transportProgress"), PelmoTransportNotification::progressName());
}

void PelmoUploadFileModel::correctionLaunching()
{
    // Works on the rows alone; records already in memory keep their state.
    TransferStorage::failUnfinished(QStringLiteral("PelmoUploadFileModel"));
}
