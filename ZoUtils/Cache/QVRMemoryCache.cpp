#include "Cache/QVRMemoryCache.h"

#include <QHash>
#include <QList>
#include <QMutex>

#include <atomic>
#include <list>

struct QVRMemoryCache::Private {
    struct Entry {
        QString key;
        QVariant object;
        qint64 cost = 0;
    };
    mutable QMutex lock;
    std::list<Entry> entries;  // most recently used first
    QHash<QString, std::list<Entry>::iterator> index;
    qint64 totalCost = 0;
    qint64 limit = 0;
    EvictionDelegate delegate;
    std::atomic<quint64> generation{0};

    void erase(std::list<Entry>::iterator it)
    {
        generation.fetch_add(1, std::memory_order_release);
        totalCost -= it->cost;
        index.remove(it->key);
        entries.erase(it);
    }
    // Evicts from the least recently used end until the costs fit; answers
    // what went, for the delegate (told outside the lock).
    QList<Entry> trim()
    {
        QList<Entry> evicted;
        while (limit > 0 && totalCost > limit && !entries.empty()) {
            auto last = std::prev(entries.end());
            evicted.append(*last);
            erase(last);
        }
        return evicted;
    }
};

QVRMemoryCache::QVRMemoryCache() : d(std::make_unique<Private>()) {}

QVRMemoryCache::~QVRMemoryCache() = default;

void QVRMemoryCache::setTotalCostLimit(qint64 limit)
{
    QList<Private::Entry> evicted;
    EvictionDelegate delegate;
    {
        QMutexLocker locker(&d->lock);
        d->limit = qMax<qint64>(0, limit);
        evicted = d->trim();
        delegate = d->delegate;
    }
    if (delegate)
        for (const auto &e : evicted)
            delegate(e.key, e.object);
}

qint64 QVRMemoryCache::totalCostLimit() const
{
    QMutexLocker locker(&d->lock);
    return d->limit;
}

qint64 QVRMemoryCache::totalCost() const
{
    QMutexLocker locker(&d->lock);
    return d->totalCost;
}

void QVRMemoryCache::setEvictionDelegate(EvictionDelegate delegate)
{
    QMutexLocker locker(&d->lock);
    d->delegate = std::move(delegate);
}

void QVRMemoryCache::setObject(const QVariant &object, const QString &key, qint64 cost)
{
    if (!object.isValid()) {
        removeObjectForKey(key);
        return;
    }
    QList<Private::Entry> evicted;
    EvictionDelegate delegate;
    {
        QMutexLocker locker(&d->lock);
        if (auto it = d->index.find(key); it != d->index.end())
            d->erase(it.value());
        d->entries.push_front({key, object, qMax<qint64>(0, cost)});
        d->index.insert(key, d->entries.begin());
        d->totalCost += qMax<qint64>(0, cost);
        evicted = d->trim();
        delegate = d->delegate;
    }
    if (delegate)
        for (const auto &e : evicted)
            delegate(e.key, e.object);
}

QVariant QVRMemoryCache::objectForKey(const QString &key)
{
    QMutexLocker locker(&d->lock);
    auto it = d->index.find(key);
    if (it == d->index.end())
        return QVariant();
    d->entries.splice(d->entries.begin(), d->entries, it.value());
    return d->entries.front().object;
}

void QVRMemoryCache::removeObjectForKey(const QString &key)
{
    QMutexLocker locker(&d->lock);
    if (auto it = d->index.find(key); it != d->index.end())
        d->erase(it.value());
}

void QVRMemoryCache::removeAllObjects()
{
    QMutexLocker locker(&d->lock);
    d->generation.fetch_add(1, std::memory_order_release);
    d->entries.clear();
    d->index.clear();
    d->totalCost = 0;
}

bool QVRMemoryCache::contains(const QString &key) const
{
    QMutexLocker locker(&d->lock);
    return d->index.contains(key);
}

int QVRMemoryCache::count() const
{
    QMutexLocker locker(&d->lock);
    return int(d->entries.size());
}

quint64 QVRMemoryCache::generation() const
{
    return d->generation.load(std::memory_order_acquire);
}
