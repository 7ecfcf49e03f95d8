#include "PelmoSingleInstance.h"

#include "foundation/Log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

PelmoSingleInstance::PelmoSingleInstance(const QString &dataRoot, QObject *parent)
    : QObject(parent), m_name(serverNameForDataRoot(dataRoot))
{
}

PelmoSingleInstance::~PelmoSingleInstance()
{
    // Closing removes the socket file.
    if (m_server)
        m_server->close();
}

QString PelmoSingleInstance::serverNameForDataRoot(const QString &dataRoot)
{
    const QString root = QDir::cleanPath(QDir(dataRoot).absolutePath());
    // A Unix socket path holds at most 107 bytes.
    const QString inRoot = root + QStringLiteral("/zo8.socket");
    if (inRoot.toUtf8().size() < 100)
        return inRoot;
    const QByteArray digest = QCryptographicHash::hash(root.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("zo8-") + QString::fromLatin1(digest);
}

bool PelmoSingleInstance::sendToRunning(const QStringList &urls, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray message;
    for (const QString &url : urls) {
        QString line = url;
        line.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
        message += line.toUtf8() + '\n';
    }
    // An empty line ends the message.
    message += '\n';
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    socket.waitForReadyRead(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool PelmoSingleInstance::listen(std::function<void(const QStringList &)> handler)
{
    m_handler = std::move(handler);
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
    }
    if (!m_server->listen(m_name)) {
        // A socket left by a client that died: nobody answers on it.
        QLocalSocket probe;
        probe.connectToServer(m_name);
        if (probe.waitForConnected(500))
            return false;
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name)) {
            Log::warning(QStringLiteral("single instance: cannot listen (%1)").arg(m_server->errorString()));
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                QByteArray buffer = socket->property("zo8Buffer").toByteArray() + socket->readAll();
                if (buffer.size() > kMaxMessageBytes) {
                    Log::warning(QStringLiteral("single instance: message too long; dropped"));
                    socket->abort();
                    return;
                }
                const qsizetype end = buffer.indexOf("\n\n");
                if (end < 0 && buffer != "\n") {
                    socket->setProperty("zo8Buffer", buffer);
                    return;
                }
                QStringList urls;
                const QList<QByteArray> lines = buffer.left(qMax<qsizetype>(end, 0)).split('\n');
                for (const QByteArray &line : lines)
                    if (!line.trimmed().isEmpty())
                        urls.append(QString::fromUtf8(line.trimmed()));
                socket->setProperty("zo8Buffer", QByteArray());
                socket->write("ok\n");
                socket->flush();
                if (m_handler)
                    m_handler(urls);
            });
        }
    });
    return true;
}
