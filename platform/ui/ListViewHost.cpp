#include "ListViewHost.h"

#include "Label.h"

#include <QLabel>

QStringList ListViewHost::itemLook(const QWidget *item)
{
    QStringList look{QString::fromLatin1(item->metaObject()->className())};
    for (const QLabel *label : item->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(item))
            continue;
        const auto *own = qobject_cast<const Label *>(label);
        look.append(own ? own->text() : label->text());
    }
    return look;
}
