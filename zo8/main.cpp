// The zo8 program: a phone-sized window with its root screen.

#include "foundation/AppFolders.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The web engine shares OpenGL contexts with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zo8"));
    AppFolders::applyArguments(QApplication::arguments());

    Window window;
    window.setWindowTitle(QStringLiteral("zo8"));
    auto *root = new ViewController();
    root->setTitle(QStringLiteral("zo8"));
    window.setRootViewController(new NavigationController(root));
    window.makeKeyAndVisible();
    return app.exec();
}
