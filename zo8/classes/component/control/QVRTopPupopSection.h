#pragma once

// A section of the title drop-down: an optional header, its entries and the
// entry chosen in it (one of the entries, compared by identity).

#include "QVRTopPupopItem.h"

#include <QList>

class QVRTopPupopSection {
public:
    explicit QVRTopPupopSection(const QString &title = QString());

    QString title;  // null: no header
    QList<QVRTopPupopItemPtr> items;
    QVRTopPupopItemPtr selectItem;
};

using QVRTopPupopSectionPtr = std::shared_ptr<QVRTopPupopSection>;
