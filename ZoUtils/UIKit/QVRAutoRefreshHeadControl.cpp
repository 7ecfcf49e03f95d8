/*
 * Starts one load of earlier rows when the list nears its top, and swaps the spinner for the
 * owner's view when none are left. loadFinish ends a load and is also the watchdog's callback.
 */
#include "QVRAutoRefreshHeadControl.h"

#include "QVRActivityIndicatorView.h"
#include "QVRLoadWatchdog.h"
#include "QVRRefreshControlDelegate.h"

#include <QThread>

QVRAutoRefreshHeadControl::QVRAutoRefreshHeadControl(const QRect &frame, QWidget *parent)
    : QWidget(parent)
    , m_indicator(new QVRActivityIndicatorView(this))
    , m_watchdog(new QVRLoadWatchdog(QStringLiteral("head refresh control"), [this] { loadFinish(); }, this))
{
    setGeometry(frame);
    m_indicator->move(width() / 2 - 10, height() / 2 - 10);
}

void QVRAutoRefreshHeadControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_indicator->move(width() / 2 - 10, height() / 2 - 10);
}

bool QVRAutoRefreshHeadControl::scrollViewDidScroll(const QVRScrollMetrics &scrollView)
{
    // An offset of 39 can start a load, 40 cannot.
    if (!(scrollView.contentOffsetY < 40))
        return false;
    if (!m_hasMore || m_loading || !m_delegate)
        return false;
    // Must come before the delegate call, which may scroll the list or finish the load at once.
    m_loading = true;
    m_indicator->startAnimating();
    m_watchdog->start();
    m_delegate->refreshControlBeginLoad(this);
    return true;
}

void QVRAutoRefreshHeadControl::loadFinish()
{
    m_loading = false;
    m_watchdog->stop();
    m_indicator->stopAnimating();
}

void QVRAutoRefreshHeadControl::setHasMore(bool hasMore)
{
    if (QThread::currentThread() == thread()) {
        applyHasMore(hasMore);
        return;
    }
    // The queued call runs after this method has returned, so it checks that the control still
    // exists.
    QPointer<QVRAutoRefreshHeadControl> guard(this);
    QMetaObject::invokeMethod(this, [guard, hasMore] {
        if (guard)
            guard->applyHasMore(hasMore);
    }, Qt::QueuedConnection);
}

void QVRAutoRefreshHeadControl::applyHasMore(bool hasMore)
{
    m_hasMore = hasMore;
    if (hasMore) {
        if (m_nothingnessView)
            m_nothingnessView->hide();
        return;
    }
    m_indicator->stopAnimating();
    // The owner is asked until it supplies a view, which is then kept and reused. If that view is
    // destroyed, the QPointer turns null and the owner is asked again.
    if (!m_nothingnessView && m_delegate) {
        if (QWidget *view = m_delegate->refreshControlNothingnessView(this)) {
            m_nothingnessView = view;
            view->setParent(this);
            // Centred in the control itself.
            view->move((width() - view->width()) / 2, (height() - view->height()) / 2);
        }
    }
    // setParent hides a widget, so the view has to be shown after it is adopted.
    if (m_nothingnessView)
        m_nothingnessView->show();
}
