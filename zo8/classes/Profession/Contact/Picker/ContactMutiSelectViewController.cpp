/*
 * Shows the caller's people as one list inside a picker and passes choices on to it. Each record's
 * selected flag drives its tick: selectMid() fills the flags from the picker's choice at load, a
 * tap flips the flag and tells the picker, and a reload redraws. The picker, found through nav(),
 * holds the mode and the choice; without one the list still shows, but taps choose nobody.
 */
#include "ContactMutiSelectViewController.h"

#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "Profession/Contact/Screens/FriendListTableViewCell.h"
#include "ui/Button.h"

#include <QPointer>

ContactMutiSelectViewController::ContactMutiSelectViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
}

NavContactViewController *ContactMutiSelectViewController::nav() const
{
    return NavContactViewController::of(this);
}

void ContactMutiSelectViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    tableView()->registerCell(FriendListTableViewCell::kIdentifier, [] { return new FriendListTableViewCell(); });
    const NavContactViewController *n = nav();
    setTitle(n && !n->title().isEmpty() ? n->title() : QStringLiteral("通讯录"));
    UIViewControllerPelmo::setBackButton(this);
    // Marks are taken from the picker's choice here, so both the people and the choice have to be
    // set before the view loads.
    selectMid();
    tableView()->setTableFooterView(new QWidget());
}

void ContactMutiSelectViewController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    const NavContactViewController *n = nav();
    // The type is a set of bits. The confirm button belongs to multiple choice, as a single choice
    // is reported by the tap itself.
    if (n && (n->type() & NavContactViewController::kMultipleChoice)) {
        QPointer<ContactMutiSelectViewController> self(this);
        UIViewControllerPelmo::setRightBtn(this, QStringLiteral("确定"), [self] {
            if (self)
                self->saveAction();
        });
    }
}

void ContactMutiSelectViewController::selectMid()
{
    const NavContactViewController *n = nav();
    for (const auto &person : std::as_const(m_contacts)) {
        if (!person)
            continue;
        // Writes both ways: a mark left on a shared record by earlier use is cleared when its mid
        // is not in the choice, or when there is no picker.
        person->selected = n && n->isSelected(person->mid);
    }
}

void ContactMutiSelectViewController::saveAction()
{
    if (NavContactViewController *n = nav())
        n->sureAction();
}

void ContactMutiSelectViewController::backAction()
{
    if (NavContactViewController *n = nav())
        n->backAction();
}

int ContactMutiSelectViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView) Q_UNUSED(section)
    return m_contacts.size();
}

int ContactMutiSelectViewController::heightForRow(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView) Q_UNUSED(indexPath)
    return kRowHeight;
}

TableViewCell *ContactMutiSelectViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<FriendListTableViewCell *>(tableView->dequeueReusableCell(FriendListTableViewCell::kIdentifier));
    // value() gives a null person for a row out of range, where at() would not allow one.
    const Person person = m_contacts.value(indexPath.row);
    cell->configuration(person);
    const NavContactViewController *n = nav();
    const int type = n ? n->type() : 0;
    Button *tick = cell->btnSelect();
    // Multiple choice wins if both bits are set; with neither, the tick is left as configuration()
    // made it.
    if (type & NavContactViewController::kMultipleChoice) {
        ContactRowSupport::showPickerTick(tick, n, person, person && person->selected);
    } else if (type & NavContactViewController::kSingleChoice) {
        tick->setVisible(false);
    }
    return cell;
}

void ContactMutiSelectViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    // Comes before the early returns, so the row's highlight goes even when the tap has no effect.
    tableView->deselectRow(indexPath, true);
    NavContactViewController *n = nav();
    const Person person = m_contacts.value(indexPath.row);
    if (!n || !person)
        return;
    if (n->type() & NavContactViewController::kMultipleChoice) {
        // For fixed people neither the flag nor the picker's choice changes.
        if (n->isFixed(person->mid))
            return;
        // The flag changes first, as it picks the call to the picker and the reload then draws the
        // tick from it.
        person->selected = !person->selected;
        if (person->selected)
            n->selectContact(person);
        else
            n->unSelectContact(person);
        tableView->reloadData();
    } else if (n->type() & NavContactViewController::kSingleChoice) {
        n->singleSelectContact(person);
    }
}
