/*
 * Offers the same observation calls over two mechanisms. A record keeps its callbacks in its own
 * observation table, keyed by path, and is notified by firing that path. A QObject instead gets
 * one relay per observed property, connected to the property's notify signal and found again among
 * the object's direct children. In both cases the observing call checks the path, reports the
 * initial state, and then hands the callback to the plain registration.
 */
#include "QVRKVOObject.h"

#include "QVRJsonModelRuntimeHelper.h"
#include "QVRKVORelay.h"

#include <QMetaProperty>

// Checks one name per call and recurses into the record held there. For "owner.name" it looks up
// "owner" on the class, then asks the nested record for "name". The answer depends on current
// values: it is false while "owner" holds no record, and also for "owner.", whose rest is empty.
bool QVRKVOObject::hasProperty(const QVRJsonModel &object, const QString &path)
{
    if (path.isEmpty())
        return false;
    const qsizetype dot = path.indexOf(u'.');
    const QString first = dot < 0 ? path : path.left(dot);
    if (!QVRJsonModelRuntimeHelper::isPropertyExist(object.metaObject(), first))
        return false;
    if (dot < 0)
        return true;
    const QVRJsonModelPtr nested = QVRJsonModel::modelFromValue(object.valueForKey(first));
    return nested && hasProperty(*nested, path.mid(dot + 1));
}

void QVRKVOObject::addObservePropertForKeyPath(QVRJsonModel &object, const QString &path, Callback callback,
                                               const Guard &guard)
{
    if (path.isEmpty() || !callback || !hasProperty(object, path))
        return;
    // Must precede the registration, which moves the callback away and leaves nothing here to
    // call.
    callback(true);
    addPropertyCallback(object, path, std::move(callback), guard);
}

void QVRKVOObject::addPropertyCallback(QVRJsonModel &object, const QString &path, Callback callback,
                                       const Guard &guard)
{
    if (path.isEmpty() || !callback)
        return;
    // The path is not checked against the record, unlike in the QObject overload, so a nested path
    // can be registered before its record is set.
    object.observationTable(true)->setRecord(path, std::move(callback), guard);
}

std::optional<QVRObjectPropertyCallback> QVRKVOObject::propertyCallback(const QVRJsonModel &object,
                                                                        const QString &path)
{
    // Passing false can yield null, which is treated as having no observers.
    QVRPropertyObservationTable *table = object.observationTable(false);
    return table ? table->record(path) : std::nullopt;
}

void QVRKVOObject::observeValueForKeyPath(QVRJsonModel &object, const QString &path)
{
    if (QVRPropertyObservationTable *table = object.observationTable(false))
        table->fire(path);
}

void QVRKVOObject::removeObserveForKeyPath(QVRJsonModel &object, const QString &path)
{
    if (path.isEmpty())
        return;
    if (QVRPropertyObservationTable *table = object.observationTable(false))
        table->remove(path);
}

void QVRKVOObject::removeAllPropertyCallbacks(QVRJsonModel &object)
{
    if (QVRPropertyObservationTable *table = object.observationTable(false))
        table->removeAll();
}

// ---------------------------------------------------------------------------

static QVRKVORelay *relayOf(const QObject *object, const QString &path)
{
    // Limited to direct children because a child object may have relays of its own for a property
    // of the same name.
    const auto relays = object->findChildren<QVRKVORelay *>(QString(), Qt::FindDirectChildrenOnly);
    for (QVRKVORelay *relay : relays) {
        if (relay->path() == path)
            return relay;
    }
    return nullptr;
}

bool QVRKVOObject::hasProperty(const QObject *object, const QString &path)
{
    if (!object || path.isEmpty() || path.contains(u'.'))
        return false;
    const QMetaObject *mo = object->metaObject();
    const int index = mo->indexOfProperty(path.toLatin1().constData());
    return index >= 0 && mo->property(index).hasNotifySignal();
}

void QVRKVOObject::addObservePropertForKeyPath(QObject *object, const QString &path, Callback callback,
                                               const Guard &guard)
{
    if (!callback || !hasProperty(object, path))
        return;
    callback(true);
    addPropertyCallback(object, path, std::move(callback), guard);
}

void QVRKVOObject::addPropertyCallback(QObject *object, const QString &path, Callback callback, const Guard &guard)
{
    if (!callback || !hasProperty(object, path))
        return;
    // Reusing the relay keeps its existing connection. A second relay for the same path would make
    // one change call back twice.
    if (QVRKVORelay *relay = relayOf(object, path)) {
        relay->setCallback(std::move(callback), guard);
        return;
    }
    const QMetaObject *mo = object->metaObject();
    const QMetaProperty property = mo->property(mo->indexOfProperty(path.toLatin1().constData()));
    auto *relay = new QVRKVORelay(object, path, std::move(callback), guard);
    // The slot is found by its text signature, so renaming it in the relay breaks this at run
    // time, not at compile time.
    const QMetaMethod slot = relay->metaObject()->method(relay->metaObject()->indexOfSlot("propertyChanged()"));
    // Direct, so the callback runs in the emitting thread and finishes before the emit returns.
    QObject::connect(object, property.notifySignal(), relay, slot, Qt::DirectConnection);
}

std::optional<QVRObjectPropertyCallback> QVRKVOObject::propertyCallback(const QObject *object, const QString &path)
{
    if (!object)
        return std::nullopt;
    if (QVRKVORelay *relay = relayOf(object, path))
        return QVRObjectPropertyCallback{path, relay->callback()};
    return std::nullopt;
}

void QVRKVOObject::removeObserveForKeyPath(QObject *object, const QString &path)
{
    if (!object || path.isEmpty())
        return;
    // Deleting null does nothing, so an unobserved path is fine; destroying a relay also drops its
    // connection.
    delete relayOf(object, path);
}

void QVRKVOObject::removeAllPropertyCallbacks(QObject *object)
{
    if (!object)
        return;
    // The list is a separate copy of the pointers, so it stays intact while the deletions take
    // relays out of the object's children.
    const auto relays = object->findChildren<QVRKVORelay *>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(relays);
}
