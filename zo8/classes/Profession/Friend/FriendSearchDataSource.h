#pragma once

// The search of people to add, on the search bar of the add-friend and
// new-friends screens: a member number, mobile or e-mail asked of the server
// (1300; the first person found opens his profile), and, once one server
// search has read the address book, its matching entries; an entry asks the
// server who owns its number (1306) and opens his profile, or offers a text
// invitation when nobody does.

#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include "Network/QVRHttpRequest.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class CustomSearchBar;
class CustomSearchDisplayController;
class LocalPhoneContactData;
class ViewController;

class FriendSearchDataSource : public TableViewDataSource, public TableViewDelegate {
public:
    using Entry = std::shared_ptr<LocalPhoneContactData>;
    using Entries = QList<Entry>;

    FriendSearchDataSource();
    ~FriendSearchDataSource() override;

    // The search of `owner`: a bar (made when `bar` is null) as the table's
    // header with its display controller (made when null), and a new data
    // source wired to both and to the owner.
    static std::unique_ptr<FriendSearchDataSource> install(ViewController *owner, TableView *table,
                                                           QPointer<CustomSearchBar> &bar,
                                                           QPointer<CustomSearchDisplayController> &display);

    void setSearchBar(CustomSearchBar *bar);
    void setDisplayController(CustomSearchDisplayController *controller);
    void setController(ViewController *controller) { m_controller = controller; }
    CustomSearchBar *searchBar() const { return m_searchBar; }
    ViewController *controller() const { return m_controller; }
    QString searchText() const { return m_searchText; }
    // Unset until the first server search read the address book.
    std::optional<Entries> contacts() const { return m_contacts; }
    Entries datas() const { return m_datas; }

    void searchBarTextDidChange(const QString &text);
    void search();
    void _search();
    // The invitation text to a phone-book entry's number.
    void invite(const Entry &entry);

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    QString titleForHeaderInSection(TableView *tableView, int section) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

private:
    void lookUp(const Entry &entry);
    void openProfile(const QString &mid, bool focusOnBack);
    TableView *resultsTable() const;

    QPointer<CustomSearchBar> m_searchBar;
    QPointer<CustomSearchDisplayController> m_displayController;
    QPointer<ViewController> m_controller;
    QString m_searchText;
    std::optional<Entries> m_contacts;
    Entries m_datas;
    QVRHttpRequestPtr m_request;
    QVRHttpRequestPtr m_lookup;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
