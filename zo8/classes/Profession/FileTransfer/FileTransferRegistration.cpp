/*
 * Hands the hub makers that build the upload and download modules, and gives the picture viewer a
 * way to upload. Registration itself builds no module: the set-up of the shared modules runs when
 * the hub calls the upload maker. The two getters lead back from the hub to the concrete module
 * classes.
 */
#include "FileTransferRegistration.h"

#include "Core/Model/File/PelmoFileModel.h"
#include "FileAuthManager.h"
#include "PelmoFileDownloadModule.h"
#include "Core/Network/PelmoFileURLConvert.h"
#include "PelmoFileUploadConfiguration.h"
#include "PelmoFileUploadModule.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Image/QVRImageDownloader.h"
#include "Network/QVRDownloadFileModule.h"
#include "Network/QVRUploadFileModule.h"
#include "component/control/attach/ImageViewers.h"

void FileTransferRegistration::configureSharedModules()
{
    // The hub has set the upload answer class and the image loader's cache.
    QVRUploadFileModule::shareModule()->setConfigure(std::make_shared<PelmoFileUploadConfiguration>());

    const auto download = QVRDownloadFileModule::shareModule();
    // The download converter asks its question at the moment it needs the answer, so it sees the
    // member and the stored right of that time, not those of start-up.
    auto convert = std::make_shared<PelmoFileURLConvert>();
    // The preview screen remembers a fetch without the download right
    // before it starts: that file is only to be looked at.
    convert->setViewOnly([](const QString &fileKey) {
        const PelmoMainModule *hub = PelmoMainModule::mainModule();
        return hub && FileAuthManager::fetchedToView(hub->mid(), fileKey);
    });
    download->setConvertor(convert);
    download->setFileClass(&PelmoFileModel::staticMetaObject);

    // The image loader gets a converter of its own, without the view-only question.
    QVRImageDownloader::shareDownLoader().setConvertor(std::make_shared<PelmoFileURLConvert>());
}

void FileTransferRegistration::registerWithHub()
{
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::FileUpload, [](PelmoMainModule &hub) {
        // The shared modules are configured before the upload module is constructed.
        configureSharedModules();
        hub.setFileUploadModule(std::make_shared<PelmoFileUploadModule>());
    });
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::FileDownload, [](PelmoMainModule &hub) {
        hub.setFileDownloadModule(std::make_shared<PelmoFileDownloadModule>());
    });
    KDImageLookViewController::setPictureUpload([](const QVariant &picture, const std::shared_ptr<ServiceParam> &param,
                                                   int source, KDImageLookViewController::PictureUploadDone done) {
        // The module is looked up at each call, since none exists yet when this is registered. On
        // false, done has not been taken over and will not be called from here.
        const auto upload = uploadModule();
        if (!upload)
            return false;
        upload->uploadUnknownFile(picture, param, source, std::move(done));
        return true;
    });
}

std::shared_ptr<PelmoFileUploadModule> FileTransferRegistration::uploadModule()
{
    // The hub holds the module by its protocol type; a module of another class gives null here.
    return std::dynamic_pointer_cast<PelmoFileUploadModule>(PelmoMainModule::mainModule()->fileUploadModule());
}

std::shared_ptr<PelmoFileDownloadModule> FileTransferRegistration::downloadModule()
{
    return std::dynamic_pointer_cast<PelmoFileDownloadModule>(PelmoMainModule::mainModule()->fileDownloadModule());
}
