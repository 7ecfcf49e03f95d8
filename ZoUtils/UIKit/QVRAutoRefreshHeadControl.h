#pragma once

// A header above the first row that asks its owner for earlier rows when
// the list has been scrolled to within 40 points of its top (lists with
// the newest row at the bottom). With nothing earlier it can show a view
// supplied by the owner.

#include "QVRRefreshControlProtocol.h"

#include <QPointer>
#include <QWidget>

class QVRActivityIndicatorView;
class QVRLoadWatchdog;

class QVRAutoRefreshHeadControl : public QWidget, public QVRRefreshControlProtocol {
    Q_OBJECT
public:
    explicit QVRAutoRefreshHeadControl(const QRect &frame = QRect(), QWidget *parent = nullptr);

    using QVRRefreshControlProtocol::scrollViewDidScroll;
    bool scrollViewDidScroll(const QVRScrollMetrics &scrollView) override;
    void loadFinish() override;
    bool loading() const override { return m_loading; }
    QVRRefreshControlDelegate *delegate() const override { return m_delegate; }
    void setDelegate(QVRRefreshControlDelegate *delegate) override { m_delegate = delegate; }

    bool hasMore() const { return m_hasMore; }
    // May be called from any thread; off the main thread the change is made
    // later on the main thread.
    void setHasMore(bool hasMore);
    QVRActivityIndicatorView *indicator() const { return m_indicator; }
    QWidget *nothingnessView() const { return m_nothingnessView; }
    QVRLoadWatchdog *watchdog() const { return m_watchdog; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyHasMore(bool hasMore);

    bool m_loading = false;
    bool m_hasMore = true;
    QVRActivityIndicatorView *m_indicator;
    QPointer<QWidget> m_nothingnessView;
    QVRRefreshControlDelegate *m_delegate = nullptr;
    QVRLoadWatchdog *m_watchdog;
};
