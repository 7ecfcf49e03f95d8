#pragma once

// Starting and stopping a loopback HTTP server on a thread of its own, as
// the fake gateway and the forwarding proxy do.

#include <httplib.h>

#include <chrono>
#include <thread>

namespace LoopbackHttp {

inline void stop(httplib::Server &server, std::thread &thread)
{
    server.stop();
    if (thread.joinable())
        thread.join();
}

// Binds 127.0.0.1 (a free port for 0) and listens on `thread`; the port
// bound, or 0 when it could not listen.
inline int listen(httplib::Server &server, int port, std::thread &thread)
{
    const int bound = port == 0 ? server.bind_to_any_port("127.0.0.1")
                                : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0)
        return 0;
    httplib::Server *raw = &server;
    thread = std::thread([raw] { raw->listen_after_bind(); });
    // stop() only reaches a server that is already listening.
    for (int i = 0; i < 5000 && !raw->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (raw->is_running())
        return bound;
    stop(server, thread);
    return 0;
}

}  // namespace LoopbackHttp
