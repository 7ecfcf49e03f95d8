/*
 * Lays pages side by side in a paging scroll view and fetches their widgets from the data source
 * as they come near. A drag reaches scrollViewDidScroll, which works out the nearest page, while a
 * turn by code goes through changePage; both load the page and its neighbours, release the pages
 * two away and report the page. m_pageControlUsed keeps the two paths apart: while it is set,
 * scroll events are ignored. Widgets move between m_imageViews and the reuse pool m_reuserViews.
 */
#include "PagePhotosView.h"

#include "SettingColor.h"
#include "ui/PageControl.h"
#include "ui/ScrollView.h"

#include <QEvent>
#include <QScrollBar>
#include <cmath>

PagePhotosView::PagePhotosView(const QRect &frame, PagePhotosDataSource *dataSource, bool showPageController,
                               qint64 firstPage)
    : m_dataSource(dataSource), m_showPageControl(showPageController), m_firstPage(firstPage)
{
    setGeometry(frame);
    const int W = frame.width();
    const int H = frame.height();
    // The data source is already asked here, so it must know its number of pages before the view
    // is made. The slots in m_imageViews are laid out for this count.
    const int N = pageCount();

    m_scrollView = new ScrollView(this);
    m_scrollView->setGeometry(0, 0, W, H);
    m_scrollView->setPagingEnabled(true);
    // One page can still be dragged by a point.
    m_scrollView->setContentSize(QSize(N == 1 ? N * W + 1 : N * W, H));
    m_scrollView->setShowsScrollIndicators(false);
    m_scrollView->setDidScrollHandler([this](const QPoint &) { scrollViewDidScroll(); });
    m_scrollView->setDidEndScrollingHandler([this](const QPoint &) { scrollViewDidEndDecelerating(); });
    // Pages take the presses on their pictures: the drag itself tells.
    m_scrollView->setWillBeginDraggingHandler([this] { scrollViewWillBeginDragging(); });

    m_pageControl = new PageControl(this);
    m_pageControl->setGeometry(0, H - 40, W, 40);
    m_pageControl->setNumberOfPages(N);
    m_pageControl->setCurrentPage(0);
    // Presses on the dots go through to what lies beneath them, so the dots only display the page.
    m_pageControl->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_showPageControl) {
        m_pageControl->setPageIndicatorTintColor(QColor(Qt::lightGray));
        m_pageControl->setCurrentPageIndicatorTintColor(SettingColor::colorWithIntegerValue(0x189AEC, 1));
        m_pageControl->raise();
    } else {
        // Never shown, but it still tracks the current page.
        m_pageControl->hide();
    }

    for (int i = 0; i < N; ++i)
        m_imageViews.append(nullptr);
}

PagePhotosView::PagePhotosView(const QRect &frame, PagePhotosDataSource *dataSource, bool showPageController)
    : PagePhotosView(frame, dataSource, showPageController, 0)
{
}

PagePhotosView::PagePhotosView(const QRect &frame, PagePhotosDataSource *dataSource)
    : PagePhotosView(frame, dataSource, true, 0)
{
}

PagePhotosView::~PagePhotosView()
{
    // Pages taken off the view tree belong to nobody else.
    for (QWidget *view : std::as_const(m_reuserViews)) {
        if (view && !view->parent())
            delete view;
    }
    for (QWidget *view : std::as_const(m_imageViews)) {
        if (view && !view->parent() && !m_reuserViews.contains(view))
            delete view;
    }
}

int PagePhotosView::pageCount() const
{
    return m_dataSource ? m_dataSource->numberOfPages() : 0;
}

int PagePhotosView::currentPage() const
{
    return m_pageControl->currentPage();
}

// The view handed out has no parent and is no longer in the pool, so the destructor will not find
// it there; it comes back under this class's care when imageAtIndex returns it.
QWidget *PagePhotosView::getReuserView()
{
    if (m_reuserViews.isEmpty())
        return nullptr;
    return m_reuserViews.takeLast();
}

bool PagePhotosView::event(QEvent *event)
{
    // ParentChange also comes when the view is taken off its parent; only a new parent starts the
    // first page.
    if (event->type() == QEvent::ParentChange && parentWidget())
        didMoveToSuperview();
    return QWidget::event(event);
}

void PagePhotosView::didMoveToSuperview()
{
    // Must be cleared before the scroll below, or scrollViewDidScroll would return at once and
    // load nothing.
    m_pageControlUsed = false;
    if (m_firstPage == 0) {
        changePage(nullptr);
        return;
    }
    const int W = m_scrollView->width();
    // The scroll event that follows loads the pages; make sure there is one
    // even when the scroll bars had not learnt the content size yet.
    m_scrollView->horizontalScrollBar()->setRange(0, std::max(0, m_scrollView->contentSize().width() - W));
    const int before = m_scrollView->contentOffset().x();
    m_scrollView->setContentOffset(QPoint(static_cast<int>(W * m_firstPage), 0), false);
    // An unchanged offset may bring no scroll event, so the handler is called by hand.
    if (m_scrollView->contentOffset().x() == before)
        scrollViewDidScroll();
}

// A page already in its slot is not asked for again. If the data source answers null the slot
// stays null, and the next load of that page asks once more.
void PagePhotosView::loadScrollViewWithPage(qint64 page)
{
    if (page < 0 || page >= pageCount() || page >= m_imageViews.size())
        return;
    QWidget *view = m_imageViews.at(page);
    if (!view) {
        view = m_dataSource ? m_dataSource->imageAtIndex(static_cast<int>(page)) : nullptr;
        if (!view)
            return;
        m_imageViews[page] = view;
    }
    if (!view->parentWidget()) {
        const int W = m_scrollView->width();
        const int H = m_scrollView->height();
        // setParent hides a widget, so show is needed afterwards, for new and reused views alike.
        // With a width of 320, page 2 is placed at x = 640.
        view->setParent(m_scrollView->contentView());
        view->setGeometry(static_cast<int>(page * W), 0, W, H);
        view->show();
    }
}

void PagePhotosView::unloadScrollViewWithPage(qint64 page)
{
    if (page < 0 || page >= pageCount() || page >= m_imageViews.size())
        return;
    QWidget *view = m_imageViews.at(page);
    if (!view)
        return;
    // Without a parent the view is out of the tree and owned by the pool. Its slot is emptied so
    // that a return to this page asks the data source again instead of showing a view that may
    // since carry another page.
    view->setParent(nullptr);
    m_imageViews[page] = nullptr;
    m_reuserViews.append(view);
}

// Releasing page - 2 comes first so its view is in the pool when a new page is requested. Going
// from page 3 to 4, the view of page 2 is free by the time page 5 is asked for.
void PagePhotosView::loadAround(qint64 page)
{
    unloadScrollViewWithPage(page - 2);
    loadScrollViewWithPage(page - 1);
    loadScrollViewWithPage(page);
    loadScrollViewWithPage(page + 1);
    unloadScrollViewWithPage(page + 2);
    if (m_dataSource)
        m_dataSource->pageChange(static_cast<quint64>(m_pageControl->currentPage()));
}

void PagePhotosView::scrollViewDidScroll()
{
    if (m_pageControlUsed)
        return;
    const double W = m_scrollView->width();
    if (W <= 0)
        return;
    const double x = m_scrollView->contentOffset().x();
    // Rounds the offset to the nearest page. With W = 320, x = 150 gives floor(-0.03) + 1 = 0 and
    // x = 200 gives floor(0.125) + 1 = 1. Dragged far past the left edge, x = -200 gives -1, which
    // the range checks of load and unload skip.
    const qint64 page = static_cast<qint64>(std::floor((x - W / 2) / W)) + 1;
    // The page control starts at 0, so without m_haveLoad a first event on page 0 would look like
    // no change and load nothing.
    if (page == m_pageControl->currentPage() && m_haveLoad)
        return;
    m_haveLoad = true;
    m_pageControl->setCurrentPage(static_cast<int>(page));
    // The pages around the computed page, even past the dots' range.
    unloadScrollViewWithPage(page - 2);
    loadScrollViewWithPage(page - 1);
    loadScrollViewWithPage(page);
    loadScrollViewWithPage(page + 1);
    unloadScrollViewWithPage(page + 2);
    if (m_dataSource)
        m_dataSource->pageChange(static_cast<quint64>(m_pageControl->currentPage()));
}

void PagePhotosView::changePage(QObject *sender)
{
    Q_UNUSED(sender)
    const int page = m_pageControl->currentPage();
    // Loads the target page before scrolling to it; once m_pageControlUsed is set, the scroll
    // events load nothing. The flag stays set until a drag or a new parent clears it.
    loadAround(page);
    // Set before the scroll: here the scroll happens at once.
    m_pageControlUsed = true;
    m_scrollView->setContentOffset(QPoint(page * m_scrollView->width(), 0), true);
}

void PagePhotosView::showPage(int page)
{
    if (page < 0 || page >= pageCount())
        return;
    // Drops a drag in progress and records the page, so the end of this scroll is not taken for a
    // flick and the next flick is compared with this page.
    m_dragging = false;
    m_lastPageIndex = page;
    m_pageControl->setCurrentPage(page);
    changePage(nullptr);
}

void PagePhotosView::scrollViewWillBeginDragging()
{
    m_pageControlUsed = false;
    m_dragging = true;
}

void PagePhotosView::scrollViewDidEndDecelerating()
{
    // Only the end of a flick counts, not a scroll made by code.
    if (!std::exchange(m_dragging, false))
        return;
    m_pageControlUsed = false;
    const qint64 q = width() > 0 ? static_cast<qint64>(std::abs(m_scrollView->contentOffset().x()) / width()) : 0;
    // A flick that arrives on page 2 stores 2 and reports nothing. If the next one also rests on
    // 2, the field becomes 3, which is above 2, and endScroll is called. Page 0 never reports, but
    // any other page can, not just the last.
    if (q == m_lastPageIndex)
        m_lastPageIndex = q + 1;
    else
        m_lastPageIndex = q;
    if (q != 0 && m_lastPageIndex > q && m_dataSource)
        m_dataSource->endScroll();
}
