/*
 * Shows the entries of one folder level, either the member's own or the company's, and runs what
 * can be done with them. Lists come in through loadDatasFromServer, which numbers the page 1
 * requests with m_generation so that an overtaken answer is dropped. Renames, deletions and moves
 * go through operate and touch the shown entries only after the server has accepted them. Opening
 * a folder pushes another instance of the same class, which must be given its parent, kind and
 * company before it is shown. With m_relayType set, the browser serves to choose the folder a
 * forwarded file goes to.
 */
#include "FileSystemViewController.h"

#include "Profession/FileSystem/Cells/FileGroupTableViewCell.h"
#include "Profession/FileTransfer/Cells/FileSingleTableViewCell.h"
#include "Profession/FileSystem/Model/FileSystemFileData.h"
#include "Profession/FileSystem/Screens/FileSystemDocumentNameEdit.h"
#include "Profession/FileSystem/Screens/FileSystemLists.h"
#include "Profession/FileTransfer/Screens/FilePreviewViewController.h"
#include "Profession/FileTransfer/Screens/FileUpLoadViewController.h"

#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"
#include "component/control/media/QVRMutiImageSelectTool.h"
#include "component/control/media/QVRSingleImageSelectTools.h"
#include "component/control/media/QVRVedioSelectTools.h"
#include "component/control/media/SelectSourceTools.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRBaseSelectImageToolMutableDictionary.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "UIKit/QVRScreen.h"
#include "foundation/Log.h"

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QSet>
#include <algorithm>

using FileSystemLists::failureText;

FileSystemViewController::FileSystemViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

FileSystemViewController::~FileSystemViewController()
{
    // The observer is registered in viewDidLoad, so the token matters only for a screen whose view
    // was loaded. Removing it keeps the center from holding a closure for a dead screen.
    if (m_restoreToken)
        NotificationCenter::defaultCenter().removeObserver(m_restoreToken);
}

QString FileSystemViewController::coId() const
{
    return FileSystemLists::company(this);
}

void FileSystemViewController::setOwnType(const QString &type)
{
    // Before the view is loaded the value is just stored, and viewDidLoad does the rest. Later a
    // real change empties the list at once, so that entries of the former kind do not stay on show
    // while page 1 is on its way.
    const bool changed = type != m_ownType;
    m_ownType = type;
    if (!changed || !isViewLoaded())
        return;
    // Inside a folder the title is the folder's name and does not depend on the kind.
    if (m_docParentId.isEmpty())
        setTitle(ownFiles() ? QStringLiteral("我的文件") : QStringLiteral("企业文件"));
    setUpButtons();
    m_files.clear();
    m_hasList = false;
    tableView()->reloadData();
    QPointer<FileSystemViewController> self(this);
    loadDatasFromServer(1, [self](const QList<FileSystemFileDataPtr> &page, bool ok) {
        if (self)
            self->showPageOne(page, ok);
    });
}

CustomSearchBar *FileSystemViewController::searchBar() const
{
    return m_searchBar;
}

qint64 FileSystemViewController::colleagueRole() const
{
    // The role comes from the member's own contact record in this company. Without such a record
    // he counts as role 1, the value that opens none of the checks made here.
    const auto record =
        std::dynamic_pointer_cast<CompanyContactData>(ContactData::getContact(PelmoMainModuleProtocol::currentMid(), coId()));
    return record ? qint64(record->role_id) : 1;
}

bool FileSystemViewController::companyAdministrator() const
{
    // Roles from 3 up count: role 2 gives false, role 3 gives true.
    return colleagueRole() > 2;
}

void FileSystemViewController::toast(const QString &text)
{
    ProgressHUD::showToast(this, text);
}

void FileSystemViewController::viewWillAppear(bool animated)
{
    QVRRefreshBaseViewController::viewWillAppear(animated);
    // Coming back to the list: the rows' "刚刚" / "n分钟前" are told anew.
    if (!m_files.isEmpty())
        tableView()->reloadData();
}

void FileSystemViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    // The empty-list picture becomes a child of the table's viewport so that it lies over the
    // rows' area. It starts hidden, and numberOfRowsInSection switches it from then on.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    UIViewControllerPelmo::setBackButton(this);
    // The kind must be settled before the first load at the end of this method, which sends it to
    // the server.
    if (m_ownType.isEmpty())
        m_ownType = QStringLiteral("2");
    setTitle(ownFiles() ? QStringLiteral("我的文件") : QStringLiteral("企业文件"));
    QPointer<FileSystemViewController> self(this);
    // A folder has no search bar, so m_searchBar stays null there and the other methods test it
    // before use.
    if (!m_docParentId.isEmpty()) {
        setTitle(m_docParantName);
    } else {
        m_searchBar = new CustomSearchBar();
        m_searchBar->setFixedSize(QVRScreen::width(), 44);
        m_searchBar->setPlaceholder(QStringLiteral("输入文件/目录名称"));
        // A change of the text starts a new page 1 request straight away. Answers to earlier texts
        // may still arrive afterwards; the generation check in loadDatasFromServer drops them.
        m_searchBar->setTextChangedHandler([self](const QString &text) {
            if (self)
                self->searchTextChanged(text);
        });
        m_searchBar->setSearchButtonHandler([self](const QString &text) {
            if (self)
                self->searchTextChanged(text);
        });
        tableView()->setTableHeaderView(m_searchBar);
    }
    // These identifiers and classes must match the ones FileSystemLists::row dequeues and casts
    // to.
    tableView()->registerCell(QStringLiteral("fileCell"), [] { return new FileSingleTableViewCell(); });
    tableView()->registerCell(QStringLiteral("FileGroupTableViewCell"), [] { return new FileGroupTableViewCell(); });
    m_restoreToken = NotificationCenter::defaultCenter().addObserver(kRestoreNotification, [self](const Notification &n) {
        if (self)
            self->refreshWhenNotified(n);
    });
    // Rights on some folder changed: the entries (and what they allow) load again.
    m_follower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::CompanyFile}, nullptr, [self] {
            if (self)
                self->refreshWhenNotified(Notification());
        });
    setUpButtons();
    loadDatasFromServer(1, [self](const QList<FileSystemFileDataPtr> &page, bool ok) {
        if (self)
            self->showPageOne(page, ok);
    });
}

void FileSystemViewController::setUpButtons()
{
    // The bar is built anew on each call, once from viewDidLoad and again when the kind changes.
    // While a file is being forwarded, "完成" is the sole button and neither adding nor managing is
    // offered.
    QPointer<FileSystemViewController> self(this);
    NavigationItem *item = navigationItem();
    if (!m_relayType.isEmpty()) {
        item->setRightBarButtonItems({new BarButtonItem(QStringLiteral("完成"), [self] {
            if (self)
                self->achieveAction();
        })});
        m_rightButtons = {QStringLiteral("完成")};
        return;
    }
    UIViewControllerPelmo::setRightBtnType(this, 1);
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
        if (self)
            self->addFileAction();
    });
    // The add button was just made by the two calls above and is read back from the bar here.
    // value(0) gives null when the bar holds none, which is why add is tested below.
    BarButtonItem *add = item->rightBarButtonItems().value(0);
    // The same button has two meanings: at the top level it opens the ManageViewController screen,
    // inside a folder it opens the rights of that folder.
    auto *manageItem = new BarButtonItem(QStringLiteral("管理"), [self] {
        if (!self)
            return;
        if (self->m_docParentId.isEmpty())
            self->rightBarItemAction();
        else
            self->authoritySettingParentFile();
    });
    bool withAdd = true;
    bool withManage = true;
    // At the company's top level role 1 gets neither button, role 2 gets the add button and role 3
    // gets both. Inside a company folder the role is not asked: both buttons follow managed() of
    // the folder. The member's own files offer adding but no managing.
    if (!ownFiles()) {
        const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
        const int role = hub ? hub->userRoleId(coId()) : 1;
        if (!m_docParentId.isEmpty()) {
            // A folder opened without its entry counts as not managed, so both buttons are left
            // out.
            const bool managed = m_docParantFile && m_docParantFile->managed();
            withAdd = withManage = managed;
        } else {
            withAdd = role >= 2;
            withManage = role >= 3;
        }
    } else {
        withManage = false;
    }
    // The bar lists its items right to left: the add button outermost.
    QList<BarButtonItem *> items;
    m_rightButtons.clear();
    if (withAdd && add) {
        items.append(add);
        m_rightButtons.append(QStringLiteral("add"));
    }
    if (withManage) {
        items.append(manageItem);
        m_rightButtons.append(QStringLiteral("管理"));
    } else {
        // This item was never given to the bar, so nobody else would delete it.
        manageItem->deleteLater();
    }
    item->setRightBarButtonItems(items);
    // The add button was in the bar until the line above replaced the items, so it may be deleted
    // only after that.
    if (!withAdd && add)
        add->deleteLater();
    UIViewControllerPelmo::setRightBtnType(this, withAdd ? 1 : 0);
}

QStringList FileSystemViewController::rightButtonNames() const
{
    // The names run in the same order as the bar's items, from the right edge inwards, with "add"
    // standing for the picture button.
    return m_rightButtons;
}

void FileSystemViewController::showPageOne(const QList<FileSystemFileDataPtr> &page, bool ok)
{
    // A failed or overtaken load leaves the list, the counter and m_hasList as they are.
    if (!ok)
        return;
    m_files = page;
    // The load has already put this page into m_files and set m_hasList to true. Here an empty
    // page turns it back to false, so that whatever page comes next replaces the list.
    m_hasList = !page.isEmpty();
    m_currentPage = 1;
    tableView()->reloadData();
}

void FileSystemViewController::loadDatasFromServer(int page, PageCompletion complete)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network)
        return;
    const bool own = ownFiles();
    // A request for the member's own files carries no company; one for company files names the
    // browser's company.
    auto param = own ? ServiceParam::param(kListRequest) : ServiceParam::param(kListRequest, coId());
    param->put(QStringLiteral("page"), QString::number(page));
    param->put(QStringLiteral("size"), QString::number(kPageSize));
    param->put(QStringLiteral("docParentId"), m_docParentId);
    param->put(QStringLiteral("ownType"), m_ownType);
    param->put(QStringLiteral("classifyType"), m_ownType);
    // The search text goes out with further pages too, so that load-more continues the same
    // search.
    if (m_searchBar)
        param->put(QStringLiteral("keyword"), m_searchBar->text());
    // Only page 1 moves the counter; a further page carries the number of the list it belongs to.
    // If page 2 goes out under number 5 and a new search then makes it 6, the answer to page 2
    // still holds 5 and is not appended to the new results.
    if (page == 1)
        ++m_generation;
    const quint64 generation = m_generation;
    QPointer<FileSystemViewController> self(this);
    const auto request = network->baseNetworkTask(
        param,
        [self, page, generation, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            // The overtaken request still reports back, with false, because a refresh control may
            // be waiting for it to end its spinner.
            if (generation != self->m_generation) {
                // A later page 1 (another search text) was asked for since.
                if (complete)
                    complete({}, false);
                return;
            }
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            // An answer of another type counts as an empty page.
            const auto entries = answer ? FileSystemFileData::fromList(answer->list) : QList<FileSystemFileDataPtr>();
            if (!self->ownFiles()) {
                const bool administrator = self->companyAdministrator();
                // Company entries are given the browser's company here. For an administrator
                // isManager is set to "1" whatever the answer held, before the rows are drawn from
                // it.
                for (const auto &entry : entries) {
                    entry->setCoId(self->coId());
                    if (administrator)
                        entry->isManager = QStringLiteral("1");
                }
            }
            // A further page is appended, unless there is no list to append to; then it starts the
            // list just as page 1 does.
            if (page == 1 || !self->m_hasList)
                self->m_files.clear();
            self->m_files.append(entries);
            self->m_hasList = true;
            // The counter moves with a page that really came. After a failed page 3 it still reads
            // 2, so the next load-more asks for 3 again.
            self->m_currentPage = page;
            self->tableView()->reloadData();
            if (complete)
                complete(entries, true);
            // A full page is taken to mean that more may follow. If the total is an exact multiple
            // of kPageSize, one more request brings an empty page and that ends the paging.
            if (self->footView())
                self->footView()->setHasMore(entries.size() >= kPageSize);
        },
        [self, page, complete](const QVRResponsePtr &error) {
            if (!self)
                return;
            // The toast is shown for a refused further page as well as for page 1; only the
            // clearing below tells them apart.
            self->toast(failureText(error));
            // The server refused the folder itself (its sight was taken away,
            // say): what was listed must not stay. A lost connection, or a
            // refused further page, keeps it.
            if (page == 1 && std::dynamic_pointer_cast<PelmoResponseModel>(error)) {
                self->m_files.clear();
                self->m_hasList = false;
                self->tableView()->reloadData();
                if (self->footView())
                    self->footView()->setHasMore(false);
            }
            if (complete)
                complete({}, false);
        });
    UIViewControllerPelmo::setRequest(this, request);
}

void FileSystemViewController::update()
{
    // The rows are already in the table when the completion runs, so all that remains is to end
    // the head view's spinner.
    QPointer<FileSystemViewController> self(this);
    loadDatasFromServer(1, [self](const QList<FileSystemFileDataPtr> &, bool) {
        if (self && self->headView())
            self->headView()->loadFinish();
    });
}

void FileSystemViewController::refreshWhenNotified(const Notification &)
{
    // What the notification carries is not used, which lets the rights follower pass an empty one.
    // Unlike showPageOne, this leaves m_hasList as the load set it.
    QPointer<FileSystemViewController> self(this);
    loadDatasFromServer(1, [self](const QList<FileSystemFileDataPtr> &page, bool ok) {
        if (self && ok) {
            self->m_files = page;
            self->tableView()->reloadData();
        }
    });
}

void FileSystemViewController::searchTextChanged(const QString &)
{
    // The argument is not needed: loadDatasFromServer reads the text from the search bar itself,
    // so a later page uses the same words.
    QPointer<FileSystemViewController> self(this);
    loadDatasFromServer(1, [self](const QList<FileSystemFileDataPtr> &page, bool ok) {
        if (self)
            self->showPageOne(page, ok);
    });
}

void FileSystemViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<FileSystemViewController> self(this);
    // The page's content is ignored here because the load has stored it already. finished is
    // called for a refused or overtaken page as well as for a good one, so the control does not
    // keep spinning after either.
    FileSystemLists::beginLoad(this, control, m_currentPage, [self](int page, std::function<void()> finished) {
        if (self)
            self->loadDatasFromServer(page, [finished](const QList<FileSystemFileDataPtr> &, bool) { finished(); });
    });
}

int FileSystemViewController::numberOfRowsInSection(TableView *, int)
{
    // The table asks for the row count when it reloads, so the empty-list picture is kept in step
    // with m_files here and needs no call of its own elsewhere.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_files.isEmpty());
    return int(m_files.size());
}

TableViewCell *FileSystemViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // value() gives a null entry for a row outside the list instead of failing. With five entries,
    // row 4 is the one marked as last.
    return FileSystemLists::row(table, m_files.value(indexPath.row), indexPath.row == m_files.size() - 1,
                                m_ownType.toLongLong(), false, this);
}

int FileSystemViewController::heightForRow(TableView *, const IndexPath &)
{
    return FileSingleTableViewCell::rowHeight();
}

void FileSystemViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    // The list may have shrunk since the row was drawn; value() then gives null and nothing opens.
    if (const auto entry = m_files.value(indexPath.row))
        openEntry(entry);
}

void FileSystemViewController::openEntry(const FileSystemFileDataPtr &entry)
{
    // Three ways lead on for a file: type 1 goes to the image viewer, a file that is already on
    // the device and can be previewed opens directly, and the rest go to the preview screen. A
    // folder opens another browser, and an entry of any other kind opens nothing.
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    if (entry->isFile()) {
        if (entry->type.toInt() == 1) {
            ViewController *viewer =
                ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("KDImageLookViewController"));
            if (!viewer)
                return;
            viewer->setProperty("bigUrl", entry->url);
            // The viewer is told whether the picture may be kept: yes for the member's own files,
            // for entries he manages, and for those whose isDown is 1.
            viewer->setProperty("mayKeep", ownFiles() || entry->managed() || entry->isDown.toInt() == 1);
            viewer->navigationItem()->setTitle(entry->name);
            navigation->pushViewController(viewer, true);
            return;
        }
        // Both tests are needed: a cached file of a kind that cannot be previewed still goes to
        // the preview screen below.
        if (FilePreviewViewController::cachedFile(entry.get()) && FilePreviewViewController::canPreviewFile(entry.get())) {
            FilePreviewViewController::previewFile(entry, this);
            return;
        }
        ViewController *preview =
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FilePreviewViewController"));
        if (!preview)
            return;
        preview->setProperty("autoDownLoad", true);
        // A QVariant remembers the exact pointer type, so the entry is cast to the shared
        // PelmoFileModel pointer first. Storing the derived pointer would give a variant of a
        // different type.
        preview->setProperty("url", QVariant::fromValue(std::static_pointer_cast<PelmoFileModel>(entry)));
        navigation->pushViewController(preview, true);
        return;
    }
    if (!entry->isFolder())
        return;
    auto *folder = qobject_cast<FileSystemViewController *>(ControllerManager::instantiateViewControllerWithIdentifier(kIdentifier));
    if (!folder)
        return;
    // All of this is set before the push, because the new screen's viewDidLoad takes its title,
    // its buttons, the presence of a search bar and its first request from these values.
    folder->setDocParentId(entry->docId);
    folder->m_docParantName = entry->docName();
    folder->setDocParantFile(entry);
    folder->setOwnType(m_ownType);
    // The forwarding state goes down with each level, so that "完成" is offered in subfolders too
    // and still knows what to file.
    folder->m_relayType = m_relayType;
    folder->m_sendFilePath = m_sendFilePath;
    // The company set on this screen is passed on as it stands, without the fallback coId()
    // applies. If it is empty, the folder works out the current company itself.
    UIViewControllerPelmo::setCoId(folder, UIViewControllerPelmo::coId(this));
    navigation->pushViewController(folder, true);
}

void FileSystemViewController::scrollViewDidScroll(TableView *table)
{
    QVRRefreshBaseViewController::scrollViewDidScroll(table);
    // Scrolling takes the focus away from the search field. Inside a folder there is no such
    // field.
    if (m_searchBar)
        m_searchBar->resignFirstResponder();
}

QList<TableViewRowAction> FileSystemViewController::trailingSwipeActions(TableView *, const IndexPath &indexPath)
{
    const auto entry = m_files.value(indexPath.row);
    if (!entry)
        return {};
    QList<TableViewRowAction> buttons = rightButtons();
    QPointer<FileSystemViewController> self(this);
    for (int i = 0; i < buttons.size(); ++i) {
        // The handler holds the entry and not the row, so a reload between the swipe and the tap
        // cannot make it act on a neighbour. The index is the button's place before the reversal:
        // 0 renames, 1 deletes, 2 opens the further actions.
        buttons[i].handler = [self, entry, i](const IndexPath &) {
            if (self)
                self->swipeButton(entry, i);
        };
    }
    // The table lays its swipe actions out from the row's edge inwards;
    // the buttons read left to right.
    std::reverse(buttons.begin(), buttons.end());
    // The list now reads "更多", "删除", "重命名", while the handlers keep the indexes 2, 1 and 0 they
    // were given above.
    return buttons;
}

QList<TableViewRowAction> FileSystemViewController::rightButtons()
{
    // The order counts, because swipeButton tells the buttons apart by index. The handlers stay
    // empty here and are filled in for the row in trailingSwipeActions.
    return {TableViewRowAction{QStringLiteral("重命名"), QColor(0xC7, 0xC7, 0xCC), false, {}},
            TableViewRowAction{QStringLiteral("删除"), QColor(0xFF, 0x3B, 0x30), false, {}},
            TableViewRowAction{QStringLiteral("更多"), QColor(0x00, 0x9D, 0xDA), false, {}}};
}

void FileSystemViewController::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    if (operationType != QLatin1String("operator"))
        return;
    // The entry may arrive under either of two pointer types, and value() gives null for a type
    // the variant does not hold. The base pointer is therefore tried first and the entry's own
    // type second.
    if (const auto entry = std::dynamic_pointer_cast<FileSystemFileData>(object.value<std::shared_ptr<PelmoFileModel>>()))
        longPress(entry);
    else if (const auto folder = object.value<FileSystemFileDataPtr>())
        longPress(folder);
}

void FileSystemViewController::longPress(const FileSystemFileDataPtr &entry)
{
    m_operatorFile = entry;
    // For company files the sheet opens from role 2 up. Without a hub the role is unknown and
    // nothing is shown. The member's own files need no role.
    if (!ownFiles()) {
        const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
        if (!hub || hub->userRoleId(coId()) <= 1)
            return;
    }
    QPointer<FileSystemViewController> self(this);
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QStringLiteral("删除"), {QStringLiteral("编辑")},
                                  [self](int, const QString &title) {
                                      // The sheet acts on m_operatorFile as it stands when the
                                      // choice is made, not on a copy taken when the sheet opened.
                                      if (!self || !self->m_operatorFile)
                                          return;
                                      if (title == QStringLiteral("删除"))
                                          self->deleteFile(self->m_operatorFile);
                                      else if (title == QStringLiteral("编辑"))
                                          self->editFile(self->m_operatorFile);
                                  });
    sheet->show(Window::keyWindow());
}

bool FileSystemViewController::mayRenameOrDelete(const FileSystemFileData &entry) const
{
    // An entry that does not refuse him is open to any role. If it does refuse him, a file can
    // still be changed from role 3 up: role 3 may rename such a file but not such a folder, and
    // role 2 may do neither.
    if (!entry.refusedManager())
        return true;
    // A file the folder does not let him manage is still his to change as
    // an administrator of the company.
    return entry.isFile() && colleagueRole() >= 3;
}

bool FileSystemViewController::swipeButton(const FileSystemFileDataPtr &entry, int index)
{
    m_operatorFile = entry;
    // The result is false only when the right is missing. The third button needs no check here,
    // because moreButtons offers just what the entry allows.
    if (index == 0 || index == 1) {
        if (!mayRenameOrDelete(*entry)) {
            toast(kNoRight);
            return false;
        }
        if (index == 0)
            editFile(entry);
        else
            deleteFile(entry);
        return true;
    }
    moreAction(entry);
    return true;
}

QStringList FileSystemViewController::moreButtons(const FileSystemFileData &entry) const
{
    // The titles are also the commands, since moreChosen compares against them; a text changed
    // here must be changed there too. For a file managed() is asked first, so one of the member's
    // own files that is not managed gets forwarding but no moving. An own folder can be moved but
    // has no rights to set. An empty list leaves the sheet with its cancel button alone.
    const bool managed = entry.managed();
    if (entry.docType == FileSystemFileData::kFile) {
        if (managed)
            return {QStringLiteral("转发"), QStringLiteral("上移"), QStringLiteral("下移")};
        if (ownFiles() || entry.isDown.toInt() == 1)
            return {QStringLiteral("转发")};
        return {};
    }
    if (ownFiles())
        return {QStringLiteral("上移"), QStringLiteral("下移")};
    if (managed)
        return {QStringLiteral("权限配置"), QStringLiteral("上移"), QStringLiteral("下移")};
    return {};
}

void FileSystemViewController::moreAction(const FileSystemFileDataPtr &entry)
{
    QPointer<FileSystemViewController> self(this);
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(), moreButtons(*entry),
                                  [self, entry](int, const QString &title) {
                                      if (self)
                                          self->moreChosen(entry, title);
                                  });
    sheet->show(Window::keyWindow());
}

void FileSystemViewController::moreChosen(const FileSystemFileDataPtr &entry, const QString &title)
{
    if (title == QStringLiteral("权限配置")) {
        // The button was offered on managed(), but refusedManager() has the last word before the
        // rights screen opens.
        if (entry->refusedManager())
            toast(kNoRight);
        else
            authoritySetting(entry);
    } else if (title == QStringLiteral("上移")) {
        // The direction is -1 towards the top of the list and 1 towards its end; the same number
        // is sent to the server.
        moveFile(entry, -1);
    } else if (title == QStringLiteral("下移")) {
        moveFile(entry, 1);
    } else if (title == QStringLiteral("转发")) {
        forward(entry);
    }
}

void FileSystemViewController::forward(const FileSystemFileDataPtr &entry)
{
    ViewController *picker =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ExteriorShareRootViewController"));
    if (!picker) {
        Log::info(QStringLiteral("the share-out picker is not part of this build; forwarding opens nothing"));
        return;
    }
    // As in openEntry, the variant has to hold the base pointer type.
    picker->setProperty("sendTalkData", QVariant::fromValue(std::static_pointer_cast<PelmoFileModel>(entry)));
    presentViewController(new BaseNavViewController(picker), true);
}

void FileSystemViewController::operate(qint64 code, const QString &company, const QVariantMap &fields,
                                       std::function<void()> done)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network)
        return;
    // An empty company means the request goes out without one, which is how callers mark the
    // member's own files.
    auto param = company.isEmpty() ? ServiceParam::param(code) : ServiceParam::param(code, company);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        param->put(it.key(), it.value());
    QPointer<FileSystemViewController> self(this);
    network->baseNetworkTask(
        param,
        [self, done](const QVRResponsePtr &) {
            // done runs only while this screen is alive. The closures passed in by renamed,
            // confirmedDelete and moveFile rely on that and use self without a test of their own.
            // What the answer contains is not handed on.
            if (self && done)
                done();
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                self->toast(failureText(error));
        });
}

void FileSystemViewController::editFile(const FileSystemFileDataPtr &entry)
{
    // Only files and folders can be renamed; any other entry does not open the editor.
    if (!entry->isFile() && !entry->isFolder())
        return;
    auto *editor = qobject_cast<FileSystemDocumentNameEdit *>(
        ControllerManager::instantiateViewControllerWithIdentifier(FileSystemDocumentNameEdit::kIdentifier));
    NavigationController *navigation = navigationController();
    if (!editor || !navigation)
        return;
    const QString label = entry->isFile() ? QStringLiteral("文件名称") : QStringLiteral("目录名称");
    editor->setTitle(label);
    editor->setPlaceholder(label);
    // setName also sets the title, so it replaces the label set two lines above and the bar shows
    // the current name. The label remains as the placeholder of an emptied field.
    editor->setName(entry->docName());
    QPointer<FileSystemViewController> self(this);
    editor->setFinishActionCallback([self, entry](const QVariant &text) {
        if (self)
            self->renamed(entry, text.toString());
    });
    navigation->pushViewController(editor, true);
}

void FileSystemViewController::renamed(const FileSystemFileDataPtr &entry, const QString &text)
{
    if (text.trimmed().isEmpty()) {
        toast(kEmptyName);
        return;
    }
    // Files and folders have their own request codes and field names, though both carry the
    // entry's docId and the new name.
    const bool file = entry->isFile();
    const QVariantMap fields = file ? QVariantMap{{QStringLiteral("documentId"), entry->docId},
                                                  {QStringLiteral("documentName"), text}}
                                    : QVariantMap{{QStringLiteral("classifyId"), entry->docId},
                                                  {QStringLiteral("classifyName"), text}};
    QPointer<FileSystemViewController> self(this);
    // The entry's name changes only once the server has accepted it, so after a refusal the row
    // still shows the old one.
    operate(file ? kRenameFileRequest : kRenameFolderRequest, ownFiles() ? QString() : coId(), fields, [self, entry, text] {
        entry->setDocName(text);
        self->tableView()->reloadData();
    });
}

void FileSystemViewController::deleteFile(const FileSystemFileDataPtr &entry)
{
    m_operatorFile = entry;
    const QString message = entry->isFile() ? QStringLiteral("确认删除文件“%1”?").arg(entry->docName())
                                            : QStringLiteral("确认删除目录“%1”?").arg(entry->docName());
    QPointer<FileSystemViewController> self(this);
    // The closure holds the entry itself, so the deletion concerns the one named in the message
    // even if m_operatorFile changes while the alert is open. The buttons are told apart by title.
    auto *alert = new AlertView(QStringLiteral("提示"), message, QStringLiteral("取消"), {QStringLiteral("确定")},
                                [self, entry](int, const QString &title) {
                                    if (self && title == QStringLiteral("确定"))
                                        self->confirmedDelete(entry);
                                });
    alert->show(this);
}

void FileSystemViewController::confirmedDelete(const FileSystemFileDataPtr &entry)
{
    // The kind of entry decides the request and the field its id goes into. An entry that is
    // neither file nor folder sends nothing.
    qint64 code = 0;
    QVariantMap fields;
    if (entry->isFile()) {
        code = kDeleteFileRequest;
        fields.insert(QStringLiteral("documentId"), entry->docId);
    } else if (entry->isFolder()) {
        code = kDeleteFolderRequest;
        fields.insert(QStringLiteral("classifyId"), entry->docId);
    } else {
        return;
    }
    QPointer<FileSystemViewController> self(this);
    operate(code, ownFiles() ? QString() : coId(), fields, [self, entry] {
        // removeAll compares shared pointers, so this very object is taken out and not another one
        // that happens to have the same docId.
        self->m_files.removeAll(entry);
        self->tableView()->reloadData();
    });
}

void FileSystemViewController::moveFile(const FileSystemFileDataPtr &entry, int direction)
{
    const bool file = entry->docType == FileSystemFileData::kFile;
    // Moving sends a step and not a position: orderNum is "-1" for up and "1" for down.
    const QVariantMap fields{{file ? QStringLiteral("documentId") : QStringLiteral("classifyId"), entry->docId},
                             {QStringLiteral("orderNum"), QString::number(direction)}};
    QPointer<FileSystemViewController> self(this);
    // The browser's company, which may not be the member's current one.
    operate(file ? kMoveFileRequest : kMoveFolderRequest, ownFiles() ? QString() : coId(), fields,
            [self, entry, direction] { self->successmoveFile(entry, direction); });
}

void FileSystemViewController::successmoveFile(const FileSystemFileDataPtr &entry, int direction)
{
    // The answer does not bring a new order, so the same step is repeated in the local list.
    const qsizetype at = m_files.indexOf(entry);
    const qsizetype neighbour = direction == 1 ? at + 1 : at - 1;
    // An entry at index 2 changes places with index 3 when it moves down and with index 1 when it
    // moves up. Moving the first entry up gives neighbour -1, and moving the last one down gives
    // the size of the list; neither swaps. If the entry has left the list, at is -1 and a move
    // down would give neighbour 0, so at needs its own test.
    if (at >= 0 && neighbour >= 0 && neighbour < m_files.size())
        m_files.swapItemsAt(at, neighbour);
    tableView()->reloadData();
}

void FileSystemViewController::rightBarItemAction()
{
    if (ViewController *manage = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ManageViewController"))) {
        // The resolved company is passed here, not the possibly empty one set on this screen.
        UIViewControllerPelmo::setCoId(manage, coId());
        if (NavigationController *navigation = navigationController())
            navigation->pushViewController(manage, true);
        return;
    }
    Log::info(QStringLiteral("the deleted files screen is not part of this build; 管理 opens nothing"));
}

void FileSystemViewController::authoritySettingParentFile()
{
    authoritySetting(m_docParantFile);
}

void FileSystemViewController::authoritySetting(const FileSystemFileDataPtr &entry)
{
    ViewController *rights = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FileAuthorityViewController"));
    if (!rights) {
        Log::info(QStringLiteral("the directory rights screen is not part of this build; it opens nothing"));
        return;
    }
    // A null entry stands for the folder on display, so its own entry is used instead.
    rights->setProperty("file", QVariant::fromValue(std::static_pointer_cast<PelmoFileModel>(entry ? entry : m_docParantFile)));
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(rights, true);
}

QStringList FileSystemViewController::addEntries()
{
    // addChosen compares against these same texts, so a title must be changed in both places.
    return {QStringLiteral("拍照"),           QStringLiteral("视频"),           QStringLiteral("文件"),
            QStringLiteral("相册中选取图片"), QStringLiteral("相册中选取视频"), QStringLiteral("新建目录")};
}

void FileSystemViewController::addFileAction()
{
    QPointer<FileSystemViewController> self(this);
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(), addEntries(),
                                  [self](int, const QString &title) {
                                      if (self)
                                          self->addChosen(title);
                                  });
    sheet->show(Window::keyWindow());
}

void FileSystemViewController::addChosen(const QString &title)
{
    if (title == QStringLiteral("新建目录")) {
        newFolder();
        return;
    }
    // The title picks the tool. A title that matches none of the branches leaves it null and the
    // method ends without effect.
    std::shared_ptr<QVRViewControllerToolProtocol> tool;
    bool fullSize = false;
    if (title == QStringLiteral("拍照")) {
        tool = std::make_shared<QVRSingleImageSelectFromCameraTool>();
        fullSize = true;
    } else if (title == QStringLiteral("相册中选取图片")) {
        tool = std::make_shared<QVRMutiImageSelectTool>();
        fullSize = true;
    } else if (title == QStringLiteral("视频")) {
        tool = std::make_shared<QVRVedioSelectFromCameraTool>();
    } else if (title == QStringLiteral("相册中选取视频")) {
        tool = std::make_shared<QVRVedioSelectFromLibraryTool>();
    } else if (title == QStringLiteral("文件")) {
        tool = SelectGroupFileTool::newFileTool();
    }
    if (!tool)
        return;
    QPointer<FileSystemViewController> self(this);
    // The file chooser takes no options here: its limit is then nine.
    QVRViewControllerToolProtocol::InitCallback options;
    // Pictures, whether taken or chosen, ask for full resolution. For videos the callback is still
    // passed but leaves the dictionary as it is.
    if (title != QStringLiteral("文件"))
        options = [fullSize](QVariantMap &dictionary) {
            if (fullSize)
                QVRBaseSelectImageToolMutableDictionary::setSelectImageOption(
                    dictionary, QVRBaseSelectImageToolMutableDictionary::FullResolution);
        };
    tool->operate(
        this, options,
        [self](const QVariant &picked) {
            // An invalid value carries no pick, so no upload list is opened for it.
            if (self && picked.isValid())
                self->addFile(picked);
        });
}

void FileSystemViewController::addFile(const QVariant &picked)
{
    auto *list = qobject_cast<FileUpLoadViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FileUpLoadViewController")));
    if (!list)
        return;
    list->type = kUploadListType;
    // As the delegate this screen supplies the two requests built further down, one for the upload
    // and one for filing the result in this folder.
    list->setDelegate(this);
    QPointer<FileSystemViewController> self(this);
    // When the upload list finishes, page 1 is loaded again so that the new files appear.
    list->setFinishActionCallback([self](const QVariant &) {
        if (self)
            self->update();
    });
    bool videoFailed = false;
    const QVariantList items = uploadItems(picked, &videoFailed);
    QPointer<FileUpLoadViewController> guard(list);
    // The uploads start once the list has been presented. The items were worked out beforehand and
    // travel in the closure, and the guard covers a list that is gone by then. An empty pick still
    // shows the list but starts nothing.
    presentViewController(new BaseNavViewController(list), true, [guard, items] {
        if (guard && !items.isEmpty())
            guard->uploadFiles(items);
    });
}

std::shared_ptr<ServiceParam> FileSystemViewController::fileUploadParamForUploadFileController(FileUpLoadViewController *)
{
    return ownFiles() ? ServiceParam::param(kUploadRequest) : ServiceParam::param(kUploadRequest, coId());
}

std::shared_ptr<ServiceParam> FileSystemViewController::fessionForUploadFileController(FileUpLoadViewController *)
{
    // This request files an uploaded document in the folder on display. forwardHere calls it
    // directly with a null controller, so the argument must stay unused.
    auto param = ownFiles() ? ServiceParam::param(kFileIntoFolderRequest)
                            : ServiceParam::param(kFileIntoFolderRequest, coId());
    param->put(QStringLiteral("classifyId"), m_docParentId);
    param->put(QStringLiteral("documentType"), m_ownType);
    return param;
}

void FileSystemViewController::newFolder()
{
    auto *editor = qobject_cast<FileSystemDocumentNameEdit *>(
        ControllerManager::instantiateViewControllerWithIdentifier(FileSystemDocumentNameEdit::kIdentifier));
    NavigationController *navigation = navigationController();
    if (!editor || !navigation)
        return;
    // Unlike in editFile no name is set, so the label stays as the title and the field starts
    // empty.
    editor->setTitle(QStringLiteral("目录名称"));
    editor->setPlaceholder(QStringLiteral("目录名称"));
    QPointer<FileSystemViewController> self(this);
    editor->setFinishActionCallback([self](const QVariant &value) {
        if (!self)
            return;
        const QString name = value.toString();
        if (name.trimmed().isEmpty()) {
            self->toast(kEmptyName);
            return;
        }
        PelmoMainModule *hub = PelmoMainModule::mainModule();
        const auto network = hub ? hub->networkModule() : nullptr;
        if (!network)
            return;
        auto param = self->ownFiles() ? ServiceParam::param(kNewFolderRequest)
                                      : ServiceParam::param(kNewFolderRequest, self->coId());
        // The parent is this browser's folder, and it is empty when the folder is made at the top
        // level.
        param->put(QStringLiteral("classifyPid"), self->m_docParentId);
        param->put(QStringLiteral("classifyName"), name);
        param->put(QStringLiteral("classifyType"), self->m_ownType);
        network->baseNetworkTask(
            param,
            [self, name](const QVRResponsePtr &response) {
                // The new folder's data is taken from the answer if it has the expected type.
                // Otherwise an invalid variant is passed, which folderCreated can deal with.
                const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
                if (self)
                    self->folderCreated(name, answer ? answer->object : QVariant());
            },
            [self](const QVRResponsePtr &error) {
                if (self)
                    self->toast(failureText(error));
            });
    });
    navigation->pushViewController(editor, true);
}

void FileSystemViewController::folderCreated(const QString &name, const QVariant &object)
{
    // The folder is put into the list without another load. When the answer holds no usable
    // object, a blank entry is filled from what is known here.
    auto folder = FileSystemFileData::fromObject(object);
    if (!folder)
        folder = std::make_shared<FileSystemFileData>();
    // Renaming, deleting and moving all send docId, so the id of the new folder has to be copied
    // there from classify_id.
    folder->docId = folder->classify_id;
    folder->setDocName(name);
    folder->docType = FileSystemFileData::kFolder;
    // The member who made the folder may manage it at once, without waiting for the next load to
    // say so.
    folder->isManager = QStringLiteral("1");
    if (!ownFiles())
        folder->setCoId(coId());
    // The list counts as present from now on, so a further page is appended and does not wipe out
    // the new folder.
    m_hasList = true;
    // Folders come first: in front of the first entry that is not one.
    qsizetype at = 0;
    // With two folders followed by a file the loop stops at index 2, and the new folder goes
    // between them. In an empty list it goes to 0, and in a list of folders alone it goes to the
    // end.
    while (at < m_files.size() && m_files.at(at)->docType.toInt() == 2)
        ++at;
    m_files.insert(at, folder);
    tableView()->reloadData();
}

QVariantList FileSystemViewController::uploadItems(const QVariant &picked, bool *videoFailed)
{
    // A path or address is one file, the pictures of a pick one item each;
    // anything else is read as the list reads a pick.
    QVariantList items;
    // The flag behind videoFailed is handed on in the last branch only. In the other two it keeps
    // the value the caller gave it, so callers set it to false first.
    if (picked.typeId() == QMetaType::QString) {
        items = {picked};
    } else if (picked.metaType() == QMetaType::fromType<QList<QVRImageSelectResultPtr>>()) {
        for (const auto &picture : picked.value<QList<QVRImageSelectResultPtr>>())
            items.append(QVariant::fromValue(picture));
    } else {
        items = FileUpLoadViewController::pickedItems(picked, videoFailed);
    }
    return items;
}

void FileSystemViewController::achieveAction()
{
    QPointer<FileSystemViewController> self(this);
    // Nothing is sent until the member confirms; cancelling leaves him in this folder, where he
    // can still choose another.
    auto *alert = new AlertView(QStringLiteral("提示"), QStringLiteral("确定转发到此处吗？"), QStringLiteral("取消"),
                                {QStringLiteral("确定")}, [self](int, const QString &title) {
                                    if (self && title == QStringLiteral("确定"))
                                        self->forwardHere();
                                });
    alert->show(this);
}

void FileSystemViewController::forwardHere()
{
    // There are two routes. A relay of type "1" holding a text is filed with a single request, and
    // the screen is left once that has succeeded. Anything else is uploaded first through the
    // outbox, and the screen is left straight away.
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto outbox = hub ? std::dynamic_pointer_cast<PelmoMsgSenderModule>(hub->msgSenderMoudle()) : nullptr;
    if (!outbox)
        return;
    QPointer<FileSystemViewController> self(this);
    if (m_relayType == QLatin1String("1") && m_sendFilePath.typeId() == QMetaType::QString) {
        // An address the server already has: filed here without an upload.
        auto param = fessionForUploadFileController(nullptr);
        param->put(QStringLiteral("fiUrls"), m_sendFilePath.toString());
        // The callback needs the record that sendMsg returns, but it has to be written before that
        // call is made. The shared holder bridges this: it is created empty, captured, and filled
        // when sendMsg returns.
        auto sent = std::make_shared<std::shared_ptr<PelmoMsgSenderModel>>();
        *sent = outbox->sendMsg(
            param, nullptr, [](const std::shared_ptr<PelmoMsgSenderModel> &record) { record->msgType = 0; }, nullptr,
            [self, sent](bool success, const QVRResponsePtr &result) {
                // The rest runs on the main thread, where the toast and the navigation belong.
                // Because it is queued, the holder has been filled even if the callback is run
                // from within sendMsg.
                dispatchMainAsync([self, sent, success, result] {
                    // Success is told on the window, since the screen is about to be left and may
                    // already be gone. Failure is told on the screen itself, which stays so that
                    // the member can try again.
                    const auto done = [self](bool filed, const QVRResponsePtr &why) {
                        if (filed) {
                            if (Window *window = Window::keyWindow())
                                ProgressHUD::showToast(window, QStringLiteral("已发送"));
                            if (self)
                                self->returnToFirstScreen();
                        } else if (self) {
                            self->toast(failureText(why));
                        }
                    };
                    if (success) {
                        done(true, result);
                        return;
                    }
                    // A lost answer: the server may have filed it already.
                    FileUpLoadViewController::askServer(*sent, [done, result](bool filed) { done(filed, result); });
                });
            });
        return;
    }
    bool videoFailed = false;
    const QVariantList items = uploadItems(m_sendFilePath, &videoFailed);
    // This keeps the member on the screen with a reason, where an empty list would send nothing
    // and tell him nothing.
    if (items.isEmpty()) {
        toast(QStringLiteral("没有可转发的文件"));
        return;
    }
    // A list that is never shown queues the sends; they outlive this screen
    // in the outbox, and "已发送" waits for the outbox to file them.
    FileUpLoadViewController list;
    list.type = kUploadListType;
    list.setDelegate(this);
    list.uploadFiles(items);
    // The ids of the sends still awaited are shared with the observer, which goes on after this
    // function has returned. The observer captures no pointer to the screen, so it keeps working
    // when the screen is gone.
    auto left = std::make_shared<QSet<qint64>>();
    for (const auto &record : list.uploadFiles())
        if (record)
            left->insert(record->transportId());
    if (left->isEmpty())
        return;
    // The observer has to remove itself, but its token is known only after addObserver returns.
    // The closure therefore captures this holder, which is filled by the assignment.
    auto token = std::make_shared<NotificationCenter::Token>(0);
    *token = NotificationCenter::defaultCenter().addObserver(
        PelmoViewControllerUpdate::transportStatusNotificationName(), [token, left](const Notification &note) {
            const auto record =
                std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(note.object));
            // The notification is sent for other transports as well; those that were not started
            // here are passed over.
            if (!record || !left->contains(record->transportId()))
                return;
            const quint64 status = record->transportStatus();
            // Two states matter here. State 3 counts the send as done, state 2 has the server
            // asked first, and the others are waited out.
            if (status != 2 && status != 3)
                return;
            if (status == 2) {
                // A lost answer: the server may have filed it already, and
                // its taking as sent comes back here as a success.
                FileUpLoadViewController::askServer(record, [token, left](bool filed) {
                    // An empty set means the outcome has been told already, so two failed sends
                    // lead to one toast and not two.
                    if (filed || left->isEmpty())
                        return;
                    // A failed send stays in the upload list, where it can be sent again.
                    left->clear();
                    NotificationCenter::defaultCenter().removeObserver(*token);
                    if (Window *window = Window::keyWindow())
                        ProgressHUD::showToast(window, QStringLiteral("转发失败，可在文件管理中重新上传"));
                });
                return;
            }
            // With three files the set shrinks from three to zero as they are filed, and "已发送"
            // appears after the third. If one has failed, the set was emptied and the observer
            // removed, so no success is told for the others.
            left->remove(record->transportId());
            Window *window = Window::keyWindow();
            if (left->isEmpty()) {
                NotificationCenter::defaultCenter().removeObserver(*token);
                if (window)
                    ProgressHUD::showToast(window, QStringLiteral("已发送"));
            }
        });
    // The screen is left without waiting for the uploads; the observer above reports how they end.
    returnToFirstScreen();
}

void FileSystemViewController::returnToFirstScreen()
{
    NavigationController *navigation = navigationController();
    // If this screen is itself the first one there is nothing to return to.
    if (!navigation || navigation->viewControllers().value(0) == this)
        return;
    // The first screen is looked up before the pop, because the pop may destroy this screen and
    // nothing of it may be read afterwards. That first screen then gets its own back action, so
    // the member leaves it too.
    ViewController *first = navigation->viewControllers().value(0);
    navigation->popToRootViewController(true);
    if (first)
        UIViewControllerPelmo::backAction(first);
}
