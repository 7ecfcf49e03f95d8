#pragma once

// The fake gateway as the run command starts it: the zo8-gateway program of
// the same build folder with the seeded world, as a child process that ends
// with this one.

#include <QObject>
#include <QString>

class QProcess;

class MonkeyGateway : public QObject {
    Q_OBJECT
public:
    explicit MonkeyGateway(QObject *parent = nullptr);
    ~MonkeyGateway() override;

    // Starts it on the port (0: any free one) and waits for its address.
    bool start(int port, QString *error);
    // "http://127.0.0.1:<port>/"
    QString baseUrl() const { return m_baseUrl; }
    bool isRunning() const;
    // Ends it and waits until it has ended: its exit status, -1 when it
    // had to be killed or crashed.
    int stop();
    // Requests it answered so far (its request lines).
    int requests() const { return m_requests; }

private:
    static QString program();

    QProcess *m_process;
    QString m_baseUrl;
    int m_requests = 0;
};
