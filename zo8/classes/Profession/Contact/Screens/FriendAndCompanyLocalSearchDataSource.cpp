/*
 * Feeds the result table of a people search, which is in one of two states told apart by
 * searchDetail: an overview of capped sections, or the full list of one section. setResults()
 * fills the overview, and a tap on a more-results row goes through showAllOf(), which searches
 * again and switches to the full list. Row counts, cells and taps read their people through
 * sectionPeople(), so they agree on the state. The owner has to set coinfos and filter before
 * setResults(), which orders and filters with them.
 */
#include "FriendAndCompanyLocalSearchDataSource.h"

#include "ContactBaseTableViewCell.h"
#include "ContactRowSupport.h"
#include "FriendListTableViewCell.h"
#include "PelmoBaseContactViewController.h"

#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Profession/Contact/ContactModule.h"
#include "Core/Model/Contact/ContactData.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "utils/ChosenFontScale.h"

FriendAndCompanyLocalSearchDataSource::FriendAndCompanyLocalSearchDataSource() = default;
FriendAndCompanyLocalSearchDataSource::~FriendAndCompanyLocalSearchDataSource() = default;

FriendAndCompanyLocalSearchDataSource::People FriendAndCompanyLocalSearchDataSource::filtered(const People &people) const
{
    return filter ? filter(people) : people;
}

// Company sections are ordered in two passes, first by coinfos, then the rest by id. With coinfos
// B, A and matches for A, B and C the sections come out as B, A, C. A company listed twice in
// coinfos still gets one section.
void FriendAndCompanyLocalSearchDataSource::setResults(const QString &text, const People &friends,
                                                       const QHash<QString, People> &byCompany)
{
    searchText = text;
    friendContacts = filtered(friends);
    companyContacts.clear();
    QStringList keys;
    for (const auto &company : coinfos)
        if (company && byCompany.contains(company->coId()) && !keys.contains(company->coId()))
            keys.append(company->coId());
    QStringList rest = byCompany.keys();
    // A hash has no dependable key order; sorting keeps the unlisted companies in the same places
    // from one search to the next.
    rest.sort();
    for (const QString &key : rest)
        if (!keys.contains(key))
            keys.append(key);
    for (const QString &key : keys) {
        const People people = filtered(byCompany.value(key));
        // A company whose matches are all filtered out gets no section, whereas section 0 stays
        // for the friends even when it is empty.
        if (!people.isEmpty())
            companyContacts.append({key, people});
    }
    // A new answer leaves the full list, whose people belonged to the previous search.
    searchDetail = false;
    contacts.clear();
}

void FriendAndCompanyLocalSearchDataSource::registerCells(TableView *tableView)
{
    tableView->registerCell(FriendListTableViewCell::kIdentifier, [] { return new FriendListTableViewCell(); });
    tableView->registerCell(ContactBaseTableViewCell::kIdentifier, [] { return new ContactBaseTableViewCell(); });
    tableView->registerCell(kLoadMoreIdentifier, [] {
        auto *cell = new TableViewCell(TableViewCell::CellStyle::Default, kLoadMoreIdentifier);
        cell->textLabel()->setText(QStringLiteral("查看更多"));
        cell->textLabel()->setTextColor(QColor(0x1E, 0x90, 0xFF));
        return cell;
    });
}

// Section 0 holds the friends, so the company at index i sits in section i + 1. A section past the
// last company gives an empty list.
FriendAndCompanyLocalSearchDataSource::People FriendAndCompanyLocalSearchDataSource::sectionPeople(int section) const
{
    if (searchDetail)
        return contacts;
    if (section == 0)
        return friendContacts;
    return section - 1 < companyContacts.size() ? companyContacts.at(section - 1).second : People();
}

int FriendAndCompanyLocalSearchDataSource::numberOfSections(TableView *tableView)
{
    Q_UNUSED(tableView)
    return searchDetail ? 1 : 1 + int(companyContacts.size());
}

int FriendAndCompanyLocalSearchDataSource::numberOfRowsInSection(TableView *tableView, int section)
{
    // cellForRow() dequeues by these identifiers and registers nothing itself, so the kinds must
    // be known by the time rows are drawn.
    registerCells(tableView);
    const int n = int(sectionPeople(section).size());
    if (searchDetail)
        return n;
    // With kShown at 5, four matches make 4 rows, while five or twelve make 6: five people and the
    // more-results row at index 5.
    return n < kShown ? n : kShown + 1;
}

// Index 5 is unambiguous in the overview, since a section there has at most four rows or exactly
// six. In the full list the same index is an ordinary person.
bool FriendAndCompanyLocalSearchDataSource::isLoadMoreRow(const IndexPath &indexPath) const
{
    return !searchDetail && indexPath.row == kShown;
}

TableViewCell *FriendAndCompanyLocalSearchDataSource::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (isLoadMoreRow(indexPath)) {
        // At the size chosen now: the row may come from before a change.
        TableViewCell *cell = tableView->dequeueReusableCell(kLoadMoreIdentifier);
        cell->textLabel()->setTextFont(ChosenFontScale::font(15));
        return cell;
    }
    const People people = sectionPeople(indexPath.section);
    // A row past the end gives a null person, which goes on to the friend cell below.
    const Person person = indexPath.row < people.size() ? people.at(indexPath.row) : nullptr;
    const int type = nav ? nav->type() : 0;
    const bool multiple = nav && nav->isMultiple();
    // The record's own flag is not enough: a search may bring another object for someone already
    // picked, so the picker's selection is asked as well.
    const bool ticked = person && (person->selected || (nav && nav->isSelected(person->mid)));
    if (person && person->source() == ContactData::Colleague) {
        auto *cell = static_cast<ContactBaseTableViewCell *>(tableView->dequeueReusableCell(ContactBaseTableViewCell::kIdentifier));
        cell->configuration(person, type);
        ContactRowSupport::showPickerTick(cell->btnSelect(), nav, person, ticked);
        return cell;
    }
    auto *cell = static_cast<FriendListTableViewCell *>(tableView->dequeueReusableCell(FriendListTableViewCell::kIdentifier));
    cell->configuration(person);
    cell->btnSelect()->setVisible(multiple);
    ContactRowSupport::showPickerTick(cell->btnSelect(), nav, person, ticked);
    return cell;
}

// Company titles come from coinfos, so a company missing there has none. Both header methods below
// follow the title: an empty one gives height 0 and no view.
QString FriendAndCompanyLocalSearchDataSource::titleForHeaderInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView)
    if (searchDetail)
        return {};
    if (section == 0)
        return friendContacts.isEmpty() ? QString() : QStringLiteral("我的朋友");
    if (section - 1 >= companyContacts.size())
        return {};
    const QString coId = companyContacts.at(section - 1).first;
    for (const auto &company : coinfos)
        if (company && company->coId() == coId)
            return company->coName;
    return {};
}

int FriendAndCompanyLocalSearchDataSource::heightForRow(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView) Q_UNUSED(indexPath)
    return ContactBaseTableViewCell::rowHeight();
}

int FriendAndCompanyLocalSearchDataSource::heightForHeaderInSection(TableView *tableView, int section)
{
    return titleForHeaderInSection(tableView, section).isEmpty() ? 0 : 28;
}

QWidget *FriendAndCompanyLocalSearchDataSource::viewForHeaderInSection(TableView *tableView, int section)
{
    const QString title = titleForHeaderInSection(tableView, section);
    return title.isEmpty() ? nullptr : PelmoBaseContactViewController::makeHeader(title, 3, 300, 15);
}

void FriendAndCompanyLocalSearchDataSource::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (isLoadMoreRow(indexPath)) {
        if (indexPath.section == 0)
            showAllOf(QString());
        else if (indexPath.section - 1 < companyContacts.size())
            showAllOf(companyContacts.at(indexPath.section - 1).first);
        tableView->reloadData();
        return;
    }
    const People people = sectionPeople(indexPath.section);
    if (indexPath.row < people.size())
        _didSelect(tableView, people.at(indexPath.row));
}

// Searches one section again with the text of the last setResults() and shows the matches
// uncapped. Without a store the overview stays as it is.
void FriendAndCompanyLocalSearchDataSource::showAllOf(const QString &coId)
{
    ContactModule *store = ContactModule::shared();
    if (!store)
        return;
    People found;
    // The callback writes to a local by reference, so the search has to answer before its call
    // returns.
    const auto take = [&found](const ContactModule::ContactList &records, const QVariantMap &) { found = records; };
    if (coId.isEmpty())
        store->searchFriendContacts(take, 0, searchText);
    else
        store->searchCompanyContacts(take, 0, searchText, coId);
    contacts = filtered(found);
    // Kept so that the owner can run the same full list again when stored people change.
    detailCoId = coId;
    searchDetail = true;
}

void FriendAndCompanyLocalSearchDataSource::_didSelect(TableView *tableView, const Person &contact)
{
    if (!contact)
        return;
    // Choosing a person hands control to the picker or to another screen, so the table is held
    // weakly until the reload at the end.
    QPointer<TableView> table(tableView);
    if (nav && nav->isMultiple()) {
        // A fixed person keeps his state; leaving before the flag is touched keeps the record and
        // the picker in step.
        if (nav->isFixed(contact->mid))
            return;
        // A person shown ticked because he is in the selection is unticked too.
        const bool ticked = contact->selected || nav->isSelected(contact->mid);
        contact->selected = !ticked;
        if (contact->selected)
            nav->selectContact(contact);
        else
            nav->unSelectContact(contact);
    } else if (nav && nav->isSingle()) {
        nav->singleSelectContact(contact);
    } else {
        ViewController *top = nav ? nav->topViewController() : nullptr;
        ContactRowSupport::openProfile(top, contact, contact->coIdValue());
    }
    // The list behind the search may show the same person, so its ticks are redrawn along with the
    // results.
    if (contentTableView)
        contentTableView->reloadData();
    if (table)
        table->reloadData();
}
