#pragma once

// "ProjectCollaborationViewController": the member's projects by status,
// ongoing or completed, chosen from the drop-down under the title. A row's
// check button completes or restarts at once and the row leaves; its swipe
// button deletes; a tap opens the detail; "+" opens the form for a new
// project, which shows at the top while the outbox sends it.

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Model/Project/ProjectData.h"
#include "Profession/Task/Lists/StatusListViewController.h"

class ProjectCollaborationViewController : public StatusListViewController, public PelmoTableViewCellDelegate {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectCollaborationViewController");
    static constexpr qint64 kListRequest = 805;

    explicit ProjectCollaborationViewController(QWidget *parent = nullptr);
    ~ProjectCollaborationViewController() override;

    QList<ProjectDataPtr> datas() const { return recordsAs<ProjectData>(); }
    // "1" ongoing, "2" completed.
    QString status() const { return listStatus(); }
    void uploadStatusChanged(const Notification &notification) override;
    void newTaskAction();
    void deleteProject(const ProjectDataPtr &project);

    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *, const IndexPath &) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    QList<StatusEntry> statusEntries() const override;
    std::shared_ptr<ServiceParam> pageRequest(int page, int size) override;
    const QMetaObject *recordClass() const override { return &ProjectData::staticMetaObject; }
    // This list's footer offers more from 10 rows on, whatever the page size.
    bool pageHasMore(int received, int) const override { return received >= 10; }

private:
    void removeProject(const ProjectDataPtr &project);
};
