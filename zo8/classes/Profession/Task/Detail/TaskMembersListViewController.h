#pragma once

// "任务成员": every member of one task, searchable by name, initials,
// e-mail and mobile. Editors add members through the people picker (725)
// and remove one by swiping his row (726); a tap opens the member's
// profile. Inputs by key: "task" and "contacts" (the opener's member list,
// a shared list changed in place, so the opener sees the result); going
// back calls backActionCallback.

#include "Core/Screens/BaseViewController.h"

#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QList>
#include <functional>
#include <memory>

class ContactData;
class NavContactViewController;
class SearchBar;
class TableView;
class TaskData;

class TaskMembersListViewController : public BaseViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant task READ taskValue WRITE setTaskValue)
    Q_PROPERTY(QVariant contacts READ contactsValue WRITE setContactsValue)
public:
    static inline const QString kIdentifier = QStringLiteral("TaskMembersListViewController");
    static constexpr qint64 kAddRequest = 725;
    static constexpr qint64 kRemoveRequest = 726;
    static constexpr int kRowHeight = 55;

    using Person = std::shared_ptr<ContactData>;
    using MemberList = std::shared_ptr<QList<Person>>;

    explicit TaskMembersListViewController(QWidget *parent = nullptr);
    ~TaskMembersListViewController() override;

    QVariant taskValue() const;
    void setTaskValue(const QVariant &value);
    QVariant contactsValue() const { return QVariant::fromValue(m_contacts); }
    void setContactsValue(const QVariant &value);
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
    // The members matching a text, once each, in list order; none for an
    // empty text.
    static QList<Person> matching(const QList<Person> &members, const QString &text);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QList<Person> rowsOf(TableView *tableView) const;

    std::shared_ptr<TaskData> m_task;
    MemberList m_contacts;
    QList<Person> m_searchContacts;
    TableView *m_tableView = nullptr;
    TableView *m_resultsView = nullptr;
    SearchBar *m_searchBar = nullptr;
};
