#pragma once

// One entry of a drop-down menu: a title, an optional icon before it, an
// optional image after it, an action and a tag.

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

class QVRBasePupopItem {
public:
    using Action = std::function<void()>;

    QVRBasePupopItem(const QString &title, const QImage &image, Action selectAction, qint64 tag);
    QVRBasePupopItem(const QString &title, const QImage &image, const QImage &imageBehind, Action selectAction,
                     qint64 tag);
    virtual ~QVRBasePupopItem();

    QString title;
    QImage image;        // null: none
    QImage imageBehind;  // null: none
    Action selectAction;
    qint64 tag = 0;
};

using QVRBasePupopItemPtr = std::shared_ptr<QVRBasePupopItem>;
