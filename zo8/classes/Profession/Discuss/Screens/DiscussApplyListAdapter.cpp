/*
 * Registers a maker with DiscussApplyListSource, so that the discussion list can show join
 * applications without knowing the class that handles them. Each source made wraps its own
 * DiscussApplyViewHandle and forwards the table, scroll and paging calls to it, turning loaded
 * pages into plain counts on the way. install has to run before a source is asked for.
 */
#include "DiscussApplyListAdapter.h"

#include "DiscussApplyViewHandle.h"
#include "Profession/Discuss/List/DiscussApplyListSource.h"

namespace {

class ApplySource : public DiscussApplyListSource {
public:
    void setTableView(TableView *tableView) override { m_handle.setTableView(tableView); }
    void setScrollDelegate(TableViewDelegate *delegate) override { m_handle.setDelegate(delegate); }
    // Keeps a missing page apart from an empty one: no page stays nullopt, an empty page becomes
    // 0, and 15 applications become 15. complete is captured by value because the answer may come
    // after this call has returned.
    void loadApplysDatasFromService(const QVariant &cursor, PageLoaded complete) override
    {
        m_handle.loadApplysDatasFromService(
            cursor, [complete](const std::optional<DiscussApplyViewHandle::Applications> &page) {
                if (complete)
                    complete(page ? std::optional<int>(int(page->size())) : std::nullopt);
            });
    }
    // Here a list that was not loaded and an empty one both count as 0.
    int applyCount() const override
    {
        const auto datas = m_handle.applyDatas();
        return datas ? int(datas->size()) : 0;
    }
    QVariant nextCursor() const override { return m_handle.nextPageCursor(); }

    int numberOfRowsInSection(TableView *tableView, int section) override
    {
        return m_handle.numberOfRowsInSection(tableView, section);
    }
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override
    {
        return m_handle.cellForRow(tableView, indexPath);
    }
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override
    {
        return m_handle.heightForRow(tableView, indexPath);
    }
    void scrollViewDidScroll(TableView *tableView) override { m_handle.scrollViewDidScroll(tableView); }
    void scrollViewDidEndDragging(TableView *tableView, bool willDecelerate) override
    {
        m_handle.scrollViewDidEndDragging(tableView, willDecelerate);
    }

private:
    // Held by value, so two sources share no rows or cursor and the handle ends with its source.
    DiscussApplyViewHandle m_handle;
};

}  // namespace

void DiscussApplyListAdapter::install()
{
    DiscussApplyListSource::setMaker([] { return std::make_unique<ApplySource>(); });
}
