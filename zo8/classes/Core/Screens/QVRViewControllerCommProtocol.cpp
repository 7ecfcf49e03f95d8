#include "QVRViewControllerCommProtocol.h"

#include "PelmoViewController.h"

#include "ui/ViewController.h"

QVRViewControllerCommProtocol::~QVRViewControllerCommProtocol() = default;

void QVRViewControllerCommProtocol::receivePushMsg(qint64 kinds)
{
    if (auto *screen = dynamic_cast<ViewController *>(this))
        PelmoViewController::applyRefreshRule(screen, kinds);
}

void QVRViewControllerCommProtocol::uploadStatusChanged(const Notification &notification)
{
    Q_UNUSED(notification)
}
