/*
 * Runs the three sharing set-ups in one call, the screens' first, each through its own static
 * entry.
 */
#include "ShareRegistration.h"

#include "Outside/PlatformShareUtil.h"
#include "Picker/ExteriorShareRootViewController.h"
#include "Shake/KDShakeShareServer.h"

void ShareRegistration::registerScreens()
{
    ExteriorShareRootViewController::registerScreens();
    PlatformShareUtil::install();
    KDShakeShareServer::install();
}
