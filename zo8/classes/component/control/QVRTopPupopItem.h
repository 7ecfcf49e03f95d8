#pragma once

// An entry of the title drop-down: a menu entry whose image shows after the
// title.

#include "Core/Controls/QVRBasePupopItem.h"

class QVRTopPupopItem : public QVRBasePupopItem {
public:
    QVRTopPupopItem(const QString &title, const QImage &image, Action selectAction, qint64 tag);
};

using QVRTopPupopItemPtr = std::shared_ptr<QVRTopPupopItem>;
