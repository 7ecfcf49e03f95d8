#pragma once

// What a table shows. The table does not own its data source; it must live
// at least as long as the table uses it (usually the screen holding both);
// destroyed earlier, it is dropped from the table.

#include "IndexPath.h"
#include "ListViewClient.h"

#include <QString>
#include <QStringList>

class TableView;
class TableViewCell;

class TableViewDataSource : public ListViewClient {
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfSections(TableView *tableView) { Q_UNUSED(tableView) return 1; }
    virtual int numberOfRowsInSection(TableView *tableView, int section) = 0;
    // Usually: tableView->dequeueReusableCell(identifier), or a new cell.
    virtual TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) = 0;
    virtual QString titleForHeaderInSection(TableView *tableView, int section)
    {
        Q_UNUSED(tableView) Q_UNUSED(section) return {};
    }
    virtual QString titleForFooterInSection(TableView *tableView, int section)
    {
        Q_UNUSED(tableView) Q_UNUSED(section) return {};
    }
    // The letters of the index at the right edge; empty shows no index.
    virtual QStringList sectionIndexTitles(TableView *tableView) { Q_UNUSED(tableView) return {}; }
    virtual int sectionForSectionIndexTitle(TableView *tableView, const QString &title, int index)
    {
        Q_UNUSED(tableView) Q_UNUSED(title) return index;
    }
};
