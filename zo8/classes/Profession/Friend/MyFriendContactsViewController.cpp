/*
 * Lists the member's friends under letter sections and serves both as a browsing screen and as a
 * contact picker, depending on pickerType(). Loads read the local store and end in applyList(),
 * which sets letters and groups before reloading the table; a pull on the head control fetches
 * from the server first and then takes the same path. The main table has one extra entry row in
 * section 0, so its letters are shifted by one against the search results. Taps either change the
 * picker's choice or push another screen.
 */
#include "MyFriendContactsViewController.h"

#include "FriendRequests.h"

#include "Core/Controls/BadgeView.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "Profession/Contact/Screens/FriendListTableViewCell.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"

#include "foundation/Dispatch.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace {

// Used both to count the badge and to mark notices as read, so that opening the entry clears just
// what the badge counted. The one placeholder takes the member id.
const QString kFriendNotices = QStringLiteral("userMid=? and readed=0 and warn_type=1 and msgType in (20,21,22)");

QString friendCountText(qsizetype count)
{
    return QStringLiteral("%1位朋友").arg(count);
}

}  // namespace

MyFriendContactsViewController::MyFriendContactsViewController(QWidget *parent)
    : PelmoBaseContactViewController(parent)
{
    setObjectName(kIdentifier);
    setScreenIdentifier(kIdentifier);
    ContactRowSupport::initImages();
    tableView()->registerCell(FriendListTableViewCell::kIdentifier, [] { return new FriendListTableViewCell(); });
    // makeCountFooter() also sets m_friendCount, so the label can be used only after this call.
    // The footer stays a hidden child of the screen until viewDidLoad() gives it to the table.
    m_friendFootView = makeCountFooter(QStringLiteral("friendFootView"), &m_friendCount);
    m_friendFootView->setParent(this);
    m_friendFootView->hide();
    m_friendCount->setText(friendCountText(0));
}

MyFriendContactsViewController::~MyFriendContactsViewController()
{
    // The token is set in viewDidLoad(), so a screen that never loaded has nothing to remove.
    if (m_listToken)
        NotificationCenter::defaultCenter().removeObserver(m_listToken);
}

BadgeView *MyFriendContactsViewController::badgeFriend() const
{
    return m_badgeFriend;
}

QVRShortcutsPupopViewController *MyFriendContactsViewController::pupopView() const
{
    return m_pupopView;
}

// Counts the unread notices matching kFriendNotices; without a database the count is 0.
int MyFriendContactsViewController::friendNoticeCount(const QString &mid)
{
    QVRDBMapper *db = FriendRequests::database();
    return db ? db->rowCount(QVRRecordClass::of<PelmoMsgReceivedModel>(), QVRDBWhere(kFriendNotices, {mid})) : 0;
}

// Without a database this answers false, which loadFriendContacts() treats as an empty list and a
// pull to refresh as a reason for the full server load.
bool MyFriendContactsViewController::hasStoredFriends(const QString &mid)
{
    QVRDBMapper *db = FriendRequests::database();
    return db && db->isExistsClass(QVRRecordClass::of<FriendContactData>(), QVRDBWhere(QStringLiteral("userMid=?"), {mid}));
}

void MyFriendContactsViewController::viewDidLoad()
{
    PelmoBaseContactViewController::viewDidLoad();
    // The foot control has nothing to fetch, as refreshControlBeginLoad() acts on the head control
    // only.
    if (footView())
        footView()->setHasMore(false);
    const auto *n = nav();
    // A picker's own title wins if it is not empty; otherwise the fixed title is used.
    setTitle(n && !n->title().isEmpty() ? n->title() : QStringLiteral("我的朋友"));
    if (ContactModule *store = ContactModule::shared())
        store->clear();
    setTableViewAndSearchBar();
    if (TableView *results = searchResultsTableView())
        results->setTableFooterView(new QWidget());
    UIViewControllerPelmo::setBackButton(this);
    QPointer<MyFriendContactsViewController> self(this);
    // Type 0 is plain browsing and gets the add menu. Multiple choice is tested as a bit, so it
    // also matches when combined with other flags, and gets a confirm button. Other picker types
    // get no button from this code, as a tap alone completes them.
    const int type = pickerType();
    if (type == 0) {
        UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
            if (self)
                self->askAction();
        });
    } else if (type & NavContactViewController::kMultipleChoice) {
        UIViewControllerPelmo::setRightBtn(this, QStringLiteral("确定"), [self] {
            if (self && self->nav())
                self->nav()->sureAction();
        });
    }
    // The store's friend list changes under the screen (syncs, deletions):
    // read it again each time.
    m_listToken = NotificationCenter::defaultCenter().addObserver(
        ContactModule::kFriendContactsChangedNotification, [self](const Notification &) {
            // Moves the reload to the main thread, whichever thread posted the notification. The
            // screen is checked inside the queued call, because it may be destroyed while that
            // call waits.
            dispatchMainAsync([self] {
                if (self)
                    self->loadFriendContacts();
            });
        });
    tableView()->setTableFooterView(m_friendFootView);
    m_friendFootView->show();
    loadFriendContacts();
}

void MyFriendContactsViewController::viewWillAppear(bool animated)
{
    PelmoBaseContactViewController::viewWillAppear(animated);
    // The choice may have changed while another screen was on top, so a multiple picker redraws
    // its ticks. When browsing, only the badge is counted again; it is null until headCell() has
    // built the entry row.
    if (pickerType() & NavContactViewController::kMultipleChoice)
        tableView()->reloadData();
    else if (m_badgeFriend && pickerType() == 0)
        m_badgeFriend->setBadgeValue(friendNoticeCount(memberId()));
    if (headView())
        headView()->loadFinish();
}

void MyFriendContactsViewController::viewWillDisappear(bool animated)
{
    PelmoBaseContactViewController::viewWillDisappear(animated);
    // The menu is shown inside the navigation controller when there is one, so it would otherwise
    // stay visible over the next screen.
    if (m_pupopView && m_pupopView->show())
        m_pupopView->hide();
}

// ---- loading ----

void MyFriendContactsViewController::loadFriendContacts()
{
    ContactModule *store = ContactModule::shared();
    // The empty list keeps the current letters, so the sections remain but hold no friends, and
    // the footer shows 0.
    if (!store || !hasStoredFriends(memberId())) {
        // Nothing stored: an empty list, never the last one shown.
        applyList({}, {}, signs());
        return;
    }
    // Each load takes a new number and its answer is applied only if that number is still the
    // latest. If load 5 starts while 4 is running, the late answer of 4 is dropped instead of
    // overwriting the newer list.
    const quint64 serial = ++m_loadSerial;
    QPointer<MyFriendContactsViewController> self(this);
    store->loadFriendContactsFromCached(
        [self, serial](const ContactModule::ContactList &records, const QVariantMap &groups, const QStringList &signs) {
            const People people(records.begin(), records.end());
            auto apply = [self, serial, people, groups, signs] {
                if (self && serial == self->m_loadSerial)
                    self->applyList(people, groups, signs);
            };
            // The store may answer on any thread, while the table may be touched only on the main
            // one. An answer already on the main thread is applied at once, without waiting for
            // another turn of the queue.
            if (isMainThread())
                apply();
            else
                dispatchMainAsync(apply);
        },
        m_showType, m_searchCondition);
}

void MyFriendContactsViewController::applyList(const People &people, const QVariantMap &groups, const QStringList &signs)
{
    // An answer without letters falls back to the store's standard ones. Letters and groups must
    // be set before the reload, because the section and row counts are read from them.
    setSigns(signs.isEmpty() ? ContactModule::signs() : signs);
    setGroups(groups);
    m_friends = people;
    selectMid(people, nav());
    tableView()->reloadData();
    m_friendCount->setText(friendCountText(people.size()));
}

void MyFriendContactsViewController::update()
{
    loadFriendContacts();
    // The load may answer later, so this redraws the present rows in the meantime.
    tableView()->reloadData();
}

bool MyFriendContactsViewController::shouldUpdateForPushData(qint64 kinds)
{
    // The kinds are a bit set: the screen wants an update when the contact bit is set, whatever
    // other bits come with it.
    return (kinds & kContactChangeBit) != 0;
}

void MyFriendContactsViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    PelmoBaseContactViewController::refreshControlBeginLoad(control);
    // Ignores a null control and the foot control. A missing head view converts to null and cannot
    // equal the control, so headView() is known to exist below. The cast makes both sides pointers
    // to the same interface before they are compared.
    if (!control || control != static_cast<QVRRefreshControlProtocol *>(headView()))
        return;
    tableView()->reloadData();
    ContactModule *store = ContactModule::shared();
    if (!store) {
        headView()->loadFinish();
        return;
    }
    QPointer<MyFriendContactsViewController> self(this);
    // Runs after success and failure alike: the refresh animation must end in both cases, and the
    // list is then read again from the store.
    auto done = [self](bool) {
        dispatchMainAsync([self] {
            if (!self)
                return;
            self->headView()->loadFinish();
            self->loadFriendContacts();
        });
    };
    // With no friend stored for this member the whole list is requested, otherwise an update of
    // what is there.
    if (!hasStoredFriends(memberId()))
        store->loadFriendContactsFromServer(done, {});
    else
        store->updateFriendContactsFromServer(ContactModule::SuccessCallback(done));
}

// ---- "+" menu ----

void MyFriendContactsViewController::askAction()
{
    // The add button works as a toggle: a second tap closes the open menu.
    if (m_pupopView && m_pupopView->show()) {
        m_pupopView->hide();
        return;
    }
    if (!m_pupopView)
        m_pupopView = new QVRShortcutsPupopViewController(this);
    // Built anew on each opening, so "邀请同事" follows the current company.
    QPointer<MyFriendContactsViewController> self(this);
    QList<QVRBasePupopItemPtr> items;
    items.append(std::make_shared<QVRBasePupopItem>(
        QStringLiteral("添加朋友"), PelmoImage::imageNamed(QStringLiteral("icon_yaoqing")),
        [self] {
            if (self)
                ContactRowSupport::pushScreen(self, QStringLiteral("FriendAddContainerViewController"));
        },
        0));
    PelmoMainModule *h = ContactRowSupport::hub();
    // A missing hub or login user counts as no company, and the menu then has only the first item.
    const QString coId = h && h->loginUser() ? h->loginUser()->coId() : QString();
    if (!coId.isEmpty())
        items.append(std::make_shared<QVRBasePupopItem>(
            QStringLiteral("邀请同事"), PelmoImage::imageNamed(QStringLiteral("icon_addfre")),
            [self, coId] {
                if (self)
                    ContactRowSupport::pushScreen(self, QStringLiteral("InviteEntry"),
                                                  [coId](ViewController *screen) { screen->setProperty("coId", coId); });
            },
            0));
    m_pupopView->setItems(items);
    // The menu goes into the navigation controller if there is one, else into the parent, else
    // into this screen itself.
    QWidget *host = navigationController() ? static_cast<QWidget *>(navigationController()) : parentWidget();
    m_pupopView->showInView(host ? host : this);
}

// ---- table ----

int MyFriendContactsViewController::numberOfSections(TableView *tableView)
{
    // The main table has one section more than there are letters, for the entry row. With 27
    // letters it has 28 sections and the search results 27.
    return int(signs().size()) + (isSearchResults(tableView) ? 0 : 1);
}

int MyFriendContactsViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    const bool results = isSearchResults(tableView);
    if (!results && section == 0)
        return 1;
    // Undoes the shift of the entry row: section 3 is letter 2 in the main table and letter 3 in
    // the results. cellForRow() and didSelectRow() use the same formula, and all three must agree
    // or a tap would open the wrong friend.
    const int letter = results ? section : section - 1;
    return letter >= 0 && letter < signs().size() ? int(datasOf(groupsFor(tableView), signs().at(letter)).size()) : 0;
}

QString MyFriendContactsViewController::titleForHeaderInSection(TableView *tableView, int section)
{
    // The entry row has no letter, so it gets no title.
    if (!isSearchResults(tableView) && section == 0)
        return {};
    return PelmoBaseContactViewController::titleForHeaderInSection(tableView, section);
}

// Browsing and picking use different identifiers, so a reused cell cannot bring the other entry's
// title. The badge is added only when a cell is created, otherwise reuse would stack badges on it.
TableViewCell *MyFriendContactsViewController::headCell(TableView *tableView)
{
    const bool browsing = pickerType() == 0;
    const QString identifier = browsing ? QStringLiteral("newFriendCell") : QStringLiteral("FriendLabelCell");
    TableViewCell *cell = tableView->dequeueReusableCell(identifier);
    if (!cell) {
        cell = browsing ? ContactRowSupport::makeEntryCell(identifier, QStringLiteral("新的朋友"), QColor(0xFF, 0x95, 0x00),
                                                           QStringLiteral("新"))
                        : ContactRowSupport::makeEntryCell(identifier, QStringLiteral("标签"), QColor(0xFF, 0x95, 0x00),
                                                           QStringLiteral("签"));
        if (browsing)
            ContactRowSupport::addEntryBadge(cell, QString::number(kBadgeTag), kRowHeight);
    }
    ContactRowSupport::showEntryTitle(cell, kRowHeight);
    if (browsing) {
        // Looked up again on each call, because the row may now be shown by another cell;
        // viewWillAppear() updates the badge through this member.
        m_badgeFriend = cell->findChild<BadgeView *>(QString::number(kBadgeTag));
        if (m_badgeFriend)
            m_badgeFriend->setBadgeValue(friendNoticeCount(memberId()));
    }
    return cell;
}

TableViewCell *MyFriendContactsViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    const bool results = isSearchResults(tableView);
    if (!results && indexPath.section == 0)
        return headCell(tableView);
    const int letter = results ? indexPath.section : indexPath.section - 1;
    // value() returns an empty entry for an index out of range instead of failing, so person may
    // be null and is checked before its selected flag is read.
    const Person person = datasOf(groupsFor(tableView), signs().value(letter)).value(indexPath.row);
    auto *cell = static_cast<FriendListTableViewCell *>(tableView->dequeueReusableCell(FriendListTableViewCell::kIdentifier));
    if (!cell)
        cell = new FriendListTableViewCell();
    cell->setContainerViewController(this);
    cell->configuration(person);
    const bool multiple = pickerType() & NavContactViewController::kMultipleChoice;
    // Set both ways on each call, since a reused cell keeps the button state of its last row.
    cell->btnSelect()->setVisible(multiple);
    if (multiple) {
        ContactRowSupport::setAlpha(cell->btnSelect(), 1.0);
        ContactRowSupport::showPickerTick(cell->btnSelect(), nav(), person, person && person->selected);
    }
    return cell;
}

void MyFriendContactsViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const bool results = isSearchResults(tableView);
    if (!results && indexPath.section == 0) {
        if (pickerType() == 0) {
            // Opening the entry also marks the counted notices as read. The badge is not changed
            // here; viewWillAppear() counts again when the user comes back.
            ContactRowSupport::pushScreen(this, QStringLiteral("FriendNewsViewController"));
            PelmoMainModule *h = ContactRowSupport::hub();
            if (auto *receive = h ? dynamic_cast<PelmoMsgReceiveModule *>(h->msgReceiveModule().get()) : nullptr)
                receive->readMessagesForWhere(QVRDBWhere(kFriendNotices, {memberId()}));
        } else {
            ContactRowSupport::pushScreen(this, QStringLiteral("FriendLabelListViewController"),
                                          [](ViewController *s) { s->setProperty("onlyFriend", QStringLiteral("onlyFriend")); });
        }
        return;
    }
    const int letter = results ? indexPath.section : indexPath.section - 1;
    const Person person = datasOf(groupsFor(tableView), signs().value(letter)).value(indexPath.row);
    tapFriend(tableView, person, tableView->cellForRow(indexPath));
}

// The cases are tried in order: toggling in a multiple picker, finishing a single choice, and
// otherwise opening the friend's details. Without a picker controller the details always open.
void MyFriendContactsViewController::tapFriend(TableView *tableView, const Person &person, TableViewCell *cell)
{
    if (!person)
        return;
    NavContactViewController *n = nav();
    const int type = pickerType();
    const bool results = isSearchResults(tableView);
    if (n && (type & NavContactViewController::kMultipleChoice)) {
        // A fixed contact cannot be toggled, so the tap has no effect.
        if (n->isFixed(person->mid))
            return;
        // The flag on the friend and the picker's own selection have to change together, as
        // showPickerTick() is given both when a row is drawn.
        person->selected = !person->selected;
        if (person->selected)
            n->selectContact(person);
        else
            n->unSelectContact(person);
        auto *row = qobject_cast<FriendListTableViewCell *>(cell);
        // In the search results only the tapped row is updated; the main table is redrawn when the
        // search is cancelled. A tap in the main table reloads it as a whole.
        if (results && row)
            row->btnSelect()->setSelected(person->selected);
        else
            this->tableView()->reloadData();
        return;
    }
    // The types are compared as whole values here, not as bits. With kDepartmentUnits a tap picks
    // the friend only in the search results; in the main table it falls through to the details.
    if (n && (type == NavContactViewController::kSingleChoice
              || (results && type == NavContactViewController::kDepartmentUnits))) {
        n->singleSelectContact(person);
        return;
    }
    // The id is copied for the setup function, which therefore needs neither the friend object nor
    // this screen.
    const QString mid = person->mid;
    ContactRowSupport::pushScreen(this, QStringLiteral("FriendDetailInfoViewController"),
                                  [mid](ViewController *s) { s->setProperty("friendMid", mid); });
}

// ---- search ----

void MyFriendContactsViewController::searchBarTextDidChange(const QString &text)
{
    ContactModule *store = ContactModule::shared();
    QVariantMap found;
    // The callback writes to a local variable by reference, so it has to run before
    // searchFriendContacts() returns. With empty text or no store, found stays empty and the
    // earlier results are cleared.
    if (store && !text.isEmpty())
        store->searchFriendContacts([&found](const ContactModule::ContactList &, const QVariantMap &groups) { found = groups; },
                                    m_showType, text);
    setSearchGroups(found);
    if (TableView *results = searchResultsTableView())
        results->reloadData();
}

void MyFriendContactsViewController::searchBarCancelButtonClicked()
{
    // Shows choices made in the search results, which updated only their own rows.
    tableView()->reloadData();
}
