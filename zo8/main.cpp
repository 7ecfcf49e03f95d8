#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zo8"));
    QWidget window;
    window.resize(375, 667);
    window.show();
    return app.exec();
}
