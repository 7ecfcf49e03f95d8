#include "QVRDBHelper.h"

#include "NewIdData.h"
#include "QVRDatabase.h"
#include "QVRResultSet.h"
#include "foundation/Log.h"

#include <QHash>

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
    // The largest key is read under the id lock: ids taken by
    // newIdsInTransaction are stored with their rows before it is released.
    std::lock_guard<std::mutex> guard(idMutex);
    int value = 1;
    if (QVRRecordPtr last = searchSingle(cls, QVRDBWhere(), primaryKey + QLatin1String(" desc"))) {
        const QVariant key = last->valueForProperty(primaryKey);
        const int type = key.metaType().id();
        if (type == QMetaType::QString || type == QMetaType::Int || type == QMetaType::LongLong
            || type == QMetaType::Double || type == QMetaType::UInt || type == QMetaType::ULongLong)
            value = type == QMetaType::QString ? key.toString().toInt() : int(key.toLongLong());
    }
    const QString table = cls.tableName();
    const QVRRecordClass &counters = QVRRecordClass::of<NewIdData>();
    counterCache().remove(databasePath() + QLatin1Char('\n') + table);
    auto counter =
        std::dynamic_pointer_cast<NewIdData>(searchSingle(counters, QVRDBWhere(QStringLiteral("tableName=?"), {table})));
    if (!counter)
        return;
    counter->tableId = value;
    updateToDBBase(counter, QVRDBWhere(QStringLiteral("tableName=?"), {table}));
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
    for (int i = 0; i < rs.columnCount(); ++i) {
        if (rs.columnNameForIndex(i).compare(keyColumn, Qt::CaseInsensitive) == 0) {
            QString key = rs.stringForColumnIndex(i);
            return key.isNull() ? QString() : key;
        }
    }
    return QString();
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
    QString sql = QStringLiteral("select rowid,* from %1").arg(table);
    const QVariantList values = extractQuery(sql, where);
    sqlString(sql, orderBy, offset, count);
    auto infos = cls.getModelInfos();
    const QString className = cls.className();
    readExecuteDB(
        [&](QVRDatabase *db) {
            if (!db)
                return;
            auto rs = db->executeQuery(sql, values);
            if (!rs)
                return;
            QHash<QString, int> indexes;
            while (rs->next()) {
                if (indexes.isEmpty()) {
                    for (int i = 0; i < rs->columnCount(); ++i)
                        indexes.insert(rs->columnNameForIndex(i).toLower(), i);
                }
                bool fill = true;
                QVRRecordPtr record = userCache ? bindingModel(*rs, cls, className, &fill) : cls.create();
                if (!record)
                    continue;
                record->setRowid(int(rs->longLongIntForColumnIndex(0)));
                if (fill) {
                    for (const QString &name : propertys) {
                        if (!cls.hooks().couldInsertToDb(name))
                            continue;
                        const int at = indexes.value(name.toLower(), -1);
                        const QString text = at >= 0 ? rs->stringForColumnIndex(at) : QString();
                        auto column = infos->objectWithSqlColumeNameNoCase(name);
                        if (column && !column->isUserCalculate())
                            record->modelSetValue(*column, text);
                        else
                            record->userSetValueForModel(
                                column ? *column
                                       : QVRDBProperty(QVRDBProperty::UserCalculate, name, QStringLiteral("text"),
                                                       QString(), QString()),
                                text);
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
