/*
 * Keeps the company id in a dynamic property on the cell.
 */
#include "PelmoTableViewCell.h"

#include "ui/TableViewCell.h"

namespace {
constexpr const char *kCoIdProperty = "pelmoCoId";
}

QString PelmoTableViewCell::coId(const TableViewCell *cell)
{
    return cell ? cell->property(kCoIdProperty).toString() : QString();
}

void PelmoTableViewCell::setCoId(TableViewCell *cell, const QString &coId)
{
    // An invalid variant removes the property, so a null id reads back as never set.
    if (cell)
        cell->setProperty(kCoIdProperty, coId.isNull() ? QVariant() : QVariant(coId));
}
