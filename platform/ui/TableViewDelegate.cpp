/*
 * Supplies the default row height: the table's own, or 44 without one.
 */
#include "TableViewDelegate.h"

#include "TableView.h"

int TableViewDelegate::heightForRow(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(indexPath)
    return tableView ? tableView->rowHeight() : 44;
}
