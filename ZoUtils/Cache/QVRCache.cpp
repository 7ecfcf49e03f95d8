/*
 * Layers a database row under the in-memory cache. A write goes to memory first and then, for
 * models only, to the row; a read tries memory and falls back to the row. Removal clears both
 * layers, since a row left behind would bring the model back on the next read.
 */
#include "Cache/QVRCache.h"

#include "Cache/QVRCacheData.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/QVRJSONDeserializingString.h"
#include "Foundation/QVRJSONSerializingDictionary.h"

namespace {
QVRDBHelper &cacheDb() { return *QVRDBHelper::shareDBHelper(); }
QVRDBWhere cacheKeyWhere(const QString &key) { return QVRDBWhere(QStringLiteral("cachedKey=?"), {key}); }
}  // namespace

QVRCache::QVRCache() { cacheDb().createTableWithModelClass<QVRCacheData>(); }

QVRCache::~QVRCache() = default;

void QVRCache::setObject(const QVariant &object, const QString &key, qint64 cost)
{
    QVRMemoryCache::setObject(object, key, cost);
    if (key.isNull() || !QVRJsonModel::isModelValue(object))
        return;
    const QVRJsonModelPtr model = QVRJsonModel::modelFromValue(object);
    if (!model)
        return;
    const QString json = QVRJSONSerializingDictionary::QVRJSONString(model->toDictionary());
    // Searching first chooses between update and insert, so storing a key again rewrites its row.
    if (auto row = cacheDb().searchSingle<QVRCacheData>(cacheKeyWhere(key))) {
        row->cachedObject = json;
        cacheDb().updateToDB(row, cacheKeyWhere(key));
        return;
    }
    auto row = std::make_shared<QVRCacheData>();
    row->cachedKey = key;
    row->cachedObject = json;
    cacheDb().insertToDB(row);
}

QVariant QVRCache::objectForKey(const QString &key)
{
    const QVariant held = QVRMemoryCache::objectForKey(key);
    if (held.isValid() || key.isNull())
        return held;
    auto row = cacheDb().searchSingle<QVRCacheData>(cacheKeyWhere(key));
    if (!row)
        return QVariant();
    const QVariant parsed = QVRJSONDeserializingString::objectFromJSONString(row->cachedObject);
    // Without a callback, or when the text is not a JSON object, the read counts as a miss, but
    // the row stays.
    if (parsed.typeId() != QMetaType::QVariantMap || !createModelCallback)
        return QVariant();
    const QVRJsonModelPtr model = createModelCallback(parsed.toMap());
    if (!model)
        return QVariant();
    const QVariant value = QVariant::fromValue(model);
    // Calls the base method by name to fill memory only; the override would write the same row
    // again.
    QVRMemoryCache::setObject(value, key, 0);
    return value;
}

void QVRCache::removeObjectForKey(const QString &key)
{
    QVRMemoryCache::removeObjectForKey(key);
    if (!key.isNull())
        cacheDb().deleteWithClass(QVRRecordClass::of<QVRCacheData>(), cacheKeyWhere(key));
}
