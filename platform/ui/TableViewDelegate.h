#pragma once

// How a table lays out and what it does on taps and swipes. Every method has
// a default. The table does not own its delegate.

#include "IndexPath.h"
#include "ListViewClient.h"
#include "TableViewRowAction.h"

#include <QList>

class QWidget;
class TableView;
class TableViewCell;

class TableViewDelegate : public ListViewClient {
public:
    // Returned by the height methods to let the table choose.
    static constexpr int kAutomaticDimension = -1;

    virtual ~TableViewDelegate() = default;

    virtual int heightForRow(TableView *tableView, const IndexPath &indexPath);
    // One height for every row of a section, asked once per layout instead
    // of heightForRow per row (a list of 50,000 rows laid out at once);
    // kAutomaticDimension asks heightForRow. A delegate answering it must not
    // give those rows other heights through heightForRow.
    virtual int heightForRowsInSection(TableView *tableView, int section)
    {
        Q_UNUSED(tableView) Q_UNUSED(section) return kAutomaticDimension;
    }
    virtual int heightForHeaderInSection(TableView *tableView, int section)
    {
        Q_UNUSED(tableView) Q_UNUSED(section) return kAutomaticDimension;
    }
    virtual int heightForFooterInSection(TableView *tableView, int section)
    {
        Q_UNUSED(tableView) Q_UNUSED(section) return kAutomaticDimension;
    }
    // A new widget the table takes over; null shows the title, if any.
    virtual QWidget *viewForHeaderInSection(TableView *tableView, int section)
    {
        Q_UNUSED(tableView) Q_UNUSED(section) return nullptr;
    }
    virtual QWidget *viewForFooterInSection(TableView *tableView, int section)
    {
        Q_UNUSED(tableView) Q_UNUSED(section) return nullptr;
    }
    virtual void willDisplayCell(TableView *tableView, TableViewCell *cell, const IndexPath &indexPath)
    {
        Q_UNUSED(tableView) Q_UNUSED(cell) Q_UNUSED(indexPath)
    }
    virtual void didSelectRow(TableView *tableView, const IndexPath &indexPath)
    {
        Q_UNUSED(tableView) Q_UNUSED(indexPath)
    }
    virtual void didDeselectRow(TableView *tableView, const IndexPath &indexPath)
    {
        Q_UNUSED(tableView) Q_UNUSED(indexPath)
    }
    virtual void accessoryButtonTapped(TableView *tableView, const IndexPath &indexPath)
    {
        Q_UNUSED(tableView) Q_UNUSED(indexPath)
    }
    // The buttons a left swipe reveals; none: the row does not swipe.
    virtual QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath)
    {
        Q_UNUSED(tableView) Q_UNUSED(indexPath) return {};
    }
    // A press held still on a row whose cell took no hold (pressHeld), no
    // drag or swipe having begun; answering true takes the press (its
    // release is no tap).
    virtual bool pressHeldOnRow(TableView *tableView, const IndexPath &indexPath)
    {
        Q_UNUSED(tableView) Q_UNUSED(indexPath) return false;
    }
    // Scrolling, for refresh controls.
    virtual void scrollViewDidScroll(TableView *tableView) { Q_UNUSED(tableView) }
    virtual void scrollViewDidEndDragging(TableView *tableView, bool willDecelerate)
    {
        Q_UNUSED(tableView) Q_UNUSED(willDecelerate)
    }
};
