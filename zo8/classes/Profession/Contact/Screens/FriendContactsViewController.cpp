/*
 * Shows fixed entries, the member's companies and the current company's colleagues by letter, as
 * the contacts tab or as the first page of a picker. viewDidLoad() reads the list through
 * loadFriendContacts(), and a company change, a server update or a pull at the top runs that
 * again; the record followers refresh just the companies or an open search. Search text goes to a
 * separate data source that serves the results table. The companies are cached in m_coInfos, so a
 * path that needs fresh ones reads them again first. Notification and server callbacks hold the
 * screen weakly, as they may arrive after it is gone.
 */
#include "FriendContactsViewController.h"

#include "ContactBaseTableViewCell.h"
#include "ContactCompanyListTableViewCell.h"
#include "ContactRowSupport.h"
#include "ContactViewController.h"
#include "FriendAndCompanyLocalSearchDataSource.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Profession/Account/UserModule.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Profession/Contact/ContactModule.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "Core/Model/Contact/ContactData.h"
#include "component/control/CustomSearchBar.h"
#include "UIKit/QVRScreen.h"
#include "Core/Controls/BadgeView.h"
#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"

#include "foundation/Dispatch.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/UIStyle.h"

#include <QSet>
#include <QTimer>

#include <algorithm>

namespace {

// The badge count and the marking as read share this condition, so opening the friends' list
// clears just the kind of rows that the badge counts.
const QString kFriendNotices = QStringLiteral("userMid=? and readed=0 and warn_type=1 and msgType in (20,21,22)");

// Null when there is no main module or it is of another type. The helpers below turn that into no
// user, an empty company id and join status 0.
PelmoMainModule *hub()
{
    return dynamic_cast<PelmoMainModule *>(PelmoMainModuleProtocol::mainModule());
}

std::shared_ptr<LoginUserData> loginUser()
{
    PelmoMainModule *h = hub();
    return h ? h->loginUser() : nullptr;
}

QString currentCoId()
{
    const auto user = loginUser();
    return user ? user->coId() : QString();
}

// A missing user gives 0, which is neither the 1 that loads colleagues nor the 3 that deletes
// them, so nothing happens to the list's stored rows without a user.
qint64 joinStatus()
{
    const auto user = loginUser();
    return user ? user->joinStatus : 0;
}

}  // namespace

FriendContactsViewController::FriendContactsViewController(QWidget *parent)
    : PelmoBaseContactViewController(parent)
{
    setObjectName(kIdentifier);
    ContactRowSupport::initImages();
    // Registered here: a refresh may lay the list out before its view loads.
    tableView()->registerCell(ContactCompanyListTableViewCell::kIdentifier,
                              [] { return new ContactCompanyListTableViewCell(); });
    tableView()->registerCell(ContactBaseTableViewCell::kIdentifier, [] { return new ContactBaseTableViewCell(); });
    // Made here: a refresh may reach the screen before its view loads.
    m_friendFootView = makeCountFooter(QStringLiteral("friendFootView"), &m_friendCount);
    // The screen owns the footer until viewDidLoad() gives it to the table; until then it is
    // hidden, or it would lie loose on the page.
    m_friendFootView->setParent(this);
    m_friendFootView->hide();
}

// Each observer is taken off by its token. The server token is tested first because it is 0 during
// the pause that updateFromServer() makes.
FriendContactsViewController::~FriendContactsViewController()
{
    for (const auto token : m_tokens)
        NotificationCenter::defaultCenter().removeObserver(token);
    if (m_serverToken)
        NotificationCenter::defaultCenter().removeObserver(m_serverToken);
}

bool FriendContactsViewController::isTab() const
{
    return pickerType() == 0;
}

// An empty answer means either no database or no matching company. Callers take an empty cache as
// not read yet and try again.
FriendContactsViewController::Companies FriendContactsViewController::readCompanies(int limit)
{
    const auto *h = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = h ? h->dbModule() : nullptr;
    if (!db)
        return {};
    return db->search<CoInfoData>(QVRDBWhere(QStringLiteral("userMid=? and (status=1 or status=3)"), {h->mid()}),
                                  QString(), 0, limit);
}

// Fills the cache on first use, and then for join status 1 alone. A cache that has entries is
// returned as it stands, so a change in the database shows after m_coInfos has been assigned anew.
FriendContactsViewController::Companies FriendContactsViewController::coInfos()
{
    if (m_coInfos.isEmpty() && joinStatus() == 1)
        m_coInfos = readCompanies(1000);
    return m_coInfos;
}

// Lets the database count the rows instead of loading the records; without a database the count is
// 0.
int FriendContactsViewController::friendNoticeCount(const QString &mid)
{
    const auto *h = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = h ? h->dbModule() : nullptr;
    return db ? db->rowCount(QVRRecordClass::of<PelmoMsgReceivedModel>(), QVRDBWhere(kFriendNotices, {mid})) : 0;
}

void FriendContactsViewController::viewDidLoad()
{
    PelmoBaseContactViewController::viewDidLoad();
    if (footView())
        footView()->setHasMore(false);
    const auto *n = nav();
    setTitle(n && !n->title().isEmpty() ? n->title() : QStringLiteral("通讯录"));
    m_coInfos = readCompanies(10000);
    if (ContactModule *store = ContactModule::shared())
        store->clear();
    // Made before the search bar is set up, because searchBarTextDidChange() ignores text while
    // there is no data source.
    m_searchDataSource = std::make_unique<FriendAndCompanyLocalSearchDataSource>();
    // A picker takes the base class's search bar and a back button, and a confirm button when
    // several people can be chosen. The tab gets the menu button and its own search bar instead.
    if (!isTab()) {
        setTableViewAndSearchBar();
        UIViewControllerPelmo::setBackButton(this);
        if (n && n->isMultiple()) {
            QPointer<FriendContactsViewController> self(this);
            UIViewControllerPelmo::setRightBtn(this, QStringLiteral("确定"), [self] {
                if (self && self->nav())
                    self->nav()->sureAction();
            });
        }
    } else {
        QPointer<FriendContactsViewController> self(this);
        UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
            if (self)
                self->askAction();
        });
        setPelmoSearchBar();
    }
    TableView *results = searchResultsTableView();
    // The table is given bare pointers while this screen owns the data source, so the object must
    // not be replaced while the table still uses it.
    results->setDataSource(m_searchDataSource.get());
    results->setDelegate(m_searchDataSource.get());
    results->setTableFooterView(new QWidget());

    tableView()->setTableFooterView(m_friendFootView);
    m_friendFootView->show();

    // The store has no grouping of its own that changes under the screen:
    // the list is read once here and again on every change it posts.
    loadFriendContacts();
    QPointer<FriendContactsViewController> self(this);
    // The reload is passed through onMain(), so the observer does not depend on the thread that
    // posts the change.
    m_tokens.append(NotificationCenter::defaultCenter().addObserver(
        PelmoMainModule::kCurrentCompanyChangeNotification, [self](const Notification &) {
            if (self)
                self->onMain([self] { self->loadFriendContacts(); });
        }));
    // A renamed or newly joined company shows in the companies row.
    m_companyFollower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::Company}, nullptr, [self] {
            if (!self)
                return;
            // The cache is renewed before the reload, since the company rows are drawn from it.
            // The colleagues are not read again for this.
            self->m_coInfos = readCompanies(10000);
            self->tableView()->reloadData();
        });
    // A colleague or friend stored anew (a rename synced) shows in the open
    // search's rows.
    m_peopleFollower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::Member, PelmoRecordChange::Kind::Friend}, nullptr,
        [self] {
            if (self)
                self->searchAgain();
        });
    // Held apart from m_tokens because updateFromServer() removes this observer and later
    // registers it again.
    m_serverToken = NotificationCenter::defaultCenter().addObserver(UserModule::kUpdateCompanyContactNotification,
                                                                    [self](const Notification &) {
                                                                        if (self)
                                                                            self->onMain([self] { self->updateFromServer(); });
                                                                    });
}

void FriendContactsViewController::setPelmoSearchBar()
{
    // The tab's search over friends and colleagues; taps open profiles.
    makeSearchObjects();
    CustomSearchBar *bar = searchBar();
    QPointer<FriendContactsViewController> self(this);
    bar->setTextChangedHandler([self](const QString &text) {
        if (self)
            self->searchBarTextDidChange(text);
    });
    tableView()->setTableHeaderView(bar);
}

void FriendContactsViewController::viewWillAppear(bool animated)
{
    PelmoBaseContactViewController::viewWillAppear(animated);
    const auto *n = nav();
    // People may have been ticked or unticked on a page opened from here, so a multiple choice
    // reads its list again each time it appears.
    if (n && n->isMultiple())
        update();
    // Ends a pull indicator that was still showing when the page was left.
    if (headView())
        headView()->loadFinish();
}

void FriendContactsViewController::viewWillDisappear(bool animated)
{
    PelmoBaseContactViewController::viewWillDisappear(animated);
    // The menu is placed in the navigation controller when there is one, not in this page, so it
    // would stay over the next page if it were not hidden here.
    if (m_pupopView && m_pupopView->show())
        m_pupopView->hide();
}

// ---- loading ----

void FriendContactsViewController::loadFriendContacts()
{
    const QString mid = memberId();
    const qint64 status = joinStatus();
    const auto *h = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = h ? h->dbModule() : nullptr;
    // With join status 3 the member's stored colleagues are deleted, of whichever company, and the
    // search index is reset so that it does not go on finding them. Counting first skips both when
    // nothing is stored.
    if (status == 3 && db) {
        const QVRDBWhere mine(QStringLiteral("userMid=?"), {mid});
        if (db->rowCount(QVRRecordClass::of<CompanyContactData>(), mine) > 0) {
            db->deleteWithClass(QVRRecordClass::of<CompanyContactData>(), mine);
            if (ContactModule *store = ContactModule::shared())
                store->resetSearchIndex();
        }
    }
    const QString coId = currentCoId();
    // Asked after the deletion above, so colleagues just removed no longer count as stored.
    const bool stored = hasStoredColleagues(coId);
    if (m_coInfos.isEmpty())
        m_coInfos = readCompanies(10000);
    if (status == 1 && ContactModule::shared()) {
        loadList(coId, m_showType, m_searchCondition, stored);
        // Still no people after loadList() means that the list is on its way or empty; the wait is
        // used to make cells.
        if (contacts().isEmpty())
            prepareColleagueCells();
        return;
    }
    // Any other join status loads nothing. The loading sign goes, and the list is emptied when the
    // current company has no stored colleagues.
    onMain([this, stored] {
        removeLoadingHUD();
        if (!stored)
            clearList();
    });
}

void FriendContactsViewController::prepareColleagueCells()
{
    // While the first list is read off the main thread, a screenful of
    // colleague cells is made, one a turn of the loop (a timer, so that what
    // else waits runs between them): the list's arrival then only fills them.
    const int wanted = tableView()->viewport()->height() / std::max(1, ContactBaseTableViewCell::rowHeight()) + 1;
    QPointer<FriendContactsViewController> self(this);
    // Each turn asks for one more cell and sets the next timer. It ends when people have arrived,
    // the screen is gone or prepareReusableCell() returns false. A viewport 600 high with rows of
    // 55 would want 600 / 55 + 1 = 11 cells.
    QTimer::singleShot(1, this, [self, wanted] {
        if (self && self->contacts().isEmpty()
            && self->tableView()->prepareReusableCell(ContactBaseTableViewCell::kIdentifier, wanted))
            self->prepareColleagueCells();
    });
}

void FriendContactsViewController::update()
{
    // A tab not opened yet reads its list when its view loads: reading every
    // colleague at the end of the start's contact load held the main thread.
    if (!isViewLoaded())
        return;
    // Read here because loadFriendContacts() renews the companies only when the cache is empty.
    // The reload at the end shows them even if the colleagues are still being read.
    m_coInfos = readCompanies(10000);
    loadFriendContacts();
    tableView()->reloadData();
}

bool FriendContactsViewController::shouldUpdateForPushData(qint64 kinds)
{
    // The kinds are a bit mask, so a push that carries other changes as well still counts.
    return (kinds & kContactChangeBit) != 0;
}

// Limits server updates to one per pause. The observer is taken off before the request, so
// notifications during the pause start nothing, and the token test stops a call that onMain() had
// already queued.
void FriendContactsViewController::updateFromServer()
{
    if (!m_serverToken)
        return;
    NotificationCenter::defaultCenter().removeObserver(m_serverToken);
    // Zero marks the pause. The delayed block registers a new observer just while it is still
    // zero, so there are never two at once.
    m_serverToken = 0;
    QPointer<FriendContactsViewController> self(this);
    if (ContactModule *store = ContactModule::shared())
        store->updateCompanyContactsFromServer(
            ContactModule::SuccessCallback([self](bool) {
                dispatchMainAsync([self] {
                    if (self)
                        self->loadFriendContacts();
                });
            }),
            currentCoId());
    // The pause runs from the start of the request, whether or not the answer has come by then.
    DispatchQueue::mainQueue()->after(kUpdatePauseMs, [self] {
        if (!self || self->m_serverToken)
            return;
        self->m_serverToken = NotificationCenter::defaultCenter().addObserver(
            UserModule::kUpdateCompanyContactNotification, [self](const Notification &) {
                if (self)
                    self->onMain([self] { self->updateFromServer(); });
            });
    });
}

void FriendContactsViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    PelmoBaseContactViewController::refreshControlBeginLoad(control);
    ContactModule *store = ContactModule::shared();
    // The cache is cleared for whichever control began the load, before the test that lets just
    // the head control go on to the server.
    if (store)
        store->clearCacheForMid(memberId(), UIViewControllerPelmo::coId(this));
    // The cast brings the head view to the type of the argument, so that the two pointers can be
    // compared. A null control stops here too.
    if (!control || control != static_cast<QVRRefreshControlProtocol *>(headView()))
        return;
    m_coInfos = readCompanies(10000);
    tableView()->reloadData();
    const QString coId = currentCoId();
    // No request will be sent, so no answer would end the pull indicator; it has to be ended here.
    if (!store) {
        headView()->loadFinish();
        return;
    }
    QPointer<FriendContactsViewController> self(this);
    // Success and failure are treated alike: the indicator ends and the list is read from what is
    // stored. The step to the main thread is needed because this touches widgets, and the screen
    // is tested only there.
    auto done = [self](bool) {
        dispatchMainAsync([self] {
            if (!self)
                return;
            self->headView()->loadFinish();
            self->loadFriendContacts();
        });
    };
    // Colleagues already stored are brought up to date under a loading sign; with none stored the
    // company's list is loaded instead.
    if (hasStoredColleagues(coId)) {
        showLoadingHUD();
        store->updateCompanyContactsFromServer(ContactModule::SuccessCallback(done), coId);
    } else {
        store->loadCompanyContactsFromServer(done, {}, coId);
    }
}

// ---- shortcut menu ----

void FriendContactsViewController::askAction()
{
    // The button works as a switch: a second tap while the menu is open closes it.
    if (m_pupopView && m_pupopView->show()) {
        m_pupopView->hide();
        return;
    }
    if (!m_pupopView)
        m_pupopView = new QVRShortcutsPupopViewController(this);
    // Built afresh each time, so "邀请同事" follows the current company.
    QPointer<FriendContactsViewController> self(this);
    QList<QVRBasePupopItemPtr> items;
    items.append(std::make_shared<QVRBasePupopItem>(
        QStringLiteral("添加朋友"), PelmoImage::imageNamed(QStringLiteral("icon_yaoqing")),
        [self] {
            if (self)
                ContactRowSupport::pushScreen(self, QStringLiteral("FriendAddContainerViewController"));
        },
        0));
    const QString coId = currentCoId();
    // Without a current company this entry is left out. The id is captured when the menu is built,
    // so the screen opens for the company that was current then.
    if (!coId.isEmpty())
        items.append(std::make_shared<QVRBasePupopItem>(
            QStringLiteral("邀请同事"), PelmoImage::imageNamed(QStringLiteral("icon_addfre")),
            [self, coId] {
                if (self)
                    ContactRowSupport::pushScreen(self, QStringLiteral("InviteEntry"),
                                                  [coId](ViewController *screen) { screen->setProperty("coId", coId); });
            },
            0));
    items.append(std::make_shared<QVRBasePupopItem>(
        QStringLiteral("扫一扫"), PelmoImage::imageNamed(QStringLiteral("icon_sys")),
        [self] {
            if (self)
                ContactRowSupport::pushScreen(self, QStringLiteral("ZTAvScanViewController"));
        },
        0));
    m_pupopView->setItems(items);
    // Falls back from the navigation controller to the parent widget and then to the page itself,
    // so there is a view to show the menu in.
    QWidget *host = navigationController() ? static_cast<QWidget *>(navigationController()) : parentWidget();
    m_pupopView->showInView(host ? host : this);
}

// ---- table ----

FriendContactsViewController::Companies FriendContactsViewController::companyRows() const
{
    const int type = pickerType();
    const auto *n = nav();
    // The tab, a missing picker and scope 0 list the member's companies, scope 1 lists the single
    // given one and other scopes list none. The const_cast is there because coInfos() may fill its
    // cache.
    if (type == 0 || !n || n->scope() == 0)
        return const_cast<FriendContactsViewController *>(this)->coInfos();
    if (n->scope() == 1)
        return m_singleCoInfo ? Companies{m_singleCoInfo} : Companies{};
    return {};
}

int FriendContactsViewController::numberOfSections(TableView *tableView)
{
    // Letters follow the fixed rows and the companies: with the letters A and C there are 4
    // sections, and C is section 3. Hence the minus 2 wherever a section is turned into a letter.
    Q_UNUSED(tableView)
    return int(signs().size()) + 2;
}

int FriendContactsViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    // The picker has one row fewer because it leaves out the first entry of fixedCell().
    if (section == 0)
        return isTab() ? 4 : 3;
    if (section == 1)
        return int(companyRows().size());
    const int letter = section - 2;
    return letter < signs().size() ? int(datasOf(groupsFor(tableView), signs().at(letter)).size()) : 0;
}

QString FriendContactsViewController::titleForHeaderInSection(TableView *tableView, int section)
{
    if (section == 1)
        return coInfos().isEmpty() ? QString() : QStringLiteral("我的企业");
    return PelmoBaseContactViewController::titleForHeaderInSection(tableView, section);
}

TableViewCell *FriendContactsViewController::fixedCell(TableView *tableView, int row)
{
    struct Entry {
        const char *identifier;
        const char *title;
        QColor color;
        const char *glyph;
    };
    // The position in this table is the entry's number. The tab uses it as the row, a picker adds
    // 1, so its row 0 is "departmentCell". didSelectFixed() switches on the same numbers, so a new
    // order has to be made in both.
    static const Entry entries[] = {
        {"discussCell", "微会议", QColor(0x34, 0xAA, 0xDC), "会"},
        {"departmentCell", "组织架构", QColor(0x4C, 0xAF, 0x50), "部"},
        {"labelCell", "标签", QColor(0xFF, 0x95, 0x00), "签"},
        {"myFriendCell", "我的朋友", QColor(0x1E, 0x90, 0xFF), "友"},
    };
    const Entry &e = entries[isTab() ? row : row + 1];
    const QString identifier = QString::fromLatin1(e.identifier);
    TableViewCell *cell = tableView->dequeueReusableCell(identifier);
    // These identifiers are not registered by this class, so the first request may bring nothing
    // and the cell is built then. The badge is added just here, which keeps a reused cell from
    // getting a second one.
    if (!cell) {
        cell = ContactRowSupport::makeEntryCell(identifier, QString::fromUtf8(e.title), e.color, QString::fromUtf8(e.glyph));
        if (identifier == QLatin1String("myFriendCell")) {
            ContactRowSupport::addEntryBadge(cell, QString::number(kBadgeTag), kRowHeight);
        }
    }
    // Done for a reused cell as well as a new one, so the title follows the present row height.
    ContactRowSupport::showEntryTitle(cell, ContactBaseTableViewCell::rowHeight());
    if (identifier == QLatin1String("myFriendCell")) {
        // The badge is found by its object name, the tag as text, and looked up again on each pass
        // because the row may be served by another cell. A picker shows 0 on it.
        m_badgeFriend = cell->findChild<BadgeView *>(QString::number(kBadgeTag));
        if (m_badgeFriend)
            m_badgeFriend->setBadgeValue(isTab() ? friendNoticeCount(memberId()) : 0);
    }
    return cell;
}

TableViewCell *FriendContactsViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == 0)
        return fixedCell(tableView, indexPath.row);
    if (indexPath.section == 1) {
        auto *cell = static_cast<ContactCompanyListTableViewCell *>(
            tableView->dequeueReusableCell(ContactCompanyListTableViewCell::kIdentifier));
        const Companies companies = companyRows();
        cell->setContainerViewController(this);
        cell->configuration(indexPath.row < companies.size() ? companies.at(indexPath.row) : nullptr);
        return cell;
    }
    // value() gives an empty letter or a null person for an index out of range, so a stale index
    // makes a row without a person instead of reading past the end.
    const People people = datasOf(groupsFor(tableView), signs().value(indexPath.section - 2));
    const Person person = people.value(indexPath.row);
    auto *cell = static_cast<ContactBaseTableViewCell *>(tableView->dequeueReusableCell(ContactBaseTableViewCell::kIdentifier));
    cell->configuration(person, pickerType());
    ContactRowSupport::showPickerTick(cell->btnSelect(), nav(), person, person && person->selected);
    return cell;
}

void FriendContactsViewController::didSelectFixed(int row)
{
    const QString coId = currentCoId();
    const auto withCompany = [coId](ViewController *screen) {
        screen->setProperty("coId", coId);
        UIViewControllerPelmo::setCoId(screen, coId);
    };
    // The same shift as in fixedCell(): row 0 of a picker is entry 1 and opens the departments.
    const int entry = isTab() ? row : row + 1;
    switch (entry) {
    case 0:
        ContactRowSupport::pushScreen(this, QStringLiteral("DiscussViewController"));
        break;
    case 1:
        ContactRowSupport::pushScreen(this, QStringLiteral("DepartmentRootViewController"), withCompany);
        break;
    case 2:
        ContactRowSupport::pushScreen(this, QStringLiteral("FriendLabelListViewController"));
        break;
    case 3: {
        ContactRowSupport::pushScreen(this, QStringLiteral("MyFriendContactsViewController"));
        // A picker stops here and leaves the friend notices unread; on the tab, opening the
        // friends marks as read what the badge had counted.
        if (!isTab())
            break;
        PelmoMainModule *h = hub();
        auto *receive = h ? dynamic_cast<PelmoMsgReceiveModule *>(h->msgReceiveModule().get()) : nullptr;
        if (receive)
            receive->readMessagesForWhere(QVRDBWhere(kFriendNotices, {memberId()}));
        break;
    }
    default:
        break;
    }
}

void FriendContactsViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (indexPath.section == 0) {
        didSelectFixed(indexPath.row);
        return;
    }
    if (indexPath.section == 1) {
        const Companies companies = companyRows();
        if (indexPath.row >= companies.size())
            return;
        const auto company = companies.at(indexPath.row);
        auto *screen = qobject_cast<ContactViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(ContactViewController::kIdentifier));
        if (!screen || !navigationController())
            return;
        // The company's page gets this picker's display type and condition, so that both pages
        // offer people by the same rules. They are set before the push, to be there when the page
        // appears.
        screen->setCoInfo(company);
        screen->setShowType(m_showType);
        screen->setSearchCondition(m_searchCondition);
        navigationController()->pushViewController(screen, true);
        return;
    }
    const Person person = datasOf(groupsFor(tableView), signs().value(indexPath.section - 2)).value(indexPath.row);
    if (!person)
        return;
    QPointer<FriendContactsViewController> self(this);
    // Tells tapPerson() whether this is a single choice and gives it a callback that reads the
    // list again. When it returns true in a multiple choice, the table is redrawn to show the
    // changed tick.
    if (tapPerson(person, person->selected, pickerType() == NavContactViewController::kSingleChoice, currentCoId(),
                  [self] {
                      if (self)
                          self->loadFriendContacts();
                  })
        && nav() && nav()->isMultiple())
        tableView->reloadData();
}

// ---- search ----

void FriendContactsViewController::searchBarTextDidChange(const QString &text)
{
    ContactModule *store = ContactModule::shared();
    if (!store || !m_searchDataSource)
        return;
    // Handed over on every change of text, because the picker and the companies may have changed
    // since the last one and setResults() works with these values.
    m_searchDataSource->nav = nav();
    m_searchDataSource->coinfos = coInfos();
    m_searchDataSource->contentTableView = tableView();
    m_searchDataSource->displayController = displayViewController();
    const quint64 showType = m_showType;
    const Condition condition = m_searchCondition;
    // The filter holds copies of the type and the condition, not the screen, and the data source
    // keeps it for the more-results searches that run later without this method.
    m_searchDataSource->filter = [showType, condition](const People &people) {
        return memberFilter(people, condition, showType);
    };
    // Rows stay stored for a company the member has only applied to: its
    // people are no colleagues of his, and their section would have no title.
    QSet<QString> mine;
    for (const auto &company : std::as_const(m_searchDataSource->coinfos))
        if (company)
            mine.insert(company->coId());
    // The search callback captures locals by reference, so it has to run before searchContacts()
    // returns. If it does not run at all, the empty results below replace those of the previous
    // text.
    bool answered = false;
    store->searchContacts(
        [&](const ContactModule::FriendList &friends, const std::optional<QHash<QString, ContactModule::ColleagueList>> &byCompany) {
            answered = true;
            People people;
            for (const auto &f : friends)
                people.append(f);
            QHash<QString, People> companies;
            // The colleagues' part of the answer is optional; without it just friends show. If it
            // holds companies 1 and 2 and the member belongs to 1, the people of 2 are dropped
            // here.
            if (byCompany)
                for (auto it = byCompany->cbegin(); it != byCompany->cend(); ++it)
                    if (mine.contains(it.key()))
                        for (const auto &c : it.value())
                            companies[it.key()].append(c);
            m_searchDataSource->setResults(text, people, companies);
        },
        m_showType, text);
    if (!answered)
        m_searchDataSource->setResults(text, {}, {});
    if (TableView *results = searchResultsTableView())
        results->reloadData();
}

void FriendContactsViewController::searchAgain()
{
    CustomSearchDisplayController *display = displayViewController();
    CustomSearchBar *bar = searchBar();
    // There is nothing to refresh unless the search is open and has text.
    if (!display || !display->isActive() || !bar || !m_searchDataSource || bar->text().isEmpty())
        return;
    // The overview can be rebuilt by a whole new search. In a full list that would throw the
    // member back to the overview, as setResults() resets the state, so just that section is
    // searched again.
    if (!m_searchDataSource->searchDetail) {
        searchBarTextDidChange(bar->text());
        return;
    }
    m_searchDataSource->showAllOf(m_searchDataSource->detailCoId);
    if (TableView *results = searchResultsTableView())
        results->reloadData();
}

void FriendContactsViewController::searchBarCancelButtonClicked()
{
    const auto *n = nav();
    // Ticks set among the results have to show in the list once the search closes, so a multiple
    // choice reads it again.
    if (n && n->isMultiple())
        update();
}

// Null until fixedCell() has drawn the friends' entry.
BadgeView *FriendContactsViewController::badgeFriend() const
{
    return m_badgeFriend;
}

// Null until askAction() has first opened the menu, which is then kept and refilled.
QVRShortcutsPupopViewController *FriendContactsViewController::pupopView() const
{
    return m_pupopView;
}
