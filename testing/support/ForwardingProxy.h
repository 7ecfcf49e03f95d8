#pragma once

// A loopback stand-in for what lies between the client and the server: it
// forwards every request to the gateway and, on cue, cuts one request code
// where a real network does. The cut answers the client HTTP 504 (a front
// server that gave up waiting) or, held, never answers until the proxy
// stops, so that a process killed meanwhile never hears. stop() makes the
// port refuse connections; start() on the same port opens it again.
//
// Handlers run on the proxy's own threads; everything here may be called
// from any thread.

#include <QString>
#include <functional>
#include <memory>

class ForwardingProxy {
public:
    enum class Cut {
        BeforeServer,  // the server never gets the request
        AfterServer,   // the server takes it; its answer is lost
    };

    explicit ForwardingProxy(quint16 gatewayPort);
    ~ForwardingProxy();  // stops
    ForwardingProxy(const ForwardingProxy &) = delete;
    ForwardingProxy &operator=(const ForwardingProxy &) = delete;

    // port 0: a free port the first time, the same one after a stop().
    bool start(quint16 port = 0);
    // Wakes held requests (their connections close unanswered) and refuses
    // connections from now on.
    void stop();
    quint16 port() const;
    QString baseUrl() const;  // "http://127.0.0.1:PORT/"

    // The next `times` requests of the code are cut; held: no answer at all.
    void cut(int itype, Cut how, bool held = false, int times = 1);
    // Cut requests of the code so far.
    int cutCount(int itype) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
