/*
 * Keeps the columns in one ordered list and indexes them by property, exact column name and
 * lower-cased column name, all sharing the same column objects. Lookups answer null for an unknown
 * name. Nothing here locks, so an instance that others read must not be changed.
 */
#include "QVRModelInfos.h"

QVRModelInfos::PropertyPtr QVRModelInfos::objectWithIndex(int index) const
{
    if (index < 0 || index >= columns_.size())
        return nullptr;
    return columns_.at(index);
}

QVRModelInfos::PropertyPtr QVRModelInfos::objectWithPropertyName(const QString &propertyName) const
{
    return byProperty_.value(propertyName);
}

QVRModelInfos::PropertyPtr QVRModelInfos::objectWithSqlColumeName(const QString &columeName) const
{
    return byColumn_.value(columeName);
}

QVRModelInfos::PropertyPtr QVRModelInfos::objectWithSqlColumeNameNoCase(const QString &columeName) const
{
    // The exact spelling wins: with columns "ID" and "id" each finds its own, and only a spelling
    // such as "Id" falls through to the one added last.
    if (auto exact = byColumn_.value(columeName))
        return exact;
    return byColumnLower_.value(columeName.toLower());
}

void QVRModelInfos::removeWithColumeName(const QString &columeName)
{
    if (columeName.isEmpty())
        return;
    PropertyPtr column = byColumn_.take(columeName);
    if (!column)
        return;
    byColumnLower_.remove(columeName.toLower());
    columns_.removeAll(column);
    // A later column may have taken over the property; its entry must stay.
    if (!column->propertyName().isEmpty() && byProperty_.value(column->propertyName()) == column)
        byProperty_.remove(column->propertyName());
}

QVRModelInfos::PropertyPtr QVRModelInfos::addDBPropertyWithType(const QString &type, const QString &cname,
                                                                const QString &ctype, const QString &pname,
                                                                const QString &ptype)
{
    auto column = std::make_shared<QVRDBProperty>(type, cname, ctype, pname, ptype);
    if (!pname.isEmpty())
        byProperty_.insert(pname, column);
    if (!cname.isEmpty()) {
        // Re-adding a name replaces the older column and moves it to the end.
        if (PropertyPtr previous = byColumn_.value(cname))
            columns_.removeAll(previous);
        byColumn_.insert(cname, column);
        byColumnLower_.insert(cname.toLower(), column);
        columns_.append(column);
    }
    return column;
}
