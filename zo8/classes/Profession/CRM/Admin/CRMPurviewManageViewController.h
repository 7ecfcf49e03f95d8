#pragma once

// The company's client view permissions (1518, pages of 100): one row per
// permitted member. The plus button adds one, a row opens it; the list
// reloads page 1 after a delete (update) and when a saved permission
// (outbox kind 23) is finally sent.

#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Profession/CRM/Model/CRMPurviewData.h"

#include <functional>

class CRMPurviewManageViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CRMPurviewManageViewController");
    static constexpr int kPageSize = 100;

    explicit CRMPurviewManageViewController(QWidget *parent = nullptr);
    ~CRMPurviewManageViewController() override;

    QList<CRMPurviewDataPtr> datas() const { return m_datas; }
    int currentPage() const { return m_currentPage; }

    using PageLoaded = std::function<void(const QList<CRMPurviewDataPtr> &page, bool success)>;
    // The completion runs after success and after failure alike.
    void loadDatasFromServer(int page, PageLoaded complete);
    void update() override { loadDatasFromServer(1, nullptr); }
    void uploadStatusChanged(const Notification &notification) override;
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    void rightBtnClickAction();

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QList<CRMPurviewDataPtr> m_datas;
    int m_currentPage = 0;
};
