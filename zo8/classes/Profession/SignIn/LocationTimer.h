#pragma once

// A one-shot timer of the location tracker. The tracker makes its timers
// through a factory so that tests run them on a clock of their own.

#include <functional>
#include <memory>

class QTimer;

class LocationTimer {
public:
    using Factory = std::function<std::shared_ptr<LocationTimer>(int ms, std::function<void()> fire)>;

    virtual ~LocationTimer();
    virtual void invalidate() = 0;

    // A scheduled single-shot timer on the main thread (the factory's, or Qt's).
    static std::shared_ptr<LocationTimer> scheduled(int ms, std::function<void()> fire);
    // An empty factory restores Qt's timers.
    static void setFactory(Factory factory);
};
