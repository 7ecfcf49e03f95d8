/*
 * Accepts any non-empty key and then reports state 0 through the main queue, after start()
 * returns.
 */
#include "MapManager.h"

#include "foundation/Dispatch.h"

bool MapManager::start(const QString &key, NetworkStateHandler handler)
{
    m_handler = std::move(handler);
    m_started = !key.isEmpty();
    if (m_started && m_handler) {
        NetworkStateHandler h = m_handler;
        dispatchMainAsync([h] { h(0); });
    }
    return m_started;
}
