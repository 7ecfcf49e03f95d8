/*
 * Runs a single-shot timer from start() until stop(); if the time runs out first, it logs the
 * control's name and calls the end callback.
 */
#include "QVRLoadWatchdog.h"

#include "QVRRefreshControlProtocol.h"
#include "foundation/Log.h"

#include <QTimer>

QVRLoadWatchdog::QVRLoadWatchdog(const QString &controlName, std::function<void()> end, QObject *parent)
    : QObject(parent)
    , m_name(controlName)
    , m_end(std::move(end))
    , m_timer(new QTimer(this))
    , m_timeoutMs(QVRRefreshControlProtocol::kDefaultLoadTimeoutMs)
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        Log::warning(QStringLiteral("%1: the owner did not end its load within %2 ms; ending it")
                         .arg(m_name)
                         .arg(m_timeoutMs));
        if (m_end)
            m_end();
    });
}

void QVRLoadWatchdog::start()
{
    // Starting again while it runs begins the full time anew, and a changed time-out takes effect
    // here.
    m_timer->start(m_timeoutMs);
}

void QVRLoadWatchdog::stop()
{
    m_timer->stop();
}
