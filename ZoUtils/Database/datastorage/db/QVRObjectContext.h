#pragma once

// The identity map of live records: per class name and identity key, the one
// instance in use, held weakly (the context never keeps a record alive). A
// record takes part when isEntity() answers true, its class names an
// identity key property (entityPrimaryKey()) and that property has a value.
// Safe from any thread.

#include "QVRDBRecord.h"

#include <QHash>
#include <QString>
#include <shared_mutex>

class QVRRecordClass;

class QVRObjectContext {
public:
    QVRObjectContext() = default;
    QVRObjectContext(const QVRObjectContext &) = delete;
    QVRObjectContext &operator=(const QVRObjectContext &) = delete;

    // True when the record is valid for the context (despite the name), with
    // its identity key stored through `primaryKey`.
    static bool objectIsInvalid(const QVRDBRecord &record, QString *primaryKey);

    // Registers the record as the live instance of its key.
    void insertObject(const QVRRecordPtr &record);
    // Registers records of one class (the class and key property of the last
    // element are used for all).
    void insertObjects(const QList<QVRRecordPtr> &records);
    // Copies the record's values into the live instance of its key (when
    // there is one and it is another object); never registers.
    void updateObject(const QVRRecordPtr &record);
    void updateObjects(const QList<QVRRecordPtr> &records);
    void deleteObject(const QVRRecordPtr &record);
    void deleteObjects(const QList<QVRRecordPtr> &records);
    void deleteObject(const QString &className, const QString &key);

    // The live instance (hasCache true), or a fresh empty instance of the
    // class that is registered under the key (hasCache false); null for no
    // key or no class name.
    QVRRecordPtr objectForKey(const QString &key, const QString &className, const QVRRecordClass &cls, bool *hasCache);

    // The live instance of a key, or null.
    QVRRecordPtr liveObject(const QString &className, const QString &key) const;
    // Registers a record that was filled from its row, unless another live
    // instance of the key exists meanwhile; answers the instance in force.
    QVRRecordPtr registerLoaded(const QString &className, const QString &key, const QVRRecordPtr &record);

private:
    using Table = QHash<QString, std::weak_ptr<QVRDBRecord>>;
    void setEntry(const QString &className, const QString &key, const QVRRecordPtr &record);
    static void purgeExpired(Table &table);

    mutable std::shared_mutex mutex_;
    QHash<QString, Table> context_;
};
