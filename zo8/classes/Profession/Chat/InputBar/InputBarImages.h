#pragma once

// Pictures of the input bar, the tool board and the recording overlay: our
// own drawings in input_bar.qrc under the names the bar uses.

#include <QIcon>
#include <QString>

class QAbstractButton;

class InputBarImages {
public:
    static QIcon icon(const QString &name);
    // Sets the normal and highlighted pictures of a button; the names are
    // kept on the button (property "imageName") for the screen's checks.
    static void setButtonImages(QAbstractButton *button, const QString &normal, const QString &highlighted);
};
