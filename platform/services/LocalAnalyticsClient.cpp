/*
 * Counts events by name in a hash, with one mutex guarding all the fields, so calls may come from
 * different threads. Events count only after startWithAppKey() has accepted a key.
 */
#include "LocalAnalyticsClient.h"

#include "foundation/Log.h"

bool LocalAnalyticsClient::startWithAppKey(const QString &appKey, const QString &channel)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A later call with an empty key stops the counting again; the counts so far stay.
    m_started = !appKey.isEmpty();
    m_channel = channel;
    return m_started;
}

void LocalAnalyticsClient::setAppVersion(qint64 version)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_version = version;
}

void LocalAnalyticsClient::setLogEnabled(bool enabled)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_log = enabled;
}

void LocalAnalyticsClient::event(const QString &name)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_started)
        return;
    ++m_events[name];
    // The lock is held here and is not recursive, so logging must not call back into this client.
    if (m_log)
        Log::debug(QStringLiteral("analytics event %1").arg(name));
}

bool LocalAnalyticsClient::isStarted() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_started;
}

QString LocalAnalyticsClient::channel() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_channel;
}

qint64 LocalAnalyticsClient::appVersion() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_version;
}

int LocalAnalyticsClient::eventCount(const QString &name) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // An unknown name gives 0 and adds no entry.
    return m_events.value(name);
}
