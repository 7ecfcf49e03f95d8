/*
 * Keeps what one bar entry shows and does: setters store a value and emit changed() for whoever
 * displays the item, and trigger() carries out a tap.
 */
#include "BarButtonItem.h"

BarButtonItem::BarButtonItem(const QString &title, Action action, QObject *parent)
    : QObject(parent), m_title(title), m_action(std::move(action))
{
}

BarButtonItem::BarButtonItem(const QIcon &icon, Action action, QObject *parent)
    : QObject(parent), m_icon(icon), m_action(std::move(action))
{
}

BarButtonItem::BarButtonItem(QWidget *customView, QObject *parent)
    : QObject(parent), m_customView(customView)
{
}

// The pointer is a QPointer, so a view already destroyed elsewhere reads as null here.
BarButtonItem::~BarButtonItem()
{
    // A custom view not currently shown by a bar belongs to nobody else.
    if (m_customView && !m_customView->parent())
        delete m_customView;
}

void BarButtonItem::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit changed();
}

void BarButtonItem::setIcon(const QIcon &icon)
{
    // Icons are not compared, so setting the same one again still emits changed().
    m_icon = icon;
    emit changed();
}

void BarButtonItem::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit changed();
}

void BarButtonItem::setHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    if (m_customView)
        m_customView->setVisible(!hidden);
    emit changed();
}

void BarButtonItem::setWidth(int width)
{
    m_width = width;
    emit changed();
}

void BarButtonItem::trigger()
{
    if (!m_enabled)
        return;
    // Listeners hear of the tap before the action runs; a disabled item does neither.
    emit triggered();
    if (m_action)
        m_action();
}
