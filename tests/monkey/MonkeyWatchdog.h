#pragma once

// Fails the run when the main thread stops answering: a timer on the main
// thread beats every 100 ms, and a thread of its own checks that the last
// beat is younger than the limit. On a stall the main thread is made to
// print where it is before the run fails.

#include <QObject>

#include <atomic>
#include <pthread.h>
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
    pthread_t m_mainThread{};
};
