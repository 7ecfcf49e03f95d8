#pragma once

// "切换企业": every company of the member, joined or applied to, with the
// current one checked. A tap switches to a joined company or offers to
// cancel a pending application; a tap on a logo opens the company's
// information. The list follows the server (356) each time it opens, and a
// company just created or applied to joins it.

#include "Core/Screens/BaseTableViewController.h"

#include "foundation/NotificationCenter.h"

#include <QList>
#include <memory>

class Button;
class CoInfoData;

class CompanyListViewController : public BaseTableViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CompanyListViewController");
    static inline const QString kRefreshCompanyNotification = QStringLiteral("PelmoRefreshCompanyNotification");

    explicit CompanyListViewController(QWidget *parent = nullptr);
    ~CompanyListViewController() override;

    QList<std::shared_ptr<CoInfoData>> coInfos() const { return m_coInfos; }

    void changeCo(const std::shared_ptr<CoInfoData> &company);
    void onClickImage(int row);
    void joinNewCompany(const Notification &notification);
    void refreshCompany();
    void btnJoinCompany();
    void btnCreateCompany();
    void backAction() override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void showCompanies(const QList<std::shared_ptr<CoInfoData>> &companies);
    void cancelApplication(const std::shared_ptr<CoInfoData> &company);
    void stopObserving();

    QList<std::shared_ptr<CoInfoData>> m_coInfos;
    Button *m_btnJoinCompany = nullptr;
    Button *m_btnCreateCompany = nullptr;
    NotificationCenter::Token m_joinToken = 0;
    NotificationCenter::Token m_refreshToken = 0;
    NotificationCenter::Token m_membershipToken = 0;
};
