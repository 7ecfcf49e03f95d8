#pragma once

// The one way a row cell reports an operation to its screen: the operation
// name and the object it concerns. Receivers compare the name and ignore
// names they do not know.

#include <QString>
#include <QVariant>

class TableViewCell;

class PelmoTableViewCellDelegate {
public:
    virtual ~PelmoTableViewCellDelegate() = default;
    virtual void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) = 0;
};
