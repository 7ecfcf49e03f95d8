/*
 * Relays each accepted client connection to the upstream port over a socket of its own, with a
 * Link tying the two together until close() frees it. Client bytes go straight up; answer bytes
 * pass through answer(), which decides at the first of them whether the link is cut, stalled or
 * let through. Socket signals drive it all, so a slot may end a link while a loop is walking them.
 */
#include "CuttingProxy.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

CuttingProxy::CuttingProxy(quint16 upstreamPort, QObject *parent)
    : QObject(parent), m_upstreamPort(upstreamPort), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &CuttingProxy::accept);
}

CuttingProxy::~CuttingProxy()
{
    // close() takes the link out of m_links, so the loop walks a copy.
    const auto links = m_links.values();
    for (Link *link : links)
        close(link);
}

bool CuttingProxy::listen()
{
    // m_port is 0 the first time, which lets the system choose; later calls ask for that same
    // port, so baseUrl() holds across refuse().
    if (!m_server->listen(QHostAddress::LocalHost, m_port))
        return false;
    m_port = m_server->serverPort();
    return true;
}

QString CuttingProxy::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

void CuttingProxy::refuse(bool refused)
{
    if (refused)
        m_server->close();
    else if (!m_server->isListening())
        listen();
}

void CuttingProxy::cutWhen(std::function<bool()> cue)
{
    m_cut = std::move(cue);
}

void CuttingProxy::stallWhen(std::function<bool()> cue)
{
    m_stall = std::move(cue);
}

void CuttingProxy::clearStall()
{
    m_stall = nullptr;
    const auto links = m_links.values();
    for (Link *link : links) {
        if (!link->stalled)
            continue;
        link->stalled = false;
        if (link->client)
            link->client->write(link->held);
        link->held.clear();
        // The gateway may have finished while the answer was held. Its disconnect was not passed
        // on then, so the client is let go here, after the held bytes.
        if (link->client && (!link->upstream || link->upstream->state() == QAbstractSocket::UnconnectedState))
            link->client->disconnectFromHost();
    }
}

void CuttingProxy::dropClients()
{
    for (Link *link : std::as_const(m_links)) {
        if (!link->client)
            continue;
        // Disconnected first: abort() would otherwise signal, and close() would change m_links
        // during this loop and delete the link.
        link->client->disconnect(this);
        link->client->abort();
        link->client->deleteLater();
        link->client = nullptr;
        link->stalled = false;
        link->held.clear();
    }
}

void CuttingProxy::accept()
{
    while (QTcpSocket *client = m_server->nextPendingConnection()) {
        auto *link = new Link;
        link->client = client;
        link->upstream = new QTcpSocket(this);
        m_links.insert(link);
        connect(client, &QTcpSocket::readyRead, this, [link] {
            const QByteArray data = link->client->readAll();
            if (link->upstream && link->upstream->state() == QAbstractSocket::ConnectedState)
                link->upstream->write(data);
            else
                link->pending += data;
        });
        connect(client, &QTcpSocket::disconnected, this, [this, link] { close(link); });
        connect(link->upstream, &QTcpSocket::connected, this, [link] {
            link->upstream->write(link->pending);
            link->pending.clear();
        });
        connect(link->upstream, &QTcpSocket::readyRead, this, [this, link] { answer(link); });
        connect(link->upstream, &QTcpSocket::disconnected, this, [this, link] {
            if (!link->client)
                close(link);
            else if (!link->stalled)
                link->client->disconnectFromHost();
        });
        link->upstream->connectToHost(QHostAddress::LocalHost, m_upstreamPort);
    }
}

void CuttingProxy::answer(Link *link)
{
    const QByteArray data = link->upstream->readAll();
    if (!link->decided) {
        // The gateway answers only once it has handled the request.
        link->decided = true;
        if (m_cut && m_cut()) {
            ++m_cuts;
            close(link);
            return;
        }
        link->stalled = m_stall && m_stall();
    }
    if (link->stalled)
        link->held += data;
    else if (link->client)
        link->client->write(data);
}

void CuttingProxy::close(Link *link)
{
    // Removal comes first, so a second call for the same link does nothing.
    if (!m_links.remove(link))
        return;
    for (QTcpSocket *socket : {link->client.data(), link->upstream.data()}) {
        if (!socket)
            continue;
        // Keeps abort() from calling back into the link being closed. deleteLater(), because one
        // of the sockets may be the sender of the running signal.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    delete link;
}
