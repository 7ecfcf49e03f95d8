#pragma once

// "ProjectCollaborationViewController": the member's projects by status,
// ongoing or completed, chosen from the drop-down under the title. A row's
// check button completes or restarts at once and the row leaves; its swipe
// button deletes; a tap opens the detail; "+" opens the form for a new
// project, which shows at the top while the outbox sends it.

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Core/Model/Project/ProjectData.h"

#include <QPointer>
#include <functional>
#include <optional>

class QVRNavBarTitleSubViewController;
class QVRTopPupopTableViewController;

class ProjectCollaborationViewController : public QVRRefreshBaseViewController, public PelmoTableViewCellDelegate {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectCollaborationViewController");
    static constexpr qint64 kListRequest = 805;

    explicit ProjectCollaborationViewController(QWidget *parent = nullptr);
    ~ProjectCollaborationViewController() override;

    QList<ProjectDataPtr> datas() const { return m_datas; }
    QString status() const { return m_status; }
    int currentPage() const { return m_currentPage; }
    QVRTopPupopTableViewController *topPupopView() const;
    QVRNavBarTitleSubViewController *titleView() const;

    using PageLoaded = std::function<void(const std::optional<QList<ProjectDataPtr>> &records)>;
    void loadDataFromServiceWithPage(int page, PageLoaded complete);
    void update() override { loadDataFromServiceWithPage(1, nullptr); }
    void uploadStatusChanged(const Notification &notification) override;
    // "1" ongoing, "2" completed; another status empties the list and loads.
    void finishSelectItem(const QString &status);
    void newTaskAction();
    void deleteProject(const ProjectDataPtr &project);

    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *, const IndexPath &) override { return 55; }
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void setNavTitileView();
    void removeProject(const ProjectDataPtr &project);

    QList<ProjectDataPtr> m_datas;
    QString m_status = QStringLiteral("1");
    int m_currentPage = 1;
    QPointer<QVRTopPupopTableViewController> m_topPupopView;
    QPointer<QVRNavBarTitleSubViewController> m_titleView;
};
