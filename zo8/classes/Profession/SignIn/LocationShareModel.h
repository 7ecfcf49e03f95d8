#pragma once

// What every location tracker of the process shares: the pending 60-second
// restart and 10-second stop timers and the background-task manager in use.

#include <memory>

class BackgroundTaskManager;
class LocationTimer;

class LocationShareModel {
public:
    static LocationShareModel &sharedModel();

    std::shared_ptr<LocationTimer> timer;
    std::shared_ptr<LocationTimer> delay10Seconds;
    BackgroundTaskManager *bgTask = nullptr;

private:
    LocationShareModel() = default;
};
