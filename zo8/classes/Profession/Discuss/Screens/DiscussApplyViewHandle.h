#pragma once

// The table logic of the join applications waiting for the login member's
// decision, for any screen that plugs it into its own table (the pending
// review screen and the discussion list's pending filter): it loads pages
// of request 928, builds the rows, confirms and sends decisions (929) and
// takes decided rows out. The owning screen makes the handle its table's
// data source and delegate and drives paging, refresh controls and the
// empty-data picture; scroll events go on to `delegate`.

#include "Core/Screens/PelmoTableViewCellDelegate.h"

#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class DiscussApplyData;
class TableView;

class DiscussApplyViewHandle : public QObject,
                               public TableViewDataSource,
                               public TableViewDelegate,
                               public PelmoTableViewCellDelegate {
    Q_OBJECT
public:
    using Applications = QList<std::shared_ptr<DiscussApplyData>>;
    // The page just read, or nothing after a failure.
    using PageLoaded = std::function<void(const std::optional<Applications> &page)>;

    static constexpr int kPageSize = 10;
    static constexpr int kRowHeight = 60;
    static inline const QString kCellIdentifier = QStringLiteral("DiscussApplyListTableViewCell");
    static inline const QString kAgreeOperation = QStringLiteral("DiscussAgreeApplyOperation");
    static inline const QString kRefuseOperation = QStringLiteral("DiscussRefuseApplyOperation");

    explicit DiscussApplyViewHandle(QObject *parent = nullptr);
    ~DiscussApplyViewHandle() override;

    // Not owned; the owner keeps the table and the scroll delegate alive
    // while the handle serves them.
    void setTableView(TableView *tableView);
    TableView *tableView() const;
    void setDelegate(TableViewDelegate *delegate) { m_delegate = delegate; }

    // nextId null: the first page (replaces the list); else the next page
    // older than it (appended).
    void loadApplysDatasFromService(const QVariant &nextId, PageLoaded complete);
    // Null until the first successful load.
    std::optional<Applications> applyDatas() const { return m_applyDatas; }
    // The cursor of the next page: the smallest jId among the applications
    // that came from the server; null when there is none.
    QVariant nextPageCursor() const;

    void agreeAction(const std::shared_ptr<DiscussApplyData> &apply);
    void refuseAction(const std::shared_ptr<DiscussApplyData> &apply);
    // Takes the first application with the same numeric jId out of the list
    // and the table.
    void _removeApplyData(const std::shared_ptr<DiscussApplyData> &apply);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void scrollViewDidScroll(TableView *tableView) override;
    void scrollViewDidEndDragging(TableView *tableView, bool willDecelerate) override;
    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;

private:
    void decide(const std::shared_ptr<DiscussApplyData> &apply, bool agree);

    QPointer<TableView> m_tableView;
    TableViewDelegate *m_delegate = nullptr;
    std::optional<Applications> m_applyDatas;
};
