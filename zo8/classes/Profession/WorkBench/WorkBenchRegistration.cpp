#include "WorkBenchRegistration.h"

#include "PelmoPlugManager.h"

#include "Core/Hub/PelmoMainModule.h"

namespace WorkBenchRegistration {

void registerWithHub()
{
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::PlugManager, [](PelmoMainModule &hub) {
        hub.setPlugManager(std::make_shared<PelmoPlugManager>(&hub));
    });
}

void registerScreens() {}

}
