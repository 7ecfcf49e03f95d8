#include "FileSystemRegistration.h"

#include "Choosers/RemoteFileSelectViewController.h"
#include "Choosers/SelectSingleFileTool.h"
#include "FileSystemMessageHandle.h"
#include "Model/FileSystemFileData.h"
#include "Screens/DeletedFileScreens.h"
#include "Screens/FileAuthMemberListViewController.h"
#include "Screens/FileAuthorityViewController.h"
#include "Screens/FileEditHistoryViewController.h"
#include "Screens/FileManagersViewController.h"
#include "Screens/FileSystemDocumentNameEdit.h"
#include "Screens/FileSystemViewController.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/FileTransfer/Screens/FileScreenSupport.h"

static void initFileSystemImages()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(FileSystemImages);
        return true;
    }();
    Q_UNUSED(done)
}

void FileSystemRegistration::registerWithHub()
{
    PelmoMainModule::registerMessageHandleFactory(PelmoMainModule::MessageHandleSlot::FileSystem,
                                                  [] { return std::make_shared<FileSystemMessageHandle>(); });
}

void FileSystemRegistration::registerScreens()
{
    initFileSystemImages();
    ControllerManager::registerScreen<FileSystemViewController>(FileSystemViewController::kIdentifier);
    ControllerManager::registerScreen<FileSystemDocumentNameEdit>(FileSystemDocumentNameEdit::kIdentifier);
    ControllerManager::registerScreen<ManageViewController>(ManageViewController::kIdentifier);
    ControllerManager::registerScreen<DeletedFileListViewController>(DeletedFileListViewController::kIdentifier);
    ControllerManager::registerScreen<FileAuthorityViewController>(FileAuthorityViewController::kIdentifier);
    ControllerManager::registerScreen<FileAuthMemberListViewController>(FileAuthMemberListViewController::kIdentifier);
    ControllerManager::registerScreen<FileManagersViewController>(FileManagersViewController::kIdentifier);
    ControllerManager::registerScreen<FileEditHistoryViewController>(FileEditHistoryViewController::kIdentifier);
    ControllerManager::registerScreen<RemoteFileSelectViewController>(RemoteFileSelectViewController::kIdentifier);
    ControllerManager::registerScreen<FileSelectRootViewController>(FileSelectRootViewController::kIdentifier);
    // "文件" of the source sheets now offers the server's files beside the device's.
    SelectSingleFileTool::install();
    FileScreenSupport::setFileSystemRecogniser(
        [](const PelmoFileModel &file) -> std::optional<FileScreenSupport::FileSystemRights> {
            const auto *entry = dynamic_cast<const FileSystemFileData *>(&file);
            if (!entry)
                return std::nullopt;
            return FileScreenSupport::FileSystemRights{entry->isDown, !entry->isManager.isEmpty()};
        });
}
