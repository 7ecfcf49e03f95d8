/*
 * Turns the shared control cell into the delete control: a tap reaches buttonAction(), which runs
 * deleteContactAction() and so the callback the grid assigns on each dequeue.
 */
#pragma once

// The delete control of a member grid.

#include "ContactGridControlCell.h"

class ContactDeleteCollectionViewCell : public ContactGridControlCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ContactDeleteCollectionViewCell");

    explicit ContactDeleteCollectionViewCell(QWidget *parent = nullptr);

    std::function<void()> deleteContactCallback;
    void deleteContactAction();

protected:
    void buttonAction() override { deleteContactAction(); }
};
