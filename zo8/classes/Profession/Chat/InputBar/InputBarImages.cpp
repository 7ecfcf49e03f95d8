/*
 * Loads the bar's pictures by name and makes a button swap two of them while it is pressed. The
 * icons live in properties of the button, where the press and release handlers look them up.
 */
#include "InputBarImages.h"

#include "Core/Screens/PelmoImage.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QVariant>

QIcon InputBarImages::icon(const QString &name)
{
    // The static runs this once, before the first lookup, so the compiled-in pictures are
    // registered by then.
    static const bool registered = [] {
        Q_INIT_RESOURCE(input_bar);
        return true;
    }();
    Q_UNUSED(registered);
    return QIcon(QPixmap::fromImage(PelmoImage::imageNamed(name)));
}

void InputBarImages::setButtonImages(QAbstractButton *button, const QString &normal, const QString &highlighted)
{
    const QIcon up = icon(normal);
    QIcon down = icon(highlighted);
    if (down.isNull())
        down = up;
    button->setProperty("imageUp", QVariant::fromValue(up));
    button->setProperty("imageDown", QVariant::fromValue(down));
    // The highlighted picture follows the finger, not the keyboard focus: a
    // focused button drew it on and kept it after a sheet it opened closed.
    button->setFocusPolicy(Qt::NoFocus);
    // A button held down during the call gets the new pressed picture at once.
    button->setIcon(button->isDown() ? down : up);
    button->setIconSize(button->size());
    button->setProperty("imageName", normal);
    // Later calls only replace the properties; connecting again would stack up handlers.
    if (button->property("imagesFollowPress").toBool())
        return;
    button->setProperty("imagesFollowPress", true);
    const auto show = [button](const char *which) { button->setIcon(button->property(which).value<QIcon>()); };
    QObject::connect(button, &QAbstractButton::pressed, button, [show] { show("imageDown"); });
    QObject::connect(button, &QAbstractButton::released, button, [show] { show("imageUp"); });
}
