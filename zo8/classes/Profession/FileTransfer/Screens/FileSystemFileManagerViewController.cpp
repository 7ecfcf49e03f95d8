/*
 * Puts an upload page and a download page under a two-button tab bar and shows one of them at a
 * time. The constructor gets both pages from the screen factory and sets their inputs; viewDidLoad
 * then adds them as children, loads their views and fills the download page from the database. The
 * two tab handlers switch by hiding one page and showing the other, so a switch rebuilds nothing.
 * A page the factory does not supply stays null and is skipped wherever the pages are used here,
 * so the other tab still works.
 */
#include "FileSystemFileManagerViewController.h"

#include "DownLoadViewController.h"
#include "FileUpLoadViewController.h"

#include "Profession/FileTransfer/Model/PelmoDownloadFileModel.h"

#include "Cache/QVRFileCache.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBHelper.h"

#include "ui/Button.h"
#include "ui/NavigationItem.h"

#include <QFileInfo>

FileSystemFileManagerViewController::FileSystemFileManagerViewController(QWidget *parent) : BaseViewController(parent)
{
    m_fileUploadView = qobject_cast<FileUpLoadViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FileUpLoadViewController")));
    // These inputs have to be in place before viewDidLoad loads the page, because the upload page
    // queries its records by type while its own view loads.
    if (m_fileUploadView) {
        m_fileUploadView->type = 17;
        m_fileUploadView->source = 9;
    }
    m_fileDownloadView = qobject_cast<DownLoadViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("DownLoadViewController")));
    if (m_fileDownloadView)
        m_fileDownloadView->source = 9;
}

FileSystemFileManagerViewController::~FileSystemFileManagerViewController() = default;

FileUpLoadViewController *FileSystemFileManagerViewController::fileUploadView() const
{
    return m_fileUploadView;
}

DownLoadViewController *FileSystemFileManagerViewController::fileDownloadView() const
{
    return m_fileDownloadView;
}

QList<std::shared_ptr<PelmoDownloadFileModel>> FileSystemFileManagerViewController::storedDownloads(const QString &mid,
                                                                                                   const QString &coId)
{
    QVRDBHelper *helper = PelmoMainModule::mainModule()->dbModule();
    if (!helper || coId.isEmpty())
        return {};
    // The source 9 here is the one the constructor gives both pages. "+0" makes the ids sort as
    // numbers: descending, 10 comes before 9, while as text "9" would come first.
    const auto records = helper->search<PelmoDownloadFileModel>(
        QVRDBWhere(QStringLiteral("userMid=? and coId=? and source=?"), {mid, coId, 9}),
        QStringLiteral("transportId+0 desc"), 0, kMaxRecords);
    QList<std::shared_ptr<PelmoDownloadFileModel>> kept;
    QVRFileCache &cache = QVRFileCache::shareCache();
    for (const auto &record : records) {
        const QString path = cache.filePathForKey(record->url);
        // A path from the cache is not enough, the file also has to exist on disk. A record that
        // passes is kept whatever its transport status.
        if (!path.isEmpty() && QFileInfo::exists(path)) {
            kept.append(record);
            continue;
        }
        // Only a finished record (status 3) is deleted. One in another state is left out of the
        // result but stays in the database, so a later call can list it once its file is there.
        if (record->transportStatus() == 3)
            helper->deleteToDB(record);
    }
    return kept;
}

void FileSystemFileManagerViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("文件管理"));

    m_tabBar = new QWidget(this);
    m_tabBar->setObjectName(QStringLiteral("fileManagerTabs"));
    m_tabBar->setStyleSheet(QStringLiteral("#fileManagerTabs{background:#FFFFFF;border-bottom:1px solid #E5E5E5;}"));
    const QColor selected(0x3A, 0x8E, 0xE6);
    auto tab = [this, selected](const QString &title) {
        auto *button = new Button(title, m_tabBar);
        button->setTitleColor(QColor(0x33, 0x33, 0x33));
        // The tab handlers read this selected colour back for the underline, so changing it here
        // changes both.
        button->setTitleColor(selected, Button::Selected);
        return button;
    };
    m_btnUpload = tab(QStringLiteral("上传"));
    m_btnDownload = tab(QStringLiteral("下载"));
    m_btnUploadLine = new Button(m_tabBar);
    m_btnDownloadLine = new Button(m_tabBar);
    m_btnUpload->setAction([this] { btnUploadAciton(); });
    m_btnDownload->setAction([this] { btnDownloadAction(); });

    for (ViewController *page : {static_cast<ViewController *>(m_fileDownloadView.data()),
                                 static_cast<ViewController *>(m_fileUploadView.data())}) {
        if (!page)
            continue;
        addChildViewController(page);
        page->setParent(this);
        page->loadViewIfNeeded();
        // Qt hides a widget when setParent gives it a new parent, so it has to be shown again.
        // Both pages are visible for the moment; btnUploadAciton below hides the download page.
        page->show();
    }
    // The pages became children after the tab bar and so stack above it; raising puts the bar back
    // on top.
    m_tabBar->raise();
    if (m_fileDownloadView) {
        // A list of download records does not convert to a list of the base type, so the pointers
        // are converted one by one.
        QList<std::shared_ptr<PelmoFileModel>> rows;
        for (const auto &record : storedDownloads(PelmoMainModule::mainModule()->mid(), UIViewControllerPelmo::coId(this)))
            rows.append(record);
        m_fileDownloadView->setFiles(rows);
    }
    btnUploadAciton();
    // A resize that came before the tab bar existed was ignored by layoutPages, so the first
    // layout is done here.
    layoutPages();
}

void FileSystemFileManagerViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutPages();
}

void FileSystemFileManagerViewController::layoutPages()
{
    // The buttons and lines are created together with the tab bar, so this one check covers them
    // too.
    if (!m_tabBar)
        return;
    const int w = width();
    m_tabBar->setGeometry(0, 0, w, kTabHeight);
    m_btnUpload->setGeometry(0, 0, w / 2, kTabHeight - 3);
    // The second tab takes the remainder, so an odd width leaves no gap: 375 splits into 187 and
    // 188.
    m_btnDownload->setGeometry(w / 2, 0, w - w / 2, kTabHeight - 3);
    // Each line is half as wide as its tab and centred under it: at a width of 400 the lines are
    // 100 wide and start at 50 and 250. With a bar height of 41 they fill rows 38 and 39, leaving
    // row 40 to the bar's bottom border.
    m_btnUploadLine->setGeometry(w / 8, kTabHeight - 3, w / 4, 2);
    m_btnDownloadLine->setGeometry(w / 2 + w / 8, kTabHeight - 3, w / 4, 2);
    for (ViewController *page : {static_cast<ViewController *>(m_fileDownloadView.data()),
                                 static_cast<ViewController *>(m_fileUploadView.data())}) {
        if (page)
            page->setGeometry(0, kTabHeight, w, height() - kTabHeight);
    }
}

void FileSystemFileManagerViewController::btnUploadAciton()
{
    m_btnUpload->setSelected(true);
    m_btnUploadLine->setBackgroundColor(m_btnUpload->titleColorForState(Button::Selected));
    m_btnDownload->setSelected(false);
    m_btnDownloadLine->setBackgroundColor(Qt::transparent);
    if (m_fileDownloadView)
        m_fileDownloadView->hide();
    if (m_fileUploadView)
        m_fileUploadView->show();
}

void FileSystemFileManagerViewController::btnDownloadAction()
{
    m_btnDownload->setSelected(true);
    m_btnDownloadLine->setBackgroundColor(m_btnDownload->titleColorForState(Button::Selected));
    m_btnUpload->setSelected(false);
    m_btnUploadLine->setBackgroundColor(Qt::transparent);
    if (m_fileUploadView)
        m_fileUploadView->hide();
    if (m_fileDownloadView)
        m_fileDownloadView->show();
}

void FileSystemFileManagerViewController::backAction()
{
    dismissViewController(true);
}
