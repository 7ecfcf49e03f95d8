#pragma once

// The details of a one-to-one chat (input "friendMid"): the other party in a
// member grid whose add tile starts a discussion with more people, the
// chat's notification switch on the server (608 read, 609 set), the chat's
// background, its server history with search, and clearing its history on
// this device. Leaving reports {"backgroundChange", "talkClear",
// "talkRemind"} through backActionCallback.
//
// A refused 609 puts the switch back to the state the server holds, so what
// is reported is never a state the server refused.

#include "Core/Screens/BaseTableViewController.h"
#include "ui/Switch.h"

#include <QPointer>
#include <QVariantMap>
#include <memory>

class ContactCollectionViewDataSource;
class ContactData;
class DepartmentData;
class NavigationController;
class PelmoRecordChangeFollower;


class TalkDetailViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QString friendMid MEMBER friendMid)
public:
    static inline const QString kIdentifier = QStringLiteral("TalkDetailViewController");
    static constexpr qint64 kReadRemindCode = 608;
    static constexpr qint64 kSetRemindCode = 609;
    static constexpr int kRowHeight = 45;

    explicit TalkDetailViewController(QWidget *parent = nullptr);
    ~TalkDetailViewController() override;

    QString friendMid;
    QList<std::shared_ptr<ContactData>> contacts;
    bool soundRemind = false;
    bool backgroundChange = false;
    bool talkClear = false;

    Switch *switchSound() const { return m_switchSound; }
    std::shared_ptr<ContactCollectionViewDataSource> collectionViewDataSource() const { return m_grid; }
    // What leaving reports.
    QVariantMap changes() const;

    void getTalkDetailInfo();
    void soundChangeAction();
    void _addContacts(const QList<std::shared_ptr<ContactData>> &people,
                      const QList<std::shared_ptr<DepartmentData>> &departments, NavigationController *picker);
    // "确定" deletes the chat's messages stored on this device.
    void alertViewClickedButtonAtIndex(int index);
    void backAction() override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void showText(const QString &text);
    void pushScreen(const QString &identifier, const QVariantMap &values);

    std::shared_ptr<ContactCollectionViewDataSource> m_grid;
    QPointer<Switch> m_switchSound;
    std::unique_ptr<PelmoRecordChangeFollower> m_memberFollower;  // a renamed partner
};
