/*
 * Passes a QObject's change signal on to the stored callback, with false as the argument, as long
 * as the guard's observer lives; after that the relay drops the callback and schedules its own
 * deletion.
 */
#include "QVRKVORelay.h"

QVRKVORelay::QVRKVORelay(QObject *observed, const QString &path, std::function<void(bool)> callback,
                         const QVRPropertyObservationTable::Guard &guard)
    : QObject(observed), m_path(path), m_callback(std::move(callback)), m_guard(guard)
{
}

void QVRKVORelay::setCallback(std::function<void(bool)> callback, const QVRPropertyObservationTable::Guard &guard)
{
    m_callback = std::move(callback);
    m_guard = guard;
}

void QVRKVORelay::propertyChanged()
{
    if (!m_guard.alive()) {
        deleteLater();  // the observer is gone
        m_callback = nullptr;
        return;
    }
    if (m_callback)
        m_callback(false);
}
