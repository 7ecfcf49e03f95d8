/*
 * Registers the two time choosers with the screen factory; the strings must match the identifiers
 * callers open them with.
 */
#include "ControlScreens.h"

#include "component/control/AlertTimeSettingViewController.h"
#include "component/control/SelectTimeViewController.h"
#include "Core/Screens/ControllerManager.h"

void ControlScreens::registerScreens()
{
    ControllerManager::registerScreen<SelectTimeViewController>(QStringLiteral("SelectTimeViewController"));
    ControllerManager::registerScreen<AlertTimeSettingViewController>(QStringLiteral("AlertTimeSettingViewController"));
}
