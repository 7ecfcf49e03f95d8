#include "QVRBasePupopItem.h"

QVRBasePupopItem::QVRBasePupopItem(const QString &title, const QImage &image, Action selectAction, qint64 tag)
    : title(title), image(image), selectAction(std::move(selectAction)), tag(tag)
{
}

QVRBasePupopItem::QVRBasePupopItem(const QString &title, const QImage &image, const QImage &imageBehind,
                                   Action selectAction, qint64 tag)
    : title(title), image(image), imageBehind(imageBehind), selectAction(std::move(selectAction)), tag(tag)
{
}

QVRBasePupopItem::~QVRBasePupopItem() = default;
