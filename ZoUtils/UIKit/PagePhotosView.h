#pragma once

// A row of full-width pages swiped one at a time, with page dots at the
// bottom. The data source is asked for a page's view only when the page
// comes near; the current page and its two neighbours stay in the view
// tree, and views of pages two away go to a reuse pool that the data
// source may draw on (getReuserView) when making a page.
//
// The data source is not owned: it must outlive the view (the image viewer
// owns its paged view and is its data source).

#include "PagePhotosDataSource.h"

#include <QList>
#include <QWidget>

class PageControl;
class ScrollView;

class PagePhotosView : public QWidget {
    Q_OBJECT
public:
    PagePhotosView(const QRect &frame, PagePhotosDataSource *dataSource, bool showPageController, qint64 firstPage);
    PagePhotosView(const QRect &frame, PagePhotosDataSource *dataSource, bool showPageController);
    PagePhotosView(const QRect &frame, PagePhotosDataSource *dataSource);
    ~PagePhotosView() override;

    // The last view of the pool, taken out of it; null when empty.
    QWidget *getReuserView();

    // Shows the first page; runs when the view gets a parent.
    void didMoveToSuperview();
    void loadScrollViewWithPage(qint64 page);
    void unloadScrollViewWithPage(qint64 page);
    void changePage(QObject *sender = nullptr);
    // Turns to a page by code (a click, a key): not a flick, so it never
    // counts as dragging past the last page.
    void showPage(int page);

    // Scroll events (the scroll view reports them; tests may call them).
    void scrollViewDidScroll();
    void scrollViewWillBeginDragging();
    void scrollViewDidEndDecelerating();

    PagePhotosDataSource *dataSource() const { return m_dataSource; }
    // One entry per page: the page's view, or null while it is not loaded.
    const QList<QWidget *> &imageViews() const { return m_imageViews; }
    const QList<QWidget *> &reuserViews() const { return m_reuserViews; }
    PageControl *pageControl() const { return m_pageControl; }
    bool isPageControlShown() const { return m_showPageControl; }
    ScrollView *scrollView() const { return m_scrollView; }
    qint64 firstPage() const { return m_firstPage; }
    void setFirstPage(qint64 page) { m_firstPage = page; }
    // The page the last flick of this view ended on.
    qint64 lastPageIndex() const { return m_lastPageIndex; }
    int currentPage() const;

protected:
    bool event(QEvent *event) override;

private:
    int pageCount() const;
    void loadAround(qint64 page);

    PagePhotosDataSource *m_dataSource;
    ScrollView *m_scrollView;
    PageControl *m_pageControl;
    bool m_showPageControl;
    QList<QWidget *> m_imageViews;
    QList<QWidget *> m_reuserViews;
    qint64 m_firstPage;
    bool m_pageControlUsed = false;
    bool m_haveLoad = false;
    bool m_dragging = false;
    bool m_shown = false;
    // Per view: a flick's page must not leak into the next viewer.
    qint64 m_lastPageIndex = 0;
};
