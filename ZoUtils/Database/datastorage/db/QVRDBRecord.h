#pragma once

// The storage side of every record. A record class is a Q_GADGET that
// derives from this class (through the model base) and declares each stored
// field once, as Q_PROPERTY(Type name MEMBER name); the mapper then creates,
// upgrades, searches, counts, inserts, updates and deletes it.
//
// The hooks below are class-wide in meaning: the mapper asks them of a
// prototype instance of the class (made with the default constructor), so an
// override must not depend on the instance's field values. Records are held
// by std::shared_ptr.
//
// The gadget chain must be single inheritance from this class (the first base
// of each level being the level above), so that the meta-object's property
// access works on the object's address.

#include <QList>
#include <QMetaObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QVRDBMapper;
class QVRDBProperty;

class QVRDBRecord : public std::enable_shared_from_this<QVRDBRecord> {
    Q_GADGET
public:
    QVRDBRecord() = default;
    QVRDBRecord(const QVRDBRecord &) = default;
    QVRDBRecord &operator=(const QVRDBRecord &) = default;
    virtual ~QVRDBRecord();

    // The meta-object of the record's own class. The default finds it in the
    // record class registry by the object's dynamic type; a class may answer
    // its staticMetaObject directly.
    virtual const QMetaObject *metaObject() const;
    QString className() const;

    // ---- storage hooks (defaults as listed) ----
    // The mapper the class-side operations use: the default mapper.
    virtual QVRDBMapper *getUsingQVRDBMapper() const;
    // The class name. An empty name makes every operation fail.
    virtual QString getTableName() const;
    // "rowid".
    virtual QString getPrimaryKey() const;
    // Several key columns; wins over getPrimaryKey() when not empty.
    virtual QStringList getPrimaryKeyUnionArray() const;
    // 1.
    virtual int getTableVersion() const;
    // 4: add missing columns and store the new version; 1: add them but keep
    // the old version; 2: drop and recreate; other: create if missing.
    virtual int tableUpdateForOldVersion(int oldVersion, int newVersion) const;
    // true: a column missing from the table is added; false: it is dropped
    // from the class's columns.
    virtual bool getAutoUpdateSqlColume() const;
    // Whether a property declared by this class is stored.
    virtual bool couldInsertToDb(const QString &propertyName) const;
    // Whether inherited properties are stored.
    virtual bool isContainParent() const;
    // Column name to property name (or "QVRDBInherit", "QVRDBBinding",
    // "QVRDBUserCalculate"), in column order; empty for one column per property.
    virtual QList<QPair<QString, QString>> getTableMapping() const;
    // Sets NOT NULL, UNIQUE, length, CHECK and DEFAULT before the column's
    // definition is written.
    virtual void columeAttributeWithProperty(QVRDBProperty &column) const;
    // Whether a live record is refilled from a row read through the object
    // context (false: it comes back unchanged).
    virtual bool updateMemoryCacheWhenLoadFromDb() const;

    // Values of user-calculated columns; defaults "" and nothing.
    virtual QVariant userGetValueForModel(const QVRDBProperty &column) const;
    virtual void userSetValueForModel(const QVRDBProperty &column, const QString &value);

    // ---- write hooks: called around each write of this record ----
    virtual void dbWillInsert();
    virtual void dbDidInserted(bool result);
    virtual void dbWillUpdate();
    virtual void dbDidUpdated(bool result);
    virtual void dbWillDelete();
    virtual void dbDidIDeleted(bool result);

    // ---- identity, for the object context ----
    // Whether the record takes part in the identity map. Default: whether it
    // adopts QVREntityOperationProtocol.
    virtual bool isEntity() const;
    // Name of the property holding the identity key. Default: the protocol's
    // primaryKey(), none without the protocol.
    virtual QString entityPrimaryKey() const;
    // Takes over another record's values (the live instance is refreshed
    // this way). Default: the protocol's copyData() when both are JSON
    // models, else every writable property when one class derives from the
    // other.
    virtual void copyData(const QVRDBRecord &other);

    // ---- per-record values kept beside the fields ----
    int rowid() const { return rowid_; }
    void setRowid(int rowid) { rowid_ = rowid; }
    quint64 updateHash() const { return updateHash_; }
    void setUpdateHash(quint64 hash) { updateHash_ = hash; }

    // ---- property access by name ----
    // The gadget address of the object, for QMetaProperty::readOnGadget.
    const void *gadget() const { return dynamic_cast<const void *>(this); }
    void *gadget() { return dynamic_cast<void *>(this); }
    QVariant valueForProperty(const QString &propertyName) const;
    bool setValueForProperty(const QString &propertyName, const QVariant &value);

    // Column value to bind for a column (none for no value); images and data
    // are written to files and the column holds the file name.
    QVariant modelGetValue(const QVRDBProperty &column) const;
    // Sets the bound property from a column's text (null for NULL).
    void modelSetValue(const QVRDBProperty &column, const QString &value);

    // Files of image and data properties, in "dbimg/<class>" and
    // "dbdata/<class>" of the documents folder (created when missing).
    // Null for a name that would leave the folder.
    QString getDBImagePathWithName(const QString &name) const;
    QString getDBDataPathWithName(const QString &name) const;

    // Stores or deletes this record through its class's mapper; the record
    // must be held by a std::shared_ptr.
    void saveToDB();
    void deleteToDB();

private:
    int rowid_ = 0;
    quint64 updateHash_ = 0;
};

using QVRRecordPtr = std::shared_ptr<QVRDBRecord>;
