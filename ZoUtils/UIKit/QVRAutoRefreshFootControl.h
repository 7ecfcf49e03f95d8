#pragma once

// A footer under the last row that asks its owner for the next page when
// the list has been scrolled to within 20 points of its bottom.

#include "QVRRefreshControlProtocol.h"

#include <QWidget>

class QLabel;
class QVRActivityIndicatorView;
class QVRLoadWatchdog;

class QVRAutoRefreshFootControl : public QWidget, public QVRRefreshControlProtocol {
    Q_OBJECT
public:
    explicit QVRAutoRefreshFootControl(const QRect &frame = QRect(), QWidget *parent = nullptr);

    using QVRRefreshControlProtocol::scrollViewDidScroll;
    bool scrollViewDidScroll(const QVRScrollMetrics &scrollView) override;
    void loadFinish() override;
    bool loading() const override { return m_loading; }
    QVRRefreshControlDelegate *delegate() const override { return m_delegate; }
    void setDelegate(QVRRefreshControlDelegate *delegate) override { m_delegate = delegate; }

    // Whether another page may exist; changes nothing on screen.
    bool hasMore() const { return m_hasMore; }
    void setHasMore(bool hasMore) { m_hasMore = hasMore; }
    QVRActivityIndicatorView *indicator() const { return m_indicator; }
    QLabel *loadText() const { return m_loadText; }
    QVRLoadWatchdog *watchdog() const { return m_watchdog; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutForWidth(int width);

    bool m_loading = false;
    bool m_hasMore = true;
    QVRActivityIndicatorView *m_indicator;
    QLabel *m_loadText;
    QVRRefreshControlDelegate *m_delegate = nullptr;
    QVRLoadWatchdog *m_watchdog;
};
