#pragma once

// "会议成员": the members of one discussion, searchable; a tap opens a
// member's profile, the right button adds members (916) and the manager
// removes one by swiping his row (917). Inputs by key: "discuss" (the
// record as a QVRJsonModelPtr) and "contacts" (the caller's member list,
// a DiscussMembersViewController::MemberList, changed in place).
// Going back calls backActionCallback with nothing.

#include "Core/Screens/BaseViewController.h"

#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QList>
#include <functional>
#include <memory>

class ContactData;
class DiscussData;
class NavContactViewController;
class SearchBar;
class TableView;

class DiscussMembersViewController : public BaseViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant discuss WRITE setDiscussValue READ discussValue)
    Q_PROPERTY(QVariant contacts WRITE setContactsValue READ contactsValue)
public:
    using Person = std::shared_ptr<ContactData>;
    using MemberList = std::shared_ptr<QList<Person>>;
    static constexpr int kRowHeight = 55;
    static constexpr int kRemoveCode = 917;

    explicit DiscussMembersViewController(QWidget *parent = nullptr);
    ~DiscussMembersViewController() override;

    std::shared_ptr<DiscussData> discuss() const { return m_discuss; }
    MemberList contacts() const { return m_contacts; }
    QList<Person> searchContacts() const { return m_searchContacts; }
    TableView *tableView() const { return m_tableView; }
    TableView *searchResultsTableView() const { return m_resultsView; }
    SearchBar *searchBar() const { return m_searchBar; }

    void backAction() override;
    void addMans();
    void _addContacts(const QList<Person> &people, NavContactViewController *picker);
    void _deleteContact(const Person &person, std::function<void()> complete);
    void searchBarTextDidChange(const QString &text);
    // The remove button's rule for one row.
    static QStringList rightButtonTitles(const DiscussData *discuss, const ContactData &contact, const QString &couldDelete);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void setDiscussValue(const QVariant &value);
    QVariant discussValue() const;
    void setContactsValue(const QVariant &value);
    QVariant contactsValue() const;
    QList<Person> rowsOf(TableView *tableView) const;

    std::shared_ptr<DiscussData> m_discuss;
    MemberList m_contacts;
    QList<Person> m_searchContacts;
    TableView *m_tableView = nullptr;
    TableView *m_resultsView = nullptr;
    SearchBar *m_searchBar = nullptr;
};

