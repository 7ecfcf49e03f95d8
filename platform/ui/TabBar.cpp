/*
 * Draws a row of equal tabs by hand and turns a mouse release into a tab index for the tap
 * handler. Painting and hit testing both use tabRect, so a tap lands on the tab that is seen
 * there. Items are watched but not owned: their changed signal repaints the bar, and one deleted
 * elsewhere leaves a null entry. A tap does not move the selection itself; that takes a call to
 * setSelectedIndex.
 */
#include "TabBar.h"

#include "TabBarItem.h"
#include "UIStyle.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QPainterPath>

TabBar::TabBar(QWidget *parent) : QWidget(parent), m_titleFont(UIStyle::font(10))
{
    setFixedHeight(kHeight);
}

void TabBar::setBarHeight(int height)
{
    height = qMax(1, height);
    if (height == m_barHeight)
        return;
    m_barHeight = height;
    setFixedHeight(m_barHeight);
    // The owner's own size has not changed, so Qt would send it no resize. Posting one with equal
    // old and new sizes lets an owner that places its children on resize do so for the new bar
    // height, once control is back in the event loop.
    if (auto *owner = parentWidget())
        QCoreApplication::postEvent(owner, new QResizeEvent(owner->size(), owner->size()));
    update();
}

void TabBar::setTitleFont(const QFont &font)
{
    m_titleFont = font;
    update();
}

void TabBar::setItems(const QList<TabBarItem *> &items)
{
    // Items leaving the bar must stop repainting it; those already deleted read as null and are
    // skipped.
    for (const auto &item : std::as_const(m_items))
        if (item)
            disconnect(item, nullptr, this, nullptr);
    m_items.clear();
    for (TabBarItem *item : items) {
        m_items.append(item);
        if (item)
            connect(item, &TabBarItem::changed, this, qOverload<>(&QWidget::update));
    }
    update();
}

QList<TabBarItem *> TabBar::items() const
{
    QList<TabBarItem *> out;
    for (const auto &item : m_items)
        out.append(item);
    return out;
}

void TabBar::setSelectedIndex(int index)
{
    m_selected = index;
    update();
}

QRect TabBar::tabRect(int index) const
{
    const int count = m_items.size();
    if (index < 0 || index >= count)
        return QRect();
    // Both edges come from the same rounded division, so tabs meet without gaps or overlap and the
    // last ends at the full width: 320 points over three tabs gives edges 0, 106, 213 and 320.
    const int x0 = width() * index / count;
    const int x1 = width() * (index + 1) / count;
    return QRect(x0, 0, x1 - x0, height());
}

QRect TabBar::titleRect(const QRect &cell) const
{
    // One line of the title font along the bottom edge: a larger font
    // (the user's font size) takes a taller line, never cut by the bar.
    const int line = QFontMetrics(m_titleFont).height();
    // In a 49-point bar a 12-point line starts at 34, leaving 3 points below it.
    return QRect(cell.left(), height() - 3 - line, cell.width(), line);
}

void TabBar::mouseReleaseEvent(QMouseEvent *event)
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (tabRect(i).contains(event->position().toPoint())) {
            // Runs for the tab already selected as well.
            if (m_tapHandler)
                m_tapHandler(i);
            return;
        }
    }
}

void TabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), UIStyle::tabBarColor());
    painter.setPen(QPen(QColor(0, 0, 0, 70), 0));
    painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
    const QFont titleFont = m_titleFont;
    const QFont badgeFont = UIStyle::font(12);
    for (int i = 0; i < m_items.size(); ++i) {
        TabBarItem *item = m_items.at(i);
        // A deleted item leaves its cell blank; it still counts in tabRect, so the other tabs keep
        // their places.
        if (!item)
            continue;
        const QRect cell = tabRect(i);
        const bool selected = i == m_selected;
        const QColor color = selected ? UIStyle::tabBarTintColor() : UIStyle::tabBarUnselectedColor();
        QPixmap icon;
        const QSize iconSize(25, 25);
        if (selected && !item->selectedImage().isNull())
            icon = item->selectedImage().pixmap(iconSize);
        else if (!item->image().isNull())
            icon = item->image().pixmap(iconSize);
        else
            icon = UIStyle::iconPixmap(selected ? QStringLiteral("tab_placeholder_selected") : QStringLiteral("tab_placeholder"), iconSize);
        // Only a plain image standing in for a missing selected image is tinted; a selected image
        // keeps its own colours.
        if (selected && item->selectedImage().isNull() && !item->image().isNull())
            icon = UIStyle::tinted(icon, color);
        const QRect titleRect = this->titleRect(cell);
        // Roughly centres the icon above the title, held between 2 and 8. A title top of 34 gives
        // (34 - 25) / 2 + 2 = 6; a larger font with its top at 26 gives 2.
        const int iconTop = qBound(2, (titleRect.top() - iconSize.height()) / 2 + 2, 8);
        const QRect iconRect(cell.center().x() - iconSize.width() / 2, iconTop, iconSize.width(), iconSize.height());
        painter.drawPixmap(iconRect, icon);
        painter.setFont(titleFont);
        painter.setPen(color);
        painter.drawText(titleRect, Qt::AlignCenter, item->title());

        const QString badge = item->badgeValue();
        if (!badge.isEmpty()) {
            painter.setFont(badgeFont);
            const int textWidth = QFontMetrics(badgeFont).horizontalAdvance(badge);
            const int h = 18;
            // Never narrower than it is high, so a short badge is a circle: text 7 wide gives 18,
            // text 22 wide gives a pill of 32.
            const int w = qMax(h, textWidth + 10);
            const QRectF badgeRect(iconRect.right() - 6, 2, w, h);
            QPainterPath path;
            path.addRoundedRect(badgeRect, h / 2.0, h / 2.0);
            painter.fillPath(path, UIStyle::badgeColor());
            painter.setPen(Qt::white);
            painter.drawText(badgeRect, Qt::AlignCenter, badge);
        }
    }
}
