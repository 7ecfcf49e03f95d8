/*
 * Loads the rights record of one folder, shows it in a grouped table of two sections and collects
 * edits until the user leaves. The answer is unpacked into three shared lists and one record. The
 * sub-screens receive these same pointers, so their edits land here directly and only a "changed"
 * signal comes back. Any edit sets one flag, and going back checks that flag and the loaded record
 * to decide whether to ask about saving. Network, menu and picker callbacks hold a guarded pointer
 * to the screen, because they may run after it is gone.
 */
#include "FileAuthorityViewController.h"

#include "FileSystemLists.h"

#include "Profession/Contact/Picker/ContactCollectionViewDataSource.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Discuss/Screens/DiscussMembersEditTableViewCell.h"
#include "Profession/FileSystem/Cells/FileAuthCells.h"
#include "Profession/FileSystem/Model/FileSystemAuthData.h"
#include "Profession/FileSystem/Model/FileSystemFileData.h"

#include "Core/Controls/QVRBasePupopItem.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/QVRViewControllerCommProtocol.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/Window.h"

namespace {

// Gives an empty text when the error is null or is not a PelmoResponseModel, so callers need no
// null check of their own.
QString authFailureText(const QVRResponsePtr &error)
{
    const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
    return answer ? answer->msg : QString();
}

// The person of a received entry; one the device does not know yet stays
// as its id, so that a save hands it back unchanged.
std::shared_ptr<ContactData> authPersonOf(const FileSystemAuthData::Entry &entry, bool namedById = false)
{
    // An entry without an id yields null, and both callers drop it. A department entry has no such
    // check.
    if (entry.mid.isEmpty())
        return nullptr;
    if (auto known = ContactData::getContact(entry.mid, entry.coId))
        return known;
    auto unknown = std::make_shared<ContactData>();
    unknown->mid = entry.mid;
    unknown->setCoId(entry.coId);
    // Only the manager grid asks for the id as the name. In the download and view lists mName
    // stays unset on an unknown person.
    if (namedById)
        unknown->mName = entry.mid;
    return unknown;
}

// Never returns null: an unknown department becomes a new object carrying just its number, so an
// entry with dpId "52" gets departmentId 52. A dpId that is not a number would give 0.
std::shared_ptr<DepartmentData> authDepartmentOf(const FileSystemAuthData::Entry &entry)
{
    if (auto known = DepartmentData::departmentDataWithDpId(entry.dpId))
        return known;
    auto unknown = std::make_shared<DepartmentData>();
    unknown->departmentId = entry.dpId.toLongLong();
    return unknown;
}

// Turns a received list into model objects in the order received. Entries that are neither person
// nor department are left out, as are people without an id, so the result can be shorter than the
// input.
QList<std::shared_ptr<BaseData>> authMembersOf(const QVariantList &list)
{
    QList<std::shared_ptr<BaseData>> out;
    for (const QVariant &element : list) {
        const auto entry = FileSystemAuthData::entryOf(element);
        if (entry.type == FileSystemAuthData::Person) {
            if (auto person = authPersonOf(entry))
                out.append(person);
        } else if (entry.type == FileSystemAuthData::Department) {
            out.append(authDepartmentOf(entry));
        }
    }
    return out;
}

}  // namespace

// The three lists are created here and never replaced later, only refilled. The table can
// therefore be built before the answer arrives, and no code here has to test them for null.
FileAuthorityViewController::FileAuthorityViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent),
      m_managers(std::make_shared<QList<Person>>()),
      m_downloaders(std::make_shared<QList<std::shared_ptr<BaseData>>>()),
      m_viewers(std::make_shared<QList<std::shared_ptr<BaseData>>>())
{
    setHidesBottomBarWhenPushed(true);
}

FileAuthorityViewController::~FileAuthorityViewController()
{
    // The guarded pointer is null if the menu has already been destroyed, for instance together
    // with its parent, so it is not deleted twice.
    if (m_pupopView)
        m_pupopView->deleteLater();
}

void FileAuthorityViewController::setFileValue(const QVariant &value)
{
    // A QVariant gives its value back only under the pointer type it was stored with, so both
    // types are tried. A PelmoFileModel that is not really a FileSystemFileData ends up as null,
    // which loading then reports as no folder.
    if (const auto file = value.value<std::shared_ptr<PelmoFileModel>>())
        m_file = std::dynamic_pointer_cast<FileSystemFileData>(file);
    else
        m_file = value.value<std::shared_ptr<FileSystemFileData>>();
}

QVariant FileAuthorityViewController::fileValue() const
{
    // Packed as the base type, so a reader has to ask the variant for a PelmoFileModel pointer and
    // not for the derived one.
    return QVariant::fromValue(std::static_pointer_cast<PelmoFileModel>(m_file));
}

QVRShortcutsPupopViewController *FileAuthorityViewController::pupopView() const
{
    return m_pupopView;
}

QString FileAuthorityViewController::coId() const
{
    return FileSystemLists::company(this);
}

void FileAuthorityViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("权限配置"));
    UIViewControllerPelmo::setBackButton(this);
    QPointer<FileAuthorityViewController> self(this);
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("title_btn_menu_normal")), [self] {
        if (self)
            self->btnDetialClick();
    });
    // The grid must exist before the load at the end of this method, since the answer handlers and
    // the table rows use it without a null check.
    m_grid = std::make_shared<ContactCollectionViewDataSource>();
    m_grid->setFatherController(this);
    m_grid->addContactsDescription = QStringLiteral("添加管理员");
    m_grid->scope = 3;
    m_grid->type = 4;
    m_grid->coId = coId();
    // Managers can be added from the grid here, but its deletion is switched off.
    m_grid->couldDelete = false;
    m_grid->addContactsCallback = [self](const QList<Person> &people, const auto &, NavContactViewController *picker) {
        if (self)
            self->_addContacts(people, picker);
    };
    m_grid->deleteContactCallback = [self](const Person &person) {
        if (self)
            self->_deleteContact(person);
    };
    // cellForRow casts the dequeued cell to the class registered under the same identifier, so
    // each identifier and its class must be changed together.
    tableView()->registerCell(DiscussMembersEditTableViewCell::kIdentifier, [] { return new DiscussMembersEditTableViewCell(); });
    tableView()->registerCell(FileAuthPublicCell::kIdentifier, [] { return new FileAuthPublicCell(); });
    tableView()->registerCell(FileAuthDetialCell::kIdentifier, [] { return new FileAuthDetialCell(); });
    tableView()->setTableFooterView(new QWidget());
    loadDirectoryAuthDetial(m_file);
}

void FileAuthorityViewController::loadDirectoryAuthDetial(const std::shared_ptr<FileSystemFileData> &directory)
{
    if (!directory) {
        ProgressHUD::showToast(this, kNoDirectory);
        return;
    }
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    // Without a hub or network module the method ends silently. The record stays null, so the
    // second section has no rows and leaving asks nothing.
    if (!network)
        return;
    // The folder's own company; an entry that names none is the browser's.
    const QString company = directory->coId().isEmpty() ? coId() : directory->coId();
    auto param = company.isEmpty() ? ServiceParam::param(kLoadCode) : ServiceParam::param(kLoadCode, company);
    param->put(QStringLiteral("classifyId"), directory->docId);
    QPointer<FileAuthorityViewController> self(this);
    const auto request = network->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            // An answer of another type and an object that gives no record are treated alike, as a
            // failed load.
            const auto auth = answer ? FileSystemAuthData::fromObject(answer->object) : nullptr;
            if (!auth) {
                // Nothing to show means nothing that could be saved.
                self->m_grid->couldEdit = false;
                self->tableView()->reloadData();
                return;
            }
            self->loaded(auth);
        },
        [self](const QVRResponsePtr &error) {
            if (!self)
                return;
            // With no record loaded the manager grid is closed for editing too. The reload makes
            // the row pick that up.
            self->m_grid->couldEdit = false;
            self->tableView()->reloadData();
            const QString message = authFailureText(error);
            if (!message.isEmpty())
                ProgressHUD::showToast(self, message);
        });
    UIViewControllerPelmo::setRequest(this, request);
    // Editing is opened once the request has been sent. Both failure branches above close it
    // again.
    m_grid->couldEdit = true;
}

// Refills the lists through their pointers instead of assigning new ones, so whoever already holds
// a list sees the new content. The record is stored as well, which is what makes the second
// section appear.
void FileAuthorityViewController::loaded(const std::shared_ptr<FileSystemAuthData> &auth)
{
    m_auth = auth;
    m_managers->clear();
    for (const QVariant &element : auth->managerList) {
        const auto entry = FileSystemAuthData::entryOf(element);
        // The grid shows a manager the device does not know by his id.
        if (auto person = authPersonOf(entry, true))
            m_managers->append(person);
    }
    *m_downloaders = authMembersOf(auth->downList);
    *m_viewers = authMembersOf(auth->viewList);
    tableView()->reloadData();
}

// Picks the managers that fit in one row while leaving one place free. With four places, three
// managers are all shown, while four or more are cut to the first three. Four places are also
// assumed while there is no grid.
QList<FileAuthorityViewController::Person> FileAuthorityViewController::simpleContacts() const
{
    const int perRow = m_grid ? m_grid->rowCount() : 4;
    if (m_managers->size() < perRow)
        return *m_managers;
    return m_managers->mid(0, perRow - 1);
}

int FileAuthorityViewController::numberOfSections(TableView *)
{
    return 2;
}

int FileAuthorityViewController::numberOfRowsInSection(TableView *, int section)
{
    if (section == 0)
        return 1;
    // Without loaded rights there is nothing to switch.
    if (!m_auth)
        return 0;
    // Only a folder explicitly marked kNo gets the download and view rows. Any other value, even
    // an unexpected one, shows just the public switch.
    return m_auth->isPublic == FileSystemAuthData::kNo ? 3 : 1;
}

TableViewCell *FileAuthorityViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        auto *cell = static_cast<DiscussMembersEditTableViewCell *>(
            table->dequeueReusableCell(DiscussMembersEditTableViewCell::kIdentifier));
        // The one grid object is refilled each time this row is built. It gets the shortened list
        // for display and the full list beside it, and the count uses the full list: with seven
        // managers and four places, three are shown under "7人".
        m_grid->contacts = simpleContacts();
        m_grid->unDeSelectContacts = *m_managers;
        cell->setContainerViewController(this);
        cell->configuration(m_grid);
        cell->customHeadTitle()->setText(QStringLiteral("管理员"));
        cell->count()->setText(QStringLiteral("%1人").arg(m_managers->size()));
        return cell;
    }
    if (indexPath.row == 0) {
        auto *cell = static_cast<FileAuthPublicCell *>(table->dequeueReusableCell(FileAuthPublicCell::kIdentifier));
        cell->setDelegate(this);
        cell->configuration(m_auth);
        return cell;
    }
    auto *cell = static_cast<FileAuthDetialCell *>(table->dequeueReusableCell(FileAuthDetialCell::kIdentifier));
    // Row 1 is download and row 2 is view. didSelectRow relies on the same order, so the two have
    // to be changed together.
    const bool download = indexPath.row == 1;
    cell->authType = download ? FileAuthDetialCell::kDownload : FileAuthDetialCell::kView;
    cell->memberList = download ? *m_downloaders : *m_viewers;
    cell->configuration(m_auth);
    return cell;
}

int FileAuthorityViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 0)
        return DiscussMembersEditTableViewCell::calculate(m_grid.get());
    return indexPath.row == 0 ? FileAuthPublicCell::calculate() : FileAuthDetialCell::calculate();
}

int FileAuthorityViewController::heightForHeaderInSection(TableView *, int)
{
    return 20;
}

void FileAuthorityViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    // Until the record has loaded a tap only clears the selection, so no sub-screen is opened on
    // lists that would not be saved.
    if (!m_auth)
        return;
    if (indexPath.section == 0)
        openManagers();
    else if (indexPath.row == 1)
        openMembers(0);
    else if (indexPath.row == 2)
        openMembers(1);
}

// Opens a sub-screen that may edit the shared lists. When it goes back, a valid value marks this
// screen as changed, while an invalid one leaves the flag as it was. The table is reloaded in both
// cases.
void FileAuthorityViewController::push(ViewController *screen)
{
    if (!screen)
        return;
    if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(screen)) {
        QPointer<FileAuthorityViewController> self(this);
        comm->setBackActionCallback([self](const QVariant &value) {
            if (!self)
                return;
            if (value.isValid())
                self->m_authChanged = true;
            self->tableView()->reloadData();
        });
    }
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        screen->deleteLater();
}

void FileAuthorityViewController::openManagers()
{
    ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FileManagersViewController"));
    if (!screen)
        return;
    // Passes the shared pointer and not a copy, so managers added or removed there are already in
    // m_managers when the user returns.
    screen->setProperty("contacts", QVariant::fromValue(m_managers));
    push(screen);
}

// Takes 0 for the downloaders and any other value for the viewers. The record goes along with the
// list because the "everyone" choice is kept in it, apart from the list entries.
void FileAuthorityViewController::openMembers(int authType)
{
    ViewController *screen =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FileAuthMemberListViewController"));
    if (!screen)
        return;
    screen->setProperty("authType", authType);
    screen->setProperty("memberArray", QVariant::fromValue(authType == 0 ? m_downloaders : m_viewers));
    screen->setProperty("auth", QVariant::fromValue(m_auth));
    push(screen);
}

// Does not go through push, since reading the log changes nothing and needs no back callback.
void FileAuthorityViewController::openHistory()
{
    ViewController *screen =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FileEditHistoryViewController"));
    if (!screen)
        return;
    screen->setProperty("auth", QVariant::fromValue(m_auth));
    // The log is asked of the folder's company, not the member's current one.
    const QString company = m_file && !m_file->coId().isEmpty() ? m_file->coId() : coId();
    if (!company.isEmpty())
        UIViewControllerPelmo::setCoId(screen, company);
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        screen->deleteLater();
}

// Receives the picker's choice from the grid. The people are appended as they come, without a
// check for duplicates.
void FileAuthorityViewController::_addContacts(const QList<Person> &people, NavContactViewController *picker)
{
    m_authChanged = true;
    if (picker)
        picker->dismissViewController(true);
    m_managers->append(people);
    tableView()->reloadData();
}

void FileAuthorityViewController::_deleteContact(const Person &person)
{
    m_authChanged = true;
    if (person) {
        for (qsizetype i = 0; i < m_managers->size(); ++i) {
            // Compares ids and not pointers, because the same person may be held in different
            // objects. Only the first match is removed.
            if (m_managers->at(i) && m_managers->at(i)->mid == person->mid) {
                m_managers->removeAt(i);
                break;
            }
        }
    }
    tableView()->reloadData();
}

void FileAuthorityViewController::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    const QString value = object.toString();
    // Accepts nothing but the public switch with exactly kYes or kNo, so the record never takes
    // another value from a cell. The reload is needed because the section changes between one row
    // and three.
    if (operationType != FileAuthPublicCell::kPublicChange || !m_auth
        || (value != FileSystemAuthData::kYes && value != FileSystemAuthData::kNo))
        return;
    m_authChanged = true;
    m_auth->isPublic = value;
    tableView()->reloadData();
}

void FileAuthorityViewController::btnDetialClick()
{
    // show() is used here as a question: a second press on the menu button while the menu is open
    // closes it.
    if (m_pupopView && m_pupopView->show()) {
        m_pupopView->hide();
        return;
    }
    // The menu is built on first use and then kept for later presses.
    if (!m_pupopView) {
        m_pupopView = new QVRShortcutsPupopViewController(this);
        QPointer<FileAuthorityViewController> self(this);
        m_pupopView->setItems({std::make_shared<QVRBasePupopItem>(QStringLiteral("操作日志"), QImage(),
                                                                  [self] {
                                                                      if (self)
                                                                          self->openHistory();
                                                                  },
                                                                  0)});
    }
    // The navigation controller is preferred as host, then the parent widget, and this screen
    // itself only when neither exists.
    QWidget *host = navigationController() ? static_cast<QWidget *>(navigationController()) : parentWidget();
    m_pupopView->showInView(host ? host : this);
}

// Calls the base version directly. Going through this class's own backAction would ask the save
// question again.
void FileAuthorityViewController::leave()
{
    BaseTableViewController::backAction();
}

void FileAuthorityViewController::backAction()
{
    // Rights that never loaded are never written back.
    if (!m_authChanged || !m_auth) {
        leave();
        return;
    }
    QPointer<FileAuthorityViewController> self(this);
    auto *alert = new AlertView(kSaveQuestion, QString(), QStringLiteral("不保存"), {QStringLiteral("保存")},
                                [self](int, const QString &title) {
                                    if (!self)
                                        return;
                                    // The choice is recognised by its button text, so this string
                                    // must stay equal to the one given to the alert. Any other
                                    // title leads to saving.
                                    if (title == QStringLiteral("不保存"))
                                        self->leave();
                                    else
                                        self->saveAndExit();
                                });
    alert->show();
}

// Sends the whole state in one request: the record's public flag, the managers and both right
// lists. The screen closes only after success. After a failure it stays open with the edits and
// the changed flag intact, so going back asks again.
void FileAuthorityViewController::saveAndExit()
{
    if (!m_auth)
        return;
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network)
        return;
    const QString company = coId();
    auto param = company.isEmpty() ? ServiceParam::param(kSaveCode) : ServiceParam::param(kSaveCode, company);
    param->put(QStringLiteral("classifyId"), m_auth->classifyId);
    param->put(QStringLiteral("isPublic"), m_auth->isPublic);
    // A folder must keep at least one manager. With an empty list nothing is sent and the user
    // stays on the screen to choose one.
    if (m_managers->isEmpty()) {
        ProgressHUD::showToast(this, kNoManager);
        return;
    }
    param->put(QStringLiteral("managers"), FileSystemAuthData::managersText(*m_managers));
    // The "everyone" flags travel with the lists, as the list entries alone do not tell that all
    // colleagues hold the right.
    param->put(QStringLiteral("downs"), FileSystemAuthData::rightsText(*m_downloaders, m_auth->downAll));
    param->put(QStringLiteral("views"), FileSystemAuthData::rightsText(*m_viewers, m_auth->viewAll));
    QPointer<FileAuthorityViewController> self(this);
    network->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &) {
            if (!self)
                return;
            // Shown on the key window because this screen is left right afterwards.
            ProgressHUD::showToast(Window::keyWindow(), kSaved);
            self->leave();
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                ProgressHUD::showToast(self, authFailureText(error));
        });
}
