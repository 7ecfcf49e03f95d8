/*
 * Routes the base cell's button action through addContactAction to a callback set by the owner, so
 * the cell needs no knowledge of what adding involves.
 */
#pragma once

// The add control of a member grid.

#include "ContactGridControlCell.h"

class ContactAddCollectionViewCell : public ContactGridControlCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ContactAddCollectionViewCell");

    explicit ContactAddCollectionViewCell(QWidget *parent = nullptr);

    std::function<void()> addContactCallback;
    void addContactAction();

protected:
    void buttonAction() override { addContactAction(); }
};
