#include "ListViewHost.h"

#include "Label.h"

#include <QLabel>

QStringList ListViewHost::itemLook(const QWidget *item)
{
    // An item that shows no text (a photo) names what it shows.
    QStringList look{QString::fromLatin1(item->metaObject()->className()), item->accessibleName()};
    for (const QLabel *label : item->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(item))
            continue;
        const auto *own = qobject_cast<const Label *>(label);
        look.append(own ? own->text() : label->text());
    }
    return look;
}
