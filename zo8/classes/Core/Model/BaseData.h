#pragma once

// Base of every record of the client: the owner, member and company fields,
// the two flags every query rests on, the primary key every record table is
// keyed by, and the storage operations through the hub's database helper.
//
// Each subclass gets its own table named after the class, keyed by the
// column "primaryKey", whose value the subclass builds in createPrimaryKey().

#include "Foundation/QVRBaseModel.h"

#include <QString>
#include <QVariantMap>

class QVRDBMapper;

class BaseData : public QVRBaseModel {
    Q_GADGET
    QVR_MODEL(BaseData)
    Q_PROPERTY(quint64 transportStatus MEMBER transportStatus)
    Q_PROPERTY(QString primaryKey READ primaryKeyValue WRITE setPrimaryKey)
    Q_PROPERTY(QString userMid READ userMid WRITE setUserMid)
    Q_PROPERTY(QString mid MEMBER mid)
    Q_PROPERTY(QString coId READ coId WRITE setCoId)
    Q_PROPERTY(QString gCoId MEMBER gCoId)
    Q_PROPERTY(bool local MEMBER local)
    Q_PROPERTY(bool temp MEMBER temp)
public:
    static constexpr int kTableVersion = 4090;

    BaseData();
    ~BaseData() override;
    BaseData(const BaseData &other);
    BaseData &operator=(const BaseData &other);

    // Transfer state while the record is sent, uploaded or downloaded; in
    // memory only (0 after a reload).
    quint64 transportStatus = 0;
    // Member the record is about (author, sender or member).
    QString mid;
    // Company id of group conversations and shared entities; coId falls back to it.
    QString gCoId;
    // Made on this device and not yet confirmed by the server.
    bool local = false;
    // Copy stored from an incoming message beside the list's own row.
    bool temp = false;

    // The primary-key value: createPrimaryKey() the first time it is read
    // while unset, then kept. Setting a null text makes the next read
    // compute it again.
    QString primaryKeyValue() const;
    void setPrimaryKey(const QString &value);
    // The owner; the hub's member id ("0" when nobody is logged in) the first
    // time it is read while null, then kept.
    QString userMid() const;
    void setUserMid(const QString &value);
    // The stored company id, or gCoId whenever that is empty, "null" or "(null)".
    QString coId() const;
    void setCoId(const QString &value);
    QString storedCoId() const { return m_coId; }

    // Subclass hooks.
    virtual QString createPrimaryKey() const;
    virtual void willStorage();
    virtual QString msgMid() const;
    virtual QString remotePrimarykey() const;
    using QVRBaseModel::validation;
    bool validation(QString *error) const override;
    bool propertyCouldCopy(const QString &name) const override;

    // Mapper hooks, answered alike for every record class.
    QVRDBMapper *getUsingQVRDBMapper() const override;
    QString getTableName() const override;
    QString getPrimaryKey() const override;
    int getTableVersion() const override;
    // Subclasses call this first and then exclude their in-memory properties.
    // transportStatus is refused here: the base keeps it in memory only.
    bool couldInsertToDb(const QString &name) const override;
    // Merges the other record's present values into this one when one class
    // is the other's or derives from it; absent values never clear a field.
    void uploadFinish(const BaseData &other);
    // The name of the key property, as the entity protocol asks it.
    QString primaryKey() const override;
    // Every record takes part in the database helper's identity map.
    bool isEntity() const override;
    QString entityPrimaryKey() const override;

    // Storage through the hub's database helper. The Async forms call back
    // on the database stack's shared queue, not on the main thread. The
    // record must be held by a std::shared_ptr; otherwise, and without a
    // database helper, they fail (false).
    bool inserToStorage() override;
    bool updateToStorage() override;
    bool deleteToStorage() override;
    void inserToStorageAsync(Completion complete) override;
    void updateToStorageAsync(Completion complete) override;
    void deleteToStorageAsync(Completion complete) override;
    // Stores a record whose local key (keyProperty) was just handed out by
    // the id counter; a stored row holding that key refuses it with an
    // error line, and nothing is replaced.
    bool insertNewKeyedToStorage(const QString &keyProperty);

    // Every property but primaryKey.
    QVariantMap toDictionary() const;
    // toDictionary on one line for log lines: no breaks, backslashes or spaces.
    QString toString() const;

    // Property names that never become columns and are never copied.
    static bool isRuntimePropertyName(const QString &name);

private:
    mutable QString m_primaryKey;
    mutable QString m_userMid;
    QString m_coId;
};
