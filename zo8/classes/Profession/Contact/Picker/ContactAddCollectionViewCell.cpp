/*
 * Hands a press on to the owner's callback; with none set, a press does nothing.
 */
#include "ContactAddCollectionViewCell.h"

ContactAddCollectionViewCell::ContactAddCollectionViewCell(QWidget *parent)
    : ContactGridControlCell(kIdentifier, QStringLiteral("addContact"), true, parent)
{
}

void ContactAddCollectionViewCell::addContactAction()
{
    if (addContactCallback)
        addContactCallback();
}
