/*
 * Stores the callbacks that observe one record's properties and follows dotted paths into nested
 * records. An entry for "address.city" watches the owner's "address" here and places an internal
 * listener for "city" in the nested record's table; that listener leads back through a weak state
 * pointer and the entry id. propertyChanged drops dead entries, moves nested listeners to the
 * current nested record and then fires. The mutex in State guards the entries but is released
 * before callbacks run or other tables are called, because QMutex is not recursive by default and
 * those calls may come back here.
 */
#include "QVRPropertyObservationTable.h"

#include "QVRJsonModel.h"

#include <QObject>
#include <map>

namespace {

// An entry carries either callback, when made by setRecord, or fire, when made by addListener.
// Internal entries keep the default guard, which counts as alive, and end through the answer of
// fire instead.
struct Entry {
    QString path;
    QString first;  // first component of the path
    QString rest;   // the remainder of a dotted path, else empty
    std::function<void(bool)> callback;  // a registered path
    std::function<bool()> fire;          // an internal entry; false: no longer wanted
    QVRPropertyObservationTable::Guard guard;
    // Weak, so that observing a nested record does not keep it alive.
    std::weak_ptr<QVRJsonModel> nestedTarget;
    // Token of the listener in the nested table; 0 means there is none, which works because ids
    // start at 1.
    quint64 nestedToken = 0;
};

}  // namespace

struct QVRPropertyObservationTable::State {
    mutable QMutex mutex;
    // Ordered by id, so entries made earlier fire first.
    std::map<quint64, Entry> entries;
    // Finds the entry of a path registered by setRecord; internal entries are not listed here.
    QHash<QString, quint64> recordIds;
    quint64 nextId = 1;
};

namespace {

// Runs one entry's callback outside the lock; false when the entry is gone
// or its observer has died.
bool fireEntry(const std::weak_ptr<QVRPropertyObservationTable::State> &weakState, quint64 id)
{
    auto state = weakState.lock();
    if (!state)
        return false;
    std::function<void(bool)> callback;
    std::function<bool()> fire;
    {
        QMutexLocker locker(&state->mutex);
        const auto it = state->entries.find(id);
        if (it == state->entries.end() || !it->second.guard.alive())
            return false;
        // Copies are taken so that the function can run unlocked, and stays valid even if it
        // removes or replaces its own entry.
        callback = it->second.callback;
        fire = it->second.fire;
    }
    if (callback)
        callback(false);
    else if (fire)
        return fire();
    return true;
}

}  // namespace

QVRPropertyObservationTable::Guard QVRPropertyObservationTable::Guard::of(std::weak_ptr<const void> observer)
{
    Guard g;
    g.life = std::move(observer);
    g.hasLife = true;
    return g;
}

QVRPropertyObservationTable::Guard QVRPropertyObservationTable::Guard::of(const QObject *observer)
{
    Guard g;
    g.context = observer;
    g.hasContext = true;
    return g;
}

// A guard tied to nothing is alive for good; one tied to an observer is alive until that observer
// is destroyed.
bool QVRPropertyObservationTable::Guard::alive() const
{
    if (hasLife && life.expired())
        return false;
    if (hasContext && context.isNull())
        return false;
    return true;
}

QVRPropertyObservationTable::QVRPropertyObservationTable(QVRJsonModel *owner)
    : m_owner(owner), m_state(std::make_shared<State>())
{
}

QVRPropertyObservationTable::~QVRPropertyObservationTable()
{
    // Besides the own entries, this takes back the listeners placed in nested records, which may
    // outlive this table.
    removeAll();
}

void QVRPropertyObservationTable::setRecord(const QString &path, std::function<void(bool)> callback,
                                            const Guard &guard)
{
    quint64 id = 0;
    bool dotted = false;
    {
        QMutexLocker locker(&m_state->mutex);
        // A known path keeps its id and its nested listener; just the callback and guard change,
        // so no new subscription is needed.
        const auto existing = m_state->recordIds.constFind(path);
        if (existing != m_state->recordIds.cend()) {
            Entry &e = m_state->entries[*existing];
            e.callback = std::move(callback);
            e.guard = guard;
            return;
        }
        id = m_state->nextId++;
        Entry e;
        e.path = path;
        // Splits at the first dot: "address.city.name" gives first "address" and rest "city.name".
        // The nested table splits the rest again, so each level handles one component.
        const qsizetype dot = path.indexOf(u'.');
        e.first = dot < 0 ? path : path.left(dot);
        e.rest = dot < 0 ? QString() : path.mid(dot + 1);
        e.callback = std::move(callback);
        e.guard = guard;
        dotted = !e.rest.isEmpty();
        m_state->entries.emplace(id, std::move(e));
        m_state->recordIds.insert(path, id);
    }
    // Done after the lock is released, since subscribeNested takes the same mutex.
    if (dotted)
        subscribeNested(id);
}

std::optional<QVRObjectPropertyCallback> QVRPropertyObservationTable::record(const QString &path) const
{
    QMutexLocker locker(&m_state->mutex);
    const auto id = m_state->recordIds.constFind(path);
    if (id == m_state->recordIds.cend())
        return std::nullopt;
    const Entry &e = m_state->entries.at(*id);
    if (!e.guard.alive())
        return std::nullopt;
    return QVRObjectPropertyCallback{e.path, e.callback};
}

bool QVRPropertyObservationTable::contains(const QString &path) const
{
    QMutexLocker locker(&m_state->mutex);
    return m_state->recordIds.contains(path);
}

void QVRPropertyObservationTable::remove(const QString &path)
{
    quint64 id = 0;
    {
        QMutexLocker locker(&m_state->mutex);
        id = m_state->recordIds.value(path);
    }
    if (id)
        removeListener(id);
}

void QVRPropertyObservationTable::removeAll()
{
    // The ids are collected first because removeListener locks the mutex and erases from the map
    // being walked.
    QList<quint64> ids;
    {
        QMutexLocker locker(&m_state->mutex);
        for (const auto &[id, e] : m_state->entries)
            ids.append(id);
    }
    for (quint64 id : ids)
        removeListener(id);
}

QStringList QVRPropertyObservationTable::paths() const
{
    QMutexLocker locker(&m_state->mutex);
    return m_state->recordIds.keys();
}

int QVRPropertyObservationTable::entryCount() const
{
    QMutexLocker locker(&m_state->mutex);
    return int(m_state->entries.size());
}

quint64 QVRPropertyObservationTable::addListener(const QString &path, std::function<bool()> fire)
{
    quint64 id = 0;
    bool dotted = false;
    {
        QMutexLocker locker(&m_state->mutex);
        id = m_state->nextId++;
        Entry e;
        e.path = path;
        const qsizetype dot = path.indexOf(u'.');
        e.first = dot < 0 ? path : path.left(dot);
        e.rest = dot < 0 ? QString() : path.mid(dot + 1);
        e.fire = std::move(fire);
        dotted = !e.rest.isEmpty();
        m_state->entries.emplace(id, std::move(e));
    }
    if (dotted)
        subscribeNested(id);
    return id;
}

void QVRPropertyObservationTable::removeListener(quint64 token)
{
    // Must come before the erase: the entry holds the nested target and token needed to take the
    // listener back.
    dropNested(token);
    QMutexLocker locker(&m_state->mutex);
    const auto it = m_state->entries.find(token);
    if (it == m_state->entries.end())
        return;
    // An internal entry may have the same path as a registered one, whose index must then stay.
    if (it->second.callback)
        m_state->recordIds.remove(it->second.path);
    m_state->entries.erase(it);
}

void QVRPropertyObservationTable::subscribeNested(quint64 id)
{
    QString first;
    QString rest;
    {
        QMutexLocker locker(&m_state->mutex);
        const auto it = m_state->entries.find(id);
        if (it == m_state->entries.end() || it->second.rest.isEmpty())
            return;
        first = it->second.first;
        rest = it->second.rest;
    }
    // Read without the lock, as this calls into the owner. If the property holds no record now,
    // the entry stays without a nested listener until a change of that property tries again.
    const QVRJsonModelPtr nested = QVRJsonModel::modelFromValue(m_owner->valueForKey(first));
    if (!nested)
        return;
    std::weak_ptr<State> weakState = m_state;
    QVRPropertyObservationTable *table = nested->observationTable(true);
    // The weak pointer lets this table's state die while the nested record lives on; the listener
    // then answers false and the nested table drops it.
    const quint64 token = table->addListener(rest, [weakState, id] { return fireEntry(weakState, id); });
    bool stored = false;
    {
        // The entry may have been removed while the lock was open. In that case nobody holds the
        // token, so the new listener is taken back below.
        QMutexLocker locker(&m_state->mutex);
        const auto it = m_state->entries.find(id);
        if (it != m_state->entries.end()) {
            it->second.nestedTarget = nested;
            it->second.nestedToken = token;
            stored = true;
        }
    }
    if (!stored)
        table->removeListener(token);
}

void QVRPropertyObservationTable::dropNested(quint64 id)
{
    std::weak_ptr<QVRJsonModel> target;
    quint64 token = 0;
    {
        QMutexLocker locker(&m_state->mutex);
        const auto it = m_state->entries.find(id);
        if (it == m_state->entries.end())
            return;
        // Taking target and token out under the lock means that a second call finds token 0 and
        // does nothing.
        target = std::exchange(it->second.nestedTarget, {});
        token = std::exchange(it->second.nestedToken, 0);
    }
    if (!token)
        return;
    if (auto nested = target.lock()) {
        if (QVRPropertyObservationTable *table = nested->observationTable(false))
            table->removeListener(token);
    }
}

// Compares the key with the whole first component: "address" reaches the entries "address" and
// "address.city" but not "addressLine".
void QVRPropertyObservationTable::propertyChanged(const QString &key)
{
    QList<quint64> live;
    QList<quint64> resubscribe;
    QList<quint64> dead;
    {
        QMutexLocker locker(&m_state->mutex);
        if (m_state->entries.empty())
            return;
        for (const auto &[id, e] : m_state->entries) {
            // Checked before the key, so dead entries are cleared out whichever property changed.
            if (!e.guard.alive()) {
                dead.append(id);
                continue;
            }
            if (e.first != key)
                continue;
            live.append(id);
            if (!e.rest.isEmpty())
                resubscribe.append(id);
        }
    }
    for (quint64 id : dead)
        removeListener(id);
    // The nested record may have been replaced: follow the new one.
    for (quint64 id : resubscribe) {
        // Done before firing, so callbacks run with the listeners already on the current nested
        // record.
        dropNested(id);
        subscribeNested(id);
    }
    const std::weak_ptr<State> weakState = m_state;
    // An earlier callback may have removed a later id; fireEntry then answers false, and removing
    // a missing id does nothing.
    for (quint64 id : live) {
        if (!fireEntry(weakState, id))
            removeListener(id);
    }
}

void QVRPropertyObservationTable::fire(const QString &path)
{
    quint64 id = 0;
    {
        QMutexLocker locker(&m_state->mutex);
        id = m_state->recordIds.value(path);
    }
    if (id && !fireEntry(m_state, id))
        removeListener(id);
}
