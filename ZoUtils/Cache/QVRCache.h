#pragma once

// A memory cache of models that mirrors each model into the table
// "__QVRCacheData" as JSON text, and rebuilds it through
// createModelCallback when the memory copy is gone.

#include "Cache/QVRMemoryCache.h"
#include "Foundation/QVRJsonModel.h"

#include <QVariantMap>
#include <functional>

class QVRCache : public QVRMemoryCache {
public:
    using CreateModelCallback = std::function<QVRJsonModelPtr(const QVariantMap &dictionary)>;

    // Makes sure the table exists.
    QVRCache();
    ~QVRCache() override;

    // A model (a QVariant holding a QVRJsonModelPtr or a std::shared_ptr of a
    // QVR_MODEL class) is also written to the table.
    void setObject(const QVariant &object, const QString &key, qint64 cost = 0) override;
    // The memory entry, else the model rebuilt from the table (kept in memory).
    QVariant objectForKey(const QString &key) override;
    void removeObjectForKey(const QString &key) override;

    CreateModelCallback createModelCallback;
};
