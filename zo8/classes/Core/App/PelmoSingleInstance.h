#pragma once

// One running client per data root: a second start hands its URLs (files to
// send, payment returns, share and login callbacks) to the running client
// over a local socket and ends. The socket lives in the data root (a
// digest-named socket in the temporary folder only when the root's path is
// too long for a socket), so clients with different data roots run side by
// side; it is removed when the running client ends.

#include <QObject>
#include <QStringList>
#include <functional>

class QLocalServer;

class PelmoSingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxMessageBytes = 64 * 1024;

    explicit PelmoSingleInstance(const QString &dataRoot, QObject *parent = nullptr);
    ~PelmoSingleInstance() override;

    static QString serverNameForDataRoot(const QString &dataRoot);
    QString serverName() const { return m_name; }

    // Hands the URLs to a running client; false when none answers.
    bool sendToRunning(const QStringList &urls, int timeoutMs = 2000) const;
    // Starts answering later starts; each message's URLs go to the handler
    // (an empty list: the later start only asked to be shown).
    bool listen(std::function<void(const QStringList &urls)> handler);

private:
    QString m_name;
    QLocalServer *m_server = nullptr;
    std::function<void(const QStringList &)> m_handler;
};
