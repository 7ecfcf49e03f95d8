/*
 * Fills a paged table with a discussion's files and opens the one tapped. The first load, a
 * pull-to-refresh and a load-more all go through loadDatasFromServer, which puts the rows in
 * m_datas, where the table methods read them. Page 1 replaces the list and later pages are
 * appended, with m_currentPage telling load-more where to go on. The callbacks hold the screen
 * through a QPointer, because an answer can arrive after it is destroyed.
 */
#include "DiscussFilesViewController.h"

#include "DiscussReadSupport.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/NSStrUtil.h"
#include "Profession/FileTransfer/Cells/FileSingleTableViewCell.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Profession/FileTransfer/Screens/FilePreviewViewController.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"

#include "ui/ImageView.h"
#include "ui/NavigationController.h"

#include <QPointer>

namespace {
constexpr qint64 kDiscussFilesRequest = 936;
}

DiscussFilesViewController::DiscussFilesViewController(QWidget *parent) : QVRRefreshBaseViewController(parent) {}

DiscussFilesViewController::~DiscussFilesViewController() = default;

// dId must be set before the view loads, since it is read here once to start page 1. An empty dId
// sends no request and leaves the table empty.
void DiscussFilesViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    tableView()->registerCell(QStringLiteral("fileCell"), [] { return new FileSingleTableViewCell; });
    m_datas.clear();
    if (!NSStrUtil::notEmptyOrNull(dId))
        return;
    QPointer<DiscussFilesViewController> self(this);
    loadDatasFromServer(1, [self](const Files &, bool success) {
        if (self && success)
            self->m_currentPage = 1;
    });
}

// Pages count from 1. m_currentPage is moved to the asked page before the answer comes, so a
// caller that must not skip a failed page has to put it back in its own completion, as load-more
// does. The completion gets only the files of this page, not the whole list.
void DiscussFilesViewController::loadDatasFromServer(qint64 page, PageCompletion complete)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(kDiscussFilesRequest);
    param->put(QStringLiteral("size"), QString::number(kPageSize));
    param->put(QStringLiteral("page"), QString::number(page));
    param->put(QStringLiteral("dId"), dId);
    m_currentPage = page;
    QPointer<DiscussFilesViewController> self(this);
    const auto request = network->baseNetworkTask(
        param,
        [self, page, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            Files files;
            // A missing response or one without an array counts as an empty page, not as a
            // failure: for page 1 the list is then cleared and the no-data view shown.
            const auto objects =
                response ? response->getArrayObjects(&PelmoFileModel::staticMetaObject).value_or(QList<QVRJsonModelPtr>())
                         : QList<QVRJsonModelPtr>();
            const QString coId = UIViewControllerPelmo::coId(self);
            for (const auto &object : objects) {
                if (auto file = std::dynamic_pointer_cast<PelmoFileModel>(object)) {
                    file->setCoId(coId);
                    files.append(file);
                }
            }
            // Only page 1 starts over. The old rows stay until its answer is here, so a failed
            // refresh keeps what the table showed.
            if (page == 1)
                self->m_datas.clear();
            self->m_datas.append(files);
            // Judged by the whole list, so an empty later page does not bring up the no-data view
            // over rows already loaded.
            if (ImageView *empty = UIViewControllerPelmo::noDataView(self))
                empty->setVisible(self->m_datas.isEmpty());
            self->m_currentPage = page;
            self->tableView()->reloadData();
            if (complete)
                complete(files, true);
            // self is tested again because the completion just run could have destroyed the
            // screen. A full page means more may follow: 100 files keep load-more going, 37 end
            // it. With exactly 100 files in all, page 2 is asked once more, comes back empty and
            // ends it.
            if (self && self->footView())
                self->footView()->setHasMore(files.size() >= kPageSize);
        },
        [self, complete](const QVRResponsePtr &error) {
            if (!self)
                return;
            DiscussReadSupport::toast(self, error ? error->getErrorObject().toString() : QString());
            if (complete)
                complete({}, false);
        });
    UIViewControllerPelmo::setRequest(this, request);
}

void DiscussFilesViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<DiscussFilesViewController> self(this);
    // Both controls report here and are told apart by address. Each view is cast to the protocol
    // type first, so that the same base pointers are compared, and control is tested for null so
    // that it cannot match a view that does not exist.
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView())) {
        setLoading(true);
        loadDatasFromServer(1, [self](const Files &, bool) {
            if (!self)
                return;
            self->headView()->loadFinish();
            self->setLoading(false);
        });
        return;
    }
    if (control && control == static_cast<QVRRefreshControlProtocol *>(footView())) {
        setLoading(true);
        // Worked out before the call, which overwrites m_currentPage. From page 2 this asks for 3;
        // if that fails the completion sets 2 again, and the next load-more asks for 3 once more.
        const qint64 page = m_currentPage + 1;
        loadDatasFromServer(page, [self, page](const Files &, bool success) {
            if (!self)
                return;
            // A failed page is asked again by the next load-more.
            if (!success)
                self->m_currentPage = page - 1;
            if (self->footView())
                self->footView()->loadFinish();
            self->setLoading(false);
        });
    }
}

int DiscussFilesViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_datas.size());
}

TableViewCell *DiscussFilesViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<FileSingleTableViewCell *>(tableView->dequeueReusableCell(QStringLiteral("fileCell")));
    // The screen is the row's delegate but gives no buttons and takes no presses.
    cell->setEditDelegate(this);
    cell->setDelegate(this);
    // value() gives a null file for a row outside the list instead of failing. The second argument
    // is true for the last row only: with 5 files, row 4.
    cell->configuration(m_datas.value(indexPath.row), indexPath.row == m_datas.size() - 1, 0, 0);
    return cell;
}

int DiscussFilesViewController::heightForRow(TableView *, const IndexPath &)
{
    return FileSingleTableViewCell::rowHeight();
}

void DiscussFilesViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (const auto file = m_datas.value(indexPath.row))
        openFile(file);
}

// file must not be null; didSelectRow checks that. The navigation controller may be missing, which
// stops just the two branches that push a screen.
void DiscussFilesViewController::openFile(const std::shared_ptr<PelmoFileModel> &file)
{
    NavigationController *navigation = navigationController();
    if (file->type.toInt() == 1) {
        ViewController *viewer = ControllerManager::instantiateViewControllerWithIdentifier(
            QStringLiteral("KDImageLookViewController"));
        if (!viewer || !navigation)
            return;
        viewer->setProperty("bigUrl", file->url);
        viewer->navigationItem()->setTitle(file->name);
        navigation->pushViewController(viewer, true);
        return;
    }
    // Both conditions are needed: a stored file of a kind the built-in viewer cannot show still
    // goes to the preview screen below.
    if (FilePreviewViewController::cachedFile(file.get()) && FilePreviewViewController::canPreviewFile(file.get())) {
        FilePreviewViewController::previewFile(file, this);
        return;
    }
    ViewController *preview =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FilePreviewViewController"));
    if (!preview || !navigation)
        return;
    preview->setProperty("autoDownLoad", true);
    // Despite its name, this property carries the whole file record, not an address. It is set
    // before the push so that the screen has it when it appears.
    preview->setProperty("url", QVariant::fromValue(file));
    navigation->pushViewController(preview, true);
}
