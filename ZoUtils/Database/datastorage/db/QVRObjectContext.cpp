/*
 * Maps class name and identity key to the live record, through weak pointers in one hash table per
 * class. Each public operation first derives a text key from the record's key property and does
 * nothing when there is none. Lookups share mutex_, changes take it exclusively, and values are
 * copied between records only after it is released. A loader goes through objectForKey or
 * registerLoaded and must carry on with the instance they return, which may be another thread's.
 */
#include "QVRObjectContext.h"

#include "QVRDBUtils.h"
#include "QVRRecordClass.h"

namespace {

// Text form of an identity key value; null when the value cannot be a key.
QString keyText(const QVariant &value)
{
    // Keys are compared as text, so the number 42 and the string "42" name the same entry within a
    // class.
    if (QVRDBUtils::isNoneValue(value))
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return value.toString();
    default:
        return QString();
    }
}

bool notEmptyOrNull(const QString &text)
{
    // A missing name may also arrive as the literal text "null" or "(null)"; both count as no key
    // property.
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && trimmed != QLatin1String("null") && trimmed != QLatin1String("(null)");
}

} // namespace

bool QVRObjectContext::objectIsInvalid(const QVRDBRecord &record, QString *primaryKey)
{
    if (!record.isEntity())
        return false;
    const QString property = record.entityPrimaryKey();
    if (!notEmptyOrNull(property))
        return false;
    const QString key = keyText(record.valueForProperty(property));
    if (key.isNull())
        return false;
    if (primaryKey)
        *primaryKey = key;
    return true;
}

void QVRObjectContext::purgeExpired(Table &table)
{
    // erase already answers the next entry, so the iterator advances by itself only past entries
    // that are kept.
    for (auto it = table.begin(); it != table.end();) {
        if (it.value().expired())
            it = table.erase(it);
        else
            ++it;
    }
}

void QVRObjectContext::setEntry(const QString &className, const QString &key, const QVRRecordPtr &record)
{
    std::unique_lock<std::shared_mutex> lock(mutex_);
    // The caller must not hold mutex_, which is not recursive. The sweep below runs only when the
    // size is an exact multiple of 256, such as 256 or 512.
    Table &table = context_[className];
    // Entries of destroyed records are dropped now and then so that the
    // table does not grow with every key ever seen.
    if (table.size() >= 256 && (table.size() & 255) == 0)
        purgeExpired(table);
    table.insert(key, record);
}

void QVRObjectContext::insertObject(const QVRRecordPtr &record)
{
    QString key;
    if (!record || !objectIsInvalid(*record, &key))
        return;
    setEntry(record->className(), key, record);
}

void QVRObjectContext::insertObjects(const QList<QVRRecordPtr> &records)
{
    // The last record speaks for the batch: when it is null or names no key property, nothing is
    // registered at all, while a null record elsewhere is merely skipped.
    if (records.isEmpty() || !records.last())
        return;
    const QString className = records.last()->className();
    const QString property = records.last()->entityPrimaryKey();
    if (property.isEmpty())
        return;
    std::unique_lock<std::shared_mutex> lock(mutex_);
    Table &table = context_[className];
    for (const auto &record : records) {
        if (!record)
            continue;
        const QString key = keyText(record->valueForProperty(property));
        if (!key.isNull())
            table.insert(key, record);
    }
}

void QVRObjectContext::updateObject(const QVRRecordPtr &record)
{
    QString key;
    if (!record || !objectIsInvalid(*record, &key))
        return;
    // The strong pointer keeps the live record in existence during the copy, even if its other
    // owners let go meanwhile.
    QVRRecordPtr live = liveObject(record->className(), key);
    // The copy runs on the caller's thread, outside the lock.
    if (live && live != record)
        live->copyData(*record);
}

void QVRObjectContext::updateObjects(const QList<QVRRecordPtr> &records)
{
    for (const auto &record : records)
        updateObject(record);
}

void QVRObjectContext::deleteObject(const QVRRecordPtr &record)
{
    QString key;
    if (!record || !objectIsInvalid(*record, &key))
        return;
    deleteObject(record->className(), key);
}

void QVRObjectContext::deleteObjects(const QList<QVRRecordPtr> &records)
{
    for (const auto &record : records)
        deleteObject(record);
}

void QVRObjectContext::deleteObject(const QString &className, const QString &key)
{
    if (className.trimmed().isEmpty() || key.isNull())
        return;
    std::unique_lock<std::shared_mutex> lock(mutex_);
    // Looking up with find avoids creating an empty table for a class that has none. Only the map
    // entry goes; the record itself lives on with its owners.
    auto table = context_.find(className);
    if (table != context_.end())
        table->remove(key);
}

QVRRecordPtr QVRObjectContext::liveObject(const QString &className, const QString &key) const
{
    std::shared_lock<std::shared_mutex> lock(mutex_);
    auto table = context_.constFind(className);
    if (table == context_.constEnd())
        return nullptr;
    auto entry = table->constFind(key);
    // An entry whose record was destroyed locks to null, so it looks the same as a missing one.
    return entry == table->constEnd() ? nullptr : entry->lock();
}

QVRRecordPtr QVRObjectContext::objectForKey(const QString &key, const QString &className, const QVRRecordClass &cls,
                                            bool *hasCache)
{
    *hasCache = false;
    if (key.isNull() || className.trimmed().isEmpty())
        return nullptr;
    if (QVRRecordPtr live = liveObject(className, key)) {
        *hasCache = true;
        return live;
    }
    // The record is created without the lock. If another thread registers the key in the meantime,
    // its instance is returned with hasCache true and the fresh one is dropped.
    QVRRecordPtr fresh = cls.create();
    QVRRecordPtr inForce = registerLoaded(className, key, fresh);
    *hasCache = inForce != fresh;
    return inForce;
}

QVRRecordPtr QVRObjectContext::registerLoaded(const QString &className, const QString &key, const QVRRecordPtr &record)
{
    if (!record || key.isNull() || className.trimmed().isEmpty())
        return record;
    std::unique_lock<std::shared_mutex> lock(mutex_);
    Table &table = context_[className];
    // The test and the insert share one exclusive lock, so two threads loading the same row end up
    // with one instance.
    if (QVRRecordPtr existing = table.value(key).lock())
        return existing;
    table.insert(key, record);
    return record;
}
