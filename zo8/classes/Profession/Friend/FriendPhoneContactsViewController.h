#pragma once

// "手机通讯录": the phone book as the contact store mirrors it, by initial,
// each entry with its state towards the member; rows add (through the
// friend request), invite by text or agree (1303). A registered person's
// row opens his profile.

#include "Profession/Contact/Screens/PelmoBaseContactViewController.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"

#include "Network/QVRHttpRequest.h"

#include <QList>
#include <memory>

class LocalPhoneContactData;

class FriendPhoneContactsViewController : public PelmoBaseContactViewController, public PelmoTableViewCellDelegate {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("FriendPhoneContactsViewController");
    using Entry = std::shared_ptr<LocalPhoneContactData>;

    explicit FriendPhoneContactsViewController(QWidget *parent = nullptr);
    ~FriendPhoneContactsViewController() override;

    QList<Entry> phoneContacts() const { return m_contacts; }
    void loadPhoneContacts();
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    // The letters read the phone-book entries of the groups.
    QString titleForHeaderInSection(TableView *tableView, int section) override;
    QStringList sectionIndexTitles(TableView *tableView) override;
    int sectionForSectionIndexTitle(TableView *tableView, const QString &title, int index) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void searchBarTextDidChange(const QString &text) override;
    Entry entryAt(TableView *tableView, const IndexPath &indexPath) const;

private:
    QList<Entry> entriesOf(TableView *tableView, int section) const;
    void addFriend(const Entry &entry);
    void checkFriend(const Entry &entry);

    QList<Entry> m_contacts;
    QVRHttpRequestPtr m_checkRequest;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
