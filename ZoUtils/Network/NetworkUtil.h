#pragma once

// The network test every network entry runs first, from Qt's network
// information. Where the platform gives no answer the network counts as
// reachable.

#include <functional>

class NetworkUtil {
public:
    // True unless the platform reports the network as disconnected.
    static bool getNetworkStatue();
    // 0 none, 1 Wi-Fi, 2 mobile network.
    static int networkType();

    // Tests replace the platform's answer; an empty function restores it.
    static void setStatusOverride(std::function<bool()> status);
};
