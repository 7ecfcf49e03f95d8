#pragma once

// Row of the model cache: table "__QVRCacheData", primary key "cachedKey";
// the model as the JSON text of its dictionary.

#include "Database/datastorage/db/QVRDBRecord.h"

class QVRCacheData : public QVRDBRecord {
    Q_GADGET
    Q_PROPERTY(QString cachedKey MEMBER cachedKey)
    Q_PROPERTY(QString cachedObject MEMBER cachedObject)
public:
    const QMetaObject *metaObject() const override { return &staticMetaObject; }
    QString getTableName() const override { return QStringLiteral("__QVRCacheData"); }
    QString getPrimaryKey() const override { return QStringLiteral("cachedKey"); }

    QString cachedKey;
    QString cachedObject;
};
