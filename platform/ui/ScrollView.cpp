#include "ScrollView.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

ScrollView::ScrollView(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    m_content = new QWidget();
    m_content->resize(0, 0);
    setWidget(m_content);
    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    m_settle->setInterval(150);
    connect(m_settle, &QTimer::timeout, this, [this] {
        if (m_paging && !m_pressed)
            snapToPage();
    });
}

void ScrollView::setContentSize(const QSize &size)
{
    m_content->resize(size);
}

QPoint ScrollView::contentOffset() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void ScrollView::setContentOffset(const QPoint &offset, bool animated)
{
    Q_UNUSED(animated)
    horizontalScrollBar()->setValue(offset.x());
    verticalScrollBar()->setValue(offset.y());
}

void ScrollView::setPagingEnabled(bool paging)
{
    m_paging = paging;
}

void ScrollView::setShowsScrollIndicators(bool shows)
{
    const auto policy = shows ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
}

bool ScrollView::horizontalPaging() const
{
    return m_content->width() - viewport()->width() >= m_content->height() - viewport()->height();
}

int ScrollView::currentPage() const
{
    const QSize page = viewport()->size();
    if (horizontalPaging())
        return page.width() > 0 ? (contentOffset().x() + page.width() / 2) / page.width() : 0;
    return page.height() > 0 ? (contentOffset().y() + page.height() / 2) / page.height() : 0;
}

void ScrollView::snapToPage()
{
    const int page = currentPage();
    if (horizontalPaging())
        horizontalScrollBar()->setValue(page * viewport()->width());
    else
        verticalScrollBar()->setValue(page * viewport()->height());
    if (m_didEnd)
        m_didEnd(contentOffset());
}

void ScrollView::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    if (m_didScroll)
        m_didScroll(contentOffset());
    if (m_paging && !m_pressed)
        m_settle->start();
}

bool ScrollView::viewportEvent(QEvent *event)
{
    // Dragging the content scrolls it, as a finger does.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_pressed = true;
        m_pressPos = mouse->globalPosition().toPoint();
        m_pressOffset = contentOffset();
        return true;
    }
    case QEvent::MouseMove:
        if (m_pressed) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            setContentOffset(m_pressOffset - (mouse->globalPosition().toPoint() - m_pressPos));
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_pressed) {
            m_pressed = false;
            if (m_paging)
                snapToPage();
            return true;
        }
        break;
    default:
        break;
    }
    return QScrollArea::viewportEvent(event);
}
