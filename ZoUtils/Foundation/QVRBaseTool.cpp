/*
 * Keeps the screen and callbacks of one tool run and passes ownership of the tool to the screen.
 * The callbacks are stored before the hand-over, so setControlTool already finds the tool
 * complete.
 */
#include "QVRBaseTool.h"

#include "QVRViewControllerToolOwnerDelegate.h"
#include "foundation/Log.h"

QVRBaseTool::QVRBaseTool() = default;
QVRBaseTool::~QVRBaseTool() = default;

void QVRBaseTool::operate(QObject *viewController, InitCallback initCallback, CompleteCallback completeCallback)
{
    m_viewController = viewController;
    m_initCallback = std::move(initCallback);
    m_completeCallback = std::move(completeCallback);
    // Null for a null screen as well as for one without the interface; the tool then stays with
    // its caller.
    auto *owner = dynamic_cast<QVRViewControllerToolOwnerDelegate *>(viewController);
    if (!owner)
        return;
    // lock() yields null for an unshared tool, where shared_from_this() would throw.
    std::shared_ptr<QVRBaseTool> self = weak_from_this().lock();
    if (!self) {
        Log::warning(QStringLiteral("A tool not held by a shared pointer cannot be handed to its screen"));
        return;
    }
    owner->setControlTool(self);
}

QObject *QVRBaseTool::viewController() const
{
    return m_viewController.data();
}

QVRViewControllerToolProtocol::InitCallback QVRBaseTool::initCallback() const
{
    return m_initCallback;
}

QVRViewControllerToolProtocol::CompleteCallback QVRBaseTool::completeCallback() const
{
    return m_completeCallback;
}
