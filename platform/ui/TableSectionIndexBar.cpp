/*
 * Draws the index titles as a vertically centred column and turns presses and drags on it into
 * handler calls. indexAt and paintEvent both divide titlesRect evenly, so a touch chooses the
 * letter drawn at that height.
 */
#include "TableSectionIndexBar.h"

#include "UIStyle.h"

#include <QMouseEvent>
#include <QPainter>

// 14 points a letter at the standard size, more as the texts grow.
static int lineHeight() { return qRound(14 * UIStyle::textScale()); }

TableSectionIndexBar::TableSectionIndexBar(QWidget *parent) : QWidget(parent) {}

void TableSectionIndexBar::setTitles(const QStringList &titles)
{
    m_titles = titles;
    update();
}

QRect TableSectionIndexBar::titlesRect() const
{
    // A bar too short for its letters squeezes them together. At scale 1, ten titles in a bar 300
    // high take 140, starting at 80.
    const int h = qMin(height(), int(m_titles.size()) * lineHeight());
    return QRect(0, (height() - h) / 2, width(), h);
}

int TableSectionIndexBar::indexAt(const QPoint &pos) const
{
    const QRect r = titlesRect();
    if (m_titles.isEmpty() || r.height() <= 0)
        return -1;
    const int index = (pos.y() - r.top()) * int(m_titles.size()) / r.height();
    // A finger above or below the letters chooses the first or the last.
    return qBound(0, index, int(m_titles.size()) - 1);
}

void TableSectionIndexBar::choose(int index)
{
    if (index < 0 || index >= m_titles.size())
        return;
    m_last = index;
    if (m_handler)
        m_handler(index, m_titles.at(index));
}

void TableSectionIndexBar::mousePressEvent(QMouseEvent *event)
{
    choose(indexAt(event->position().toPoint()));
}

void TableSectionIndexBar::mouseMoveEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position().toPoint());
    // A drag calls the handler on entering another title, not on each move; a press calls it even
    // for the title chosen last.
    if (index != m_last)
        choose(index);
}

void TableSectionIndexBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(UIStyle::scaledFont(11, true));
    painter.setPen(UIStyle::tintColor());
    const QRect r = titlesRect();
    const int n = m_titles.size();
    for (int i = 0; i < n; ++i) {
        const QRect line(0, r.top() + r.height() * i / n, width(), r.height() / qMax(1, n));
        painter.drawText(line, Qt::AlignCenter, m_titles.at(i));
    }
}
