#pragma once

// Ends a refresh control's load that its owner never ended: after the
// time-out it logs and calls the given end.

#include <QObject>
#include <QString>
#include <functional>

class QTimer;

class QVRLoadWatchdog : public QObject {
    Q_OBJECT
public:
    QVRLoadWatchdog(const QString &controlName, std::function<void()> end, QObject *parent);

    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    void start();
    void stop();

private:
    QString m_name;
    std::function<void()> m_end;
    QTimer *m_timer;
    int m_timeoutMs;
};
