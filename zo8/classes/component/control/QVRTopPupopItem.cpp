/*
 * Hands its arguments to the base entry, moving the action along.
 */
#include "QVRTopPupopItem.h"

QVRTopPupopItem::QVRTopPupopItem(const QString &title, const QImage &image, Action selectAction, qint64 tag)
    : QVRBasePupopItem(title, image, std::move(selectAction), tag)
{
}
