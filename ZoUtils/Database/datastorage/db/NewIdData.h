#pragma once

// Counter row of locally handed-out ids: the last id given for a name
// (usually a table name). Table "NewIdData", primary key "tableName".

#include "QVRDBRecord.h"

class NewIdData : public QVRDBRecord {
    Q_GADGET
    Q_PROPERTY(QString tableName MEMBER tableName)
    Q_PROPERTY(int tableId MEMBER tableId)
public:
    const QMetaObject *metaObject() const override { return &staticMetaObject; }
    QString getTableName() const override { return QStringLiteral("NewIdData"); }
    QString getPrimaryKey() const override { return QStringLiteral("tableName"); }

    QString tableName;
    int tableId = 0;
};
