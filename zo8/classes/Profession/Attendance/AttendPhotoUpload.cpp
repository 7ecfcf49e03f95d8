/*
 * Sends a batch of photos through the upload module and reports the outcome to the caller exactly
 * once, as comma-joined file ids or as a failure.
 */
#include "AttendPhotoUpload.h"

#include "Core/Model/File/PelmoFileModel.h"
#include "Core/Network/ServiceParam.h"
#include "Profession/FileTransfer/FileTransferRegistration.h"
#include "Profession/FileTransfer/PelmoFileUploadModule.h"

#include <memory>

void AttendPhotoUpload::upload(const QVariantList &items, const QString &coId, Done done)
{
    const auto module = FileTransferRegistration::uploadModule();
    if (!module || items.isEmpty()) {
        done(false, QString());
        return;
    }
    // Shared with the callback, which can run during uploadFiles or long after this method has
    // returned.
    auto reported = std::make_shared<bool>(false);
    const auto records = module->uploadFiles(
        items, ServiceParam::param(kUploadRequest, coId), kSource,
        [reported, done](bool success, const QList<PelmoFileModelPtr> &files) {
            if (*reported)
                return;
            *reported = true;
            QVariantList list;
            for (const PelmoFileModelPtr &file : files)
                list << QVariant::fromValue(file);
            done(success, success ? PelmoFileModel::getFileIds(list) : QString());
        });
    // No records means nothing was accepted; the flag is checked as well because the callback may
    // already have reported that.
    if (records.isEmpty() && !*reported) {
        *reported = true;
        done(false, QString());
    }
}
