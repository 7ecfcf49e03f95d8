#pragma once

// The member's personal friends by letter, with the new-friends row and its
// badge ahead of them while browsing (the friend-labels row inside a
// picker), a local search and the count below. Inside a picker a tap ticks
// or chooses a friend; while browsing it opens his profile.
//
// The list comes from the contact store's friend list; it is read again
// whenever that list changes, on a pull and on a contacts refresh (128).

#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Contact/Screens/PelmoBaseContactViewController.h"

#include "foundation/NotificationCenter.h"

#include <QPointer>
#include <functional>
#include <memory>

class BadgeView;
class CoInfoData;
class QVRShortcutsPupopViewController;

class MyFriendContactsViewController : public PelmoBaseContactViewController, public ContactPickerFilteredPage {
    Q_OBJECT
    Q_PROPERTY(quint64 showType READ showType WRITE setShowType)
public:
    static inline const QString kIdentifier = QStringLiteral("MyFriendContactsViewController");
    using People = PelmoBaseContactViewController::People;
    using Condition = std::function<People(const People &)>;
    static constexpr int kBadgeTag = 301;
    static constexpr qint64 kContactChangeBit = 128;

    explicit MyFriendContactsViewController(QWidget *parent = nullptr);
    ~MyFriendContactsViewController() override;

    quint64 showType() const { return m_showType; }
    void setShowType(quint64 type) { m_showType = type; }
    Condition searchCondition() const { return m_searchCondition; }
    void setSearchCondition(Condition condition) { m_searchCondition = std::move(condition); }
    // A picker's member range (who may or may not be chosen).
    void setPickerCondition(ContactPickerFilteredPage::Condition condition) override
    {
        setSearchCondition(std::move(condition));
    }
    std::shared_ptr<CoInfoData> singleCoInfo() const { return m_singleCoInfo; }
    void setSingleCoInfo(const std::shared_ptr<CoInfoData> &company) { m_singleCoInfo = company; }
    BadgeView *badgeFriend() const;
    Label *friendCount() const { return m_friendCount; }
    // The friends shown, in the store's order.
    People friends() const { return m_friends; }
    QVRShortcutsPupopViewController *pupopView() const;

    int extraSection() const override { return 1; }
    void searchBarTextDidChange(const QString &text) override;
    void searchBarCancelButtonClicked() override;

    void loadFriendContacts();
    void update() override;
    bool shouldUpdateForPushData(qint64 kinds) override;
    void askAction();
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    QString titleForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

    // The unread friend notices (categories 20, 21, 22) of a member.
    static int friendNoticeCount(const QString &mid);
    // Whether the member has a stored friend row.
    static bool hasStoredFriends(const QString &mid);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    TableViewCell *headCell(TableView *tableView);
    void applyList(const People &people, const QVariantMap &groups, const QStringList &signs);
    void tapFriend(TableView *tableView, const Person &person, TableViewCell *cell);

    quint64 m_showType = 0;
    People m_friends;
    Condition m_searchCondition;
    std::shared_ptr<CoInfoData> m_singleCoInfo;
    QPointer<QVRShortcutsPupopViewController> m_pupopView;
    QPointer<BadgeView> m_badgeFriend;
    QWidget *m_friendFootView = nullptr;
    Label *m_friendCount = nullptr;
    NotificationCenter::Token m_listToken = 0;
    quint64 m_loadSerial = 0;
};
