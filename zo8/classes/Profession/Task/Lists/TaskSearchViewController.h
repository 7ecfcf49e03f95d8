#pragma once

// Searches the company's tasks on the server by words of the title
// ("任务名称") or by the person in charge ("负责人", chosen in the single
// contact picker), in pages appended below each other. Result rows carry
// the list's row operations; nothing is stored.

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Profession/Task/Model/TaskData.h"
#include "SearchRecordListViewController.h"

#include <memory>

class TaskRowOperations;

class TaskSearchViewController : public SearchRecordListViewController, public PelmoTableViewCellDelegate {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TaskSearchViewController");
    static inline const QString kByTitle = QStringLiteral("任务名称");
    static constexpr int kRowHeight = 65;

    explicit TaskSearchViewController(QWidget *parent = nullptr);
    ~TaskSearchViewController() override;

    // Null before the first answer.
    std::optional<QList<TaskDataPtr>> searchDatas() const { return resultsAs<TaskData>(); }
    void update() override;

    // Search bar.
    std::optional<QVariantList> searchBarDropTitles(KDSearchBar *bar) override;
    void searchBarSearchButtonClicked(KDSearchBar *bar) override;
    void searchBarCancelButtonClicked(KDSearchBar *bar) override;

    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    QString firstCondition() const override { return kByTitle; }
    // The bar's condition; nothing without a text or a person.
    std::shared_ptr<ServiceParam> pageRequest(int page, int size) override;
    const QMetaObject *recordClass() const override { return &TaskData::staticMetaObject; }
    // Every end of a load, or nothing to ask, stops both controls.
    void refreshEnded(QVRRefreshControlProtocol *control) override;

private:
    TaskRowOperations &operations();
    void finishFooter();

    std::unique_ptr<TaskRowOperations> m_operations;
};
