#include "ScrollView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

// How far a finger moves before its press becomes a drag.
static constexpr int kDragSlop = 8;
// A paged drag this long turns the page, as a flick does.
static constexpr int kPageFlick = 50;

// Presses on subviews of a scroll view's content reach the subview (a
// button) first; this follows them so that a drag still scrolls. One filter
// for the application, touching only presses inside a scroll view.
class ScrollViewTouches : public QObject {
public:
    static void ensureInstalled()
    {
        static ScrollViewTouches *touches = [] {
            auto *filter = new ScrollViewTouches(qApp);
            qApp->installEventFilter(filter);
            return filter;
        }();
        Q_UNUSED(touches)
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The same press climbing to the parents is seen again.
            if (mouse->button() != Qt::LeftButton || (m_view && mouse->timestamp() == m_pressTime))
                return false;
            m_view = nullptr;
            auto *widget = qobject_cast<QWidget *>(watched);
            ScrollView *view = widget ? enclosingView(widget) : nullptr;
            if (!view)
                return false;
            m_view = view;
            m_pressed = widget;
            m_pressTime = mouse->timestamp();
            view->touchBegan(mouse->globalPosition().toPoint());
            return false;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (!m_view || !(mouse->buttons() & Qt::LeftButton))
                return false;
            if (!m_view->touchMoved(mouse->globalPosition().toPoint()))
                return false;
            // The subview lets go of the press: no click at the release.
            if (auto *button = qobject_cast<QAbstractButton *>(m_pressed.data()))
                button->setDown(false);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (!m_view || mouse->button() != Qt::LeftButton)
                return false;
            QPointer<ScrollView> view = m_view;
            m_view = nullptr;
            return view->touchEnded();
        }
        default:
            return false;
        }
    }

private:
    using QObject::QObject;

    // The scroll view whose content holds the widget (not its viewport:
    // the view takes those presses itself).
    static ScrollView *enclosingView(QWidget *widget)
    {
        for (QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
            if (parent->isWindow())
                return nullptr;
            auto *view = qobject_cast<ScrollView *>(parent);
            if (view && view->contentView() != widget && view->contentView()->isAncestorOf(widget))
                return view;
        }
        return nullptr;
    }

    QPointer<ScrollView> m_view;
    QPointer<QWidget> m_pressed;
    quint64 m_pressTime = 0;
};

ScrollView::ScrollView(QWidget *parent) : QScrollArea(parent)
{
    ScrollViewTouches::ensureInstalled();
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

void ScrollView::showPage(int page)
{
    const bool horizontal = horizontalPaging();
    QScrollBar *bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    const int side = horizontal ? viewport()->width() : viewport()->height();
    const int pages = side > 0 ? (bar->maximum() + side - 1) / side + 1 : 1;
    bar->setValue(qBound(0, page, pages - 1) * side);
    if (m_didEnd)
        m_didEnd(contentOffset());
}

void ScrollView::snapToPage()
{
    showPage(currentPage());
}

void ScrollView::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    if (m_didScroll)
        m_didScroll(contentOffset());
    if (m_paging && !m_pressed)
        m_settle->start();
}

void ScrollView::touchBegan(const QPoint &global)
{
    m_pressed = true;
    m_dragging = false;
    m_pressPos = global;
    m_pressOffset = contentOffset();
    m_pressPage = currentPage();
    m_settle->stop();
}

bool ScrollView::touchMoved(const QPoint &global)
{
    if (!m_pressed)
        return false;
    const QPoint delta = global - m_pressPos;
    if (!m_dragging && delta.manhattanLength() > kDragSlop)
        m_dragging = true;
    if (m_dragging)
        setContentOffset(m_pressOffset - delta);
    return m_dragging;
}

bool ScrollView::touchEnded()
{
    if (!m_pressed)
        return false;
    m_pressed = false;
    const bool dragged = std::exchange(m_dragging, false);
    if (dragged && m_paging) {
        const QPoint moved = contentOffset() - m_pressOffset;
        const int along = horizontalPaging() ? moved.x() : moved.y();
        showPage(along > kPageFlick ? m_pressPage + 1 : along < -kPageFlick ? m_pressPage - 1 : m_pressPage);
    }
    return dragged;
}

void ScrollView::wheelEvent(QWheelEvent *event)
{
    const QPoint angle = event->angleDelta();
    const int delta = qAbs(angle.y()) >= qAbs(angle.x()) ? angle.y() : angle.x();
    const bool sidewaysOnly = verticalScrollBar()->maximum() <= 0 && horizontalScrollBar()->maximum() > 0;
    if (m_paging) {
        // One notch, one page; small steps (a touchpad) add up to one.
        m_wheel += delta;
        const int notches = m_wheel / 120;
        if (notches != 0) {
            m_wheel -= notches * 120;
            showPage(currentPage() - notches);
        }
        event->accept();
        return;
    }
    if (sidewaysOnly) {
        QScrollBar *bar = horizontalScrollBar();
        bar->setValue(bar->value() - delta * bar->singleStep() * 3 / 120);
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}

bool ScrollView::viewportEvent(QEvent *event)
{
    // Dragging the content scrolls it, as a finger does.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            touchBegan(mouse->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseMove:
        if (m_pressed) {
            touchMoved(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_pressed) {
            touchEnded();
            return true;
        }
        break;
    default:
        break;
    }
    return QScrollArea::viewportEvent(event);
}
