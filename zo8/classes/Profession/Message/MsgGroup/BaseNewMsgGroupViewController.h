#pragma once

// The common screen of the per-module message lists (tasks, projects,
// cost-consulting projects, approvals): one row per record of the module
// with its last message, time and unread count, newest first, pinned rows
// above. Each module's subclass names its record class, sets the title,
// keeps the rows current and opens a record on a tap.

#include "Core/Screens/BaseTableViewController.h"

#include "foundation/NotificationCenter.h"

#include <QList>
#include <memory>

class PelmoMessageGroupDisplayProtocol;
class QVRRecordClass;

class BaseNewMsgGroupViewController : public BaseTableViewController {
    Q_OBJECT
public:
    using Row = std::shared_ptr<PelmoMessageGroupDisplayProtocol>;
    static constexpr int kMaxRows = 1000;

    explicit BaseNewMsgGroupViewController(QWidget *parent = nullptr);
    ~BaseNewMsgGroupViewController() override;

    // The record class listed; none lists nothing.
    virtual const QVRRecordClass *classForMsgGroup() const { return nullptr; }

    QList<Row> datas() const { return m_datas; }
    void setDatas(const QList<Row> &rows) { m_datas = rows; }

    // Recounts the stale rows, sorts pinned first then newest, reloads.
    void update() override;
    void backAction() override;
    // The swipe button at `index` of the row's titles was tapped.
    void didTriggerRightUtilityButton(const IndexPath &indexPath, int index);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

    static void sortRows(QList<Row> &rows);

protected:
    void viewDidLoad() override;

private:
    QList<Row> m_datas;
    NotificationCenter::Token m_ownChange = 0;
};
