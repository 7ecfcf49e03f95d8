/*
 * Connects the file system to the rest of the program. registerWithHub sets up how an interrupted
 * filing is found again on the server and which handler takes file-system messages.
 * registerScreens makes the screens available by identifier, plugs the file chooser into the
 * source sheets and tells the general file screens how to read the rights of a file-system entry.
 */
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
#include "Core/Model/File/PelmoUploadFileModel.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/ServiceParam.h"
#include "Profession/Message/Sender/OutboxSentLookup.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/FileTransfer/Screens/FileScreenSupport.h"

// Resources linked in from a static library have to be initialised by name before their images can
// be found. The static local does this once, however often the function is called.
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
    // A file put into a folder and cut off before its answer: the folder
    // lists it under its name, put there by the member after the send began.
    OutboxSentLookup::Match filed;
    filed.requestCode = int(FileSystemViewController::kFileIntoFolderRequest);
    filed.listCode = int(FileSystemViewController::kListRequest);
    // Builds the listing to search from the saved request: its classifyId becomes the folder, and
    // its documentType fills both ownType and classifyType. Only the first 100 entries are asked
    // for.
    filed.list = [](ServiceParam &param, const QJsonObject &request) {
        const QString type = OutboxSentLookup::textOf(request.value("documentType"));
        param.put(QStringLiteral("docParentId"), OutboxSentLookup::textOf(request.value("classifyId")));
        param.put(QStringLiteral("ownType"), type);
        param.put(QStringLiteral("classifyType"), type);
        param.put(QStringLiteral("page"), QStringLiteral("1"));
        param.setSize(100);
    };
    // A listed file counts as the one sent only if the member matches too, as another member may
    // have filed the same name.
    filed.same = {{QStringLiteral("mid"), QStringLiteral("mid")}};
    filed.madeAt = QStringLiteral("cdate");
    // Compares the listed name with the last part of each address in the request. With fiUrls
    // "a/b/plan.pdf,a/c/photo.png" the names tried are "plan.pdf" and "photo.png". If neither
    // fits, the name of the entry's first upload decides, and an entry without an upload does not
    // match.
    filed.also = [](const QJsonObject &file, const QJsonObject &request, const PelmoMsgSenderModel &entry) {
        const QString name = OutboxSentLookup::textOf(file.value("docName"));
        for (const QString &key : OutboxSentLookup::textOf(request.value("fiUrls")).split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (key.section(QLatin1Char('/'), -1).trimmed() == name)
                return true;
        const auto upload = entry.firstFile();
        return upload && upload->name.trimmed() == name;
    };
    // A server address is filed without an outbox kind of its own.
    OutboxSentLookup::install(FileSystemViewController::kUploadListType, filed);
    // Both kinds use the same rule, so a change to filed before these two calls affects uploads
    // and filed addresses alike.
    OutboxSentLookup::install(0, filed);
    // The factory only creates the handler when it is called, so nothing is built at registration.
    PelmoMainModule::registerMessageHandleFactory(PelmoMainModule::MessageHandleSlot::FileSystem,
                                                  [] { return std::make_shared<FileSystemMessageHandle>(); });
}

void FileSystemRegistration::registerScreens()
{
    // Comes first, so the images are in place before any of the screens below can be opened.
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
    // Lets the general file screens ask for rights without knowing FileSystemFileData. A file of
    // another type gives nullopt, which is different from an entry without rights. For an entry
    // the answer holds isDown as it stands and, as a flag, whether isManager has any text at all:
    // even "0" would count as true.
    FileScreenSupport::setFileSystemRecogniser(
        [](const PelmoFileModel &file) -> std::optional<FileScreenSupport::FileSystemRights> {
            const auto *entry = dynamic_cast<const FileSystemFileData *>(&file);
            if (!entry)
                return std::nullopt;
            return FileScreenSupport::FileSystemRights{entry->isDown, !entry->isManager.isEmpty()};
        });
}
