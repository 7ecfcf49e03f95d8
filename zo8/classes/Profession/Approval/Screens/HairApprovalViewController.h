#pragma once

// The start-approval menu: a general or an expense approval from scratch,
// or one of the member's recent approvals (request 1830) to start from the
// same approvers and notified people. Every choice opens the form.

#include "Core/Screens/BaseTableViewController.h"

#include <QList>
#include <QString>
#include <memory>

class ApprovalData;
class Button;

class HairApprovalViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QString push READ push WRITE setPush)
public:
    static inline const QString kIdentifier = QStringLiteral("HairApprovalViewController");
    static inline const QString kFormIdentifier = QStringLiteral("AddApprovalViewController");
    static constexpr qint64 kRecentRequest = 1830;

    explicit HairApprovalViewController(QWidget *parent = nullptr);
    ~HairApprovalViewController() override;

    QString push() const { return m_push; }
    void setPush(const QString &push) { m_push = push; }
    const QList<std::shared_ptr<ApprovalData>> &data() const { return m_data; }

    void loadHairApprovalData();
    void generalApprovalAction();
    void expenseApprovalAction();

    // The values a choice hands to the form: "approvalType", "ApplyCloning",
    // "aId" (a recent approval only) and "push" (when set).
    QVariantMap formKeys(const std::shared_ptr<ApprovalData> &recent, qint64 approvalType) const;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void openForm(const QVariantMap &keys);

    QString m_push;
    QList<std::shared_ptr<ApprovalData>> m_data;
};
