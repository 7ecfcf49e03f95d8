#include "QVRDBHelper.h"

#include <typeinfo>

#include "NewIdData.h"
#include "QVRColumnFill.h"
#include "QVRDatabase.h"
#include "QVRResultSet.h"
#include "foundation/Log.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <map>
#include <typeinfo>
#include <vector>

namespace {

// Counter cache shared by every helper; changed only under idMutex.
std::mutex idMutex;
QHash<QString, std::shared_ptr<NewIdData>> &counterCache()
{
    static QHash<QString, std::shared_ptr<NewIdData>> cache;
    return cache;
}

bool isMarkedForContext(const QVRRecordPtr &record)
{
    return record && record->isEntity();
}

} // namespace

QVRDBHelper *QVRDBHelper::shareDBHelper()
{
    static QVRDBHelper *helper = new QVRDBHelper();
    return helper;
}

QVRDBHelper::QVRDBHelper()
    : QVRDBMapper()
{
    setUp();
}

QVRDBHelper::QVRDBHelper(const QString &dbName)
    : QVRDBMapper(dbName)
{
    setUp();
}

QVRDBHelper::~QVRDBHelper() = default;

void QVRDBHelper::setUp()
{
    createTableWithModelClass<NewIdData>();
    context_ = std::make_unique<QVRObjectContext>();
}

void QVRDBHelper::clearTableData(const QVRRecordClass &cls)
{
    const QString table = cls.tableName();
    if (!table.isEmpty())
        shareDBHelper()->executeSQL(QStringLiteral("DELETE FROM %1").arg(table), {}, table);
}

// ---- local ids ----

std::shared_ptr<NewIdData> QVRDBHelper::idCounter(const QString &name, bool *stored)
{
    auto &cache = counterCache();
    const QString cacheKey = databasePath() + QLatin1Char('\n') + name;
    std::shared_ptr<NewIdData> counter = cache.value(cacheKey);
    if (!counter)
        counter = std::dynamic_pointer_cast<NewIdData>(
            searchSingle(QVRRecordClass::of<NewIdData>(), QVRDBWhere(QStringLiteral("tableName=?"), {name})));
    *stored = counter != nullptr;
    if (!counter) {
        counter = std::make_shared<NewIdData>();
        counter->tableName = name;
    }
    cache.insert(cacheKey, counter);
    return counter;
}

int QVRDBHelper::newIdforTable(const QString &name)
{
    // A plain write, not a transaction: callers may hold their own begin on
    // the connection (the receive engine's batches).
    if (!bindingQueue() || bindingQueue()->isInsideBlock()) {
        Log::warning(QStringLiteral("newIdforTable refused: no database, or called from inside a database block"));
        return 0;
    }
    std::lock_guard<std::mutex> guard(idMutex);
    bool stored = false;
    const std::shared_ptr<NewIdData> counter = idCounter(name, &stored);
    // The cache keeps counting for this process even when the write failed,
    // so that no id is handed out twice.
    counter->tableId += 1;
    const bool ok = stored ? updateToDBBase(counter, QVRDBWhere(QStringLiteral("tableName=?"), {name}))
                           : insertBase(counter);
    if (!ok)
        Log::warning(QStringLiteral("Could not store the id counter of %1").arg(name));
    return counter->tableId;
}

bool QVRDBHelper::newIdsInTransaction(const QString &name, const IdsBlock &use)
{
    if (!bindingQueue() || bindingQueue()->isInsideBlock()) {
        Log::warning(QStringLiteral("newIdforTable refused: no database, or called from inside a database block"));
        return false;
    }
    const QVRRecordClass &cls = QVRRecordClass::of<NewIdData>();
    std::lock_guard<std::mutex> guard(idMutex);
    bool stored = false;
    const std::shared_ptr<NewIdData> counter = idCounter(name, &stored);
    const int first = counter->tableId;
    bool ok = false;
    const bool committed = inTransaction(
        [&](QVRDatabase *db, bool *rollback) {
            if (!db)
                return;
            const auto nextId = [&] { return ++counter->tableId; };
            if (!use(db, nextId)) {
                *rollback = true;
                return;
            }
            if (counter->tableId == first) {
                ok = true;
                return;
            }
            ok = stored ? db->executeUpdate(QStringLiteral("update NewIdData set tableId=? where tableName=?"),
                                            {counter->tableId, name})
                        : insertSingleBase(db, counter);
            if (!ok)
                *rollback = true;
        },
        cls.tableName());
    return committed && ok;
}

void QVRDBHelper::calibrationId(const QVRRecordClass &cls, const QString &primaryKey)
{
    if (!bindingQueue() || bindingQueue()->isInsideBlock()) {
        Log::warning(QStringLiteral("calibrationId refused: no database, or called from inside a database block"));
        return;
    }
    const QString table = cls.tableName();
    const auto column = cls.getModelInfos()->objectWithPropertyName(primaryKey);
    if (table.isEmpty() || !column || column->sqlColumeName().isEmpty()) {
        Log::warning(QStringLiteral("calibrationId: %1 has no stored key %2").arg(cls.className(), primaryKey));
        return;
    }
    // The largest key is read under the id lock: ids taken by
    // newIdsInTransaction are stored with their rows before it is released.
    std::lock_guard<std::mutex> guard(idMutex);
    // The numeric largest: a key kept in a text column sorts "9" above "10".
    bool read = false;
    bool missing = false;
    qint64 largest = 0;
    readExecuteDB(
        [&](QVRDatabase *db) {
            if (!db)
                return;
            // A table not created yet holds no keys: nothing to calibrate.
            auto exists = db->executeQuery(
                QStringLiteral("select count(name) from sqlite_master where type='table' and name=?"), {table});
            if (exists && exists->next() && exists->longLongIntForColumnIndex(0) == 0) {
                missing = true;
                return;
            }
            auto rs = db->executeQuery(
                QStringLiteral("select max(cast(%1 as integer)) from %2").arg(column->sqlColumeName(), table), {});
            if (rs && rs->next()) {
                read = true;
                largest = rs->longLongIntForColumnIndex(0);
            }
        },
        table);
    if (missing)
        return;
    if (!read) {
        Log::warning(QStringLiteral("calibrationId: the keys of %1 could not be read").arg(table));
        return;
    }
    if (largest > std::numeric_limits<int>::max()) {
        Log::warning(QStringLiteral("calibrationId: a key of %1 is beyond the counter's range").arg(table));
        largest = std::numeric_limits<int>::max();
    }
    bool stored = false;
    const std::shared_ptr<NewIdData> counter = idCounter(table, &stored);
    if (stored) {
        // The row may be ahead of this process's copy (another helper on the file).
        if (const auto row = std::dynamic_pointer_cast<NewIdData>(searchSingle(
                QVRRecordClass::of<NewIdData>(), QVRDBWhere(QStringLiteral("tableName=?"), {table}))))
            counter->tableId = std::max(counter->tableId, row->tableId);
    }
    // A counter only moves up: ids handed out once may live on elsewhere
    // (the server, another table) after their rows went.
    if (largest <= counter->tableId && stored)
        return;
    if (largest == 0 && !stored)
        return;
    counter->tableId = std::max(counter->tableId, int(largest));
    const bool ok = stored ? updateToDBBase(counter, QVRDBWhere(QStringLiteral("tableName=?"), {table}))
                           : insertBase(counter);
    if (!ok)
        Log::warning(QStringLiteral("Could not store the id counter of %1").arg(table));
}

bool QVRDBHelper::insertNewKeyedOn(QVRDatabase *db, const Records &records, const QString &keyProperty)
{
    if (!db)
        return false;
    // The keys per table, looked up with one statement per chunk: a pull
    // brings hundreds of records at once.
    constexpr qsizetype kChunk = 500;
    // Node-based: a class's list stays where it is while others are added.
    std::map<const QVRRecordClass *, QStringList> keysOf;
    QList<const QVRRecordClass *> order;
    // A batch is mostly of one class: its class and key column are looked
    // up once per run of records of one type.
    const std::type_info *lastType = nullptr;
    QStringList *keys = nullptr;
    QVRModelInfos::PropertyPtr keyColumn;
    for (const QVRRecordPtr &record : records) {
        if (!record || !lastType || typeid(*record) != *lastType) {
            const QVRRecordClass *cls = record ? QVRRecordClass::forRecord(*record) : nullptr;
            keyColumn = cls ? cls->getModelInfos()->objectWithPropertyName(keyProperty) : nullptr;
            if (!keyColumn || keyColumn->sqlColumeName().isEmpty() || cls->tableName().isEmpty()) {
                Log::warning(QStringLiteral("insert refused: %1 has no stored key %2")
                                 .arg(record ? record->className() : QStringLiteral("(null)"), keyProperty));
                return false;
            }
            if (!keysOf.count(cls))
                order.append(cls);
            keys = &keysOf[cls];
            lastType = &typeid(*record);
        }
        keys->append(keyColumn->metaProperty.isValid()
                         ? keyColumn->metaProperty.readOnGadget(record->gadget()).toString()
                         : record->valueForProperty(keyProperty).toString());
    }
    for (const QVRRecordClass *cls : std::as_const(order)) {
        const QString table = cls->tableName();
        const QString column = cls->getModelInfos()->objectWithPropertyName(keyProperty)->sqlColumeName();
        const QStringList &keys = keysOf[cls];
        for (qsizetype from = 0; from < keys.size(); from += kChunk) {
            const qsizetype count = std::min(kChunk, keys.size() - from);
            QVariantList values;
            QStringList marks;
            for (qsizetype k = from; k < from + count; ++k) {
                values.append(keys.at(k));
                marks.append(QStringLiteral("?"));
            }
            auto rs = db->executeQuery(QStringLiteral("select %1 from %2 where %1 in (%3) limit 1")
                                           .arg(column, table, marks.join(QLatin1Char(','))),
                                       values);
            if (!rs) {
                Log::warning(QStringLiteral("insert refused: the keys of %1 could not be read").arg(table));
                return false;
            }
            if (rs->next()) {
                Log::error(QStringLiteral("insert refused: local key %1 of %2 is in use already; the stored row is kept")
                               .arg(rs->stringForColumnIndex(0), table));
                return false;
            }
        }
    }
    return !insertEachOn(db, records).contains(false);
}

bool QVRDBHelper::insertNewKeyed(const Records &records, const QString &keyProperty)
{
    if (records.isEmpty())
        return false;
    bool ok = false;
    const bool committed = inTransaction(
        [&](QVRDatabase *db, bool *rollback) {
            ok = insertNewKeyedOn(db, records, keyProperty);
            if (!ok)
                *rollback = true;
        },
        QString());
    return committed && ok;
}

// ---- stores that keep the context in step ----

bool QVRDBHelper::insertToDB(const Records &records)
{
    return insertArrayToDB(records);
}

void QVRDBHelper::insertToDBCallback(const Records &records, BoolCallback callback)
{
    insertArrayToDBCallback(records, std::move(callback));
}

bool QVRDBHelper::insertToDBUserCache(const QVRRecordPtr &record, bool userCache)
{
    const bool ok = insertToDB(record);
    if (userCache && isMarkedForContext(record))
        context_->insertObject(record);
    return ok;
}

void QVRDBHelper::insertToDBCallbackUserCache(const QVRRecordPtr &record, BoolCallback callback, bool userCache)
{
    insertToDBCallback(record, std::move(callback));
    if (userCache && isMarkedForContext(record))
        context_->insertObject(record);
}

bool QVRDBHelper::insertArrayToDBUserCache(const Records &records, bool userCache)
{
    const bool ok = insertArrayToDB(records);
    if (userCache)
        context_->insertObjects(records);
    return ok;
}

void QVRDBHelper::insertArrayToDBCallbackUserCache(const Records &records, BoolCallback callback, bool userCache)
{
    insertArrayToDBCallback(records, std::move(callback));
    if (userCache)
        context_->insertObjects(records);
}

bool QVRDBHelper::updateToDB(const QVRRecordPtr &record, const QVRDBWhere &where)
{
    const bool ok = QVRDBMapper::updateToDB(record, where);
    if (isMarkedForContext(record))
        context_->updateObject(record);
    return ok;
}

void QVRDBHelper::updateToDBCallbackUserCache(const QVRRecordPtr &record, const QVRDBWhere &where,
                                              BoolCallback callback, bool userCache)
{
    QVRDBMapper::updateToDBCallback(record, where, std::move(callback));
    if (userCache && isMarkedForContext(record))
        context_->updateObject(record);
}

bool QVRDBHelper::deleteToDB(const QVRRecordPtr &record)
{
    const bool ok = QVRDBMapper::deleteToDB(record);
    if (isMarkedForContext(record))
        context_->deleteObject(record);
    return ok;
}

void QVRDBHelper::deleteToDBCallback(const QVRRecordPtr &record, BoolCallback callback)
{
    QVRDBMapper::deleteToDBCallback(record, std::move(callback));
    if (isMarkedForContext(record))
        context_->deleteObject(record);
}

// ---- identity-keeping reads ----

QString QVRDBHelper::identityKeyOfRow(QVRResultSet &rs, const QVRRecordClass &cls)
{
    const QString keyColumn = cls.hooks().getPrimaryKey();
    if (keyColumn.isEmpty())
        return QString();
    const int at = rs.columnIndexForName(keyColumn);
    return at >= 0 ? rs.stringForColumnIndex(at) : QString();
}

QVRRecordPtr QVRDBHelper::bindingModel(QVRResultSet &rs, const QVRRecordClass &cls, const QString &className,
                                       bool *shouldUpdateMemory)
{
    const QString key = identityKeyOfRow(rs, cls);
    if (!key.isNull()) {
        if (QVRRecordPtr live = context_->liveObject(className, key)) {
            *shouldUpdateMemory = live->updateMemoryCacheWhenLoadFromDb();
            return live;
        }
    }
    // A fresh record is registered only once it is filled (adoptLoadedModel),
    // so that no other reader can be handed a half-filled instance.
    *shouldUpdateMemory = true;
    return cls.create();
}

QVRRecordPtr QVRDBHelper::adoptLoadedModel(QVRResultSet &rs, const QVRRecordClass &cls, const QVRRecordPtr &record)
{
    const QString key = identityKeyOfRow(rs, cls);
    if (key.isNull())
        return record;
    return context_->registerLoaded(cls.className(), key, record);
}

QVRDBMapper::Records QVRDBHelper::searchBasePropertys(const QVRRecordClass &cls, const QVRDBWhere &where,
                                                      const QString &orderBy, int offset, int count,
                                                      const QStringList &propertys, bool userCache)
{
    Records records;
    const QString table = cls.tableName();
    if (table.isEmpty())
        return records;
    auto infos = cls.getModelInfos();
    // Each asked property's model field, and the index of its column worked
    // out on the first row (a reused statement names its columns once it
    // ran).
    struct Wanted {
        QString name;
        int at = -1;
        QVRColumnFill::Binding binding;
    };
    std::vector<Wanted> wanted;
    // Only the asked columns and the key are read when each asked name is a
    // stored column: SQLite then skips the others of every row.
    bool everyColumn = false;
    QStringList columns{QStringLiteral("rowid")};
    if (const QString key = cls.hooks().getPrimaryKey(); !key.isEmpty())
        columns.append(key);
    for (const QString &name : propertys) {
        if (!cls.hooks().couldInsertToDb(name))
            continue;
        Wanted w{name, -1, QVRColumnFill::bind(*infos, name)};
        if (!w.binding.column)
            everyColumn = true;
        else if (!columns.contains(w.binding.column->sqlColumeName(), Qt::CaseInsensitive))
            columns.append(w.binding.column->sqlColumeName());
        wanted.push_back(std::move(w));
    }
    const QString allColumns = QStringLiteral("select rowid,* from %1").arg(table);
    QString tail;
    const QVariantList values = extractQuery(tail, where);
    sqlString(tail, orderBy, offset, count);
    const QString sql =
        (everyColumn ? allColumns : QStringLiteral("select %1 from %2").arg(columns.join(QLatin1Char(',')), table)) + tail;
    const QString className = cls.className();
    readExecuteDB(
        [&](QVRDatabase *db) {
            if (!db)
                return;
            auto rs = db->executeQuery(sql, values);
            bool more = rs && rs->next();
            // A table not yet upgraded may lack an asked column.
            if (!more && (!rs || rs->failed()) && !everyColumn) {
                rs = db->executeQuery(allColumns + tail, values);
                more = rs && rs->next();
            }
            if (!rs)
                return;
            bool firstRow = true;
            for (; more; more = rs->next()) {
                if (firstRow) {
                    firstRow = false;
                    QHash<QString, int> indexes;
                    for (int i = 0; i < rs->columnCount(); ++i)
                        indexes.insert(rs->columnNameForIndex(i).toLower(), i);
                    for (Wanted &w : wanted)
                        w.at = indexes.value(w.name.toLower(), -1);
                }
                bool fill = true;
                QVRRecordPtr record = userCache ? bindingModel(*rs, cls, className, &fill) : cls.create();
                if (!record)
                    continue;
                record->setRowid(int(rs->longLongIntForColumnIndex(0)));
                if (fill) {
                    void *gadget = record->gadget();
                    for (const Wanted &w : wanted) {
                        if (w.binding.column && w.at >= 0)
                            QVRColumnFill::set(*record, gadget, w.binding, *rs, w.at);
                        else if (w.binding.column)
                            record->modelSetValue(*w.binding.column, QString());
                        else
                            record->userSetValueForModel(w.binding.unknown,
                                                         w.at >= 0 ? rs->stringForColumnIndex(w.at) : QString());
                    }
                }
                if (userCache)
                    record = adoptLoadedModel(*rs, cls, record);
                records.append(record);
            }
        },
        table);
    return records;
}
