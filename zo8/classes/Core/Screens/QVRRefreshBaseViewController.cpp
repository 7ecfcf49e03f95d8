#include "QVRRefreshBaseViewController.h"

#include "Network/NetworkUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "UIKit/QVRScreen.h"

#include "ui/TableViewCell.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

QVRRefreshBaseViewController::QVRRefreshBaseViewController(QWidget *parent)
    : BaseViewController(parent), m_tableView(new TableView(TableView::Style::Plain, this))
{
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    qApp->installEventFilter(this);
}

QVRRefreshBaseViewController::~QVRRefreshBaseViewController()
{
    qApp->removeEventFilter(this);
    // The indicator is shared by every list screen: it must outlive this one.
    if (m_headView && m_headView->view() && m_headView->view()->parent() == this) {
        m_headView->view()->hide();
        m_headView->view()->setParent(nullptr);
    }
    if (m_headView)
        m_headView->setDelegate(nullptr);
    if (m_footView)
        m_footView->setDelegate(nullptr);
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
    adoptIndicator();
}

void QVRRefreshBaseViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    m_tableView->setGeometry(rect());
}

void QVRRefreshBaseViewController::adoptIndicator()
{
    QWidget *indicator = m_headView ? m_headView->view() : nullptr;
    if (!indicator)
        return;
    if (indicator->parent() != this)
        indicator->setParent(this);
    indicator->show();
    indicator->raise();
}

// ---------------------------------------------------------------- paging

void QVRRefreshBaseViewController::loadDataFromService(const QVariant &nextId, Completion complete)
{
    Q_UNUSED(nextId) Q_UNUSED(complete)
}

void QVRRefreshBaseViewController::loadDataFromDB(const QVariant &nextId, Completion complete)
{
    Q_UNUSED(nextId) Q_UNUSED(complete)
}

QVariant QVRRefreshBaseViewController::nextId()
{
    return {};
}

bool QVRRefreshBaseViewController::hasRecords(const QVariant &records)
{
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
    const int size = pageSize();
    if (size <= 0)
        return true;
    const qsizetype count = records.metaType().id() == QMetaType::QStringList ? records.toStringList().size()
                                                                               : records.toList().size();
    return count >= size;
}

void QVRRefreshBaseViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<QVRRefreshBaseViewController> self(this);
    if (control && control == static_cast<QVRRefreshControlProtocol *>(m_headView)) {
        loadDataFromService(QVariant(), [self](const QVariant &records) {
            if (!self)
                return;
            if (self->m_footView)
                self->m_footView->setHasMore(self->mayHaveMore(records));
            self->m_headView->loadFinish();
        });
        return;
    }
    if (control && control == static_cast<QVRRefreshControlProtocol *>(m_footView.data())) {
        const QVariant key = nextId();
        if (!key.isValid() || key.isNull()) {
            m_footView->loadFinish();
            return;
        }
        Completion complete = [self](const QVariant &records) {
            if (!self || !self->m_footView)
                return;
            self->m_footView->setHasMore(self->mayHaveMore(records));
            self->m_footView->loadFinish();
        };
        if (NetworkUtil::getNetworkStatue())
            loadDataFromService(key, std::move(complete));
        else
            loadDataFromDB(key, std::move(complete));
    }
}

// ---------------------------------------------------------------- scrolling

QVRScrollMetrics QVRRefreshBaseViewController::metrics() const
{
    QVRScrollMetrics m = QVRScrollMetrics::from(m_tableView);
    if (m_pull > 0)
        m.contentOffsetY = -m_pull;
    return m;
}

void QVRRefreshBaseViewController::scrollViewDidScroll(const QVRScrollMetrics &metrics)
{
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
    if (m_headView)
        m_headView->refresh();
}

void QVRRefreshBaseViewController::scrollViewDidScroll(TableView *tableView)
{
    Q_UNUSED(tableView)
    scrollViewDidScroll(metrics());
}

void QVRRefreshBaseViewController::scrollViewDidEndDragging(TableView *tableView, bool willDecelerate)
{
    Q_UNUSED(tableView)
    scrollViewDidEndDragging(metrics(), willDecelerate);
}

bool QVRRefreshBaseViewController::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !m_tableView->isVisible() || !m_tableView->viewport()->isAncestorOf(widget)) {
        if (widget != m_tableView->viewport())
            return false;
    }
    auto *mouse = static_cast<QMouseEvent *>(event);
    const int y = qRound(mouse->globalPosition().y());
    switch (type) {
    case QEvent::MouseButtonPress:
        m_pressed = mouse->button() == Qt::LeftButton;
        m_pressY = y;
        m_pull = 0;
        break;
    case QEvent::MouseMove:
        // The table scrolls to its top first; what the drag goes beyond it
        // is the pull.
        if (m_pressed && m_tableView->contentOffsetY() <= 0) {
            if (m_pull == 0)
                m_pressY = qMin(m_pressY, y);
            const int pull = qMax(0, y - m_pressY);
            if (pull != m_pull) {
                m_pull = pull;
                if (m_pull > 0)
                    scrollViewDidScroll(metrics());
            }
        }
        break;
    default:
        if (m_pressed && mouse->button() == Qt::LeftButton) {
            m_pressed = false;
            if (m_pull > 0) {
                const QVRScrollMetrics released = metrics();
                m_pull = 0;
                scrollViewDidEndDragging(released, false);
            }
        }
        break;
    }
    return false;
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
    Q_UNUSED(indexPath)
    return new TableViewCell(TableViewCell::CellStyle::Default, QString(), tableView);
}
