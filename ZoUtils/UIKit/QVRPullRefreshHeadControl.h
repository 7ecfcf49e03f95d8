#pragma once

// Pull-to-refresh without a view of its own: it drives the shared
// indicator and asks its owner to refresh when the user lets go of the list
// pulled down by more than 80 points.

#include "QVRRefreshControlProtocol.h"

#include <QObject>
#include <QPointer>

class QVRLoadWatchdog;
class QVRRefreshIndicatorView;

class QVRPullRefreshHeadControl : public QObject, public QVRRefreshControlProtocol {
    Q_OBJECT
public:
    // The room above the list the indicator rests in while a refresh runs.
    static constexpr int kRestingSpace = 65;

    explicit QVRPullRefreshHeadControl(QObject *parent = nullptr);

    // The shared indicator, for the owner to add above its list.
    QVRRefreshIndicatorView *view() const;
    QVRRefreshIndicatorView *indicatorView() const;

    using QVRRefreshControlProtocol::scrollViewDidScroll;
    using QVRRefreshControlProtocol::scrollViewDidEndDragging;
    bool scrollViewDidScroll(const QVRScrollMetrics &scrollView) override;
    bool scrollViewDidEndDragging(const QVRScrollMetrics &scrollView) override;
    // Starts a refresh at once, whatever the offset.
    bool refresh();
    void loadFinish() override;
    bool loading() const override { return m_loading; }
    QVRRefreshControlDelegate *delegate() const override { return m_delegate; }
    void setDelegate(QVRRefreshControlDelegate *delegate) override { m_delegate = delegate; }
    QVRLoadWatchdog *watchdog() const { return m_watchdog; }

signals:
    // A refresh started or ended, for the owner to hold its list open.
    void loadingChanged(bool loading);

private:
    bool start();

    bool m_loading = false;
    QPointer<QVRRefreshIndicatorView> m_indicatorView;
    QVRRefreshControlDelegate *m_delegate = nullptr;
    QVRLoadWatchdog *m_watchdog;
};
