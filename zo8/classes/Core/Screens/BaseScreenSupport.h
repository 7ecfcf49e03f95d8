#pragma once

// What the two screen bases share beyond the common screen behaviour.

#include <QString>

class QObject;

class BaseScreenSupport {
public:
    // Key-value "nil": a number, flag or key naming no property keeps its
    // value; any other property takes its empty value.
    static void setNilValueForKey(QObject *screen, const QString &key);
};
