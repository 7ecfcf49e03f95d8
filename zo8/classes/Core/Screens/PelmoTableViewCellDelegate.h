#pragma once

// How a row cell reports an operation on its record to the screen that
// shows it: by operation name. A screen compares the name and ignores
// names it does not know.

#include <QString>
#include <QVariant>

class TableViewCell;

class PelmoTableViewCellDelegate {
public:
    virtual ~PelmoTableViewCellDelegate() = default;
    virtual void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) = 0;
};
