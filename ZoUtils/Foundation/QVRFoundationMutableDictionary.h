#pragma once

// Map access serialised on the main thread: called on the main thread it
// runs at once, elsewhere it runs there and waits for it.

#include <QString>
#include <QVariant>
#include <QVariantMap>

class QVRFoundationMutableDictionary {
public:
    static QVariant threadSafeObjectForKey(const QVariantMap &map, const QString &key);
    static void threadSafeSetObject(QVariantMap &map, const QVariant &value, const QString &key);
    static void threadSafeRemoveObjectForKey(QVariantMap &map, const QString &key);
};
