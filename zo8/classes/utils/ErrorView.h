#pragma once

// The page-gone placeholder: a white backdrop of the screen's size laid over
// a view, with a picture and the server's message (or "你要找的页面没有了").

#include <QString>

class QWidget;

class ErrorView {
public:
    // The backdrop, on top of the view's subviews; a second call adds a
    // second one.
    static QWidget *ViewError(QWidget *view, const QString &message);
    static QString defaultMessage() { return QStringLiteral("你要找的页面没有了"); }
};
