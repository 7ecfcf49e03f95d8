#pragma once

// One property observation: the observed path and its callback, called with
// true once when the observation is set up and with false on each change.

#include <QString>
#include <functional>

struct QVRObjectPropertyCallback {
    QString propertyKeyPath;
    std::function<void(bool initial)> propertyCallback;
};
