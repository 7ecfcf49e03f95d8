#pragma once

// The background position reporter.

class LocationTrackerProtocol {
public:
    virtual ~LocationTrackerProtocol() = default;
    virtual void startLocationTracking() = 0;
    virtual void stopLocationTracking() = 0;
    // One report pass.
    virtual void updateLocationToServer() = 0;
};
