/*
 * Supplies the table with file rows and chooses how a file is shown. The inputs may arrive before
 * the view exists: setFiles always stores the list, and viewDidLoad loads the table later.
 * cellForRow gives each row this controller and the message ids, and the row reads source from
 * here when it starts a download. Files open by two routes: a tap goes through didSelectRow to the
 * preview screen, while a row's open action can end in previewFile, which asks the server for
 * documents and uses the cached file for the rest.
 */
#include "DownLoadViewController.h"

#include "DownLoadCell.h"
#include "FilePreviewViewController.h"
#include "FileScreenSupport.h"

#include "Core/Model/File/PelmoFileModel.h"
#include "Profession/Voice/PlayAudio.h"

#include "Cache/QVRFileCache.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"

#include <QFileInfo>
#include <QPointer>

DownLoadViewController::DownLoadViewController(QWidget *parent) : BaseTableViewController(TableView::Style::Plain, parent)
{
    // cellForRow dequeues by this same name and casts without a check, so the name must go on
    // producing DownLoadCell objects.
    tableView()->registerCell(QStringLiteral("downLoadCell"), [] { return new DownLoadCell(); });
}

DownLoadViewController::~DownLoadViewController() = default;

void DownLoadViewController::setFiles(const QList<std::shared_ptr<PelmoFileModel>> &files)
{
    m_files = files;
    // Before updated() is true the list is just kept, and viewDidLoad does the first reload.
    if (updated())
        tableView()->reloadData();
}

QVariant DownLoadViewController::filesVariant() const
{
    return QVariant::fromValue(m_files);
}

void DownLoadViewController::setFilesVariant(const QVariant &value)
{
    setFiles(FileScreenSupport::filesFromVariant(value));
}

void DownLoadViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    // A title set by whoever opened the list is kept; the default fills in only for an empty one.
    if (navigationItem()->title().isEmpty())
        navigationItem()->setTitle(QStringLiteral("文件列表"));
    tableView()->setTableFooterView(new QWidget());
    tableView()->reloadData();
}

void DownLoadViewController::viewWillDisappear(bool animated)
{
    BaseTableViewController::viewWillDisappear(animated);
    // The player is shared, so this stops whatever it is playing, not just sound started from this
    // list.
    PlayAudio::sharePlayAudio()->stopPlay();
}

int DownLoadViewController::numberOfRowsInSection(TableView *, int)
{
    // The table asks for the row count when it reloads, so the empty-list image is switched here
    // and follows the list.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_files.isEmpty());
    return int(m_files.size());
}

int DownLoadViewController::heightForRow(TableView *, const IndexPath &)
{
    // The height matches the fixed layout in DownLoadCell, whose lowest element, the state text,
    // ends at 51.
    return 60;
}

TableViewCell *DownLoadViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    auto *cell = static_cast<DownLoadCell *>(table->dequeueReusableCell(QStringLiteral("downLoadCell")));
    cell->setContainerVC(this);
    cell->setContentByUrl(m_files.value(indexPath.row), talkId, dId);
    // The row must be filled first, because downloadAction works on its file and record. The flag
    // is cleared before the call, so a reload caused by the download cannot start a second one.
    if (autoDownLoad) {
        autoDownLoad = false;
        cell->downloadAction();
    }
    return cell;
}

void DownLoadViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    const auto file = m_files.value(indexPath.row);
    if (!file)
        return;
    // Both tests are those of FilePreviewViewController; the canPreviewFile of this class, with
    // its own list of extensions, is not used for a tap.
    if (FilePreviewViewController::cachedFile(file.get()) && FilePreviewViewController::canPreviewFile(file.get())) {
        FilePreviewViewController::previewFile(file, this);
        return;
    }
    ViewController *preview =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FilePreviewViewController"));
    if (!preview)
        return;
    // The properties are set before the push so that the screen has its file by the time it
    // appears.
    preview->setProperty("url", QVariant::fromValue(file));
    preview->setProperty("autoDownLoad", true);
    // Pushing hands the screen to the navigation controller; without one nobody would own it, so
    // it is deleted.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(preview, true);
    else
        delete preview;
}

bool DownLoadViewController::canPreviewFile(const PelmoFileModel *file)
{
    if (!file || file->name.isEmpty())
        return false;
    // Only the text after the last dot counts: "notes.v2.docx" gives "docx", while "README" gives
    // an empty extension and false.
    const qsizetype dot = file->name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : file->name.mid(dot + 1);
    static const QStringList documents = {"doc", "docx", "ppt", "pptx", "xls", "xlsx", "txt", "pdf"};
    return documents.contains(ext);
}

void DownLoadViewController::previewFile(const std::shared_ptr<PelmoFileModel> &file)
{
    if (!file)
        return;
    if (canPreviewFile(file.get())) {
        const auto net = PelmoMainModule::mainModule()->networkModule();
        if (!net)
            return;
        auto param = ServiceParam::param(2400);
        param->put(QStringLiteral("fileUrl"), file->url);
        // The reply can come after the list has been closed, so both callbacks hold a QPointer,
        // and the name is copied for the title.
        QPointer<DownLoadViewController> self(this);
        const QString name = file->name;
        net->baseNetworkTask(
            param,
            [self, name](const QVRResponsePtr &response) {
                if (!self)
                    return;
                // A reply of another type leaves answer null, and the browser then opens with an
                // empty url.
                auto *answer = dynamic_cast<PelmoResponseModel *>(response.get());
                ViewController *browser =
                    ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("BrowseViewController"));
                if (!browser)
                    return;
                browser->setProperty("hideRightButton", true);
                browser->setProperty("labelTitle", name);
                browser->setProperty("url", answer ? answer->object.toString() : QString());
                if (NavigationController *navigation = self->navigationController())
                    navigation->pushViewController(browser, true);
                else
                    delete browser;
            },
            [self](const QVRResponsePtr &response) {
                // A failure shows the response's error text, or an empty toast when there is no
                // response.
                if (self)
                    ProgressHUD::showToast(self, response ? response->getErrorObject().toString() : QString());
            });
        // A document ends here once its request is sent, so a failed request does not fall back to
        // a cached copy.
        return;
    }
    const QString path = QVRFileCache::shareCache().filePathForKey(file->url);
    // Other files need a real file on disk; a cache path alone is not enough, and without the file
    // the user is told to download it.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        FilePreviewViewController::openStoredDocument(file, this, QString(), false, true);
        return;
    }
    ProgressHUD::showToast(this, QStringLiteral("无法预览当前文件，请下载后打开"));
}
