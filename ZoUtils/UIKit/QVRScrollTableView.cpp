/*
 * Finds a table's last row through its data source, then scrolls to it or tells whether it is the
 * last one visible. The section and row counts are asked anew each time, so they match the source
 * at the moment of the call.
 */
#include "QVRScrollTableView.h"

#include "QVRScreen.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"

#include <algorithm>

namespace {

int sectionCount(TableView *table)
{
    TableViewDataSource *source = table->dataSource();
    return source ? source->numberOfSections(table) : 1;
}

int rowCount(TableView *table, int section)
{
    TableViewDataSource *source = table->dataSource();
    return source ? source->numberOfRowsInSection(table, section) : 0;
}

} // namespace

void QVRScrollTableView::scrollToBottom(TableView *table, bool animated)
{
    if (!table)
        return;
    const int sections = sectionCount(table);
    if (sections < 1)
        return;
    const int rows = rowCount(table, sections - 1);
    // Only the last section is looked at: when it is empty nothing scrolls, even if earlier
    // sections have rows.
    if (rows < 1)
        return;
    table->scrollToRow(IndexPath{sections - 1, rows - 1}, TableView::ScrollPosition::Bottom, animated);
}

void QVRScrollTableView::scrollToBottomInCondition(TableView *table, bool animated)
{
    if (!table)
        return;
    const double screen = QVRScreen::height();
    // Scrolls only when the view is already near the end. With a screen of 800 and content of
    // 3000, that is any offset above 1800.
    if (table->contentOffsetY() + screen > table->contentHeight() - screen / 2)
        scrollToBottom(table, animated);
}

bool QVRScrollTableView::isScrolledToBottom(TableView *table)
{
    if (!table)
        return true;
    const int sections = sectionCount(table);
    const int lastSection = sections > 0 ? sections - 1 : 0;
    const int rows = rowCount(table, lastSection);
    const int lastRow = rows > 0 ? rows - 1 : 0;
    const QList<IndexPath> visible = table->indexPathsForVisibleRows();
    // A table showing no rows counts as being at its bottom, as a null one does.
    if (visible.isEmpty())
        return true;
    // The greatest path is searched for, so the answer does not depend on the order of the visible
    // list.
    const IndexPath last = *std::max_element(visible.begin(), visible.end());
    return last == IndexPath{lastSection, lastRow};
}
