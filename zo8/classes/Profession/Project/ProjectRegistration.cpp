#include "ProjectRegistration.h"

#include "ProjectMessageHandle.h"
#include "ProjectModule.h"
#include "Model/ProjectData.h"
#include "Model/ProjectMsgGroupData.h"
#include "Model/ProjectProgressData.h"
#include "Screens/ProjectNewMsgGroupViewController.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"

void ProjectRegistration::registerWithHub()
{
    DatabaseConfiguration::registerRecordClass<ProjectData>();
    DatabaseConfiguration::registerRecordClass<ProjectProgressData>();
    DatabaseConfiguration::registerRecordClass<ProjectMsgGroupData>();
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::Project, [](PelmoMainModule &hub) {
        hub.setProjectModule(std::make_shared<ProjectModule>());
    });
    PelmoMainModule::registerMessageHandleFactory(PelmoMainModule::MessageHandleSlot::Project,
                                                  [] { return std::make_shared<ProjectMessageHandle>(); });
}

void ProjectRegistration::registerScreens()
{
    ControllerManager::registerScreen<ProjectNewMsgGroupViewController>(ProjectNewMsgGroupViewController::kIdentifier);
}

std::shared_ptr<ProjectModule> ProjectRegistration::projectModule()
{
    return PelmoMainModule::mainModule()->projectModule();
}
