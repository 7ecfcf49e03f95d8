#pragma once

// The base of the member lists of a work item or discussion: the members
// in a table under a search bar (name, initials, pinyin, e-mail, mobile;
// the results in a second table), a tap opening the person's profile, a
// right "+" for those who may add (the multiple people picker with the
// members fixed) and a red "移除" swipe on the rows that may go. The
// members are the opener's shared list ("contacts"), changed in place;
// going back calls backActionCallback. Subclasses give the rows, the
// rights and the requests.

#include "Core/Screens/BaseViewController.h"

#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QImage>
#include <QList>
#include <QVariant>
#include <functional>
#include <memory>

class ContactData;
class NavContactViewController;
class SearchBar;
class TableView;

class MembersListScreen : public BaseViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant contacts WRITE setContactsValue READ contactsValue)
public:
    using Person = std::shared_ptr<ContactData>;
    using MemberList = std::shared_ptr<QList<Person>>;
    static constexpr int kRowHeight = 55;

    explicit MembersListScreen(QWidget *parent = nullptr);
    ~MembersListScreen() override;

    MemberList contacts() const { return m_contacts; }
    QList<Person> searchContacts() const { return m_searchContacts; }
    TableView *tableView() const { return m_tableView; }
    TableView *searchResultsTableView() const { return m_resultsView; }
    SearchBar *searchBar() const { return m_searchBar; }

    void backAction() override;
    void addMans();
    virtual void _addContacts(const QList<Person> &people, NavContactViewController *picker) = 0;
    virtual void _deleteContact(const Person &person, std::function<void()> complete) = 0;
    void searchBarTextDidChange(const QString &text);
    // The members matching a text, once each, in list order; none for an
    // empty text.
    static QList<Person> matching(const QList<Person> &members, const QString &text);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    QList<Person> rowsOf(TableView *tableView) const;

    // What differs between the lists.
    virtual QString listTitle() const = 0;
    virtual QString pickerTitle() const = 0;
    virtual bool mayAdd() const = 0;
    virtual bool mayRemove(const ContactData &person) const = 0;
    // Rows come from the member table's queue, for both tables.
    virtual void registerRows(TableView *table) = 0;
    // The colleague profile (with the person's company) or the friend's.
    virtual bool opensAsColleague(const ContactData &person) const;
    // The "+" picture; "addicon_type1" by default.
    virtual QImage addImage() const;

private:
    void setContactsValue(const QVariant &value);
    QVariant contactsValue() const;

    MemberList m_contacts;
    QList<Person> m_searchContacts;
    TableView *m_tableView = nullptr;
    TableView *m_resultsView = nullptr;
    SearchBar *m_searchBar = nullptr;
};
