/*
 * Stores what one tab shows and emits changed when it is set; an equal title or badge is ignored,
 * while images are reported each time.
 */
#include "TabBarItem.h"

void TabBarItem::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit changed();
}

void TabBarItem::setImage(const QIcon &image)
{
    m_image = image;
    emit changed();
}

void TabBarItem::setSelectedImage(const QIcon &image)
{
    m_selectedImage = image;
    emit changed();
}

void TabBarItem::setBadgeValue(const QString &value)
{
    // A null and an empty QString compare equal, so the null state is compared separately.
    if (value == m_badgeValue && value.isNull() == m_badgeValue.isNull())
        return;
    m_badgeValue = value;
    emit changed();
}
