#include "FileTransferRegistration.h"

#include "Model/PelmoFileModel.h"
#include "PelmoFileDownloadModule.h"
#include "PelmoFileURLConvert.h"
#include "PelmoFileUploadConfiguration.h"
#include "PelmoFileUploadModule.h"

#include "Cache/QVRFileCache.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Image/QVRImageDownloader.h"
#include "Network/QVRDownloadFileModule.h"
#include "Network/QVRUploadFileModule.h"

void FileTransferRegistration::configureSharedModules()
{
    const auto upload = QVRUploadFileModule::shareModule();
    upload->setConfigure(std::make_shared<PelmoFileUploadConfiguration>());
    upload->setResponseClass(&PelmoResponseModel::staticMetaObject);

    const auto download = QVRDownloadFileModule::shareModule();
    download->setConvertor(std::make_shared<PelmoFileURLConvert>());
    download->setFileClass(&PelmoFileModel::staticMetaObject);

    QVRImageDownloader &images = QVRImageDownloader::shareDownLoader();
    images.setConvertor(std::make_shared<PelmoFileURLConvert>());
    images.setFileCache(
        std::shared_ptr<QVRCacheProtocol>(&QVRFileCache::shareCache(), [](QVRCacheProtocol *) {}));
}

void FileTransferRegistration::registerWithHub()
{
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::FileUpload, [](PelmoMainModule &hub) {
        configureSharedModules();
        hub.setFileUploadModule(std::make_shared<PelmoFileUploadModule>());
    });
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::FileDownload, [](PelmoMainModule &hub) {
        hub.setFileDownloadModule(std::make_shared<PelmoFileDownloadModule>());
    });
}

std::shared_ptr<PelmoFileUploadModule> FileTransferRegistration::uploadModule()
{
    return std::dynamic_pointer_cast<PelmoFileUploadModule>(PelmoMainModule::mainModule()->fileUploadModule());
}

std::shared_ptr<PelmoFileDownloadModule> FileTransferRegistration::downloadModule()
{
    return std::dynamic_pointer_cast<PelmoFileDownloadModule>(PelmoMainModule::mainModule()->fileDownloadModule());
}
