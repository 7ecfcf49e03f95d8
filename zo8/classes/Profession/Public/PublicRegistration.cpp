/*
 * Registers the browser, QR card and scan screens with ControllerManager under their class names;
 * registerScreens has to run before one is requested by its string.
 */
#include "PublicRegistration.h"

#include "BrowseViewController.h"
#include "QRCodeViewController.h"
#include "ZTAvScanViewController.h"

#include "Core/Screens/ControllerManager.h"

void PublicRegistration::registerScreens()
{
    ControllerManager::registerScreen<BrowseViewController>(QStringLiteral("BrowseViewController"));
    ControllerManager::registerScreen<QRCodeViewController>(QStringLiteral("QRCodeViewController"));
    ControllerManager::registerScreen<ZTAvScanViewController>(QStringLiteral("ZTAvScanViewController"));
}
