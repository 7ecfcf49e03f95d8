/*
 * Shows the phone book with a tick on each entry and hands the ticked people to the invitation
 * code. A tick lives in the entry itself, in its selected flag, which the row button and a tap on
 * the row both flip. The main list and the search results draw the same entries, so a change
 * reloads both. The right button then walks all entries, not just the rows of a search.
 */
#include "PhoneContactViewController.h"

#include "InviteSupport.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/Model/LocalPhoneContactData.h"
#include "Profession/Contact/Screens/ContactPhoneApplyTableViewCell.h"

#include "ui/TableView.h"

#include <QPointer>
#include <QTimer>

PhoneContactViewController::PhoneContactViewController(QWidget *parent) : FriendPhoneContactsViewController(parent)
{
    setObjectName(kIdentifier);
    setScreenIdentifier(kIdentifier);
    tableView()->registerCell(ContactPhoneApplyTableViewCell::kIdentifier, [] { return new ContactPhoneApplyTableViewCell(); });
}

void PhoneContactViewController::viewDidLoad()
{
    FriendPhoneContactsViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this, QStringLiteral("取消"));
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("邀请"), [this] { askAction(); });
    // The results table is a table of its own and needs its own registration, or cellForRow could
    // not dequeue the cell there.
    if (TableView *results = searchResultsTableView())
        results->registerCell(ContactPhoneApplyTableViewCell::kIdentifier,
                              [] { return new ContactPhoneApplyTableViewCell(); });
}

TableViewCell *PhoneContactViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<ContactPhoneApplyTableViewCell *>(
        tableView->dequeueReusableCell(ContactPhoneApplyTableViewCell::kIdentifier));
    // May be null; the button's action and didSelectRow then do nothing.
    const auto entry = entryAt(tableView, indexPath);
    cell->configuration(entry);
    // The tick toggles the entry itself; both lists show it. Reloading
    // makes the rows again and replaces this very action, so it waits.
    QPointer<PhoneContactViewController> self(this);
    cell->btnSelect()->setAction([self, entry] {
        if (!self || !entry)
            return;
        entry->selected = !entry->selected;
        QTimer::singleShot(0, self, [self] {
            if (self)
                self->reloadBoth();
        });
    });
    return cell;
}

void PhoneContactViewController::reloadBoth()
{
    tableView()->reloadData();
    if (TableView *results = searchResultsTableView())
        results->reloadData();
}

void PhoneContactViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const auto entry = entryAt(tableView, indexPath);
    if (!entry)
        return;
    entry->selected = !entry->selected;
    reloadBoth();
}

void PhoneContactViewController::askAction()
{
    QStringList numbers;
    QStringList addresses;
    // Kept apart from the two lists: a ticked entry whose number and address are both blank adds
    // to neither, yet the member did choose someone, so the empty tip is not shown. An entry with
    // both goes into both lists.
    bool ticked = false;
    for (const auto &entry : phoneContacts()) {
        if (!entry || !entry->selected)
            continue;
        ticked = true;
        if (!entry->mobile.trimmed().isEmpty())
            numbers << entry->mobile.trimmed();
        if (!entry->email.trimmed().isEmpty())
            addresses << entry->email.trimmed();
    }
    if (!ticked) {
        InviteSupport::alert(InviteSupport::emptyTip());
        return;
    }
    InviteSupport::invite(this, UIViewControllerPelmo::coId(this), numbers, addresses);
}
