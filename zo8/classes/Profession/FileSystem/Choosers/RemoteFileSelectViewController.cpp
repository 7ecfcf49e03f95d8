/*
 * Lets a member browse server folders and pick files, and lists the sources from which such a
 * chooser is opened. A chooser loads its folder page by page, draws each row's check mark from the
 * shared choice and changes that choice on a tap. A tap on a folder pushes another chooser holding
 * the same choice object, so the choice belongs to the whole stack of choosers rather than to one
 * screen. The button at the top right passes it to the finish callback of the navigation stack.
 */
#include "RemoteFileSelectViewController.h"

#include "Profession/FileSystem/Cells/FileGroupTableViewCell.h"
#include "Profession/FileTransfer/Cells/FileSingleTableViewCell.h"
#include "Profession/FileSystem/Model/FileSystemFileData.h"
#include "Profession/FileSystem/Screens/FileSystemLists.h"
#include "Profession/FileTransfer/Screens/FileScreenImages.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRScreen.h"
#include "component/control/CustomSearchBar.h"

#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <QPointer>


RemoteFileSelectViewController::RemoteFileSelectViewController(QWidget *parent)
    : QVRRefreshBaseViewController(parent)
{
}

RemoteFileSelectViewController::~RemoteFileSelectViewController() = default;

QString RemoteFileSelectViewController::company() const
{
    return FileSystemLists::company(this);
}

void RemoteFileSelectViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    // The handlers below and the network answers may run after this screen is gone, so they hold a
    // guarded pointer and test it first.
    QPointer<RemoteFileSelectViewController> self(this);
    // An empty docParentId marks the top level, which gets the search field. A sub-folder shows
    // its own name instead and leaves m_searchBar null, so every use of the field has to check for
    // that.
    if (!docParentId.isEmpty()) {
        setTitle(docParantName);
    } else {
        m_searchBar = new CustomSearchBar();
        m_searchBar->setFixedSize(QVRScreen::width(), 44);
        m_searchBar->setPlaceholder(QStringLiteral("输入文件/目录名称"));
        m_searchBar->setSearchButtonHandler([self](const QString &text) {
            if (self)
                self->searchTextChanged(text);
        });
        m_searchBar->setTextChangedHandler([self](const QString &text) {
            // Emptying the field lists the folder again; typing waits for the
            // search button.
            if (self && text.isEmpty())
                self->searchTextChanged(text);
        });
        tableView()->setTableHeaderView(m_searchBar);
    }
    navigationItem()->setRightBarButtonItem(new BarButtonItem(QStringLiteral("确定"), [self] {
        if (self)
            self->makeAction();
    }));
    // A chooser pushed for a sub-folder has already been given its parent's choice. Only the first
    // one makes a new choice, and it must exist before rows are drawn, since cellForRow reads it
    // unchecked.
    if (!m_choice)
        m_choice = std::make_shared<Choice>();
    tableView()->registerCell(QStringLiteral("fileCell"), [] { return new FileSingleTableViewCell(); });
    tableView()->registerCell(QStringLiteral("FileGroupTableViewCell"), [] { return new FileGroupTableViewCell(); });
    loadDatasFromServer(1, {});
}

void RemoteFileSelectViewController::viewWillAppear(bool animated)
{
    QVRRefreshBaseViewController::viewWillAppear(animated);
    // Back from a sub-folder: what was chosen there shows here too.
    tableView()->reloadData();
}

// Wraps each entry as a shared pointer to PelmoFileModel, so a receiver has to unpack that type
// and not FileSystemFileData. With nothing chosen the callback gets an empty list; outside a
// BaseNavViewController, or without a callback, nothing happens.
void RemoteFileSelectViewController::makeAction()
{
    QVariantList chosen;
    for (const Entry &entry : std::as_const(m_choice->entries))
        chosen.append(QVariant::fromValue(std::shared_ptr<PelmoFileModel>(entry)));
    auto *stack = qobject_cast<BaseNavViewController *>(navigationController());
    if (stack && stack->finishActionCallback())
        stack->finishActionCallback()(chosen);
}

// Fetches one page of the folder; page 1 starts the list afresh and later pages extend it.
// complete may be empty. It gets false when there is no network module, when the answer is
// outdated or when the request fails, but it is not called once the screen is gone.
void RemoteFileSelectViewController::loadDatasFromServer(int page, std::function<void(bool ok)> complete)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network) {
        if (complete)
            complete(false);
        return;
    }
    // The member's own files are asked for without a company; for all other values of ownType the
    // request is made for the company.
    const bool own = ownType.toInt() == 1;
    auto param = own ? ServiceParam::param(1115) : ServiceParam::param(1115, company());
    param->put(QStringLiteral("page"), QString::number(page));
    param->put(QStringLiteral("size"), QString::number(kPageSize));
    param->put(QStringLiteral("docParentId"), docParentId);
    param->put(QStringLiteral("ownType"), ownType);
    if (m_searchBar)
        param->put(QStringLiteral("keyword"), m_searchBar->text());
    // Only page 1 starts a new generation. Say the first load is generation 1 and a search then
    // makes it 2: a late answer that still carries 1 is dropped. Page 2 of the search also carries
    // 2, so it is added to the list it belongs to.
    if (page == 1)
        ++m_generation;
    const quint64 generation = m_generation;
    QPointer<RemoteFileSelectViewController> self(this);
    const auto request = network->baseNetworkTask(
        param,
        [self, page, generation, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            // An answer to an older keyword never replaces a newer one.
            if (generation != self->m_generation) {
                if (complete)
                    complete(false);
                return;
            }
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const auto entries = answer ? FileSystemFileData::fromList(answer->list) : QList<Entry>();
            // The rows look up a contact by member and company, so company entries are given their
            // company before the table is drawn.
            if (self->ownType.toInt() != 1)
                for (const auto &entry : entries)
                    entry->setCoId(self->company());
            if (page == 1)
                self->m_files.clear();
            self->m_files.append(entries);
            // The page moves on only with an accepted answer, so after a failure the same page can
            // be asked for again.
            self->m_currentPage = page;
            self->tableView()->reloadData();
            // A full page suggests that more follows: 100 entries keep the footer loading, 37 end
            // it. A folder of exactly 100 costs one more request, which comes back empty.
            if (self->footView())
                self->footView()->setHasMore(entries.size() >= kPageSize);
            if (complete)
                complete(true);
        },
        [self, complete](const QVRResponsePtr &error) {
            if (!self)
                return;
            ProgressHUD::showToast(self, FileSystemLists::failureText(error));
            if (complete)
                complete(false);
        });
    UIViewControllerPelmo::setRequest(this, request);
}

// The text passed in is not used: the load reads the keyword from the search field itself. Page 1
// also outdates answers still under way for the previous keyword.
void RemoteFileSelectViewController::searchTextChanged(const QString &)
{
    loadDatasFromServer(1, {});
}

void RemoteFileSelectViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    // The same method serves the header and the footer, and only the footer is stopped on an empty
    // list. Pulling the header down still reloads it.
    const bool foot = control && footView() && control == static_cast<QVRRefreshControlProtocol *>(footView());
    if (foot && m_files.isEmpty()) {
        // Nothing listed: nothing to page on.
        footView()->loadFinish();
        return;
    }
    QPointer<RemoteFileSelectViewController> self(this);
    FileSystemLists::beginLoad(this, control, m_currentPage, [self](int page, std::function<void()> finished) {
        // The control is told that loading has finished whether the load succeeded or not,
        // otherwise it would go on spinning after a failure.
        if (self)
            self->loadDatasFromServer(page, [finished](bool) { finished(); });
    });
}

int RemoteFileSelectViewController::numberOfRowsInSection(TableView *, int)
{
    // The current page stays 0 until the first answer arrives, so the empty picture does not flash
    // up while the folder is still loading.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_files.isEmpty() && m_currentPage > 0);
    return int(m_files.size());
}

TableViewCell *RemoteFileSelectViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // An index outside the list yields a null entry instead of failing, which is why the entry is
    // tested before its id is read.
    const Entry entry = m_files.value(indexPath.row);
    TableViewCell *cell = FileSystemLists::row(table, entry, indexPath.row == m_files.size() - 1,
                                               ownType.toLongLong(), false, nullptr);
    if (auto *file = qobject_cast<FileSingleTableViewCell *>(cell)) {
        file->setAccessoryType(TableViewCell::AccessoryType::None);
        file->rightImage()->hide();
        // Matched by docId and not by pointer: a reload creates new records for the same files,
        // and they must still show as chosen.
        const bool chosen = entry && m_choice->ids.contains(entry->docId);
        file->selectBtn()->show();
        file->selectBtn()->setSelected(chosen);
        file->selectBtn()->setImage(QPixmap::fromImage(
            FileScreenImages::image(chosen ? QStringLiteral("file_check_on") : QStringLiteral("file_check_off"))));
        // The row takes the tap, not the round button.
        file->selectBtn()->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return cell;
}

int RemoteFileSelectViewController::heightForRow(TableView *, const IndexPath &)
{
    return FileSingleTableViewCell::rowHeight();
}

// Adds or removes one file in the shared choice. ids and entries run in parallel, so both have to
// change together and at the same index. An entry already chosen is looked for first, which lets a
// file be unchosen even when the limit is reached. With a limit of 9, the ninth file is accepted
// at size 8 and the tenth is refused; the default limit of 0 refuses them all.
bool RemoteFileSelectViewController::toggle(const Entry &entry)
{
    if (!entry)
        return false;
    const qsizetype at = m_choice->ids.indexOf(entry->docId);
    if (at >= 0) {
        m_choice->ids.removeAt(at);
        m_choice->entries.removeAt(at);
    } else if (m_choice->ids.size() >= maxSelectCount) {
        DialogUtil::showDlgAlert(QStringLiteral("你最多能选择%1张图片").arg(maxSelectCount));
        return false;
    } else if (entry->isDown.toInt() == 2) {
        // An isDown of 2 means the member may not pass the file on, so it cannot be chosen here.
        ProgressHUD::showToast(this, QStringLiteral("没有转发权限"));
        return false;
    } else {
        m_choice->ids.append(entry->docId);
        m_choice->entries.append(entry);
    }
    tableView()->reloadData();
    return true;
}

void RemoteFileSelectViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    const Entry entry = m_files.value(indexPath.row);
    if (!entry)
        return;
    if (!entry->isFolder()) {
        toggle(entry);
        return;
    }
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *folder = new RemoteFileSelectViewController();
    // Everything the sub-folder needs is set before the push, because its viewDidLoad reads these
    // values and sends the first request with them. Handing over m_choice itself, not a copy,
    // makes the limit count across all folders.
    folder->docParentId = entry->docId;
    folder->docParantName = entry->docName();
    folder->ownType = ownType;
    folder->maxSelectCount = maxSelectCount;
    folder->setChoice(m_choice);
    folder->setHidesBottomBarWhenPushed(true);
    UIViewControllerPelmo::setCoId(folder, UIViewControllerPelmo::coId(this));
    navigation->pushViewController(folder, true);
}

void RemoteFileSelectViewController::scrollViewDidScroll(TableView *table)
{
    QVRRefreshBaseViewController::scrollViewDidScroll(table);
    // Scrolling takes the focus from the search field, so the keyboard does not cover the results.
    if (m_searchBar)
        m_searchBar->resignFirstResponder();
}

// --- the sources list

FileSelectRootViewController::FileSelectRootViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
}

FileSelectRootViewController::~FileSelectRootViewController() = default;

// The order matters: didSelectRow decides by row number, and SelectSingleFileTool compares these
// exact texts. A change here has to be made in both places.
QStringList FileSelectRootViewController::sources()
{
    return {QStringLiteral("企业文件"), QStringLiteral("我的文件"), QStringLiteral("本地文件")};
}

void FileSelectRootViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("选取文件"));
    UIViewControllerPelmo::setBackButton(this);
    tableView()->registerCell(QStringLiteral("source"), [] { return new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("source")); });
}

int FileSelectRootViewController::numberOfRowsInSection(TableView *, int)
{
    return int(sources().size());
}

TableViewCell *FileSelectRootViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("source"));
    cell->textLabel()->setText(sources().value(indexPath.row));
    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

int FileSelectRootViewController::heightForRow(TableView *, const IndexPath &)
{
    return 50;
}

void FileSelectRootViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    NavigationController *navigation = navigationController();
    if (!navigation || indexPath.row < 0 || indexPath.row > 2)
        return;
    if (indexPath.row == 2) {
        ViewController *local =
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("LocolFileSelectViewController"));
        if (!local)
            return;
        // The local chooser is created by its identifier and known here only as a ViewController,
        // so the limit is passed as a property by name.
        local->setProperty("maxSelectCount", kLimit);
        UIViewControllerPelmo::setCoId(local, UIViewControllerPelmo::coId(this));
        navigation->pushViewController(local, true);
        return;
    }
    auto *chooser = new RemoteFileSelectViewController();
    // Row 0 holds the company's files, ownType 2, and row 1 the member's own, ownType 1; the
    // numbers run opposite to the rows.
    chooser->ownType = indexPath.row == 0 ? QStringLiteral("2") : QStringLiteral("1");
    chooser->maxSelectCount = kLimit;
    chooser->setTitle(sources().value(indexPath.row));
    UIViewControllerPelmo::setCoId(chooser, UIViewControllerPelmo::coId(this));
    navigation->pushViewController(chooser, true);
}
