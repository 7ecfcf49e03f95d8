/*
 * Registers the statistics screen class with ControllerManager under the identifier used to
 * request it.
 */
#include "StatisticsRegistration.h"

#include "StatisticsViewController.h"

#include "Core/Screens/ControllerManager.h"

namespace StatisticsRegistration {

void registerScreens()
{
    ControllerManager::registerScreen<StatisticsViewController>(StatisticsViewController::kIdentifier);
}

}
