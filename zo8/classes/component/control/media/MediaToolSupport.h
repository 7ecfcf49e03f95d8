#pragma once

// What the picking tools share: the screen they present from, their own
// shared pointer for the work still pending (null, with a log line, for a
// tool not made with std::make_shared), and the camera gate.

#include "Foundation/QVRBaseTool.h"

#include <QString>
#include <functional>
#include <memory>

class ViewController;

namespace MediaToolSupport {

void logUnsharedTool();

template <class Tool>
std::shared_ptr<Tool> heldTool(Tool *tool)
{
    std::shared_ptr<QVRBaseTool> held = tool->weak_from_this().lock();
    if (!held)
        logUnsharedTool();
    return std::static_pointer_cast<Tool>(held);
}

ViewController *presenterOf(const QVRBaseTool &tool);

// True when the camera picker may open; else its alert is shown
// ("相册权限未开启", or noCameraTitle when there is no camera).
bool cameraMayOpen(const QString &noCameraTitle);

// Closes the answered picker with whatever was presented over it meanwhile
// (a reminder's task opened over the camera), then runs `then`; asked of
// the picker itself, a dismissal took only what lay over it, and the
// answered picker stayed with its cancel dead.
void closePicker(ViewController *picker, bool animated, const std::function<void()> &then = {});

}  // namespace MediaToolSupport
