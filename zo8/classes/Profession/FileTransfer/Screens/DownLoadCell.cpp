/*
 * Fills one file row and turns its menu entries into calls on the download module. setContentByUrl
 * derives the state text from two sources in a fixed order: the file cache first, then the status
 * of the download record. menuTitles uses the same order, so text and menu must be changed
 * together when a status changes its meaning. Transfer notifications lead back into
 * setContentByUrl, which redraws the row while a download runs. The list controller must be set
 * before the content, because filling a row and starting a download both use it.
 */
#include "DownLoadCell.h"

#include "DownLoadViewController.h"
#include "FileArrowMenu.h"
#include "FilePreviewViewController.h"
#include "FileScreenImages.h"
#include "FileScreenSupport.h"

#include "Core/Controls/FileLogo.h"
#include "Profession/FileTransfer/FileTransferRegistration.h"
#include "Profession/FileTransfer/Model/PelmoDownloadFileModel.h"
#include "Core/Model/File/PelmoTransportNotification.h"
#include "Profession/FileTransfer/PelmoFileDownloadModule.h"

#include "Cache/QVRFileCache.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"

#include "ui/UIStyle.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"


namespace {

// The module is fetched at each use and may be null, so the actions test it before calling.
std::shared_ptr<PelmoFileDownloadModule> cellDownloads()
{
    return FileTransferRegistration::downloadModule();
}

}  // namespace

DownLoadCell::DownLoadCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, QStringLiteral("downLoadCell"), parent)
{
    m_mLogo = new ImageView(contentView());
    m_name = new Label(contentView());
    m_name->setTextFont(UIStyle::font(15));
    m_fileSize = new Label(contentView());
    m_fileSize->setTextColor(QColor(0x99, 0x99, 0x99));
    m_fileSize->setTextFont(UIStyle::font(12));
    m_progress = new Label(contentView());
    m_progress->setTextColor(QColor(0x3A, 0x8E, 0xE6));
    m_progress->setTextFont(UIStyle::font(12));
    m_progress->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_operation = new Button(contentView());
    m_operation->setObjectName(QStringLiteral("operation"));
    m_operation->setImage(QPixmap::fromImage(FileScreenImages::image(QStringLiteral("file_operation"))));
    m_operation->setAction([this] { btnOperation(); });
    // The observer holds a QPointer, so a notification delivered after the row is gone does
    // nothing.
    QPointer<DownLoadCell> self(this);
    auto observe = [self](const Notification &n) {
        if (self)
            self->transferChanged(n);
    };
    NotificationCenter &center = NotificationCenter::defaultCenter();
    m_tokens << center.addObserver(PelmoTransportNotification::statusName(), observe);
    m_tokens << center.addObserver(PelmoTransportNotification::progressName(), observe);
}

DownLoadCell::~DownLoadCell()
{
    // The centre outlives the rows, so each one takes its two observers back.
    for (const auto token : m_tokens)
        NotificationCenter::defaultCenter().removeObserver(token);
}

void DownLoadCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    m_mLogo->setGeometry(12, 10, 40, 40);
    // The right side is measured from the row's width: at 375 the button starts at 331, while the
    // name and the progress text both end at 325.
    m_operation->setGeometry(w - 44, 13, 34, 34);
    m_name->setGeometry(62, 9, w - 62 - 50, 22);
    m_fileSize->setGeometry(62, 33, w - 62 - 140, 18);
    m_progress->setGeometry(w - 150, 33, 100, 18);
}

// Only what is visible is cleared; the file and its record stay until setContentByUrl replaces
// them.
void DownLoadCell::prepareForReuse()
{
    QVRCustomSeparatorCell::prepareForReuse();
    m_mLogo->setImage(QImage());
    m_name->setText(QString());
    m_fileSize->setText(QString());
    m_progress->setText(QString());
}

bool DownLoadCell::fileStored() const
{
    return m_file && QVRFileCache::shareCache().fileCached(m_file->url);
}

void DownLoadCell::setContentByUrl(const std::shared_ptr<PelmoFileModel> &file, const QString &talkId,
                                   const QString &dId)
{
    if (!file)
        return;
    m_file = file;
    m_talkId = talkId;
    m_dId = dId;
    m_name->setText(file->name);
    m_fileSize->setText(FileScreenSupport::sizeAndDateText(*file));
    bool companyFileWithRight = false;
    // A reused row may still have its button hidden by the previous file's rights, so it is shown
    // again before the new rights are read.
    m_operation->show();
    if (const auto rights = FileScreenSupport::fileSystemRights(*file)) {
        // A right of "2" removes the whole action button. Any other value keeps it and only
        // changes the text of a stored file to "下载完成".
        if (rights->isDown == QLatin1String("2"))
            m_operation->hide();
        else
            companyFileWithRight = true;
    }
    FileLogo::setFileLogoImage(m_mLogo, *file, 0);

    // A file in the cache settles the state whatever a download record says, so the record is
    // looked up only after this test.
    if (fileStored()) {
        m_progress->setText(companyFileWithRight ? QStringLiteral("下载完成") : QStringLiteral("点击查看"));
        FileScreenSupport::markMessage(m_containerVC, talkId, dId, true, false);
        return;
    }
    m_downloadRecord = FileScreenSupport::downloadOf(file);
    if (!m_downloadRecord) {
        m_progress->setText(QStringLiteral("未下载"));
        return;
    }
    const float progress = m_downloadRecord->transportProgress();
    switch (m_downloadRecord->transportStatus()) {
    case 0:
        // Status 0 has two readings: with some progress it is shown as a paused download with its
        // percentage, without any as not downloaded.
        m_progress->setText(progress != 0 ? FileScreenSupport::percentText(QStringLiteral("暂停下载 "), progress)
                                          : QStringLiteral("未下载"));
        break;
    case 1:
        m_progress->setText(FileScreenSupport::percentText(QStringLiteral("正在下载 "), progress));
        break;
    // Both statuses read as failed here, but their menus differ: 2 offers a new download and
    // deletion, 3 just the download.
    case 2:
    case 3:
        m_progress->setText(QStringLiteral("下载失败"));
        break;
    case 4:
        m_progress->setText(FileScreenSupport::percentText(QStringLiteral("暂停下载 "), progress));
        break;
    // An unlisted status leaves the label as it was, which is blank after prepareForReuse.
    default:
        break;
    }
}

void DownLoadCell::transferChanged(const Notification &notification)
{
    // Each row hears about all transfers, so the url picks out its own. Records that are not
    // downloads yield null and are ignored.
    const auto record = PelmoTransportNotification::recordOf<PelmoDownloadFileModel>(notification.object);
    if (!record || !m_file || record->url != m_file->url)
        return;
    // The record is itself a file model and becomes the row's m_file, while the message ids are
    // carried over unchanged.
    setContentByUrl(record, m_talkId, m_dId);
}

QStringList DownLoadCell::menuTitles() const
{
    if (fileStored())
        return {QStringLiteral("打开"), QStringLiteral("发送给"), QStringLiteral("重新下载"), QStringLiteral("删除")};
    if (!m_downloadRecord)
        return {QStringLiteral("下载")};
    switch (m_downloadRecord->transportStatus()) {
    case 0:
    case 3:
        return {QStringLiteral("下载")};
    case 1:
        return {QStringLiteral("暂停")};
    case 2:
        return {QStringLiteral("重新下载"), QStringLiteral("删除")};
    case 4:
        return {QStringLiteral("继续下载"), QStringLiteral("删除")};
    default:
        // An empty list makes showFrom open nothing, so the button has no effect for an unlisted
        // status.
        return {};
    }
}

void DownLoadCell::btnOperation()
{
    QList<FileArrowMenu::Item> items;
    QPointer<DownLoadCell> self(this);
    // The menu belongs to the window, not to the row, and can outlast it; each entry therefore
    // checks the QPointer before calling its method.
    auto run = [self](void (DownLoadCell::*action)()) {
        return [self, action] {
            if (self)
                (self.data()->*action)();
        };
    };
    // Entries are matched by their exact text. The last branch takes both "下载" and "继续下载", and
    // would also take a new title from menuTitles that has no branch of its own.
    for (const QString &title : menuTitles()) {
        if (title == QStringLiteral("打开"))
            items.append({title, run(&DownLoadCell::openAction)});
        else if (title == QStringLiteral("发送给"))
            items.append({title, run(&DownLoadCell::sendToAction)});
        else if (title == QStringLiteral("重新下载"))
            items.append({title, run(&DownLoadCell::downloadAgainAction)});
        else if (title == QStringLiteral("删除"))
            items.append({title, run(&DownLoadCell::deleteAction)});
        else if (title == QStringLiteral("暂停"))
            items.append({title, run(&DownLoadCell::pauseAction)});
        else
            items.append({title, run(&DownLoadCell::downloadAction)});
    }
    FileArrowMenu::showFrom(m_operation, items);
}

void DownLoadCell::downloadAction()
{
    const auto module = cellDownloads();
    if (!module || !m_file)
        return;
    // A known record is passed back to the module so that its transfer goes on. Without one the
    // module creates it, with the list's source, or 0 when the row has no list.
    if (m_downloadRecord)
        module->downloadFile(m_downloadRecord);
    else
        m_downloadRecord = module->downLoadFile(m_file, m_containerVC ? m_containerVC->source : 0);
}

void DownLoadCell::pauseAction()
{
    if (!m_downloadRecord || m_downloadRecord->transportStatus() == 3)
        return;
    // The text changes at once, without waiting for the module's notification.
    m_progress->setText(
        FileScreenSupport::percentText(QStringLiteral("暂停下载 "), m_downloadRecord->transportProgress()));
    if (const auto module = cellDownloads())
        module->pauseFile(m_downloadRecord);
}

void DownLoadCell::deleteAction()
{
    if (const auto module = cellDownloads())
        module->deleteFile(m_file);
    FileScreenSupport::markMessage(m_containerVC, m_talkId, m_dId, false, false);
    m_progress->setText(QStringLiteral("未下载"));
    // Dropping the record makes the next downloadAction ask the module for a new one.
    m_downloadRecord.reset();
}

void DownLoadCell::downloadAgainAction()
{
    // Deletion must come first: it resets the record, and downloadAction would otherwise continue
    // the old one.
    deleteAction();
    downloadAction();
}

void DownLoadCell::openAction()
{
    DownLoadViewController *list = m_containerVC;
    if (!list || !m_file)
        return;
    // Stored media gets the first try; only when openStoredMedia declines does the list's document
    // preview take over.
    if (!FilePreviewViewController::openStoredMedia(m_file, list))
        list->previewFile(m_file);
}

void DownLoadCell::sendToAction()
{
    if (!m_containerVC)
        return;
    ViewController *picker =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ExteriorShareRootViewController"));
    if (!picker)
        return;
    // The file is handed over before the picker is presented, as a property found by name.
    picker->setProperty("sendTalkData", QVariant::fromValue(m_file));
    m_containerVC->presentViewController(new BaseNavViewController(picker), true);
}
