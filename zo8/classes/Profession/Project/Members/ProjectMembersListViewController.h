#pragma once

// Every member of a project with a local search (names, initials, pinyin,
// e-mail, mobile). The people who run the project add members through the
// people picker (offered the project's company) and remove one by swiping
// his row; a tap opens his profile. The list is the members tab's own, so
// the tab shows the changes when this screen is left.

#include "Core/Screens/BaseTableViewController.h"
#include "Core/Model/Project/ProjectData.h"

#include <QList>
#include <memory>

class ContactData;
class CustomSearchBar;
class NavContactViewController;

class ProjectMembersListViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant project READ projectValue WRITE setProjectValue)
    Q_PROPERTY(QVariant contacts READ contactsValue WRITE setContactsValue)
    // The opener's own codes: a cost project staffs through other requests.
    Q_PROPERTY(qint64 addRequest MEMBER m_addRequest)
    Q_PROPERTY(qint64 removeRequest MEMBER m_removeRequest)
public:
    using Person = std::shared_ptr<ContactData>;
    using Members = std::shared_ptr<QList<Person>>;

    static inline const QString kIdentifier = QStringLiteral("ProjectMembersListViewController");
    static constexpr qint64 kAddRequest = 815;
    static constexpr qint64 kRemoveRequest = 816;
    static constexpr int kRowHeight = 55;

    explicit ProjectMembersListViewController(QWidget *parent = nullptr);
    ~ProjectMembersListViewController() override;

    ProjectDataPtr project() const { return m_project; }
    Members contacts() const { return m_contacts; }
    QList<Person> searchContacts() const { return m_searchContacts; }
    CustomSearchBar *searchBar() const { return m_searchBar; }
    // The rows shown: the search results while the bar holds text.
    QList<Person> shown() const;
    // Whether a member matches a search text.
    static bool matches(const ContactData &person, const QString &text);

    void backAction() override;
    void addMans();
    void _addContacts(const QList<Person> &people, NavContactViewController *picker);
    void _deleteContact(const Person &person, std::function<void()> complete);
    void searchBarTextDidChange(const QString &text);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QVariant projectValue() const;
    void setProjectValue(const QVariant &value);
    QVariant contactsValue() const;
    void setContactsValue(const QVariant &value);
    bool couldEdit() const;

    ProjectDataPtr m_project;
    Members m_contacts;
    QList<Person> m_searchContacts;
    CustomSearchBar *m_searchBar = nullptr;
    qint64 m_addRequest = kAddRequest;
    qint64 m_removeRequest = kRemoveRequest;
};
