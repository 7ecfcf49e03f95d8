/*
 * Gives the hub a maker for the plug manager, and gives ControllerManager the work bench's screens
 * under the identifiers other code asks for them by.
 */
#include "WorkBenchRegistration.h"

#include "PelmoPlugManager.h"
#include "PlugManageViewController.h"
#include "WorkViewController.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/NavWorkViewController.h"

namespace WorkBenchRegistration {

void registerWithHub()
{
    // The lambda captures nothing and works on the hub it is handed, so the registering code
    // itself refers to no hub.
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::PlugManager, [](PelmoMainModule &hub) {
        hub.setPlugManager(std::make_shared<PelmoPlugManager>(&hub));
    });
}

void registerScreens()
{
    ControllerManager::registerScreen<WorkViewController>(WorkViewController::kIdentifier);
    ControllerManager::registerScreen<PlugManageViewController>(PlugManageViewController::kIdentifier);
    ControllerManager::registerNavigationScreen<NavWorkViewController>(QStringLiteral("NavWorkViewController"),
                                                                       WorkViewController::kIdentifier);
}

}
