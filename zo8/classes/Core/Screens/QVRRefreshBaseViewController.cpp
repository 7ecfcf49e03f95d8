/*
 * Runs a list with pull-to-refresh at the top and automatic paging at the bottom. Scroll events
 * become metrics and go to the header first, then the footer; either control starts a load through
 * refreshControlBeginLoad. That picks the loader, and the loader's completion sets whether more
 * pages exist and ends the loading state. The pull indicator is one widget shared between list
 * screens, so each screen takes it when it loads or appears and gives it up when destroyed.
 * Subclasses supply the loaders, the next key and the rows.
 */
#include "QVRRefreshBaseViewController.h"

#include "Network/NetworkUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "UIKit/QVRScreen.h"

#include "ui/TableViewCell.h"

#include <QPointer>

QVRRefreshBaseViewController::QVRRefreshBaseViewController(QWidget *parent)
    : BaseViewController(parent), m_tableView(new TableView(TableView::Style::Plain, this))
{
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

QVRRefreshBaseViewController::~QVRRefreshBaseViewController()
{
    // The indicator is shared by every list screen: it must outlive this one.
    if (m_headView && m_headView->view() && m_headView->view()->parent() == m_tableView->pullSpace()) {
        // Reached only while the indicator still sits in this table; another screen may have taken
        // it since. Detaching it saves it from being deleted along with the pull space.
        m_headView->view()->hide();
        m_headView->view()->setParent(nullptr);
    }
    if (m_headView)
        m_headView->setDelegate(nullptr);
    if (m_footView)
        m_footView->setDelegate(nullptr);
    // The table outlives this body as a child widget, so it must not keep pointers to the screen.
    m_tableView->setDataSource(nullptr);
    m_tableView->setDelegate(nullptr);
}

QVRAutoRefreshFootControl *QVRRefreshBaseViewController::footView() const
{
    return m_footView;
}

void QVRRefreshBaseViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_headView = new QVRPullRefreshHeadControl(this);
    // While a refresh runs the list keeps the indicator's room open.
    connect(m_headView, &QVRPullRefreshHeadControl::loadingChanged, this, [this](bool loading) {
        // The inset goes back to 0 when loading ends, which closes the gap again.
        m_tableView->setContentInsetTop(loading ? QVRPullRefreshHeadControl::kRestingSpace : 0);
    });
    adoptIndicator();
    m_headView->setDelegate(this);
    m_headView->loadFinish();
    m_footView = new QVRAutoRefreshFootControl(QRect(0, 0, QVRScreen::width(), 40));
    m_tableView->setTableFooterView(m_footView);
    m_footView->setDelegate(this);
}

void QVRRefreshBaseViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // Another list may have taken the shared indicator while this one was covered, so it is
    // fetched back on every appearance.
    adoptIndicator();
}

void QVRRefreshBaseViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    m_tableView->setGeometry(rect());
}

void QVRRefreshBaseViewController::adoptIndicator()
{
    // Null until viewDidLoad has made the header; there is nothing to adopt then.
    QWidget *indicator = m_headView ? m_headView->view() : nullptr;
    if (!indicator)
        return;
    QWidget *space = m_tableView->pullSpace();
    if (indicator->parent() != space)
        indicator->setParent(space);
    // Changing a widget's parent hides it, so it has to be shown again.
    indicator->show();
    indicator->raise();
}

// ---------------------------------------------------------------- paging

void QVRRefreshBaseViewController::loadDataFromService(const QVariant &nextId, Completion complete)
{
    // An override must run the completion in the end, also on failure: nothing else here ends the
    // loading state of the control that asked. An invalid variant will do for a failure and counts
    // as no records.
    Q_UNUSED(nextId) Q_UNUSED(complete)
}

void QVRRefreshBaseViewController::loadDataFromDB(const QVariant &nextId, Completion complete)
{
    Q_UNUSED(nextId) Q_UNUSED(complete)
}

QVariant QVRRefreshBaseViewController::nextId()
{
    // With this default the footer never loads a page, because an invalid key ends its request at
    // once.
    return {};
}

bool QVRRefreshBaseViewController::hasRecords(const QVariant &records)
{
    // Only these two list types are counted. A variant holding any other type, even a filled list,
    // is treated as empty.
    switch (records.metaType().id()) {
    case QMetaType::QVariantList:
        return !records.toList().isEmpty();
    case QMetaType::QStringList:
        return !records.toStringList().isEmpty();
    default:
        return false;
    }
}

bool QVRRefreshBaseViewController::mayHaveMore(const QVariant &records) const
{
    if (!hasRecords(records))
        return false;
    // A full page suggests another one. With a page size of 20, 20 records give true and 19 give
    // false; if the data ends exactly on a full page, one more request finds that out. A size of
    // zero or less turns the count off, and any non-empty page means more.
    const int size = pageSize();
    if (size <= 0)
        return true;
    const qsizetype count = records.metaType().id() == QMetaType::QStringList ? records.toStringList().size()
                                                                               : records.toList().size();
    return count >= size;
}

void QVRRefreshBaseViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    // The answer may arrive after the screen is gone, so the completions hold a guarded pointer
    // and do nothing once it is null.
    QPointer<QVRRefreshBaseViewController> self(this);
    // The cast gives the address of the protocol base, which can differ from that of the control
    // itself, so like is compared with like. The check of control first stops a null argument from
    // matching a header not yet made.
    if (control && control == static_cast<QVRRefreshControlProtocol *>(m_headView)) {
        loadDataFromService(QVariant(), [self](const QVariant &records) {
            if (!self)
                return;
            // A refresh starts paging over: a full first page lets the footer load again after it
            // had reached the end, while an empty answer switches it off.
            if (self->m_footView)
                self->m_footView->setHasMore(self->mayHaveMore(records));
            self->m_headView->loadFinish();
        });
        return;
    }
    if (control && control == static_cast<QVRRefreshControlProtocol *>(m_footView.data())) {
        const QVariant key = nextId();
        if (!key.isValid() || key.isNull()) {
            // Without a key there is no request, yet the footer has already begun loading and must
            // be released. Its has-more state stays as it was.
            m_footView->loadFinish();
            return;
        }
        Completion complete = [self](const QVariant &records) {
            if (!self || !self->m_footView)
                return;
            // The state is set before loading ends, so the footer already knows whether to go on
            // when it becomes idle.
            self->m_footView->setHasMore(self->mayHaveMore(records));
            self->m_footView->loadFinish();
        };
        // Offline, further pages come from the database with the same key and completion. A
        // refresh from the header has no such choice and goes to the service.
        if (NetworkUtil::getNetworkStatue())
            loadDataFromService(key, std::move(complete));
        else
            loadDataFromDB(key, std::move(complete));
    }
}

// ---------------------------------------------------------------- scrolling

QVRScrollMetrics QVRRefreshBaseViewController::metrics() const
{
    return QVRScrollMetrics::from(m_tableView);
}

void QVRRefreshBaseViewController::scrollViewDidScroll(const QVRScrollMetrics &metrics)
{
    // When the header returns true it has claimed the movement, and the footer doesn't see it; one
    // scroll event thus can't drive both.
    if (m_headView && m_headView->scrollViewDidScroll(metrics))
        return;
    if (m_footView)
        m_footView->scrollViewDidScroll(metrics);
}

void QVRRefreshBaseViewController::scrollViewDidEndDragging(const QVRScrollMetrics &metrics, bool willDecelerate)
{
    Q_UNUSED(willDecelerate)
    if (m_headView)
        m_headView->scrollViewDidEndDragging(metrics);
}

void QVRRefreshBaseViewController::scrollViewDidScrollToTop()
{
    // Going to the top counts as a request to refresh, with no pull needed.
    if (m_headView)
        m_headView->refresh();
}

void QVRRefreshBaseViewController::scrollViewDidScroll(TableView *tableView)
{
    // The table's own callbacks only take fresh metrics and pass them to the overloads above,
    // where the work is done.
    Q_UNUSED(tableView)
    scrollViewDidScroll(metrics());
}

void QVRRefreshBaseViewController::scrollViewDidEndDragging(TableView *tableView, bool willDecelerate)
{
    Q_UNUSED(tableView)
    scrollViewDidEndDragging(metrics(), willDecelerate);
}

// ---------------------------------------------------------------- table

int QVRRefreshBaseViewController::numberOfSections(TableView *tableView)
{
    Q_UNUSED(tableView)
    return 1;
}

int QVRRefreshBaseViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView) Q_UNUSED(section)
    return 0;
}

TableViewCell *QVRRefreshBaseViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    // The cell gets the table as its parent, which owns it. With zero rows by default, this runs
    // only if a subclass overrides the count alone.
    Q_UNUSED(indexPath)
    return new TableViewCell(TableViewCell::CellStyle::Default, QString(), tableView);
}
