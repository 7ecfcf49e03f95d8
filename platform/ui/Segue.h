#pragma once

// A named transition from one screen to another, as the screen registry
// knows it.

#include <QPointer>
#include <QString>

class ViewController;

struct Segue {
    enum class Kind { Push, Modal };

    QString identifier;
    Kind kind = Kind::Push;
    QPointer<ViewController> source;
    QPointer<ViewController> destination;
};
