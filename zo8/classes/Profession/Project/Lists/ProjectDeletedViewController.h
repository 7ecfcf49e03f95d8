#pragma once

// "ProjectDeletedViewController": the company's deleted projects, paged.
// Swiping a row offers "恢复": after a question the project is recovered,
// its row leaves and the list below refreshes. The cost-consulting screen
// answers the hooks with its own codes and record class.

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Core/Model/Project/ProjectData.h"

#include <functional>
#include <optional>

class ProjectDeletedViewController : public QVRRefreshBaseViewController, public PelmoTableViewCellDelegate {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectDeletedViewController");

    explicit ProjectDeletedViewController(QWidget *parent = nullptr);
    ~ProjectDeletedViewController() override;

    // --- hooks
    virtual const QMetaObject *entityClass() const { return &ProjectData::staticMetaObject; }
    virtual qint64 projectListTag() const { return 805; }
    virtual qint64 projectRecoveryTag() const { return 852; }

    QList<ProjectDataPtr> datas() const { return m_datas; }
    int currentPage() const { return m_currentPage; }

    using PageLoaded = std::function<void(const std::optional<QList<ProjectDataPtr>> &records)>;
    void loadDataFromServiceWithPage(int page, PageLoaded complete);
    void update() override { loadDataFromServiceWithPage(1, nullptr); }
    void recover(const ProjectDataPtr &project);

    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QList<ProjectDataPtr> m_datas;
    int m_currentPage = 0;
};
