#pragma once

// The contacts tab's root and, inside a picker, the picker's first page:
// fixed entry rows (discussions in the tab only, departments, labels, my
// friends with its badge), the member's companies under "我的企业", and the
// colleagues of the current company by letter with a count below. The mode
// follows the type of its NavContactViewController (0: the tab).
//
// The list comes from the contact store's cache of the company; a pull
// refreshes it from the server (an update when colleagues are stored, else
// a full load).

#include "PelmoBaseContactViewController.h"

#include "foundation/NotificationCenter.h"
#include "Core/Hub/PelmoRecordChange.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class BadgeView;
class CoInfoData;
class FriendAndCompanyLocalSearchDataSource;
class Label;
class NavContactViewController;
class ProgressHUD;
class QVRShortcutsPupopViewController;

class FriendContactsViewController : public PelmoBaseContactViewController {
    Q_OBJECT
    Q_PROPERTY(quint64 showType READ showType WRITE setShowType)
public:
    static inline const QString kIdentifier = QStringLiteral("FriendContactsViewController");
    using Condition = std::function<People(const People &)>;
    using Companies = QList<std::shared_ptr<CoInfoData>>;
    static constexpr int kBadgeTag = 301;
    static constexpr int kUpdatePauseMs = 1000;
    static constexpr qint64 kContactChangeBit = 128;

    explicit FriendContactsViewController(QWidget *parent = nullptr);
    ~FriendContactsViewController() override;

    quint64 showType() const { return m_showType; }
    void setShowType(quint64 type) { m_showType = type; }
    std::shared_ptr<CoInfoData> singleCoInfo() const { return m_singleCoInfo; }
    void setSingleCoInfo(const std::shared_ptr<CoInfoData> &company) { m_singleCoInfo = company; }
    Condition searchCondition() const { return m_searchCondition; }
    void setSearchCondition(Condition condition) { m_searchCondition = std::move(condition); }
    // Read once when the member belongs to his current company and none is held.
    Companies coInfos();
    BadgeView *badgeFriend() const;
    QWidget *friendFootView() const { return m_friendFootView; }
    Label *friendCount() const { return m_friendCount; }
    FriendAndCompanyLocalSearchDataSource *searchDataSource() const { return m_searchDataSource.get(); }
    QVRShortcutsPupopViewController *pupopView() const;
    bool isTab() const;

    int extraSection() const override { return 2; }

    void loadFriendContacts();
    void update() override;
    bool shouldUpdateForPushData(qint64 kinds) override;
    void updateFromServer();
    void askAction();
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    QString titleForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

    // The unread friend notices the my-friends badge counts.
    static int friendNoticeCount(const QString &mid);
    // The member's companies (status 1 or 3).
    static Companies readCompanies(int limit);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void searchBarTextDidChange(const QString &text) override;
    void searchBarCancelButtonClicked() override;

private:
    void setPelmoSearchBar();
    Companies companyRows() const;
    TableViewCell *fixedCell(TableView *tableView, int row);
    void didSelectFixed(int row);
    void prepareColleagueCells();
    void searchAgain();

    quint64 m_showType = 0;
    std::shared_ptr<CoInfoData> m_singleCoInfo;
    Condition m_searchCondition;
    Companies m_coInfos;
    std::unique_ptr<FriendAndCompanyLocalSearchDataSource> m_searchDataSource;
    QPointer<QVRShortcutsPupopViewController> m_pupopView;
    QPointer<BadgeView> m_badgeFriend;
    QWidget *m_friendFootView = nullptr;
    Label *m_friendCount = nullptr;
    QList<NotificationCenter::Token> m_tokens;
    NotificationCenter::Token m_serverToken = 0;
    std::unique_ptr<PelmoRecordChangeFollower> m_companyFollower;
    std::unique_ptr<PelmoRecordChangeFollower> m_peopleFollower;
};
