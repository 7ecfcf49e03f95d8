#pragma once

// "ProjectDeletedViewController": the company's deleted projects, paged.
// Swiping a row offers "恢复": after a question the project is recovered,
// its row leaves and the list below refreshes. The cost-consulting screen
// answers the hooks with its own codes and record class.

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Model/Project/ProjectData.h"
#include "Profession/Task/Lists/PagedRecordListViewController.h"

class ProjectDeletedViewController : public PagedRecordListViewController, public PelmoTableViewCellDelegate {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectDeletedViewController");

    explicit ProjectDeletedViewController(QWidget *parent = nullptr);
    ~ProjectDeletedViewController() override;

    // --- hooks
    virtual const QMetaObject *entityClass() const { return &ProjectData::staticMetaObject; }
    virtual qint64 projectListTag() const { return 805; }
    virtual qint64 projectRecoveryTag() const { return 852; }

    QList<ProjectDataPtr> datas() const { return recordsAs<ProjectData>(); }
    void recover(const ProjectDataPtr &project);

    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    std::shared_ptr<ServiceParam> pageRequest(int page, int size) override;
    const QMetaObject *recordClass() const override { return entityClass(); }
    bool stampsCompany() const override { return true; }

private:};
