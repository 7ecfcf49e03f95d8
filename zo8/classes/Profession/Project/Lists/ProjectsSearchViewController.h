#pragma once

// "ProjectsSearchViewController": projects found on the server by one
// condition, the title or the principal (and the client unit for the
// cost-consulting request 1002). The opener sets "itype". Results offer the
// list's row operations; a tap opens the detail, or hands the project back
// when the opener set a finish callback.

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Core/Model/Project/ProjectData.h"
#include "component/control/KDSearchBarDelegate.h"

#include <QPointer>
#include <functional>
#include <optional>

class KDSearchBar;
class ProjectRowActions;

class ProjectsSearchViewController : public QVRRefreshBaseViewController,
                                     public KDSearchBarDelegate,
                                     public PelmoTableViewCellDelegate {
    Q_OBJECT
    Q_PROPERTY(qint64 itype MEMBER m_itype)
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectsSearchViewController");
    static inline const QString kByTitle = QStringLiteral("项目名称");
    static inline const QString kByPrincipal = QStringLiteral("负责人");
    static inline const QString kByClient = QStringLiteral("委托单位");
    static constexpr qint64 kCostConsultRequest = 1002;

    explicit ProjectsSearchViewController(QWidget *parent = nullptr);
    ~ProjectsSearchViewController() override;

    KDSearchBar *searchBar() const { return m_searchBar; }
    qint64 itype() const { return m_itype; }
    int currentPage() const { return m_currentPage; }
    std::optional<QList<ProjectDataPtr>> searchDatas() const { return m_searchDatas; }

    using PageLoaded = std::function<void(const std::optional<QList<ProjectDataPtr>> &records)>;
    // Sends nothing (and ends the control that asked) for a condition
    // without a value.
    void loadDataFromServiceWithPage(int page, PageLoaded complete, QVRRefreshControlProtocol *asking = nullptr);
    void update() override { loadDataFromServiceWithPage(1, nullptr); }

    std::optional<QVariantList> searchBarDropTitles(KDSearchBar *bar) override;
    std::optional<QVariantList> searchBarShouldSelectManTitles(KDSearchBar *bar) override;
    std::optional<bool> searchBarShouldBeginEditing(KDSearchBar *bar) override;
    void searchBarSelectManButtonClicked(KDSearchBar *bar) override;
    void searchBarSearchButtonClicked(KDSearchBar *bar) override;
    void searchBarCancelButtonClicked(KDSearchBar *bar) override;

    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *, const IndexPath &) override { return 55; }
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ProjectRowActions rowActions();

    KDSearchBar *m_searchBar = nullptr;
    qint64 m_itype = 805;
    int m_currentPage = 1;
    std::optional<QList<ProjectDataPtr>> m_searchDatas;
};
