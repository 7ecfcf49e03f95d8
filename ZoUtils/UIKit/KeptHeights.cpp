/*
 * Guards the height cache with one mutex and copies a height out before unlocking, since a later
 * insert may evict and delete it.
 */
#include "UIKit/KeptHeights.h"

bool KeptHeights::find(const QString &key, double *height)
{
    QMutexLocker lock(&m_mutex);
    const double *known = m_heights.object(key);
    if (!known)
        return false;
    *height = *known;
    return true;
}

void KeptHeights::keep(const QString &key, double height)
{
    QMutexLocker lock(&m_mutex);
    // The cache owns the new double and deletes it on eviction, replacement or clear.
    m_heights.insert(key, new double(height));
}

void KeptHeights::clear()
{
    QMutexLocker lock(&m_mutex);
    m_heights.clear();
}
