#pragma once

// A forwarding stand-in between the client and the fake gateway, run on the
// calling thread's event loop, that breaks the road on cue:
//   refuse  the port stops listening: a connection is refused outright, as
//           when the gateway's process is away
//   cut     a request whose answer comes while the cue holds reaches the
//           gateway, but both sides of the connection are dropped before
//           the answer goes on: the server has it, the client never hears
//   stall   the answer is held back until clearStall() or the client gives
//           up (its time-out)
// Each connection carries one request (the client keeps none open).

#include <QSet>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QTcpServer;
class QTcpSocket;

class CuttingProxy : public QObject {
public:
    explicit CuttingProxy(quint16 upstreamPort, QObject *parent = nullptr);
    ~CuttingProxy() override;

    bool listen();
    quint16 port() const { return m_port; }
    QString baseUrl() const;  // "http://127.0.0.1:PORT/"

    // Stops listening (refused) or listens again on the same port.
    void refuse(bool refused);
    // Cuts the answers that arrive while `cue` holds (null: none), each
    // time; `cutCount` counts them.
    void cutWhen(std::function<bool()> cue);
    void stallWhen(std::function<bool()> cue);
    void clearStall();
    // Drops the client's side of every open connection, as when the
    // client's process ends; the gateway still handles what it was sent.
    void dropClients();
    int cutCount() const { return m_cuts; }

private:
    struct Link {
        QPointer<QTcpSocket> client;
        QPointer<QTcpSocket> upstream;
        QByteArray pending;  // from the client before the gateway connected
        bool decided = false;
        bool stalled = false;
        QByteArray held;
    };
    void accept();
    void answer(Link *link);
    void close(Link *link);

    quint16 m_upstreamPort;
    quint16 m_port = 0;
    QTcpServer *m_server;
    std::function<bool()> m_cut;
    std::function<bool()> m_stall;
    QSet<Link *> m_links;
    int m_cuts = 0;
};
