/*
 * Sends each read, insert and removal on a map through the main thread and waits for it, so
 * callers on different threads take turns.
 */
#include "QVRFoundationMutableDictionary.h"

#include "NSGCDThread.h"

QVariant QVRFoundationMutableDictionary::threadSafeObjectForKey(const QVariantMap &map, const QString &key)
{
    QVariant out;
    // Capturing by reference relies on that wait: `out` must outlive the block.
    NSGCDThread::dispatchSyncInMailThread([&] { out = map.value(key); });
    return out;
}

void QVRFoundationMutableDictionary::threadSafeSetObject(QVariantMap &map, const QVariant &value, const QString &key)
{
    NSGCDThread::dispatchSyncInMailThread([&] { map.insert(key, value); });
}

void QVRFoundationMutableDictionary::threadSafeRemoveObjectForKey(QVariantMap &map, const QString &key)
{
    NSGCDThread::dispatchSyncInMailThread([&] { map.remove(key); });
}
