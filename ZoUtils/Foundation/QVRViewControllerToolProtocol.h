#pragma once

// A short-lived tool (picker, viewer) operated on behalf of a screen.

#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class QVRViewControllerToolProtocol {
public:
    // Receives a new, empty option map to fill with the tool's options.
    using InitCallback = std::function<void(QVariantMap &options)>;
    // Receives the tool's result; an invalid QVariant when the user left
    // without choosing.
    using CompleteCallback = std::function<void(const QVariant &result)>;

    virtual ~QVRViewControllerToolProtocol() = default;
    virtual void operate(QObject *viewController, InitCallback initCallback, CompleteCallback completeCallback) = 0;
    virtual QObject *viewController() const = 0;
    virtual InitCallback initCallback() const = 0;
    virtual CompleteCallback completeCallback() const = 0;
};
