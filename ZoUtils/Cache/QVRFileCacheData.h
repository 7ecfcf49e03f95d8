#pragma once

// Index row of the file cache: table "QVRFileCacheData", primary key
// "filekey" (the md5 of the cache key), so a new row for a key replaces the
// key's earlier row.

#include "Database/datastorage/db/QVRDBRecord.h"

class QVRFileCacheData : public QVRDBRecord {
    Q_GADGET
    Q_PROPERTY(int cacheId MEMBER cacheId)
    Q_PROPERTY(QString filekey MEMBER filekey)
    Q_PROPERTY(QString cacheFilePath MEMBER cacheFilePath)
    Q_PROPERTY(QString cacheFileName MEMBER cacheFileName)
public:
    const QMetaObject *metaObject() const override { return &staticMetaObject; }
    QString getTableName() const override { return QStringLiteral("QVRFileCacheData"); }
    QString getPrimaryKey() const override { return QStringLiteral("filekey"); }

    int cacheId = 0;
    QString filekey;
    // Relative to the documents folder, beginning with "/".
    QString cacheFilePath;
    QString cacheFileName;
};
