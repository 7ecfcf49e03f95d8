#pragma once

// The program's named pictures (the back chevron, the empty-data picture, the
// unread marks...). A picture in the resources under ":/zo8/images/<name>"
// wins; otherwise the known names are drawn here, so screens look right
// without image files. Unknown names give a null image.

#include <QImage>
#include <QMargins>
#include <QString>

class QWidget;

class PelmoImage {
public:
    static QImage imageNamed(const QString &name);
    // The corners (points) a stretchable picture keeps when drawn larger, so
    // a rounded button background keeps round corners at any width. Empty
    // for pictures that simply stretch.
    static QMargins capInsets(const QString &name);

    // Views remember the name of the picture they were given, so screens and
    // tests can tell which one shows.
    static void setImageName(QWidget *view, const QString &name);
    static QString imageName(const QWidget *view);

private:
    static QImage drawn(const QString &name);
};
