#pragma once

// The map platform's manager: started once with the application key. The
// local map draws on a plain projected canvas and needs no service; the key
// is only checked for presence.

#include <QString>
#include <functional>

class MapManager {
public:
    // Told of the platform's network state (0: connected).
    using NetworkStateHandler = std::function<void(int state)>;

    bool start(const QString &key, NetworkStateHandler handler);
    bool isStarted() const { return m_started; }

private:
    bool m_started = false;
    NetworkStateHandler m_handler;
};
