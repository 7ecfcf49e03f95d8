#include "PageControl.h"

#include <QMouseEvent>
#include <QPainter>

static constexpr int kDot = 7;
static constexpr int kGap = 9;

PageControl::PageControl(QWidget *parent) : QWidget(parent) {}

void PageControl::setNumberOfPages(int pages)
{
    m_pages = qMax(0, pages);
    m_current = qBound(0, m_current, qMax(0, m_pages - 1));
    updateVisibility();
    updateGeometry();
    update();
}

void PageControl::setCurrentPage(int page)
{
    m_current = qBound(0, page, qMax(0, m_pages - 1));
    update();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSingle = hides;
    updateVisibility();
}

void PageControl::setPageIndicatorTintColor(const QColor &color) { m_dot = color; update(); }
void PageControl::setCurrentPageIndicatorTintColor(const QColor &color) { m_currentDot = color; update(); }

void PageControl::updateVisibility()
{
    if (m_hidesForSingle)
        setVisible(m_pages > 1);
}

QSize PageControl::sizeHint() const
{
    return QSize(qMax(0, m_pages * kDot + (m_pages - 1) * kGap) + 16, 37);
}

void PageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int total = m_pages * kDot + qMax(0, m_pages - 1) * kGap;
    int x = (width() - total) / 2;
    const int y = (height() - kDot) / 2;
    for (int i = 0; i < m_pages; ++i) {
        painter.setBrush(i == m_current ? m_currentDot : m_dot);
        painter.drawEllipse(QRectF(x, y, kDot, kDot));
        x += kDot + kGap;
    }
}

void PageControl::mouseReleaseEvent(QMouseEvent *event)
{
    const int before = m_current;
    if (event->position().x() < width() / 2.0)
        setCurrentPage(m_current - 1);
    else
        setCurrentPage(m_current + 1);
    if (m_current != before && m_handler)
        m_handler(m_current);
}
