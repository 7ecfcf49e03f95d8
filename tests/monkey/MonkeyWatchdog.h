#pragma once

// Fails the run when the main thread stops answering: a timer on the main
// thread beats every 100 ms, and a thread of its own checks that the last
// beat is younger than the limit. Time the main thread spent ready to run
// but waiting for a core (a loaded machine: the test command runs many
// programs at once) is not counted; time it computed or waited for a disk
// or a lock is. On a stall the main thread is made to print where it is
// before the run fails.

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
    // The run's end waits for the gateway and background work: not timed.
    void stop();

private:
    static qint64 nowMs();
    // Milliseconds the main thread has waited for a core so far; 0 where
    // the system does not tell.
    qint64 mainWaitedForCoreMs() const;
    // The stalled main thread's state, system call and kernel stack.
    QString mainKernelSide() const;
    void watch();

    int m_limitMs;
    QTimer *m_beat;
    std::atomic<qint64> m_lastBeat{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    pthread_t m_mainThread{};
    int m_mainTid = 0;
};
