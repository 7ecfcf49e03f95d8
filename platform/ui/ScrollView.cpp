/*
 * Scrolls content by dragging, as a finger would, and can stop at whole pages. Mouse events come
 * in by two ways: an application-wide filter for presses on widgets inside the content, and
 * viewportEvent() for those that reach the viewport. Both feed touchBegan(), touchMoved() and
 * touchEnded(), which share the press position, the offset and page at the press, and the dragging
 * flag. All movement ends in the scroll bars, whose changes come back through scrollContentsBy().
 * When paging, a single-shot timer lines up the page after scrolling that no drag caused.
 */
#include "ScrollView.h"

#include "EventTarget.h"
#include "PressHold.h"
#include "UIStyle.h"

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
// for the application, touching only presses inside a scroll view. With
// scroll views inside scroll views (pictures in a pager) the drag belongs
// to the innermost one that can move the way the finger goes: an unzoomed
// picture swiped sideways turns the page.
class ScrollViewTouches : public QObject {
public:
    static void ensureInstalled()
    {
        // The static local runs its initialiser once, so many scroll views share one filter; a
        // second one would handle each touch twice. The application object owns it.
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
            if (mouse->button() != Qt::LeftButton || (!m_views.isEmpty() && mouse->timestamp() == m_pressTime))
                return false;
            m_views.clear();
            m_view = nullptr;
            QWidget *widget = EventTarget::widget(watched);
            if (!widget)
                return false;
            m_views = enclosingViews(widget);
            if (m_views.isEmpty())
                return false;
            m_pressed = widget;
            m_pressTime = mouse->timestamp();
            m_pressGlobal = mouse->globalPosition().toPoint();
            // A view pressed on its own viewport begins the touch itself.
            for (const QPointer<ScrollView> &view : std::as_const(m_views))
                if (view && view->viewport() != widget)
                    view->touchBegan(m_pressGlobal);
            return false;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (m_views.isEmpty() || !(mouse->buttons() & Qt::LeftButton))
                return false;
            const QPoint global = mouse->globalPosition().toPoint();
            if (!m_view) {
                if ((global - m_pressGlobal).manhattanLength() <= kDragSlop)
                    return false;
                // The owner is chosen once, when the finger has gone more than 8 pixels, and stays
                // for the rest of the touch. The other views are cancelled so that two views do
                // not scroll for one drag.
                m_view = owner(global - m_pressGlobal);
                for (const QPointer<ScrollView> &view : std::as_const(m_views))
                    if (view && view != m_view)
                        view->touchCancelled();
            }
            // Until the drag begins the move goes on to the subview; from then on it is swallowed
            // here.
            if (!m_view || !m_view->touchMoved(global))
                return false;
            // The subview lets go of the press: no click at the release.
            if (auto *button = qobject_cast<QAbstractButton *>(m_pressed.data()))
                button->setDown(false);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (m_views.isEmpty() || mouse->button() != Qt::LeftButton)
                return false;
            // The touch state is cleared before touchEnded(), which can run the owner's callbacks.
            // The release is swallowed after a drag; after a plain tap it goes on, so a button
            // still gets its click.
            QPointer<ScrollView> view = m_view;
            m_view = nullptr;
            m_views.clear();
            return view && view->touchEnded();
        }
        default:
            return false;
        }
    }

private:
    using QObject::QObject;

    // The scroll views holding the widget in their viewport, innermost first.
    static QList<QPointer<ScrollView>> enclosingViews(QWidget *widget)
    {
        QList<QPointer<ScrollView>> views;
        for (QWidget *parent = widget->parentWidget(); parent && !widget->isWindow(); parent = parent->parentWidget()) {
            // The viewport test leaves out a view's own scroll bars: a press on one of those must
            // not drag the content.
            if (auto *view = qobject_cast<ScrollView *>(parent);
                view && (view->viewport() == widget || view->viewport()->isAncestorOf(widget)))
                views.append(view);
            if (parent->isWindow())
                break;
        }
        return views;
    }

    // The innermost view that can scroll along the move, else the innermost.
    ScrollView *owner(const QPoint &delta) const
    {
        // Equal movement on both axes counts as vertical.
        const bool sideways = qAbs(delta.x()) > qAbs(delta.y());
        for (const QPointer<ScrollView> &view : m_views) {
            if (!view)
                continue;
            QScrollBar *bar = sideways ? view->horizontalScrollBar() : view->verticalScrollBar();
            const int along = sideways ? delta.x() : delta.y();
            // A finger moving left shows what lies to the right.
            if ((along < 0 && bar->value() < bar->maximum()) || (along > 0 && bar->value() > bar->minimum()))
                return view;
        }
        // No view can move that way, so the innermost takes the drag and just stays at its edge.
        for (const QPointer<ScrollView> &view : m_views)
            if (view)
                return view;
        return nullptr;
    }

    QList<QPointer<ScrollView>> m_views;
    QPointer<ScrollView> m_view;
    QPointer<QWidget> m_pressed;
    QPoint m_pressGlobal;
    quint64 m_pressTime = 0;
};

ScrollView::ScrollView(QWidget *parent) : QScrollArea(parent)
{
    ScrollViewTouches::ensureInstalled();
    setFrameShape(QFrame::NoFrame);
    // The content keeps the size given by setContentSize() instead of being stretched to the
    // viewport; the scroll range comes from that size.
    setWidgetResizable(false);
    UIStyle::passPressesThroughIndicators(this);
    m_content = new QWidget();
    m_content->resize(0, 0);
    // The scroll area takes ownership of the content widget here.
    setWidget(m_content);
    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    m_settle->setInterval(150);
    // The timer may fire after a new press has begun; the page must not move under the finger
    // then.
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

// The bars limit the values to their range, so an offset past the content stops at the edge. When
// both axes change, scrollContentsBy() runs once for each bar.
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

// Pages run along the axis where the content overflows more, sideways on a tie. Content of 960x400
// in a 320x480 viewport overflows by 640 and -80, so it pages sideways.
bool ScrollView::horizontalPaging() const
{
    return m_content->width() - viewport()->width() >= m_content->height() - viewport()->height();
}

int ScrollView::currentPage() const
{
    // Half a page is added to round to the nearest one: with a width of 320, offset 150 gives page
    // 0 and offset 170 gives page 1. A viewport without size counts as page 0 and avoids a
    // division by zero.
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
    // The range is rounded up so that a partial last page counts. With a side of 320, a maximum of
    // 640 gives 3 pages and a maximum of 700 gives 4; the bar then stops the last one at 700
    // instead of 960. Page numbers outside the range go to the nearest end.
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
    // The base class moves the content first, so the callback sees the new position. Each further
    // scroll restarts the timer, so the page is lined up 150 ms after the last one.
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
    // The page is noted now because a drag past half a page would change what currentPage()
    // answers at the release.
    m_pressPage = currentPage();
    m_settle->stop();
}

bool ScrollView::touchMoved(const QPoint &global)
{
    if (!m_pressed)
        return false;
    const QPoint delta = global - m_pressPos;
    // Passing the slop happens once per touch, so the callback for the start of a drag runs once.
    // Coming back near the press point later does not end the drag.
    if (!m_dragging && delta.manhattanLength() > kDragSlop) {
        m_dragging = true;
        PressHold::cancelPress();
        if (m_willBeginDragging)
            m_willBeginDragging();
    }
    // The offset is worked out from the press, not from the last move, so nothing is lost at an
    // edge. From offset 100, a finger 30 to the left gives 130.
    if (m_dragging)
        setContentOffset(m_pressOffset - delta);
    return m_dragging;
}

// Leaves the offset as it is, with no page turn and no callback: another view has taken the drag.
void ScrollView::touchCancelled()
{
    m_pressed = false;
    m_dragging = false;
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
        // Counts from the page at the press, so one drag turns at most one page. Pressed at offset
        // 320 on page 1, a release at 380 has moved 60 and shows page 2; a release at 360 has
        // moved 40 and goes back to page 1.
        showPage(along > kPageFlick ? m_pressPage + 1 : along < -kPageFlick ? m_pressPage - 1 : m_pressPage);
    }
    return dragged;
}

void ScrollView::wheelEvent(QWheelEvent *event)
{
    const QPoint angle = event->angleDelta();
    // The stronger axis counts, so a sideways wheel works too.
    const int delta = qAbs(angle.y()) >= qAbs(angle.x()) ? angle.y() : angle.x();
    const bool sidewaysOnly = verticalScrollBar()->maximum() <= 0 && horizontalScrollBar()->maximum() > 0;
    if (m_paging) {
        // One notch, one page; small steps (a touchpad) add up to one.
        m_wheel += delta;
        // Qt reports 120 for one notch. Three touchpad steps of 50 make 150, which turns one page
        // and keeps 30 for the next. The division rounds towards zero, so the other direction
        // works alike. A positive turn goes to the previous page.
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
        // Content that can only move sideways follows the normal wheel, three single steps per
        // notch: with a step of 20, a notch of 120 moves it by 60.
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
        // After touchCancelled() the flag is off, so further moves go to the base class and do not
        // scroll this view.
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
