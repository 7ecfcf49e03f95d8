#pragma once

// The server's clock (request 1550). Every call sends a request of its own;
// nothing is cached.

#include <QVariant>

#include <functional>

class VNTimeCenter {
public:
    static constexpr int kServerTimeRequest = 1550;

    // Calls the block once on the main thread with the answer's object
    // untouched (milliseconds as a number or as text), or with an invalid
    // QVariant when the request failed or was refused as a duplicate.
    static void getServerTime(std::function<void(const QVariant &)> block);
};
