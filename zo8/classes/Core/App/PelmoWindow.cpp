#include "PelmoWindow.h"

#include "Core/Screens/UIViewControllerPelmo.h"

#include <QShortcut>

PelmoWindow::PelmoWindow(QWidget *parent) : Window(parent)
{
    // Web pages and documents open inside this window: it stays one native
    // window, where the user put it.
    compositeWithTextures();
    // A desktop cannot be shaken: the shortcut stands for the shake.
    auto *shake = new QShortcut(QKeySequence(kShakeShortcut), this);
    shake->setContext(Qt::WindowShortcut);
    connect(shake, &QShortcut::activated, this,
            [this] { UIViewControllerPelmo::motionBegan(topViewController(), UIViewControllerPelmo::kShakeMotion); });
}
