#pragma once

// One current-location request: waits for a fix, reverse-geocodes it when
// the network is reachable, and reports through its callback. Kept alive by
// the class-wide list until it has answered.

#include "NSMapUtil.h"

#include <memory>

class QVRMapLocationOpeation : public std::enable_shared_from_this<QVRMapLocationOpeation> {
public:
    static std::shared_ptr<QVRMapLocationOpeation> create();
    void getLocation(NSMapUtil::LocationCallback callback);

    bool finish() const { return m_finish; }
    // Waiting operations.
    static int waitingCount();

private:
    QVRMapLocationOpeation() = default;
    void onFix(const MapLocationFix &fix);
    void onTimeout();
    void leave();

    bool m_finish = false;
    std::shared_ptr<MapLocationSource> m_service;
    NSMapUtil::LocationCallback m_callback;
};
