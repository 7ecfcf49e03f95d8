#pragma once

// The contract of the refresh controls: the owner forwards its scroll
// events, the control asks the owner to load, the owner ends the load.
// A load the owner never ends is ended after loadTimeoutMs() (the longest
// request time-out) with a log line, so a control never spins for good.

#include "QVRScrollMetrics.h"

class QVRRefreshControlDelegate;

class QVRRefreshControlProtocol {
public:
    static constexpr int kDefaultLoadTimeoutMs = 60000;

    virtual ~QVRRefreshControlProtocol() = default;

    virtual void loadFinish() = 0;
    virtual bool loading() const = 0;
    // The owner; not owned, it must outlive the control or be reset.
    virtual QVRRefreshControlDelegate *delegate() const = 0;
    virtual void setDelegate(QVRRefreshControlDelegate *delegate) = 0;

    // Whether the control acted on the event (for the starting events:
    // whether a load was started).
    virtual bool scrollViewDidScroll(const QVRScrollMetrics &scrollView)
    {
        (void)scrollView;
        return false;
    }
    virtual bool scrollViewDidEndDragging(const QVRScrollMetrics &scrollView)
    {
        (void)scrollView;
        return false;
    }
};
