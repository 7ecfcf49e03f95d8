#include "FriendPhoneContactsViewController.h"

#include "FriendPhoneContactTableViewCell.h"
#include "FriendRequests.h"

#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Model/LocalPhoneContactData.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"

#include "foundation/Dispatch.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"

FriendPhoneContactsViewController::FriendPhoneContactsViewController(QWidget *parent)
    : PelmoBaseContactViewController(parent)
{
    setObjectName(kIdentifier);
    setScreenIdentifier(kIdentifier);
    tableView()->registerCell(FriendPhoneContactTableViewCell::kIdentifier,
                              [] { return new FriendPhoneContactTableViewCell(); });
}

FriendPhoneContactsViewController::~FriendPhoneContactsViewController()
{
    *m_alive = false;
}

void FriendPhoneContactsViewController::viewDidLoad()
{
    PelmoBaseContactViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("手机通讯录"));
    setTableViewAndSearchBar();
    if (TableView *results = searchResultsTableView()) {
        results->registerCell(FriendPhoneContactTableViewCell::kIdentifier,
                              [] { return new FriendPhoneContactTableViewCell(); });
        results->setTableFooterView(new QWidget());
    }
    loadPhoneContacts();
    if (footView())
        footView()->setHasMore(false);
}

void FriendPhoneContactsViewController::loadPhoneContacts()
{
    ContactModule *store = ContactModule::shared();
    if (!store)
        return;
    ProgressHUD::showHUDAddedTo(this, true);
    std::weak_ptr<bool> alive = m_alive;
    store->loadLocalPhoneRecords(
        [this, alive](const ContactModule::PhoneList &entries, const QVariantMap &groups, const QStringList &signs, bool) {
            if (alive.expired())
                return;
            m_contacts = entries;
            setGroups(groups);
            setSigns(signs);
            tableView()->reloadData();
            if (headView())
                headView()->loadFinish();
            ProgressHUD::hideAllHUDsForView(this, true);
        },
        {});
}

void FriendPhoneContactsViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    PelmoBaseContactViewController::refreshControlBeginLoad(control);
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView()))
        loadPhoneContacts();
}

int FriendPhoneContactsViewController::numberOfSections(TableView *)
{
    return int(signs().size());
}

QList<FriendPhoneContactsViewController::Entry> FriendPhoneContactsViewController::entriesOf(TableView *tableView,
                                                                                              int section) const
{
    return groupsFor(tableView).value(signs().value(section)).toMap().value(QStringLiteral("datas")).value<QList<Entry>>();
}

int FriendPhoneContactsViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    return int(entriesOf(tableView, section).size());
}

FriendPhoneContactsViewController::Entry FriendPhoneContactsViewController::entryAt(TableView *tableView,
                                                                                     const IndexPath &indexPath) const
{
    return entriesOf(tableView, indexPath.section).value(indexPath.row);
}

QString FriendPhoneContactsViewController::titleForHeaderInSection(TableView *tableView, int section)
{
    return entriesOf(tableView, section).isEmpty() ? QString() : signs().value(section);
}

QStringList FriendPhoneContactsViewController::sectionIndexTitles(TableView *tableView)
{
    QStringList titles;
    for (int section = 0; section < signs().size(); ++section)
        if (!entriesOf(tableView, section).isEmpty())
            titles << signs().at(section);
    return titles;
}

int FriendPhoneContactsViewController::sectionForSectionIndexTitle(TableView *, const QString &title, int)
{
    return int(signs().indexOf(title));
}

TableViewCell *FriendPhoneContactsViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<FriendPhoneContactTableViewCell *>(
        tableView->dequeueReusableCell(FriendPhoneContactTableViewCell::kIdentifier));
    cell->setProperty("delegate", QVariant::fromValue(static_cast<QObject *>(this)));
    cell->configuration(entryAt(tableView, indexPath));
    return cell;
}

void FriendPhoneContactsViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const Entry entry = entryAt(tableView, indexPath);
    if (!entry || entry->mobileMid.trimmed().isEmpty())
        return;
    const QString mid = entry->mobileMid;
    ContactRowSupport::pushScreen(this, QStringLiteral("FriendDetailInfoViewController"),
                                  [mid](ViewController *s) { s->setProperty("friendMid", mid); });
}

void FriendPhoneContactsViewController::searchBarTextDidChange(const QString &text)
{
    QVariantMap found;
    if (ContactModule *store = ContactModule::shared())
        store->searchPhoneContacts([&found](const ContactModule::PhoneList &, const QVariantMap &groups) { found = groups; },
                                   m_contacts, text);
    setSearchGroups(found);
    if (TableView *results = searchResultsTableView())
        results->reloadData();
}

void FriendPhoneContactsViewController::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    const Entry entry = object.value<Entry>();
    if (!entry)
        return;
    if (operationType == QLatin1String("addFriend"))
        addFriend(entry);
    else if (operationType == QLatin1String("applyFriend"))
        FriendRequests::inviteByText(this, entry->mobile);
    else if (operationType == QLatin1String("checkFriend"))
        checkFriend(entry);
}

void FriendPhoneContactsViewController::addFriend(const Entry &entry)
{
    ViewController *screen = ControllerManager::contains(QStringLiteral("FriendValidateViewController"))
                                 ? ControllerManager::instantiateViewControllerWithIdentifier(
                                       QStringLiteral("FriendValidateViewController"))
                                 : nullptr;
    if (!screen)
        return;
    screen->setProperty("mid", entry->mobileMid);
    QPointer<FriendPhoneContactsViewController> self(this);
    if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(screen))
        comm->setFinishActionCallback([self, entry](const QVariant &) {
            // A member look-up asked before the request would answer the old state.
            entry->stopUpdateStatus();
            entry->fStatus = LocalPhoneContactData::Pending;
            entry->updateToStorage();
            if (self)
                self->tableView()->reloadData();
        });
    if (NavigationController *nav = navigationController())
        nav->presentViewController(new BaseNavViewController(screen), true);
    else
        delete screen;
}

void FriendPhoneContactsViewController::checkFriend(const Entry &entry)
{
    auto param = FriendRequests::param(FriendRequests::kAccept);
    param->put(QStringLiteral("status"), QStringLiteral("2"));
    param->put(QStringLiteral("friendMemberId"), entry->mobileMid);
    ProgressHUD *hud = ProgressHUD::showHUDAddedTo(this, true);
    hud->setLabelText(QStringLiteral("正在验证..."));
    QPointer<FriendPhoneContactsViewController> self(this);
    m_checkRequest = FriendRequests::send(
        param, nullptr,
        [self, entry](const QVRResponsePtr &) {
            if (self)
                ProgressHUD::hideAllHUDsForView(self, true);
            entry->stopUpdateStatus();
            entry->fStatus = LocalPhoneContactData::IsFriend;
            entry->updateToStorage();
            if (self)
                self->tableView()->reloadData();
        },
        [self](const QVRResponsePtr &error) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            FriendRequests::toast(self, FriendRequests::failureMessage(error));
        });
}
