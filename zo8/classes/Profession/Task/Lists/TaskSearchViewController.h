#pragma once

// Searches the company's tasks on the server by words of the title
// ("任务名称") or by the person in charge ("负责人", chosen in the single
// contact picker), in pages appended below each other. Result rows carry
// the list's row operations; nothing is stored.

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Profession/Task/Model/TaskData.h"
#include "component/control/KDSearchBarDelegate.h"

#include <functional>
#include <memory>
#include <optional>

class KDSearchBar;
class TaskRowOperations;

class TaskSearchViewController : public QVRRefreshBaseViewController,
                                 public PelmoTableViewCellDelegate,
                                 public KDSearchBarDelegate {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TaskSearchViewController");
    static inline const QString kByTitle = QStringLiteral("任务名称");
    static inline const QString kByPrincipal = QStringLiteral("负责人");
    static constexpr int kRowHeight = 65;

    explicit TaskSearchViewController(QWidget *parent = nullptr);
    ~TaskSearchViewController() override;

    KDSearchBar *searchBar() const { return m_searchBar; }
    std::optional<QList<TaskDataPtr>> searchDatas() const { return m_searchDatas; }
    int currentPage() const { return m_currentPage; }
    int pageSize() const override;

    using PageLoaded = std::function<void(const std::optional<QList<TaskDataPtr>> &records)>;
    // Loads page `page` of the bar's condition; nothing is sent without a
    // text or a person. The page counts once its answer arrived.
    void loadDataFromServiceWithPage(int page, PageLoaded complete);
    void update() override;

    // Search bar.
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
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TaskRowOperations &operations();
    void finishFooter();

    KDSearchBar *m_searchBar = nullptr;
    std::optional<QList<TaskDataPtr>> m_searchDatas;
    int m_currentPage = 1;
    std::unique_ptr<TaskRowOperations> m_operations;
};
