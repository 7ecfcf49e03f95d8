#pragma once

// Told when a date input row has a new value. Optional: the default does
// nothing.

#include <QDateTime>

class DateInputTableViewCell;

class DateInputTableViewCellDelegate {
public:
    virtual ~DateInputTableViewCellDelegate() = default;

    virtual void tableViewCell(DateInputTableViewCell *cell, const QDateTime &didEndEditingWithDate)
    {
        Q_UNUSED(cell) Q_UNUSED(didEndEditingWithDate)
    }
};
