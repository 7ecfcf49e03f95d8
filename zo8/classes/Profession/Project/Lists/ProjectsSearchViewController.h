#pragma once

// "ProjectsSearchViewController": projects found on the server by one
// condition, the title or the principal (and the client unit for the
// cost-consulting request 1002). The opener sets "itype". Results offer the
// list's row operations; a tap opens the detail, or hands the project back
// when the opener set a finish callback.

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Model/Project/ProjectData.h"
#include "Profession/Task/Lists/SearchRecordListViewController.h"

class ProjectRowActions;

class ProjectsSearchViewController : public SearchRecordListViewController, public PelmoTableViewCellDelegate {
    Q_OBJECT
    Q_PROPERTY(qint64 itype MEMBER m_itype)
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectsSearchViewController");
    static inline const QString kByTitle = QStringLiteral("项目名称");
    static inline const QString kByClient = QStringLiteral("委托单位");
    static constexpr qint64 kCostConsultRequest = 1002;

    explicit ProjectsSearchViewController(QWidget *parent = nullptr);
    ~ProjectsSearchViewController() override;

    qint64 itype() const { return m_itype; }
    // Null before the first answer.
    std::optional<QList<ProjectDataPtr>> searchDatas() const { return resultsAs<ProjectData>(); }

    std::optional<QVariantList> searchBarDropTitles(KDSearchBar *bar) override;
    void searchBarSearchButtonClicked(KDSearchBar *bar) override;
    void searchBarCancelButtonClicked(KDSearchBar *bar) override;

    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *, const IndexPath &) override { return 55; }
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    QString firstCondition() const override { return kByTitle; }
    // Sends nothing for a condition without a value.
    std::shared_ptr<ServiceParam> pageRequest(int page, int size) override;
    // The cost-consulting request answers cost-consulting records.
    const QMetaObject *recordClass() const override;
    bool coversWhileLoading() const override { return false; }

private:
    ProjectRowActions rowActions();

    qint64 m_itype = 805;
};
