#pragma once

// "ProjectListViewController": where a member enters projects. The
// company's projects page by page in the server's order; a row's check
// button completes or restarts, its swipe buttons copy, edit and delete;
// a tap opens the detail, or hands the project back when an opener set a
// finish callback (picking mode). The add button's menu offers a new
// project, all projects and the deleted ones; the search button the
// project search. A new project sent through the outbox shows at the top
// until the server lists it. A first page that cannot be had (the server
// away) says why and keeps the rows shown, or the rows this list showed last
// in the session, never the no-data picture; it is asked again once the
// server answers.
//
// Request codes, the record class and the screens opened come from the
// getters below, which the cost-consulting lists answer with their own.

#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Core/Model/Project/ProjectData.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class BarButtonItem;
class QVRActivityIndicatorView;
class QVRShortcutsPupopViewController;
class ProjectModule;
class ProjectRowActions;

class OutboxFailedSendsView;

class ProjectListViewController : public QVRRefreshBaseViewController, public PelmoTableViewCellDelegate {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectListViewController");
    static inline const QString kNavIdentifier = QStringLiteral("ProjectNavViewController");
    static inline const QString kSearchIdentifier = QStringLiteral("ProjectsSearchViewController");
    static constexpr qint64 kSearchRequest = 805;

    explicit ProjectListViewController(QWidget *parent = nullptr);
    ~ProjectListViewController() override;

    // --- hooks
    virtual qint64 projectListTag() const { return 805; }
    virtual qint64 projectCompleteTag() const { return 813; }
    virtual qint64 projectRestartTag() const { return 814; }
    virtual qint64 projectCopyTag() const { return 826; }
    virtual qint64 projectDetailTag() const { return 807; }
    virtual const QMetaObject *entityClass() const { return &ProjectData::staticMetaObject; }
    virtual QString getDetailViewControllerName() const { return QStringLiteral("ProjectDetailViewController"); }
    virtual QString getProjectNewOrEditViewControllerName() const { return QStringLiteral("ProjectNewOrEditViewController"); }
    virtual QString getProjectAllListViewControllerName() const { return QStringLiteral("ProjectAllListViewController"); }
    virtual QString getProjectDeletedViewControllerName() const { return QStringLiteral("ProjectDeletedViewController"); }
    // The module that deletes a row's project; the search's request code;
    // the outbox kind of a new project being sent.
    virtual std::shared_ptr<ProjectModule> deleteProject() const;
    virtual qint64 searchRequestTag() const { return kSearchRequest; }
    virtual int newProjectMsgType() const { return 2; }
    virtual bool statusInProjectCompany() const { return false; }
    // The kind of stored change the list follows.
    virtual PelmoRecordChange::Kind recordKind() const { return PelmoRecordChange::Kind::Project; }

    QList<ProjectDataPtr> datas() const { return m_datas.value_or(QList<ProjectDataPtr>()); }
    bool hasAnswer() const { return m_datas.has_value(); }
    int currentPage() const { return m_currentPage; }
    QVRShortcutsPupopViewController *pupopView() const;
    QVRActivityIndicatorView *activity() const { return m_activity; }
    // Picking mode: an opener wants a project handed back.
    bool picking() const;

    using PageLoaded = std::function<void(const std::optional<QList<ProjectDataPtr>> &records)>;
    virtual void loadDataFromServiceWithPage(int page, PageLoaded complete);
    void update() override { loadDataFromServiceWithPage(1, nullptr); }
    void uploadStatusChanged(const Notification &notification) override;

    virtual void setRightItems();
    void addProjectAction();
    void searchAction();
    void completeAction(const ProjectDataPtr &project, bool restart);
    void copyAction(const ProjectDataPtr &project);
    void editAction(const ProjectDataPtr &project);
    void deleteAction(const ProjectDataPtr &project);

    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    // Sends one page; the all-projects list puts other filter values and a
    // busy overlay.
    void sendPage(int page, const QList<QPair<QString, QString>> &filter, bool overlay, PageLoaded complete);
    void stopActivity();
    ProjectRowActions rowActions();
    void openDetail(const ProjectDataPtr &project);
    // Shows these rows in place of the current ones.
    void replaceRows(const QList<ProjectDataPtr> &rows);

private:
    // Another member changed a project: its shown row loads again in place,
    // anything else reloads the first page (the table keeps its offset).
    void followChange(const QString &pjId);
    // The first page failed: the rows shown stay, else those last shown.
    void keepAfterFailure(const QString &shownKey);

    std::optional<QList<ProjectDataPtr>> m_datas;
    int m_currentPage = 0;
    // The last first-page load failed; loads again when the server is back.
    bool m_firstPageFailed = false;
    quint64 m_regainedToken = 0;
    QVRActivityIndicatorView *m_activity = nullptr;
    OutboxFailedSendsView *m_failedSends = nullptr;  // a child of the table
    QPointer<BarButtonItem> m_activityItem;
    QPointer<QVRShortcutsPupopViewController> m_pupopView;
    std::unique_ptr<PelmoRecordChangeFollower> m_follower;
    // The rows read their principals' names as they draw.
    std::unique_ptr<PelmoRecordChangeFollower> m_memberFollower;
};
