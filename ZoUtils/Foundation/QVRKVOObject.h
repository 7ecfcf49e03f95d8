#pragma once

// Block-based property observation, on records and on QObjects.
//
// Records: a change is reported when the property is written by name
// (QVRJsonModel::setValue, safeSetValue, initWithDictionary, copyData);
// plain member writes bypass the observers, so observed properties are
// changed through setValue. Dotted paths ("owner.name") follow the nested
// record held by the first property, and its replacement.
// QObjects: properties with a NOTIFY signal, single names only.
//
// Callbacks run on the thread that made the change. An observation ends when
// it is removed, when the observed object is destroyed, or (when a guard is
// given) when the observer dies.

#include "QVRJsonModel.h"
#include "QVRObjectPropertyCallback.h"
#include "QVRPropertyObservationTable.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QVRKVOObject {
public:
    using Callback = std::function<void(bool initial)>;
    using Guard = QVRPropertyObservationTable::Guard;

    // When the object has the path: calls the callback with true at once,
    // then registers it for later changes. Otherwise nothing happens.
    static void addObservePropertForKeyPath(QVRJsonModel &object, const QString &path, Callback callback,
                                            const Guard &guard = Guard::none());
    static bool hasProperty(const QVRJsonModel &object, const QString &path);
    // Registers (or replaces) the callback of a path without calling it.
    static void addPropertyCallback(QVRJsonModel &object, const QString &path, Callback callback,
                                    const Guard &guard = Guard::none());
    static std::optional<QVRObjectPropertyCallback> propertyCallback(const QVRJsonModel &object, const QString &path);
    // Calls the path's callback with false, as a change does.
    static void observeValueForKeyPath(QVRJsonModel &object, const QString &path);
    static void removeObserveForKeyPath(QVRJsonModel &object, const QString &path);
    static void removeAllPropertyCallbacks(QVRJsonModel &object);

    static void addObservePropertForKeyPath(QObject *object, const QString &path, Callback callback,
                                            const Guard &guard = Guard::none());
    // True for a property of the object's class (or its bases) that has a
    // change signal.
    static bool hasProperty(const QObject *object, const QString &path);
    static void addPropertyCallback(QObject *object, const QString &path, Callback callback,
                                    const Guard &guard = Guard::none());
    static std::optional<QVRObjectPropertyCallback> propertyCallback(const QObject *object, const QString &path);
    static void removeObserveForKeyPath(QObject *object, const QString &path);
    static void removeAllPropertyCallbacks(QObject *object);
};
