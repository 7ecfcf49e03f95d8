#pragma once

// The approval lists: the approvals the member filed, those that name him
// as an approver and those he is notified of, one tab each, each a paged
// ApprovalArray kept for switching back without a request. A red dot on the
// to-approve tab tells whether any stored approval waits for his decision.
// The add button opens the start menu, "管理" (company administrators) the
// management menu, the search bar the search, a row the detail.

#include "Core/Screens/QVRRefreshBaseViewController.h"

#include "foundation/NotificationCenter.h"

#include <QString>
#include <memory>

class ApprovalArray;
class Button;
class PelmoRecordChangeFollower;
class ImageView;
class QVRActivityIndicatorView;
class CustomSearchBar;

class OutboxFailedSendsView;

class ApprovalListViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ApprovalListViewController");
    static constexpr qint64 kNoTab = 3;

    explicit ApprovalListViewController(QWidget *parent = nullptr);
    ~ApprovalListViewController() override;

    Button *faqiBtn() const { return m_faqiBtn; }
    Button *shenpiBtn() const { return m_shenpiBtn; }
    Button *zhihuiBtn() const { return m_zhihuiBtn; }
    ImageView *xiaohongdianView() const { return m_dot; }
    CustomSearchBar *searchBar() const { return m_searchBar; }
    QVRActivityIndicatorView *activity() const { return m_activity; }

    qint64 ownerType() const { return m_ownerType; }
    void setOwnerType(qint64 type);
    std::shared_ptr<ApprovalArray> approvals() const { return m_approvals; }
    std::shared_ptr<ApprovalArray> holderOf(qint64 type) const;
    // 0 while a first page is fetched, 2 once it answered.
    int listState() const { return m_dataSource; }

    void btnFaqiAction();
    void btnShenpiAction();
    void btnZhihuiAction();
    void calculationCount();
    void upDateShenpi();
    void addApproval();
    void approvalManage();
    void searchAction();
    void update1();
    // Reloads the mine and to-approve lists after a decision on the detail.
    void dealReload();
    // The company of the screen's requests (none when not given).
    QString listCoId() const;
    // The company whose stored pending approvals the red dot counts.
    QString dotCoId() const;

    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    void uploadStatusChanged(const Notification &notification) override;
    void backAction() override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void selectTab(qint64 type);
    // Completion of a fresh first page of `type` (a tab's first showing, a
    // deal, a sent approval).
    void loadFirstPage(qint64 type);
    // The shown list again, when its last load failed.
    void reloadFailedTab();
    void tookFirstPage(qint64 type, const std::shared_ptr<ApprovalArray> &holder, bool more, bool ownLoad);
    std::shared_ptr<ApprovalArray> &slot(qint64 type);
    void finishControls();
    void showList();
    // A colleague's change to an approval: the shown tab re-reads the rows
    // it holds and a page more, the others fetch afresh when chosen.
    void followChange();
    // The shown tab's rows asked again, `size` of them (0: one page); a
    // pull's head ends when asked.
    void refreshShownTab(qint64 size, bool endsPull);

    Button *m_faqiBtn;
    Button *m_shenpiBtn;
    Button *m_zhihuiBtn;
    ImageView *m_dot;
    QWidget *m_tabs;
    CustomSearchBar *m_searchBar = nullptr;
    OutboxFailedSendsView *m_failedSends = nullptr;  // a child of the table
    QVRActivityIndicatorView *m_activity = nullptr;
    qint64 m_ownerType = kNoTab;
    int m_dataSource = 1;
    std::shared_ptr<ApprovalArray> m_approvals;
    std::shared_ptr<ApprovalArray> m_myfaqiApprovals;
    std::shared_ptr<ApprovalArray> m_myshenpiApprovals;
    std::shared_ptr<ApprovalArray> m_mynotiApprovals;
    NotificationCenter::Token m_updateToken{};
    NotificationCenter::Token m_regainedToken{};
    bool m_appeared = false;
    bool m_observing = false;
    std::unique_ptr<PelmoRecordChangeFollower> m_follower;
};
