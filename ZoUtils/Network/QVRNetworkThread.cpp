/*
 * Runs an event loop on a separate thread and queues work to it through a context object that
 * lives there. The network manager is created, used and deleted on that thread. Each instance
 * joins a global list, which a routine run at application exit walks to quit and join the threads.
 */
#include "Network/QVRNetworkThread.h"

#include <QCoreApplication>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QSemaphore>
#include <QThread>

#include <atomic>

namespace {
QMutex g_lock;
QList<QVRNetworkThread *> g_threads;
std::atomic<bool> g_stopped{false};

void stopAll()
{
    // Set before any loop quits, so post() refuses new work from here on.
    g_stopped = true;
    QList<QVRNetworkThread *> threads;
    {
        // Copied so that the waits below run without g_lock, which a constructor on another thread
        // may need.
        QMutexLocker locker(&g_lock);
        threads = g_threads;
    }
    for (QVRNetworkThread *t : threads) {
        t->thread()->quit();
        t->thread()->wait();
    }
}
}  // namespace

QVRNetworkThread::QVRNetworkThread(const char *name)
{
    m_thread = new QThread;
    m_thread->setObjectName(QString::fromLatin1(name));
    m_context = new QObject;
    m_context->moveToThread(m_thread);
    QSemaphore ready;
    // started is emitted on the new thread, so the direct connection creates the manager there.
    // Capturing the local semaphore by reference holds because the constructor blocks in acquire()
    // until the release.
    QObject::connect(m_thread, &QThread::started, m_context, [this, &ready] {
        m_manager = new QNetworkAccessManager;
        // Redirects stay on the same scheme or go up to https.
        m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        ready.release();
    }, Qt::DirectConnection);
    QObject::connect(m_thread, &QThread::finished, m_context, [this] {
        delete m_manager;
        m_manager = nullptr;
        delete m_context;
        m_context = nullptr;
    }, Qt::DirectConnection);
    m_thread->start();
    ready.acquire();
    {
        QMutexLocker locker(&g_lock);
        const bool first = g_threads.isEmpty();
        g_threads.append(this);
        if (first)
            qAddPostRoutine(stopAll);
    }
}

QVRNetworkThread &QVRNetworkThread::shared()
{
    static QVRNetworkThread *thread = new QVRNetworkThread("QVRNetworkThread");
    return *thread;
}

QVRNetworkThread &QVRNetworkThread::synchronous()
{
    static QVRNetworkThread *thread = new QVRNetworkThread("QVRNetworkThreadSync");
    return *thread;
}

bool QVRNetworkThread::post(std::function<void(QNetworkAccessManager &)> work)
{
    if (g_stopped || !m_context)
        return false;
    // Queued even when called on the thread itself; true means queued, not yet run.
    return QMetaObject::invokeMethod(m_context, [this, work = std::move(work)] {
        if (m_manager)
            work(*m_manager);
    }, Qt::QueuedConnection);
}

bool QVRNetworkThread::isCurrent() const { return QThread::currentThread() == m_thread; }

QThread *QVRNetworkThread::thread() const { return m_thread; }

bool QVRNetworkThread::stopped() { return g_stopped; }
