#pragma once

// Adopted by screens that own tools: the screen keeps its current tool
// alive until it lets it go or operates another one.

#include <memory>

class QVRViewControllerToolProtocol;

class QVRViewControllerToolOwnerDelegate {
public:
    virtual ~QVRViewControllerToolOwnerDelegate() = default;
    virtual std::shared_ptr<QVRViewControllerToolProtocol> controlTool() const = 0;
    virtual void setControlTool(std::shared_ptr<QVRViewControllerToolProtocol> tool) = 0;
};
