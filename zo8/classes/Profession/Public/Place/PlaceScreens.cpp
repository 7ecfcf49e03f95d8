/*
 * Registers the place screens with ControllerManager under strings equal to their class names.
 * Renaming a class does not change its string, which is what a lookup by identifier depends on.
 */
#include "PlaceScreens.h"

#include "GetAndSearchPlaceMapViewController.h"
#include "ShowPlaceMapViewController.h"

#include "Core/Screens/ControllerManager.h"

void PlaceScreens::registerScreens()
{
    ControllerManager::registerScreen<GetPlaceMapViewController>(QStringLiteral("GetPlaceMapViewController"));
    ControllerManager::registerScreen<GetAndSearchPlaceMapViewController>(
        QStringLiteral("GetAndSearchPlaceMapViewController"));
    ControllerManager::registerScreen<ShowPlaceMapViewController>(QStringLiteral("ShowPlaceMapViewController"));
}
