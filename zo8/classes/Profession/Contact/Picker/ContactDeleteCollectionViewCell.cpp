/*
 * Builds the shared control cell with a minus image and forwards its tap to the callback, if one
 * is set.
 */
#include "ContactDeleteCollectionViewCell.h"

ContactDeleteCollectionViewCell::ContactDeleteCollectionViewCell(QWidget *parent)
    : ContactGridControlCell(kIdentifier, QStringLiteral("deleteContact"), false, parent)
{
}

void ContactDeleteCollectionViewCell::deleteContactAction()
{
    if (deleteContactCallback)
        deleteContactCallback();
}
