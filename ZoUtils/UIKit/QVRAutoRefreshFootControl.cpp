/*
 * Starts one page load when the list nears its bottom and shows a spinner with a text while it
 * runs. A load begins in scrollViewDidScroll and lasts until loadFinish, which the watchdog also
 * holds as its callback.
 */
#include "QVRAutoRefreshFootControl.h"

#include "QVRActivityIndicatorView.h"
#include "QVRLoadWatchdog.h"
#include "QVRRefreshControlDelegate.h"
#include "QVRScreen.h"
#include "ui/UIStyle.h"

#include <QLabel>

QVRAutoRefreshFootControl::QVRAutoRefreshFootControl(const QRect &frame, QWidget *parent)
    : QWidget(parent)
    , m_indicator(new QVRActivityIndicatorView(this))
    , m_loadText(new QLabel(QStringLiteral("正在加载..."), this))
    , m_watchdog(new QVRLoadWatchdog(QStringLiteral("footer refresh control"), [this] { loadFinish(); }, this))
{
    m_loadText->setFont(UIStyle::font(14));
    QPalette palette = m_loadText->palette();
    palette.setColor(QPalette::WindowText, QColor(Qt::gray));
    m_loadText->setPalette(palette);
    m_loadText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_loadText->setAttribute(Qt::WA_TranslucentBackground);
    m_loadText->hide();
    setGeometry(frame);
    // At creation the row is centred on the screen's width.
    layoutForWidth(QVRScreen::width());
}

void QVRAutoRefreshFootControl::layoutForWidth(int width)
{
    // Spinner and label as on a 320-point row centred in the control.
    const int d = (width - 320) / 2;
    // A width of 420 gives d = 50, so the spinner sits at 170 and the label at 195.
    m_indicator->setGeometry(d + 120, (height() - 20) / 2, 20, 20);
    m_loadText->setGeometry(d + 145, 0, 100, height());
}

void QVRAutoRefreshFootControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutForWidth(width());
}

bool QVRAutoRefreshFootControl::scrollViewDidScroll(const QVRScrollMetrics &scrollView)
{
    // With content 1000 high in a frame of 400, offsets from 580 on count as near the bottom.
    if (scrollView.contentOffsetY < scrollView.contentHeight - scrollView.frameHeight - 20)
        return false;
    if (!m_hasMore || m_loading || !m_delegate)
        return false;
    // Set before the delegate is called, so a scroll report during that call cannot start a second
    // load, and a loadFinish made inside it is not overwritten afterwards.
    m_loading = true;
    m_indicator->startAnimating();
    m_loadText->show();
    m_watchdog->start();
    m_delegate->refreshControlBeginLoad(this);
    return true;
}

void QVRAutoRefreshFootControl::loadFinish()
{
    m_loading = false;
    m_watchdog->stop();
    m_indicator->stopAnimating();
    m_loadText->hide();
}
