#pragma once

// Fails the run when the main thread stops answering: a timer on the main
// thread beats every 100 ms, and a thread of its own checks that the last
// beat is younger than the limit.

#include <QObject>

#include <atomic>
#include <thread>

class QTimer;

class MonkeyWatchdog : public QObject {
    Q_OBJECT
public:
    explicit MonkeyWatchdog(int limitMs, QObject *parent = nullptr);
    ~MonkeyWatchdog() override;

    void start();

private:
    static qint64 nowMs();
    void watch();

    int m_limitMs;
    QTimer *m_beat;
    std::atomic<qint64> m_lastBeat{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
