/*
 * Works out the box and arrow once, in the constructor, from the anchor's place in the window;
 * painting and the test for outside presses both read that stored geometry. showFrom closes a menu
 * still visible in the same window before it opens the next. Entry buttons run through choose,
 * which closes the menu before it calls the action.
 */
#include "FileArrowMenu.h"

#include "ui/Button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kRowHeight = 40;
constexpr int kWidth = 120;
// Serves as the arrow's height, half its width and the gap between button and box.
constexpr int kArrow = 8;
}  // namespace

FileArrowMenu *FileArrowMenu::showFrom(QWidget *anchor, const QList<Item> &items)
{
    if (!anchor || items.isEmpty() || !anchor->window())
        return nullptr;
    if (FileArrowMenu *old = visibleMenu(anchor->window()))
        old->close();
    auto *menu = new FileArrowMenu(anchor->window(), anchor, items);
    menu->show();
    menu->raise();
    return menu;
}

FileArrowMenu *FileArrowMenu::visibleMenu(QWidget *window)
{
    if (!window)
        return nullptr;
    for (FileArrowMenu *menu : window->findChildren<FileArrowMenu *>(QString(), Qt::FindDirectChildrenOnly)) {
        // A closed menu stays a child of the window until its deferred deletion, so hidden ones
        // are skipped.
        if (menu->isVisible())
            return menu;
    }
    return nullptr;
}

FileArrowMenu::FileArrowMenu(QWidget *window, QWidget *anchor, const QList<Item> &items)
    : QWidget(window), m_items(items)
{
    setObjectName(QStringLiteral("FileArrowMenu"));
    setGeometry(window->rect());
    const QRect target(anchor->mapTo(window, QPoint(0, 0)), anchor->size());
    // In a window 667 high, a button from 567 to 600 with four entries would need 600 + 8 + 160 =
    // 768, so the box goes above it, at 567 - 8 - 160 = 399.
    const int height = kRowHeight * int(items.size());
    // Below the button when it fits, else above; right-aligned with it.
    m_arrowUp = target.bottom() + kArrow + height < window->height();
    // The box keeps 6 pixels from either edge: in a window 375 wide, a button centred at 347 asks
    // for 251 and gets 249.
    const int x = qBound(6, target.center().x() - kWidth + 24, window->width() - kWidth - 6);
    const int y = m_arrowUp ? target.bottom() + kArrow : target.top() - kArrow - height;
    m_box = QRect(x, y, kWidth, height);
    m_tip = QPoint(target.center().x(), m_arrowUp ? target.bottom() : target.top());
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new Button(items.at(i).title, this);
        button->setTitleColor(Qt::white);
        button->setGeometry(m_box.x(), m_box.y() + i * kRowHeight, kWidth, kRowHeight);
        const QString title = items.at(i).title;
        button->setAction([this, title] { choose(title); });
    }
}

QStringList FileArrowMenu::titles() const
{
    QStringList out;
    for (const Item &item : m_items)
        out << item.title;
    return out;
}

bool FileArrowMenu::choose(const QString &title)
{
    for (const Item &item : m_items) {
        // The first entry with the title wins, so titles within one menu must differ.
        if (item.title == title) {
            // The action is copied and the menu hidden first, so it runs with the menu out of view
            // and does not depend on m_items.
            const auto action = item.action;
            close();
            if (action)
                action();
            return true;
        }
    }
    return false;
}

void FileArrowMenu::close()
{
    hide();
    // Deletion waits for the event loop because close can be reached from a button that is a child
    // of this menu and still running its handler.
    deleteLater();
}

void FileArrowMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(m_box, 5, 5);
    QPolygonF arrow;
    const int tipY = m_arrowUp ? m_box.top() - kArrow : m_box.bottom() + kArrow;
    const int baseY = m_arrowUp ? m_box.top() + 1 : m_box.bottom() - 1;
    // The tip follows the button but stays 12 pixels inside the box's sides, which keeps the
    // arrow's base clear of the rounded corners.
    const int tipX = qBound(m_box.left() + 12, m_tip.x(), m_box.right() - 12);
    arrow << QPointF(tipX - kArrow, baseY) << QPointF(tipX, tipY) << QPointF(tipX + kArrow, baseY);
    path.addPolygon(arrow);
    path.setFillRule(Qt::WindingFill);
    painter.fillPath(path, QColor(0x3A, 0x3A, 0x3C, 240));
    painter.setPen(QColor(0x55, 0x55, 0x58));
    // Starting at 1 draws lines only between entries: three entries get two.
    for (int i = 1; i < m_items.size(); ++i) {
        const int y = m_box.y() + i * kRowHeight;
        painter.drawLine(m_box.left() + 8, y, m_box.right() - 8, y);
    }
}

void FileArrowMenu::mousePressEvent(QMouseEvent *event)
{
    if (!m_box.contains(event->position().toPoint()))
        close();
}
