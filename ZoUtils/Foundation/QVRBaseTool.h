#pragma once

// Base of every picker and show tool. The tool holds its screen weakly; the
// screen (when it adopts QVRViewControllerToolOwnerDelegate) holds the tool.
// Tools are made with std::make_shared so that they can hand themselves over.

#include "QVRViewControllerToolProtocol.h"

#include <QPointer>
#include <memory>

class QVRBaseTool : public QVRViewControllerToolProtocol, public std::enable_shared_from_this<QVRBaseTool> {
public:
    QVRBaseTool();
    ~QVRBaseTool() override;

    // Stores the screen (weakly) and both callbacks, then hands the tool to
    // the screen. Calls neither callback; subclasses do.
    void operate(QObject *viewController, InitCallback initCallback, CompleteCallback completeCallback) override;
    // Null once the screen is gone.
    QObject *viewController() const override;
    InitCallback initCallback() const override;
    CompleteCallback completeCallback() const override;

private:
    QPointer<QObject> m_viewController;
    InitCallback m_initCallback;
    CompleteCallback m_completeCallback;
};
