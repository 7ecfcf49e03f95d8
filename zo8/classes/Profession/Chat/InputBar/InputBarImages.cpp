#include "InputBarImages.h"

#include "Core/Screens/PelmoImage.h"

#include <QAbstractButton>
#include <QPixmap>

QIcon InputBarImages::icon(const QString &name)
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(input_bar);
        return true;
    }();
    Q_UNUSED(registered);
    return QIcon(QPixmap::fromImage(PelmoImage::imageNamed(name)));
}

void InputBarImages::setButtonImages(QAbstractButton *button, const QString &normal, const QString &highlighted)
{
    QIcon both = icon(normal);
    const QIcon pressed = icon(highlighted);
    for (const QSize &size : pressed.availableSizes())
        both.addPixmap(pressed.pixmap(size), QIcon::Active);
    button->setIcon(both);
    button->setIconSize(button->size());
    button->setProperty("imageName", normal);
}
