#pragma once

// A thread of its own with its own QNetworkAccessManager. The HTTP client
// runs every transfer here; asynchronous and synchronous requests use two
// separate threads so that a synchronous request made from a pre-completion
// block (which runs on the asynchronous thread) cannot wait for itself.

#include <QObject>
#include <functional>

class QNetworkAccessManager;
class QThread;

class QVRNetworkThread {
public:
    static QVRNetworkThread &shared();
    static QVRNetworkThread &synchronous();

    // Runs `work` on the thread with its manager; false when the thread is
    // gone (the application is shutting down).
    bool post(std::function<void(QNetworkAccessManager &manager)> work);
    bool isCurrent() const;
    QThread *thread() const;
    // True once the application has begun to shut the threads down.
    static bool stopped();

private:
    explicit QVRNetworkThread(const char *name);
    ~QVRNetworkThread() = delete;  // lives for the process; stopped at application exit

    QThread *m_thread = nullptr;
    QObject *m_context = nullptr;           // lives in m_thread
    QNetworkAccessManager *m_manager = nullptr;  // lives in m_thread
};
