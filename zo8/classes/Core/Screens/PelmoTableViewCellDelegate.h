#pragma once

// A list screen that hears of operations started on one of its rows (a long
// press, for example), with the row's record.

#include <QString>
#include <QVariant>

class TableViewCell;

class PelmoTableViewCellDelegate {
public:
    virtual ~PelmoTableViewCellDelegate() = default;
    virtual void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) = 0;
};
