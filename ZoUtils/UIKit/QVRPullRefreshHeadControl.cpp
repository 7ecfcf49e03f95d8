/*
 * Turns scroll events and direct calls into one refresh at a time. Both ways in lead to start(),
 * which sets the loading flag, spins the shared indicator, arms the watchdog and asks the delegate
 * to load. loadFinish() undoes this, called by the owner or by the watchdog.
 */
#include "QVRPullRefreshHeadControl.h"

#include "QVRLoadWatchdog.h"
#include "QVRRefreshControlDelegate.h"
#include "QVRRefreshIndicatorView.h"
#include "QVRScreen.h"

#include <utility>

QVRPullRefreshHeadControl::QVRPullRefreshHeadControl(QObject *parent)
    : QObject(parent)
    , m_indicatorView(QVRRefreshIndicatorView::sharedManagerWithFrame(QRect(QVRScreen::width() - 20, -15, 30, 30)))
    , m_watchdog(new QVRLoadWatchdog(QStringLiteral("pull refresh control"), [this] { loadFinish(); }, this))
{
}

bool QVRPullRefreshHeadControl::scrollViewDidScroll(const QVRScrollMetrics &scrollView)
{
    if (scrollView.contentOffsetY > 0 || m_loading)
        return false;
    if (m_indicatorView)
        m_indicatorView->followScrollViewDidScroll(scrollView.contentOffsetY);
    return true;
}

bool QVRPullRefreshHeadControl::scrollViewDidEndDragging(const QVRScrollMetrics &scrollView)
{
    // Strictly beyond: letting go at -80 does nothing, at -81 it starts a refresh.
    if (!(scrollView.contentOffsetY < -80))
        return false;
    return start();
}

bool QVRPullRefreshHeadControl::refresh()
{
    return start();
}

bool QVRPullRefreshHeadControl::start()
{
    if (m_loading || !m_delegate)
        return false;
    // Set before any call out, so a slot or delegate that asks for another refresh meanwhile is
    // refused.
    m_loading = true;
    if (m_indicatorView)
        m_indicatorView->startAnimating();
    m_watchdog->start();
    // A slot of loadingChanged may delete this control; no member may be touched after the signal
    // until the guard is checked.
    QPointer<QVRPullRefreshHeadControl> guard(this);
    emit loadingChanged(true);
    if (!guard)
        return false;
    // Tested a second time because a slot may have cleared the delegate.
    if (m_delegate)
        m_delegate->refreshControlBeginLoad(this);
    return true;
}

void QVRPullRefreshHeadControl::loadFinish()
{
    // Taking the old value makes a repeated call harmless to listeners: the end is signalled once
    // per load.
    const bool was = std::exchange(m_loading, false);
    m_watchdog->stop();
    if (m_indicatorView)
        m_indicatorView->stopAnimating();
    if (was)
        emit loadingChanged(false);
}

QVRRefreshIndicatorView *QVRPullRefreshHeadControl::view() const
{
    return m_indicatorView;
}

QVRRefreshIndicatorView *QVRPullRefreshHeadControl::indicatorView() const
{
    return m_indicatorView;
}
