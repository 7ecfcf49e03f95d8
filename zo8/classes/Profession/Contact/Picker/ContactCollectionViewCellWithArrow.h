#pragma once

// A member of the arrow grid: the member cell with an arrow at its right,
// so that the members read as a sequence.

#include "ContactCollectionViewCell.h"

class ContactCollectionViewCellWithArrow : public ContactCollectionViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ContactCollectionViewCellWithArrow");
    static constexpr int kArrowRoom = 16;

    explicit ContactCollectionViewCellWithArrow(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

protected:
    int trailingRoom() const override { return kArrowRoom; }
    void paintEvent(QPaintEvent *event) override;
};
