#pragma once

// A row of dots for the pages of a paged scroll view: a tap on a dot shows
// its page, a tap beside the dots moves one page towards that side, a
// wheel notch moves one page.

#include <QColor>
#include <QWidget>
#include <functional>

class PageControl : public QWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget *parent = nullptr);

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return m_hidesForSingle; }
    void setHidesForSinglePage(bool hides);
    void setPageIndicatorTintColor(const QColor &color);
    void setCurrentPageIndicatorTintColor(const QColor &color);
    void setValueChangedHandler(std::function<void(int page)> handler) { m_handler = std::move(handler); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void updateVisibility();
    // The left edge of the first dot.
    int dotsLeft() const;
    // The user chose a page: shown and told.
    void choose(int page);

    int m_pages = 0;
    int m_current = 0;
    bool m_hidesForSingle = false;
    QColor m_dot = QColor(0xC7, 0xC7, 0xCC);
    QColor m_currentDot = QColor(0x00, 0x7A, 0xFF);
    std::function<void(int)> m_handler;
    int m_wheel = 0;
};
