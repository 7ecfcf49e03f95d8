/*
 * Shows a list of people with a search bar and opens a profile when a row is tapped. Two tables
 * share this object as data source and delegate: one for the full list, one for search matches,
 * and rowsOf decides which list a table reads. Adding runs through a contact picker and ends in
 * _addContacts; a swipe to remove ends in _deleteContact, whose completion brings the tables up to
 * date.
 */
#include "MembersListScreen.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Contact/Picker/NavContactViewController.h"

#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"

#include <QPointer>
#include <QVBoxLayout>

MembersListScreen::MembersListScreen(QWidget *parent)
    : BaseViewController(parent), m_contacts(std::make_shared<QList<Person>>())
{
}

MembersListScreen::~MembersListScreen() = default;

void MembersListScreen::setContactsValue(const QVariant &value)
{
    // The list is held by shared pointer, not copied, so the screen and whoever passed it in work
    // on the same members. A null list or a value of another type leaves the present one in place,
    // which keeps m_contacts safe to dereference in rowsOf.
    if (const auto list = value.value<MemberList>())
        m_contacts = list;
}

QVariant MembersListScreen::contactsValue() const
{
    return QVariant::fromValue(m_contacts);
}

void MembersListScreen::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(listTitle());
    m_searchBar = new SearchBar(this);
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_resultsView = new TableView(TableView::Style::Plain, this);
    m_resultsView->hide();
    registerRows(m_tableView);
    for (TableView *table : {m_tableView, m_resultsView}) {
        table->setDataSource(this);
        table->setDelegate(this);
        table->setTableFooterView(new QWidget());
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_searchBar);
    layout->addWidget(m_tableView, 1);
    // Both tables have the same stretch, and searchBarTextDidChange shows one at a time, so the
    // visible one fills the space below the search bar.
    layout->addWidget(m_resultsView, 1);
    m_searchBar->setTextChangedHandler([this](const QString &text) { searchBarTextDidChange(text); });
    if (mayAdd())
        UIViewControllerPelmo::setRightBtnImage(this, addImage(), [this] { addMans(); });
}

void MembersListScreen::backAction()
{
    // The callback runs first, with an empty value, before the base class handles the step back.
    if (const auto callback = backActionCallback())
        callback(QVariant());
    BaseViewController::backAction();
}

QList<MembersListScreen::Person> MembersListScreen::rowsOf(TableView *tableView) const
{
    return tableView == m_resultsView ? m_searchContacts : *m_contacts;
}

int MembersListScreen::numberOfRowsInSection(TableView *tableView, int)
{
    return int(rowsOf(tableView).size());
}

int MembersListScreen::heightForRow(TableView *, const IndexPath &)
{
    return kRowHeight;
}

QImage MembersListScreen::addImage() const
{
    return PelmoImage::imageNamed(QStringLiteral("addicon_type1"));
}

bool MembersListScreen::opensAsColleague(const ContactData &person) const
{
    return person.source() == ContactData::Colleague;
}

void MembersListScreen::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    // value() gives a null person for a row outside the list, so an outdated index ends at the
    // check below.
    const Person person = rowsOf(tableView).value(indexPath.row);
    if (!person || !navigationController())
        return;
    const bool colleague = opensAsColleague(*person);
    ViewController *profile = ControllerManager::instantiateViewControllerWithIdentifier(
        colleague ? QStringLiteral("ContactInfoViewController") : QStringLiteral("FriendDetailInfoViewController"));
    if (!profile)
        return;
    // The properties are set before the push, so the profile already has them when it is shown.
    // The company id is passed on for colleagues only.
    profile->setProperty("friendMid", person->mid);
    if (colleague)
        UIViewControllerPelmo::setCoId(profile, person->coId());
    navigationController()->pushViewController(profile, true);
}

QList<TableViewRowAction> MembersListScreen::trailingSwipeActions(TableView *tableView, const IndexPath &indexPath)
{
    const Person person = rowsOf(tableView).value(indexPath.row);
    if (!person || !mayRemove(*person))
        return {};
    QPointer<MembersListScreen> self(this);
    QPointer<TableView> table(tableView);
    TableViewRowAction remove;
    remove.title = QStringLiteral("移除");
    remove.color = Qt::red;
    remove.destructive = true;
    // The row is looked up again on the tap because the list may have changed since the swipe; the
    // guarded pointers cover a screen or table destroyed meanwhile.
    remove.handler = [self, table](const IndexPath &path) {
        if (!self || !table)
            return;
        const QList<Person> rows = self->rowsOf(table);
        if (path.row < 0 || path.row >= rows.size())
            return;
        const Person member = rows.at(path.row);
        if (table == self->m_tableView) {
            self->_deleteContact(member, [self, table, path] {
                if (self && table)
                    table->deleteRows({path});
            });
        } else {
            // Out of the list and the results; the search text stays.
            self->_deleteContact(member, [self] {
                if (!self)
                    return;
                // The path counts rows of the results, not of the full list: result row 0 may be
                // member row 7. So the full list is reloaded whole, and the search is run again to
                // rebuild the matches.
                self->m_tableView->reloadData();
                self->searchBarTextDidChange(self->m_searchBar->text());
            });
        }
    };
    return {remove};
}

void MembersListScreen::addMans()
{
    auto tool = std::make_shared<SelectMutiContactsTool>();
    // This copy keeps the people handed to the picker as they were when it was opened, even if the
    // shared list changes later.
    const QList<Person> fixed = *m_contacts;
    const auto company = PelmoMainModule::mainModule()->getCoInfoByCoId(UIViewControllerPelmo::coId(this));
    const QString title = pickerTitle();
    QPointer<MembersListScreen> self(this);
    tool->operate(
        this,
        [fixed, company, title](SelectMutiContactsInitObject &options) {
            options.unDeSelectContacts = fixed;
            options.title = title;
            options.scope = 0;
            options.currentCoinfo = company;
        },
        [self](const SelectMutiContactsTool::Result &result, NavContactViewController *picker) {
            const QList<Person> people = result && result->contacts ? *result->contacts : QList<Person>();
            // Nobody new: the picker only closes.
            if (people.isEmpty() || !self) {
                if (picker)
                    picker->dismissViewController(true);
                return;
            }
            // The picker is still open here and is handed on together with the chosen people.
            self->_addContacts(people, picker);
        });
}

QList<MembersListScreen::Person> MembersListScreen::matching(const QList<Person> &members, const QString &text)
{
    QList<Person> found;
    if (text.isEmpty())
        return found;
    for (const Person &member : members) {
        if (!member)
            continue;
        const QVariantMap fields = member->toDictionary();
        const QStringList candidates{member->displayName(), fields.value(QStringLiteral("name_acronym")).toString(),
                                     member->pinyinValue(), member->emailValue(), member->mobileValue()};
        // The first field that matches ends the loop, so a member whose name and email both match
        // is listed once.
        for (const QString &candidate : candidates) {
            if (ContactModule::matchText(candidate, text)) {
                found.append(member);
                break;
            }
        }
    }
    return found;
}

void MembersListScreen::searchBarTextDidChange(const QString &text)
{
    // The matches are a snapshot, so a change to the members shows up in the results only after
    // another call. Empty text clears them and brings the full list back.
    m_searchContacts = matching(*m_contacts, text);
    m_resultsView->setVisible(!text.isEmpty());
    m_tableView->setVisible(text.isEmpty());
    m_resultsView->reloadData();
}
