#pragma once

// The columns of one record class, in a stable order (the order they were
// added: the class's own properties first, then its ancestors').

#include "QVRDBProperty.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <memory>

class QVRModelInfos {
public:
    using PropertyPtr = std::shared_ptr<QVRDBProperty>;

    int count() const { return int(columns_.size()); }
    // Null when index is not below count().
    PropertyPtr objectWithIndex(int index) const;
    PropertyPtr objectWithPropertyName(const QString &propertyName) const;
    PropertyPtr objectWithSqlColumeName(const QString &columeName) const;
    // Case-insensitive column lookup (SQLite column names are).
    PropertyPtr objectWithSqlColumeNameNoCase(const QString &columeName) const;
    void removeWithColumeName(const QString &columeName);
    PropertyPtr addDBPropertyWithType(const QString &type, const QString &cname, const QString &ctype,
                                      const QString &pname, const QString &ptype);

    QStringList primaryKeys() const { return primaryKeys_; }
    void setPrimaryKeys(const QStringList &keys) { primaryKeys_ = keys; }
    QString primaryKeysFormat() const { return primaryKeys_.join(QLatin1Char(',')); }

    const QList<PropertyPtr> &columns() const { return columns_; }

private:
    QList<PropertyPtr> columns_;
    QHash<QString, PropertyPtr> byProperty_;
    QHash<QString, PropertyPtr> byColumn_;
    QHash<QString, PropertyPtr> byColumnLower_;
    QStringList primaryKeys_;
};
