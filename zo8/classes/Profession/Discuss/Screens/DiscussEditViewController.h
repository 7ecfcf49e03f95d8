#pragma once

// "会议信息": the information and settings page of one discussion, opened
// by the discussion chat screen with "dId" by key. It works on the stored
// record and refreshes it once (902); it shows the member grid, title,
// manager, QR card, history, files, read notices, memo, background, the
// mute and add-member switches, clearing the chat records, the company and
// the complete/restart and leave-or-delete buttons. Going back hands the
// record to backActionCallback (a QVariant holding the QVRJsonModelPtr)
// and {"emptyRecord": bool} to finishActionCallback.
//
// Settings (title, memo: 915; mute: 918; add right: 915) are applied at
// once and put back when the server refuses; accepted changes are stored
// in the login member's rows of the discussion. Member and status actions:
// add (916), hand over (931), complete (909), restart (910), leave or
// delete (the discussion module's 925 / 907).

#include "Core/Screens/BaseViewController.h"

#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class ContactCollectionViewDataSource;
class ContactData;
class MembersListScreen;
class PelmoRecordChangeFollower;
class DiscussRemarkEditViewController;
class DepartmentData;
class DiscussData;
class NavContactViewController;
class Switch;
class TableView;

class DiscussEditViewController : public BaseViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString dId MEMBER m_dId)
public:
    using Person = std::shared_ptr<ContactData>;
    // The member list the members screen changes in place.
    using MemberList = std::shared_ptr<QList<Person>>;

    static constexpr int kLoadCode = 902;
    static constexpr int kEditCode = 915;
    static constexpr int kMuteCode = 918;
    static constexpr int kHandOverCode = 931;
    static constexpr int kCompleteCode = 909;
    static constexpr int kRestartCode = 910;

    explicit DiscussEditViewController(QWidget *parent = nullptr);
    ~DiscussEditViewController() override;

    QString dId() const { return m_dId; }
    std::shared_ptr<DiscussData> discuss() const { return m_discuss; }
    MemberList contacts() const { return m_contacts; }
    bool emptyRecord() const { return m_emptyRecord; }
    TableView *tableView() const { return m_tableView; }
    ContactCollectionViewDataSource *collectionViewDataSource() const { return m_collectionViewDataSource.get(); }
    Switch *switchSound() const;
    Switch *switchCouldAddMan() const;
    // The members the grid shows (room left for the add cell).
    QList<Person> simpleContacts() const;
    // Whether the login member manages or is listed in the discussion.
    bool showsButtons() const;

    void backAction() override;

    // --- settings
    void editDiscussTitle();
    void editDiscussRemark();
    void soundChange(bool on);
    void couldAddManChange(bool on);
    // --- members and status
    void _addContacts(const QList<Person> &people, const QList<std::shared_ptr<DepartmentData>> &departs,
                      NavContactViewController *picker);
    void chargeManAction();
    void completeDiscuss();
    void reStartDiscuss();
    void leaveDisscus();
    void emptyChatRecords();

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void loadDbDiscussDetail();
    void loadDiscussDetail();
    void loadDataFromServer();
    // The grid's rights from the working record: no deleting here; adding
    // as the record allows.
    void setGridRights();
    // "title" or "content": shown at once, sent (915), stored or put back.
    void applyText(const QString &field, const QString &text);
    void sendStatus(int code, int status, const QString &question);
    void pushScreen(const QString &identifier, const std::function<void(ViewController *)> &prepare);
    // Stores a change in every stored row of the discussion the login
    // member owns (off the main thread).
    void storeInOwnRows(const std::function<void(DiscussData &)> &change, bool listEntry = false) const;
    QString recordDId() const;

    QString m_dId;
    std::shared_ptr<DiscussData> m_discuss;
    MemberList m_contacts;
    bool m_emptyRecord = false;
    TableView *m_tableView = nullptr;
    std::shared_ptr<ContactCollectionViewDataSource> m_collectionViewDataSource;
    QPointer<Switch> m_switchSound;
    QPointer<Switch> m_switchCouldAddMan;
    // This screen and the members screen pushed from it follow the
    // discussion's stored changes (title, members, state) and names.
    std::unique_ptr<PelmoRecordChangeFollower> m_follower;
    std::unique_ptr<PelmoRecordChangeFollower> m_membersFollower;
    QPointer<MembersListScreen> m_membersScreen;
    // The read-only 备忘录 pushed from here follows the memo as this screen does.
    std::unique_ptr<PelmoRecordChangeFollower> m_remarkFollower;
    QPointer<DiscussRemarkEditViewController> m_remarkScreen;
    std::unique_ptr<PelmoRecordChangeFollower> followerOn(QWidget *screen);
};
