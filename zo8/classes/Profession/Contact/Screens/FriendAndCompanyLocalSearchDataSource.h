#pragma once

// The search results of a people picker's first page: the matching friends,
// then one section per company, at most five people a section and a
// more-results row when a section has five or more, which switches to the
// full list of that section. A tap ticks, chooses or opens the profile, as
// the picker's type says. The owner runs the combined search and hands the
// results over; only the more-results searches run here.
//
// `filter` is the picker's member filter (its condition and display type):
// it is applied to what the owner hands over and to every more-results
// list, so a person the picker leaves out is never offered.

#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class CoInfoData;
class ContactData;
class CustomSearchDisplayController;
class NavContactViewController;
class TableView;

class FriendAndCompanyLocalSearchDataSource : public TableViewDataSource, public TableViewDelegate {
public:
    using Person = std::shared_ptr<ContactData>;
    using People = QList<Person>;
    using Filter = std::function<People(const People &)>;
    static inline const QString kLoadMoreIdentifier = QStringLiteral("ContactSearchLoadMoreTableViewCell");
    static constexpr int kShown = 5;

    FriendAndCompanyLocalSearchDataSource();
    ~FriendAndCompanyLocalSearchDataSource() override;

    QString searchText;
    People friendContacts;
    // (company id, its matches), in the order of the sections.
    QList<QPair<QString, People>> companyContacts;
    QList<std::shared_ptr<CoInfoData>> coinfos;
    bool searchDetail = false;
    // The company whose full list shows (empty: the friends').
    QString detailCoId;
    People contacts;
    QPointer<NavContactViewController> nav;
    QPointer<TableView> contentTableView;
    QPointer<CustomSearchDisplayController> displayController;
    Filter filter;

    // Takes a combined search's answer (sections in the order of coinfos,
    // companies not listed there after them) and shows the overview.
    void setResults(const QString &text, const People &friends, const QHash<QString, People> &byCompany);

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    QString titleForHeaderInSection(TableView *tableView, int section) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

    // Whether a row of the overview is a more-results row.
    bool isLoadMoreRow(const IndexPath &indexPath) const;
    // Reads the full list of the company's matches (the friends' when
    // `coId` is empty) and shows it.
    void showAllOf(const QString &coId);

private:
    People sectionPeople(int section) const;
    People filtered(const People &people) const;
    void _didSelect(TableView *tableView, const Person &contact);
    static void registerCells(TableView *tableView);
};
