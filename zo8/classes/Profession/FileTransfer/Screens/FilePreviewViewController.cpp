/*
 * Opens files held in the shared file cache and runs the screen that downloads, previews, forwards
 * and deletes one file. viewDidLoad builds the widgets, and setContentByUrl then renders the
 * current record and is run again for each transfer notification with the same url, so it is the
 * one place where rights, cache state and transfer status turn into button titles and progress. A
 * click goes back the other way: buttonClick reads the title, and downloads pass through
 * checkAndDownload and startDownload to the download module. The cache is asked before the
 * download record, so a stored file wins over whatever status its record has. m_url,
 * m_downloadData and m_hasDownAuth are shared by nearly all of these steps.
 */
#include "FilePreviewViewController.h"

#include "FileScreenImages.h"
#include "FileScreenSupport.h"

#include "Profession/FileTransfer/FileAuthManager.h"
#include "Core/Controls/FileLogo.h"
#include "Profession/FileTransfer/FileTransferRegistration.h"
#include "Profession/FileTransfer/Model/PelmoDownloadFileModel.h"
#include "Core/Model/File/PelmoTransportNotification.h"
#include "Profession/FileTransfer/PelmoFileDownloadModule.h"
#include "Profession/Voice/PlayAudio.h"
#include "Core/Controls/QVRBasePupopItem.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "component/control/attach/QVRShowFileCells.h"

#include "Cache/QVRFileCache.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRScreen.h"
#include "utils/ViewUtil.h"

#include "services/DocumentOpener.h"
#include "foundation/Log.h"
#include "ui/UIStyle.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/MoviePlayerViewController.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/Window.h"

#include <QFileInfo>
#include <QProgressBar>
#include <QUrl>

namespace {

// The longer text is the label's default from viewDidLoad, shown when the file is stored and can
// go to another application. The short one replaces it where the member has no way to open the
// file.
const QString kPromptTwoLines = QStringLiteral("佩莫暂不支持打开该文件\n你可以用其他应用打开");
const QString kPromptShort = QStringLiteral("佩莫暂不支持打开该文件");

std::shared_ptr<PelmoFileDownloadModule> downloads()
{
    return FileTransferRegistration::downloadModule();
}

// The cache key is the record's url, so a download record and the original record with the same
// url lead to the same stored file.
QString cachedPath(const PelmoFileModel &file)
{
    return QVRFileCache::shareCache().filePathForKey(file.url);
}

QString loginMid()
{
    return PelmoMainModule::mainModule()->mid();
}

}  // namespace

FilePreviewViewController::FilePreviewViewController(QWidget *parent) : BaseViewController(parent) {}

FilePreviewViewController::~FilePreviewViewController()
{
    // Without this each closed screen would leave its two observers behind in the shared center.
    // The list is empty if the view never loaded.
    for (const auto token : m_tokens)
        NotificationCenter::defaultCenter().removeObserver(token);
}

// --- class operations

bool FilePreviewViewController::cachedFile(const PelmoFileModel *file)
{
    return file && QVRFileCache::shareCache().fileCached(file->url);
}

bool FilePreviewViewController::canPreviewFile(const PelmoFileModel *file)
{
    // A missing record or an empty name counts as not previewable, so callers may pass a null
    // pointer.
    if (!file || file->name.isEmpty())
        return false;
    // The text after the last dot decides: "a.b.pdf" gives "pdf", and a name without a dot gives
    // an empty extension, which matches nothing. The list is compared in lower case as written,
    // while jpg is compared without regard to case, so "IMG.JPG" passes.
    const qsizetype dot = file->name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : file->name.mid(dot + 1);
    static const QStringList exact = {"doc", "docx", "dot", "ppt", "pptx", "xls", "xlsx",
                                      "txt", "pdf", "mp4", "3gp", "png"};
    return exact.contains(ext) || ext.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0;
}

// Static way in for other screens. It does not look into the cache itself, so the caller must
// already know that the file is stored; the member function of the same name makes that check.
void FilePreviewViewController::previewFile(const std::shared_ptr<PelmoFileModel> &file, ViewController *host)
{
    if (!host) {
        ProgressHUD::showToast(Window::keyWindow(), QStringLiteral("未指定控制器"));
        return;
    }
    if (!file) {
        ProgressHUD::showToast(Window::keyWindow(), QStringLiteral("未选择文件"));
        return;
    }
    if (openStoredMedia(file, host))
        return;
    // A record that the file system does not recognise has no rights value and keeps the browser's
    // menu. An isDown of "2" hides it, since the member may not download the file.
    const auto rights = FileScreenSupport::fileSystemRights(*file);
    openStoredDocument(file, host, file->name, rights && rights->isDown.toInt() == 2, false);
}

// Returns true when the kind of file is dealt with here, and callers then stop. False sends them
// on to openStoredDocument.
bool FilePreviewViewController::openStoredMedia(const std::shared_ptr<PelmoFileModel> &file, ViewController *host)
{
    if (!file || !host)
        return false;
    const QString path = cachedPath(*file);
    switch (file->fileType()) {
    case 3: {
        auto *player = new MoviePlayerViewController(QUrl::fromLocalFile(path));
        player->prepareToPlay();
        player->setGeometry(host->rect());
        host->presentViewController(player, true);
        return true;
    }
    case 1: {
        ViewController *viewer =
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("KDImageLookViewController"));
        // Still true although nothing opened: the file is a picture, and false would send it on to
        // the document browser.
        if (!viewer)
            return true;
        // The picture viewer is given the url, unlike the player and the voice playback, which get
        // the local path.
        viewer->setProperty("bigUrl", file->url);
        viewer->navigationItem()->setTitle(file->name);
        if (NavigationController *navigation = host->navigationController())
            navigation->pushViewController(viewer, true);
        else
            host->presentViewController(viewer, true);
        return true;
    }
    case 2:
        PlayAudio::sharePlayAudio()->play(path, {});
        return true;
    default:
        return false;
    }
}

void FilePreviewViewController::openStoredDocument(const std::shared_ptr<PelmoFileModel> &file, ViewController *host,
                                                   const QString &title, bool hideMenu, bool animated)
{
    if (!file || !host)
        return;
    // Screens are created by identifier and filled through properties, so the property names here
    // must match those the browser declares.
    ViewController *browser =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("BrowseViewController"));
    if (!browser)
        return;
    if (hideMenu)
        browser->setProperty("hideRightButton", true);
    browser->setProperty("labelTitle", title);
    browser->setProperty("fileUrl", QFileInfo(cachedPath(*file)).absoluteFilePath());
    browser->setProperty("file", QVariant::fromValue(file));
    // The animated argument counts for the push alone; a host without a navigation stack presents
    // the browser with animation in either case.
    if (NavigationController *navigation = host->navigationController())
        navigation->pushViewController(browser, animated);
    else
        host->presentViewController(browser, true);
}

// --- inputs

QVariant FilePreviewViewController::urlVariant() const
{
    // Returns the record the screen was opened with, because setContentByUrl replaces m_url with
    // download records. Reading the property therefore gives back what was set.
    return QVariant::fromValue(m_openedWith ? m_openedWith : m_url);
}

void FilePreviewViewController::setUrlVariant(const QVariant &value)
{
    // The single value is wrapped in a list to reuse the list reader. If no record comes out of
    // it, the url is cleared to null.
    const auto files = FileScreenSupport::filesFromVariant(QVariantList{value});
    setUrl(files.isEmpty() ? nullptr : files.first());
}

QVRShortcutsPupopViewController *FilePreviewViewController::pupopView() const
{
    return m_pupopView.data();
}

bool FilePreviewViewController::hasRightButton() const
{
    return navigationItem()->rightBarButtonItem() != nullptr;
}

// --- screen

void FilePreviewViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setStyleSheet(QStringLiteral("background:#F2F2F2;"));
    m_logo = new ImageView(this);
    m_name = new Label(this);
    m_name->setTextAlignment(Qt::AlignCenter);
    m_name->setNumberOfLines(2);
    m_name->setTextFont(UIStyle::font(16));
    m_size = new Label(this);
    m_size->setTextAlignment(Qt::AlignCenter);
    m_size->setTextColor(QColor(0x99, 0x99, 0x99));
    m_promptLabel = new Label(this);
    m_promptLabel->setTextAlignment(Qt::AlignCenter);
    m_promptLabel->setNumberOfLines(0);
    m_promptLabel->setTextColor(QColor(0x88, 0x88, 0x88));
    m_promptLabel->hide();
    m_downloadBtn = new Button(this);
    m_downloadBtn->setObjectName(QStringLiteral("downloadBtn"));
    m_downloadBtn->setTitle(QStringLiteral("下载"));
    m_progressBackView = new QWidget(this);
    m_progressBackView->hide();
    m_progress = new QProgressBar(m_progressBackView);
    // The bar counts in thousandths, so a progress of 0.437 is set as 437.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setStyleSheet(QStringLiteral("QProgressBar{border:none;border-radius:3px;background:#DDDDDD;}"
                                             "QProgressBar::chunk{border-radius:3px;background:#3A8EE6;}"));
    m_progressLabel = new Label(m_progressBackView);
    m_progressLabel->setTextAlignment(Qt::AlignCenter);
    m_progressLabel->setTextColor(QColor(0x66, 0x66, 0x66));
    m_pauseBtn = new Button(m_progressBackView);
    m_pauseBtn->setObjectName(QStringLiteral("pauseBtn"));
    m_pauseBtn->setImage(QPixmap::fromImage(FileScreenImages::image(QStringLiteral("file_pause"))));
    // Image insets of 5 points on each side.
    m_pauseBtn->setContentEdgeInsets(QMargins(5, 5, 5, 5));
    m_pauseBtn->setAction([this] { pauseAction(); });

    m_promptLabel->setText(kPromptTwoLines);
    // On a 320 wide screen layoutViews divides these shifts by four: the icon moves down 30 (120 /
    // 4) and the button up 20 (-80 / 4).
    if (QVRScreen::width() == 320) {
        m_buttonYDelta = -80;
        m_logoYDelta = 120;
    }
    if (m_url) {
        // Must come before setContentByUrl, which reads m_canPreview to choose titles and
        // visibility. It is worked out once here, and later download records do not change it.
        m_canPreview = canPreviewFile(m_url.get());
        setContentByUrl(m_url);
    }
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("文件预览"));
    ViewUtil::setBtnBigBg(m_downloadBtn);
    m_downloadBtn->setTitleColor(Qt::white);
    // The automatic start is skipped on a mobile network and for a file already in the cache. It
    // still runs through checkAndDownload, so rights and free space are tested as for a click.
    if (autoDownLoad && !FileScreenSupport::isMobileNetwork() && !(m_url && cachedFile(m_url.get()))) {
        m_progressBackView->show();
        downloadAction();
    }
    // The bar drawn three times as thick.
    m_progress->setFixedHeight(6);
    m_downloadBtn->setAction([this] { buttonClick(); });
    // The observers hold a guarded pointer instead of the bare object, so a notification delivered
    // after the screen is gone does nothing.
    QPointer<FilePreviewViewController> self(this);
    auto observe = [self](const Notification &n) {
        if (self)
            self->transferChanged(n);
    };
    NotificationCenter &center = NotificationCenter::defaultCenter();
    m_tokens << center.addObserver(PelmoTransportNotification::statusName(), observe);
    m_tokens << center.addObserver(PelmoTransportNotification::progressName(), observe);
    layoutViews();
}

void FilePreviewViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutViews();
}

void FilePreviewViewController::layoutViews()
{
    // A resize can arrive before viewDidLoad has created the widgets; the icon is the first of
    // them and stands for all.
    if (!m_logo)
        return;
    const int w = width();
    // Everything hangs from the icon's top. With width 360 and no shifts the icon sits at x 140, y
    // 90, the name at y 182, the size at 228 and the prompt at 270.
    const int logoTop = 90 + m_logoYDelta / 4;
    m_logo->setGeometry((w - 80) / 2, logoTop, 80, 80);
    m_name->setGeometry(20, logoTop + 92, w - 40, 44);
    m_size->setGeometry(20, logoTop + 138, w - 40, 20);
    m_promptLabel->setGeometry(20, logoTop + 180 + m_promptTop / 2, w - 40, 48);
    // The button keeps near the bottom but never climbs into the texts. With no shifts a height of
    // 640 gives max(330, 500) = 500, and a height of 400 gives max(330, 260) = 330.
    const int buttonTop = qMax(logoTop + 240, height() - 140 + m_buttonYDelta / 4);
    m_downloadBtn->setGeometry(30, buttonTop, w - 60, 44);
    m_progressBackView->setGeometry(20, buttonTop - 10, w - 40, 64);
    m_progress->setGeometry(0, 14, m_progressBackView->width() - 40, 6);
    m_pauseBtn->setGeometry(m_progressBackView->width() - 34, 2, 34, 34);
    m_progressLabel->setGeometry(0, 30, m_progressBackView->width() - 40, 24);
}

void FilePreviewViewController::showPrompt(const QString &text, bool moveUp)
{
    // A null text keeps what the label already says.
    if (!text.isNull())
        m_promptLabel->setText(text);
    m_promptLabel->show();
    if (moveUp) {
        // layoutViews halves this value, so the prompt moves up by 40 pixels. The new position
        // takes effect only through the layout call that follows.
        m_promptTop = -80;
        layoutViews();
    }
}

void FilePreviewViewController::transferChanged(const Notification &notification)
{
    // Status and progress notices of all transfers arrive here. Those for another url are dropped,
    // and so are objects that are not download records.
    const auto record = PelmoTransportNotification::recordOf<PelmoDownloadFileModel>(notification.object);
    if (!record || !m_url || record->url != m_url->url)
        return;
    setContentByUrl(record);
}

void FilePreviewViewController::setContentByUrl(const std::shared_ptr<PelmoFileModel> &file)
{
    // The button doubles as the sign that viewDidLoad has built the widgets; before that there is
    // nothing to render into.
    if (!file || !m_downloadBtn)
        return;
    // A download record stands for the file from then on, stamped with the
    // time of the download: the date shown stays the file's own.
    if (!m_fileDate)
        m_fileDate = file->cdate;
    // From here on the button and menu actions work on the newest record, which has to be set
    // before the code below, since a preview may start from it.
    m_url = file;
    m_name->setText(file->name);
    m_size->setText(FileScreenSupport::sizeAndDateText(*file, *m_fileDate));

    if (const auto rights = FileScreenSupport::fileSystemRights(*file)) {
        // Remembers that the rights were once known. A download record that replaces the file may
        // not be recognised by the file system, and without this flag the else branch would then
        // grant the download right to a member who lacks it.
        m_fileSystemDefined = true;
        if (rights->isDown == QLatin1String("1") || !rights->hasManager) {
            m_hasDownAuth = true;
            m_downloadBtn->setTitle(QStringLiteral("下载"));
        } else if (canPreviewFile(file.get())) {
            m_hasDownAuth = false;
            m_downloadBtn->setTitle(QStringLiteral("预览"));
        } else {
            m_hasDownAuth = false;
            m_downloadBtn->hide();
            showPrompt(kPromptShort, true);
        }
    } else {
        if (!m_fileSystemDefined)
            m_hasDownAuth = true;
        m_downloadBtn->setTitle(QStringLiteral("下载"));
    }
    // Progress renders come often; the one menu button stays.
    if (!hasRightButton())
        setRightButton();
    FileLogo::setFileLogoImage(m_logo, *file, 0);

    // A stored file is finished here and returns before any download record is looked up.
    if (cachedFile(file.get())) {
        // m_tempDownloaded is set when this screen has seen the transfer running. The file then
        // opens by itself on completion, while a file that was already stored on entry waits for a
        // click.
        if (m_tempDownloaded && m_canPreview)
            previewFile(file);
        m_progressBackView->hide();
        bool buttonShown = true;
        if (m_canPreview) {
            m_downloadBtn->setTitle(QStringLiteral("预览"));
        } else if (m_hasDownAuth) {
            m_downloadBtn->setTitle(QStringLiteral("用其他应用打开"));
            m_promptLabel->show();
        } else {
            buttonShown = false;
            m_promptLabel->show();
        }
        // Marks the carrying message as downloaded. The last argument delays the discussion
        // notice, as the file may be opening at this moment.
        FileScreenSupport::markMessage(this, talkId, dId, true, true);
        m_downloadBtn->setVisible(buttonShown && !(m_canPreview && m_tempDownloaded));
        return;
    }

    // Looked up again at each render, so startDownload resumes the current record and pauseAction
    // checks its status. Null means that no transfer is known for the file.
    m_downloadData = FileScreenSupport::downloadOf(file);
    if (!m_downloadData) {
        m_progressBackView->hide();
        if (m_hasDownAuth) {
            m_downloadBtn->show();
            m_downloadBtn->setTitle(QStringLiteral("下载"));
        } else if (m_canPreview) {
            // Offered although nothing is stored yet: buttonClick finds the cache empty and
            // downloads first.
            m_downloadBtn->show();
            m_downloadBtn->setTitle(QStringLiteral("预览"));
        } else {
            m_downloadBtn->hide();
            showPrompt(kPromptShort, true);
            // Takes away the menu button set further up, because with no right and no stored file
            // the menu would have no entries.
            navigationItem()->setRightBarButtonItem(nullptr);
        }
        return;
    }
    const float progress = m_downloadData->transportProgress();
    const QString parts = QStringLiteral("(%1/%2)").arg(file->fileSizeDescriptionOfPercent(progress),
                                                        file->fileSizeDescription());
    // The labels show the meaning of the values: 0 waiting, 1 running, 2 failed, 3 finished, 4
    // paused.
    switch (m_downloadData->transportStatus()) {
    case 0:
        m_downloadBtn->show();
        m_progressBackView->show();
        if (progress == 0) {
            m_progress->setValue(0);
            m_progressLabel->setText(QStringLiteral("未开始"));
        } else {
            m_progress->setValue(int(progress * 1000));
            m_progressLabel->setText(QStringLiteral("未开始下载...") + parts);
        }
        break;
    case 1:
        // Lets the cache branch above open the file once the transfer is complete.
        m_tempDownloaded = true;
        m_progressBackView->show();
        m_progress->setValue(int(progress * 1000));
        m_progressLabel->setText(QStringLiteral("正在下载...") + parts);
        // While the transfer runs, the small pause button in the progress area takes the place of
        // the main one.
        m_downloadBtn->hide();
        m_downloadBtn->setTitle(QStringLiteral("暂停"));
        break;
    case 2:
        ProgressHUD::showToast(this, QStringLiteral("下载失败，请重试"));
        m_progress->setValue(0);
        m_progressBackView->hide();
        m_downloadBtn->show();
        m_downloadBtn->setTitle(QStringLiteral("重新下载"));
        break;
    case 3:
        // A finished record gets this far only if the cache did not hold the file when it was
        // asked above.
        m_progressBackView->hide();
        m_downloadBtn->show();
        m_downloadBtn->setTitle(QStringLiteral("预览"));
        if (!m_hasDownAuth)
            previewFile(m_url);
        break;
    case 4:
        m_progressBackView->show();
        m_progress->setValue(int(progress * 1000));
        m_progressLabel->setText(QStringLiteral("暂停下载...") + parts);
        m_downloadBtn->show();
        m_downloadBtn->setTitle(QStringLiteral("继续下载"));
        break;
    default:
        break;
    }
}

void FilePreviewViewController::buttonClick()
{
    // The title is the button's state: setContentByUrl and the actions write it and this chain
    // reads it. Changing or translating a title in one place without the other leaves the button
    // without effect.
    const QString title = m_downloadBtn->titleForState(Button::Normal);
    if (title == QStringLiteral("下载") || title == QStringLiteral("继续下载")) {
        downloadAction();
    } else if (title == QStringLiteral("预览")) {
        // A member without the download right also gets this title. If the file is not stored, the
        // click downloads it, the running status sets m_tempDownloaded, and the file opens when it
        // reaches the cache.
        if (m_hasDownAuth || cachedFile(m_url.get()))
            previewFile(m_url);
        else
            downloadAction();
    } else if (title == QStringLiteral("重新下载")) {
        // The same checks and right memory as a first download.
        checkAndDownload(true);
    } else if (title == QStringLiteral("暂停")) {
        pauseAction();
    } else if (title == QStringLiteral("用其他应用打开")) {
        openInOtherApp(m_url);
    }
}

void FilePreviewViewController::downloadAction()
{
    checkAndDownload(false);
}

void FilePreviewViewController::checkAndDownload(bool fresh)
{
    if (!m_url)
        return;
    // With neither a viewer nor the download right the stored file would be of no use to the
    // member, so no transfer starts.
    if (!m_canPreview && !m_hasDownAuth) {
        m_progressBackView->hide();
        return;
    }
    // Files the right under the member and the url before the transfer begins, including for a
    // download made just to preview.
    FileAuthManager::setAuthFor(loginMid(), m_url->url, m_hasDownAuth);
    // The size is taken as kilobytes, as the sums below show: a file of 20480 KB needs 30720 KB
    // free, or the alert ends the attempt.
    const double sizeKb = m_url->fileSize().toDouble();
    const qint64 freeBytes = FileScreenSupport::freeBytes();
    const double freeKb = double(freeBytes) / 1024.0;
    Log::debug(QStringLiteral("可用空间：%1 B").arg(freeBytes));
    Log::debug(QStringLiteral("可用空间：%1 GB").arg(double(freeBytes) / 1024.0 / 1024.0 / 1024.0, 0, 'f', 2));
    // The file and 10 MB to spare must fit.
    if (freeKb < sizeKb + 10240) {
        auto *alert = new AlertView(QStringLiteral("系统可用空间不足"), QStringLiteral("无法完成下载"),
                                    QStringLiteral("取消"));
        alert->show(window());
        return;
    }
    // Above 10 MB on a mobile network the member is asked first: 10240 KB gives exactly 10 and
    // passes, 10241 KB asks. The download then starts from the alert's answer, not from this call.
    if (sizeKb / 1024 > 10 && FileScreenSupport::isMobileNetwork()) {
        QPointer<FilePreviewViewController> self(this);
        auto *alert = new AlertView(
            QStringLiteral("您正在使用2G/3G/4G网络"),
            QStringLiteral("预览文件会消耗大量流量，可能导致运营商向您收取更多费用，强烈建议您连接Wi-Fi后再预览文件"),
            QStringLiteral("取消"), {QStringLiteral("继续预览")}, [self, fresh](int, const QString &title) {
                // The answer comes later, when the screen may already be closed.
                if (!self)
                    return;
                if (title == QStringLiteral("继续预览"))
                    self->startDownload(fresh);
                else
                    self->pauseAction();
            });
        alert->show(window());
        return;
    }
    startDownload(fresh);
}

// Resumes the known record, or asks the module for a new one when there is none or when fresh is
// set after a failure. The checks belong to checkAndDownload, so call that one from user actions.
void FilePreviewViewController::startDownload(bool fresh)
{
    const auto module = downloads();
    if (!module || !m_url)
        return;
    m_progressBackView->show();
    if (m_downloadData && !fresh)
        module->downloadFile(m_downloadData);
    else
        m_downloadData = module->downLoadFile(m_url, 9);
}

void FilePreviewViewController::pauseAction()
{
    // A finished transfer must not be turned back into one that offers to continue.
    if (m_downloadData && m_downloadData->transportStatus() == 3)
        return;
    if (const auto module = downloads())
        module->pauseFile(m_downloadData);
    m_downloadBtn->show();
    // The next click goes through downloadAction, so space and network are checked again before
    // the transfer continues.
    m_downloadBtn->setTitle(QStringLiteral("继续下载"));
}

void FilePreviewViewController::previewFile(const std::shared_ptr<PelmoFileModel> &file)
{
    // The cache is the proof that the file can be opened, whatever the record's status says. If
    // the file is missing, the button offers a fresh download.
    if (!file || !cachedFile(file.get())) {
        m_downloadBtn->setTitle(QStringLiteral("重新下载"));
        return;
    }
    // A download that ends after the screen was left or covered opens
    // nothing over what the user looks at now; the button offers it.
    if (!isVisible())
        return;
    if (openStoredMedia(file, this))
        return;
    // The title comes from the download record. Without one it is empty and the page names itself.
    // The browser's menu is hidden from a member without the download right.
    openStoredDocument(file, this, m_downloadData ? m_downloadData->name : QString(), !m_hasDownAuth, false);
}

void FilePreviewViewController::openInOtherApp(const std::shared_ptr<PelmoFileModel> &file)
{
    const QString path = file ? cachedPath(*file) : QString();
    // Looks at the disk and not just at the cache's answer, since the other application needs a
    // real file.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        ProgressHUD::showToast(this, QStringLiteral("找不到当前文件"));
        return;
    }
    const auto opener = DocumentOpener::shared();
    // Opening is tried only if some application accepts the file; both failures end in the same
    // message.
    if (!opener->canOpen(path) || !opener->open(path))
        ProgressHUD::showToast(this, QStringLiteral("没有安装可以打开本文件的应用"));
}

void FilePreviewViewController::deleteAction()
{
    if (const auto module = downloads())
        module->deleteFile(m_url);
    m_progress->setValue(0);
    m_promptLabel->hide();
    m_progressBackView->hide();
    // Dropping the record makes the next startDownload ask for a new one instead of resuming the
    // deleted one.
    m_downloadData.reset();
    m_downloadBtn->show();
    // Without the download right the button says preview, and a click fetches the file again
    // because the cache no longer holds it.
    m_downloadBtn->setTitle(m_hasDownAuth ? QStringLiteral("下载") : QStringLiteral("预览"));
    FileScreenSupport::markMessage(this, talkId, dId, false, false);
}

void FilePreviewViewController::sendToAction()
{
    ViewController *picker =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ExteriorShareRootViewController"));
    if (!picker)
        return;
    picker->setProperty("sendTalkData", QVariant::fromValue(m_url));
    presentViewController(new BaseNavViewController(picker), true);
}

void FilePreviewViewController::setRightButton()
{
    UIViewControllerPelmo::setRightBtnImage(this, AttachImages::image(QStringLiteral("title_btn_menu_normal")),
                                          [this] { btnDetialClick(); });
}

void FilePreviewViewController::btnDetialClick()
{
    // A second click on the menu button closes the open menu.
    if (m_pupopView && m_pupopView->show()) {
        m_pupopView->hide();
        return;
    }
    if (!m_pupopView)
        m_pupopView = new QVRShortcutsPupopViewController(this);
    // The entries are rebuilt at each opening, as right and cache can change in between. With the
    // right and a stored file there are three, with the right alone just forwarding, and with a
    // stored file alone just deletion.
    QList<QVRBasePupopItemPtr> items;
    if (m_hasDownAuth)
        items << std::make_shared<QVRBasePupopItem>(QStringLiteral("转发"), QImage(), [this] { sendToAction(); }, 0);
    if (cachedFile(m_url.get())) {
        items << std::make_shared<QVRBasePupopItem>(QStringLiteral("删除本地文件"), QImage(),
                                                    [this] { deleteAction(); }, 0);
        if (m_hasDownAuth)
            items << std::make_shared<QVRBasePupopItem>(QStringLiteral("其他应用打开"), QImage(),
                                                        [this] { openInOtherApp(m_url); }, 0);
    }
    m_pupopView->setItems(items);
    m_pupopView->showInView(parentWidget() ? parentWidget() : this);
}
