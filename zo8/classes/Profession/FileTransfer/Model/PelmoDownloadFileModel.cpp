/*
 * Changes the state and progress of a download on the main thread, posts a notification there and
 * then stores the record from the calling thread. A caller on another thread waits for the main
 * thread, so the new value is set before the record is written.
 */
#include "PelmoDownloadFileModel.h"

#include "Core/Model/File/PelmoTransportNotification.h"
#include "Core/Model/File/TransferStorage.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "foundation/Dispatch.h"

QVR_MODEL_DEFINE(PelmoDownloadFileModel)

PELMO_DATABASE_TABLE(PelmoDownloadFileModel)

namespace {

void downloadModelOnMain(const std::function<void()> &work)
{
    // On the main thread the work runs directly; a synchronous dispatch from there would wait for
    // itself.
    if (isMainThread())
        work();
    else
        dispatchMainSync(work);
}

}  // namespace

QString PelmoDownloadFileModel::createPrimaryKey() const
{
    return id.isEmpty() ? url : id;
}

void PelmoDownloadFileModel::setTransportStatusWithKVO(quint64 status)
{
    const auto self = std::static_pointer_cast<QVRJsonModel>(shared_from_this());
    downloadModelOnMain([this, status, self] {
        // The test runs on the main thread together with the change, so two callers cannot both
        // pass it for the same value. The return leaves just this block; the storing below still
        // happens.
        if (status == transportStatus() || transportStatus() == 3)
            return;
        setTransportStatus(status);
        PelmoTransportNotification::postOnMain(PelmoTransportNotification::statusName(), self);
    });
    updateToStorage();
}

void PelmoDownloadFileModel::setTransportProgressWithKVO(float progress)
{
    // Unlike the status, progress is compared on the calling thread, and an equal value skips the
    // storing too.
    if (progress == transportProgress())
        return;
    const auto self = std::static_pointer_cast<QVRJsonModel>(shared_from_this());
    downloadModelOnMain([this, progress, self] {
        setTransportProgress(progress);
        PelmoTransportNotification::postOnMain(PelmoTransportNotification::progressName(), self);
    });
    updateToStorage();
}

void PelmoDownloadFileModel::correctionLaunching()
{
    TransferStorage::failUnfinished(QStringLiteral("PelmoDownloadFileModel"));
}
