/*
 * Registers the conversation list and a navigation screen that starts with it, so that
 * ControllerManager can make either one by its identifier.
 */
#include "HomeRegistration.h"

#include "PelmoViewController.h"

#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/NavPelmoViewController.h"

void HomeRegistration::registerScreens()
{
    ControllerManager::registerScreen<PelmoViewController>(PelmoViewController::kIdentifier);
    ControllerManager::registerNavigationScreen<NavPelmoViewController>(QStringLiteral("NavPelmoViewController"),
                                                                        PelmoViewController::kIdentifier);
}
