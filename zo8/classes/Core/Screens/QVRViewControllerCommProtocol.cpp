/*
 * Passes pushed changes to the shared refresh rule and leaves upload status unanswered.
 */
#include "QVRViewControllerCommProtocol.h"

#include "UIViewControllerPelmo.h"

#include "ui/ViewController.h"

QVRViewControllerCommProtocol::~QVRViewControllerCommProtocol() = default;

void QVRViewControllerCommProtocol::receivePushMsg(qint64 kinds)
{
    // The mixin does not derive from ViewController, so this cross-cast gives null for other
    // objects.
    if (auto *screen = dynamic_cast<ViewController *>(this))
        UIViewControllerPelmo::applyRefreshRule(screen, kinds);
}

void QVRViewControllerCommProtocol::uploadStatusChanged(const Notification &notification)
{
    Q_UNUSED(notification)
}
