/*
 * Draws a centred row of dots and turns clicks and wheel notches into page changes. User input
 * ends in choose, which calls the handler when the page really changed; the setters change the
 * page silently. Painting and hit testing both start at dotsLeft and step by kDot + kGap, so they
 * have to change together.
 */
#include "PageControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

static constexpr int kDot = 7;
static constexpr int kGap = 9;

PageControl::PageControl(QWidget *parent) : QWidget(parent) {}

void PageControl::setNumberOfPages(int pages)
{
    m_pages = qMax(0, pages);
    // Dropping from 5 pages to 3 while on page 4 lands on page 2; with no pages the index rests at
    // 0.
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
    // Three pages give 3 * 7 + 2 * 9 + 16 = 55; with none the negative gap is cut to 0, leaving
    // 16.
    return QSize(qMax(0, m_pages * kDot + (m_pages - 1) * kGap) + 16, 37);
}

int PageControl::dotsLeft() const
{
    const int total = m_pages * kDot + qMax(0, m_pages - 1) * kGap;
    return (width() - total) / 2;
}

void PageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    int x = dotsLeft();
    const int y = (height() - kDot) / 2;
    for (int i = 0; i < m_pages; ++i) {
        painter.setBrush(i == m_current ? m_currentDot : m_dot);
        painter.drawEllipse(QRectF(x, y, kDot, kDot));
        x += kDot + kGap;
    }
}

void PageControl::choose(int page)
{
    const int before = m_current;
    setCurrentPage(page);
    if (m_current != before && m_handler)
        m_handler(m_current);
}

void PageControl::mousePressEvent(QMouseEvent *event)
{
    // Taken here, so that the release comes back to the dots.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void PageControl::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the control chooses nothing, so a press can be abandoned by sliding off.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || m_pages <= 0)
        return;
    // Each dot answers over its share of the gaps around it.
    const double x = event->position().x() - dotsLeft() + kGap / 2.0;
    // Each dot answers over 16 pixels. floor matters left of the row: x = -3 gives -1, where a
    // plain cast would give 0 and hit the first dot.
    const int dot = int(std::floor(x / (kDot + kGap)));
    if (dot >= 0 && dot < m_pages)
        choose(dot);
    else
        choose(dot < 0 ? m_current - 1 : m_current + 1);
}

void PageControl::wheelEvent(QWheelEvent *event)
{
    const QPoint angle = event->angleDelta();
    // Small touchpad steps add up until they make a notch of 120: three steps of 50 turn one page
    // and leave 30 for later.
    m_wheel += qAbs(angle.y()) >= qAbs(angle.x()) ? angle.y() : angle.x();
    const int notches = m_wheel / 120;
    if (notches != 0) {
        m_wheel -= notches * 120;
        // A positive angle goes back a page; choose clamps at both ends and then stays silent.
        choose(m_current - notches);
    }
    event->accept();
}
