#pragma once

// "手机通讯录" of the invitations: the phone book as the contact store
// mirrors it, by initial, each entry with a tick; "邀请" invites the
// ticked people into the screen's company, addresses by 804 and numbers by
// a text message with the invitation address.

#include "Profession/Friend/FriendPhoneContactsViewController.h"

class PhoneContactViewController : public FriendPhoneContactsViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("PhoneContactViewController");

    explicit PhoneContactViewController(QWidget *parent = nullptr);

    void askAction();

    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void reloadBoth();
};
