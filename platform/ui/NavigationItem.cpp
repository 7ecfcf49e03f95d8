/*
 * Holds what one screen puts in the bar and reports edits through the single signal changed, which
 * also relays the changes of its button items. Both sides work alike: a setter passes its list
 * through adopt, which settles ownership and signals, and a getter passes the stored pointers
 * through live. The single-item methods are built on the list ones.
 */
#include "NavigationItem.h"

NavigationItem::NavigationItem(QObject *parent) : QObject(parent) {}

void NavigationItem::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit changed();
}

void NavigationItem::setTitleView(QWidget *view)
{
    // The old view is deleted only when no parent owns it; setting the same view again keeps it.
    if (m_titleView && m_titleView != view && !m_titleView->parent())
        delete m_titleView;
    m_titleView = view;
    emit changed();
}

// Leaves out items that were deleted since they were set, so callers get no null entries.
static QList<BarButtonItem *> live(const QList<QPointer<BarButtonItem>> &items)
{
    QList<BarButtonItem *> out;
    for (const auto &item : items)
        if (item)
            out.append(item);
    return out;
}

QList<BarButtonItem *> NavigationItem::adopt(const QList<BarButtonItem *> &items)
{
    QList<BarButtonItem *> out;
    for (BarButtonItem *item : items) {
        if (!item)
            continue;
        if (!item->parent())
            item->setParent(this);
        // The unique connection keeps an item that is set again, or listed twice, from emitting
        // changed more than once per change.
        connect(item, &BarButtonItem::changed, this, &NavigationItem::changed, Qt::UniqueConnection);
        out.append(item);
    }
    return out;
}

QList<BarButtonItem *> NavigationItem::leftBarButtonItems() const { return live(m_left); }
QList<BarButtonItem *> NavigationItem::rightBarButtonItems() const { return live(m_right); }

void NavigationItem::setLeftBarButtonItems(const QList<BarButtonItem *> &items)
{
    // Only the list is emptied: the former items are not deleted here, and adopted ones keep this
    // object as their parent.
    m_left.clear();
    for (BarButtonItem *item : adopt(items))
        m_left.append(item);
    emit changed();
}

void NavigationItem::setRightBarButtonItems(const QList<BarButtonItem *> &items)
{
    m_right.clear();
    for (BarButtonItem *item : adopt(items))
        m_right.append(item);
    emit changed();
}

BarButtonItem *NavigationItem::leftBarButtonItem() const
{
    const auto items = leftBarButtonItems();
    return items.isEmpty() ? nullptr : items.first();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem *item)
{
    // Null becomes an empty list, which clears the side.
    setLeftBarButtonItems(item ? QList<BarButtonItem *>{item} : QList<BarButtonItem *>{});
}

BarButtonItem *NavigationItem::rightBarButtonItem() const
{
    const auto items = rightBarButtonItems();
    return items.isEmpty() ? nullptr : items.first();
}

void NavigationItem::setRightBarButtonItem(BarButtonItem *item)
{
    setRightBarButtonItems(item ? QList<BarButtonItem *>{item} : QList<BarButtonItem *>{});
}

void NavigationItem::setLeftItemsSupplementBackButton(bool supplement)
{
    m_supplementBack = supplement;
    emit changed();
}

void NavigationItem::setBackBarButtonTitle(const QString &title)
{
    // Stored without comparing first: QString treats null and empty as equal, yet the two mean
    // different back buttons.
    m_backTitle = title;
    emit changed();
}

void NavigationItem::setHidesBackButton(bool hides)
{
    if (hides == m_hidesBackButton)
        return;
    m_hidesBackButton = hides;
    emit changed();
}
