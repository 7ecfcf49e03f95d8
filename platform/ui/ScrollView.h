#pragma once

// A scrolling area over a content view of a given content size; with paging
// on, scrolling comes to rest on whole pages (the view's size). A drag that
// starts on a subview (a button) scrolls once it has moved a little and
// takes the press from that subview; the wheel turns pages when paging, and
// scrolls sideways a view that only scrolls sideways.

#include <QPoint>
#include <QScrollArea>
#include <functional>

class QTimer;

class ScrollView : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollView(QWidget *parent = nullptr);

    // Put subviews here; its size is the content size.
    QWidget *contentView() const { return m_content; }
    QSize contentSize() const { return m_content->size(); }
    void setContentSize(const QSize &size);
    QPoint contentOffset() const;
    void setContentOffset(const QPoint &offset, bool animated = false);
    bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool paging);
    // The page in view along the longer scrolling direction.
    int currentPage() const;
    void setShowsScrollIndicators(bool shows);

    void setDidScrollHandler(std::function<void(const QPoint &offset)> handler) { m_didScroll = std::move(handler); }
    // Runs when a finger's press becomes a drag of this view's content.
    void setWillBeginDraggingHandler(std::function<void()> handler) { m_willBeginDragging = std::move(handler); }
    // Runs when a paged scroll came to rest.
    void setDidEndScrollingHandler(std::function<void(const QPoint &offset)> handler) { m_didEnd = std::move(handler); }

protected:
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    friend class ScrollViewTouches;
    void touchBegan(const QPoint &global);
    // Whether the touch drags the content (it has moved far enough).
    bool touchMoved(const QPoint &global);
    // Another view took the touch's drag.
    void touchCancelled();
    // Whether the touch that ends dragged the content.
    bool touchEnded();
    void snapToPage();
    void showPage(int page);
    bool horizontalPaging() const;

    QWidget *m_content;
    bool m_paging = false;
    QTimer *m_settle;
    QPoint m_pressPos;
    QPoint m_pressOffset;
    int m_pressPage = 0;
    bool m_pressed = false;
    bool m_dragging = false;
    int m_wheel = 0;
    std::function<void(const QPoint &)> m_didScroll;
    std::function<void(const QPoint &)> m_didEnd;
    std::function<void()> m_willBeginDragging;
};
