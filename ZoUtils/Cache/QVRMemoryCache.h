#pragma once

// The platform memory cache: values by key, safe for concurrent use, with a
// total-cost limit that is enforced: when the costs of the entries exceed it
// the least recently used entries are evicted (a cost of 0 never counts).
// A delegate hears of every eviction that the limit causes.

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QVRMemoryCache {
public:
    using EvictionDelegate = std::function<void(const QString &key, const QVariant &object)>;

    QVRMemoryCache();
    virtual ~QVRMemoryCache();
    QVRMemoryCache(const QVRMemoryCache &) = delete;
    QVRMemoryCache &operator=(const QVRMemoryCache &) = delete;

    // 0: no limit.
    void setTotalCostLimit(qint64 limit);
    qint64 totalCostLimit() const;
    qint64 totalCost() const;
    void setEvictionDelegate(EvictionDelegate delegate);

    virtual void setObject(const QVariant &object, const QString &key, qint64 cost = 0);
    virtual QVariant objectForKey(const QString &key);
    virtual void removeObjectForKey(const QString &key);
    void removeAllObjects();
    bool contains(const QString &key) const;
    int count() const;
    // Moves on whenever an object leaves (removed, replaced, evicted or
    // cleared): an object found while it stays the same is still held.
    quint64 generation() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
