/*
 * Answers the questions the file screens share: a record's rights, free space, network kind, the
 * download record for a file and the texts of a row. Rights, free space and network kind each go
 * through a replaceable function kept in a slot, and an empty slot falls back to a default.
 * markMessage writes the download flag to either the discussion or the chat module and then has
 * the matching screens refresh.
 */
#include "FileScreenSupport.h"

#include "Profession/FileTransfer/FileTransferRegistration.h"
#include "Profession/FileTransfer/Model/PelmoDownloadFileModel.h"
#include "Profession/FileTransfer/PelmoFileDownloadModule.h"

#include "Core/Hub/ChatModuleProtocol.h"
#include "Core/Hub/DiscussModuleProtocol.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "foundation/Log.h"
#include "Network/NetworkUtil.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"

#include <QDir>
#include <QPointer>
#include <QStorageInfo>

namespace FileScreenSupport {

namespace {
// The slots are function-local statics, created on first use, so a setter may run during start-up
// without depending on the order in which other statics are built.
FileSystemRecogniser &recogniserSlot()
{
    static FileSystemRecogniser slot;
    return slot;
}
std::function<qint64()> &freeSpaceSlot()
{
    static std::function<qint64()> slot;
    return slot;
}
std::function<bool()> &mobileSlot()
{
    static std::function<bool()> slot;
    return slot;
}
}  // namespace

void setFileSystemRecogniser(FileSystemRecogniser recogniser)
{
    recogniserSlot() = std::move(recogniser);
}

std::optional<FileSystemRights> fileSystemRights(const PelmoFileModel &file)
{
    // With no recogniser installed no record has rights, and the screens treat such files as
    // ordinary ones.
    return recogniserSlot() ? recogniserSlot()(file) : std::nullopt;
}

void setFreeSpace(std::function<qint64()> freeBytes)
{
    freeSpaceSlot() = std::move(freeBytes);
}

qint64 freeBytes()
{
    if (freeSpaceSlot())
        return freeSpaceSlot()();
    return QStorageInfo(QDir::homePath()).bytesAvailable();
}

void setMobileNetwork(std::function<bool()> mobile)
{
    mobileSlot() = std::move(mobile);
}

bool isMobileNetwork()
{
    if (mobileSlot())
        return mobileSlot()();
    return NetworkUtil::networkType() == 2;
}

QString discussReadProgressName()
{
    return QStringLiteral("PelmoDiscussReadProgressNotification");
}

void markMessage(ViewController *screen, const QString &talkId, const QString &dId, bool downloaded,
                 bool delayDiscussNotice)
{
    // A file that was not opened from a message has no talkId, so there is nothing to mark. Text
    // that is not a whole number is dropped just below.
    if (talkId.isEmpty())
        return;
    bool ok = false;
    const qint64 id = talkId.toLongLong(&ok);
    if (!ok)
        return;
    const QString flag = downloaded ? QStringLiteral("2") : QStringLiteral("1");
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    // A dId takes the whole discussion path and returns, so the chat module is not touched. The
    // notice is posted even if there is no discussion module.
    if (!dId.isEmpty()) {
        if (const auto discuss = hub->discussModule())
            discuss->setFileDownloadMark(id, dId, flag);
        const QString name = discussReadProgressName();
        if (!delayDiscussNotice) {
            // Posted synchronously on the main thread, so observers have run before this function
            // returns.
            dispatchMainSync([name] { NotificationCenter::defaultCenter().post(name); });
            return;
        }
        // The wait runs on a background queue, and the notice then hops to the main thread, where
        // screens may be updated.
        dispatchAfter(2000, DispatchQueue::globalQueue(), [name] {
            Log::debug(QStringLiteral("Grand Center Dispatch!"));
            dispatchMainAsync([name] { NotificationCenter::defaultCenter().post(name); });
        });
        return;
    }
    if (const auto chat = hub->chatModule())
        chat->setFileDownloadMark(id, flag);
    if (!screen)
        return;
    if (NavigationController *navigation = screen->navigationController()) {
        const QList<ViewController *> stack = navigation->viewControllers();
        // Index 1 exists only with two or more screens on the stack; with just the root there is
        // nothing to reload.
        if (stack.size() > 1)
            UIViewControllerPelmo::update(stack.at(1));
    }
}

std::shared_ptr<PelmoDownloadFileModel> downloadOf(const std::shared_ptr<PelmoFileModel> &file)
{
    if (!file)
        return nullptr;
    const auto module = FileTransferRegistration::downloadModule();
    // The module's record comes first, as it is the one that can be paused and resumed.
    if (auto record = module ? module->fileDownloading(file->url) : nullptr)
        return record;
    auto announced = std::dynamic_pointer_cast<PelmoDownloadFileModel>(file);
    // The file itself counts only while its status is running; any other status gives null, which
    // callers read as no download.
    return announced && announced->transportStatus() == 1 ? announced : nullptr;
}

QList<std::shared_ptr<PelmoFileModel>> filesFromVariant(const QVariant &value)
{
    // The exact type test keeps merely convertible values out of this branch; they are read
    // element by element through filesIn.
    if (value.canConvert<QList<std::shared_ptr<PelmoFileModel>>>()
        && value.metaType() == QMetaType::fromType<QList<std::shared_ptr<PelmoFileModel>>>())
        return value.value<QList<std::shared_ptr<PelmoFileModel>>>();
    return PelmoFileModel::filesIn(value.toList());
}

QString sizeAndDateText(const PelmoFileModel &file)
{
    return sizeAndDateText(file, file.cdate);
}

QString sizeAndDateText(const PelmoFileModel &file, const QString &cdate)
{
    const QString date = QVRTimeUtil::getTimeStrStyle4(cdate.toLongLong());
    const QString size = file.fileSizeDescription();
    // An empty date text would leave two trailing blanks, so the size then stands alone.
    return date.isEmpty() ? size : QStringLiteral("%1  %2").arg(size, date);
}

QString percentText(const QString &prefix, float progress)
{
    // Rounds to whole percent: 0.456 gives "46%", and 0.996 already gives "100%" before the
    // transfer is complete.
    return prefix + QString::number(double(progress) * 100.0, 'f', 0) + QLatin1Char('%');
}

}  // namespace FileScreenSupport
