#pragma once

// What the pending-review filter of the discussion list needs of the join
// applications list: it takes over the table's data source and delegate
// roles while the filter is shown, loads pages (10 a page) and tells how
// many applications it holds. The join-applications feature plugs a maker
// in; without one the list offers no pending-review filter.

#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class TableView;

class DiscussApplyListSource : public TableViewDataSource, public TableViewDelegate {
public:
    static constexpr int kPageSize = 10;
    // The number of entries of the page just read; nullopt after a failure
    // (the source has shown its message).
    using PageLoaded = std::function<void(std::optional<int> pageCount)>;
    using Maker = std::function<std::unique_ptr<DiscussApplyListSource>()>;

    ~DiscussApplyListSource() override = default;

    virtual void setTableView(TableView *tableView) = 0;
    // Scroll events go on to it, so the owner's refresh controls keep working.
    virtual void setScrollDelegate(TableViewDelegate *delegate) = 0;
    // Null cursor: the first page (replaces the list); else the next page.
    virtual void loadApplysDatasFromService(const QVariant &cursor, PageLoaded complete) = 0;
    virtual int applyCount() const = 0;
    // The next page's cursor; null when no application from the server is held.
    virtual QVariant nextCursor() const = 0;

    static void setMaker(Maker maker);
    // Null when no maker is plugged in.
    static std::unique_ptr<DiscussApplyListSource> make();
};
