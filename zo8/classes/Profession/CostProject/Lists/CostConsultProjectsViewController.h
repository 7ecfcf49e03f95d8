#pragma once

// "CostConsultProjectsViewController": the cost-consulting projects of the
// company, the feature's entry from the work bench. The project list with
// the cost-consulting request codes, record class, screens and module.
// "CostConsultAllProjectsViewController" lists every project the member may
// see, without bar buttons.

#include "Profession/Project/Lists/ProjectListViewController.h"

#include <QSet>

class CostConsultProjectsViewController : public ProjectListViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CostConsultProjectsViewController");

    explicit CostConsultProjectsViewController(QWidget *parent = nullptr);

    qint64 projectListTag() const override { return 1002; }
    qint64 projectCompleteTag() const override { return 1013; }
    qint64 projectRestartTag() const override { return 1016; }
    qint64 projectCopyTag() const override { return 1020; }
    qint64 projectDetailTag() const override { return 1001; }
    const QMetaObject *entityClass() const override;
    QString getDetailViewControllerName() const override { return QStringLiteral("CostConsultProjectDetailViewController"); }
    QString getProjectNewOrEditViewControllerName() const override { return QStringLiteral("CostConsultNewOrEditViewController"); }
    QString getProjectAllListViewControllerName() const override { return QStringLiteral("CostConsultAllProjectsViewController"); }
    QString getProjectDeletedViewControllerName() const override { return QStringLiteral("CostConsultProjectDeletedViewController"); }
    std::shared_ptr<ProjectModule> deleteProject() const override;
    qint64 searchRequestTag() const override { return 1002; }
    int newProjectMsgType() const override { return 11; }
    bool statusInProjectCompany() const override { return true; }
    PelmoRecordChange::Kind recordKind() const override { return PelmoRecordChange::Kind::CostProject; }

    // A new project whose send failed stays listed, marked, until it is
    // sent again or deleted (it used to vanish, which invited a duplicate).
    void uploadStatusChanged(const Notification &notification) override;
    bool isFailed(const ProjectDataPtr &project) const;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    // "重新发送" or "删除" for a failed row.
    void failedRowAction(const ProjectDataPtr &project, const QString &choice);

protected:
    void viewDidLoad() override;

private:
    QSet<qint64> m_failed;  // outbox entries of rows whose send failed
};

class CostConsultAllProjectsViewController : public CostConsultProjectsViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CostConsultAllProjectsViewController");

    explicit CostConsultAllProjectsViewController(QWidget *parent = nullptr);

    void setRightItems() override {}
    void loadDataFromServiceWithPage(int page, PageLoaded complete) override;
};
