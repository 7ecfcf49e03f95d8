#include "TaskRegistration.h"

#include "TaskMessageHandle.h"
#include "TaskModule.h"
#include "Model/TaskAlertData.h"
#include "Model/TaskData.h"
#include "Model/TaskMsgGroupData.h"
#include "Model/TaskProgressData.h"
#include "Screens/TaskNewMsgGroupViewController.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"

void TaskRegistration::registerWithHub()
{
    DatabaseConfiguration::registerRecordClass<TaskData>();
    DatabaseConfiguration::registerRecordClass<TaskProgressData>();
    DatabaseConfiguration::registerRecordClass<TaskAlertData>();
    DatabaseConfiguration::registerRecordClass<TaskMsgGroupData>();
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::Task, [](PelmoMainModule &hub) {
        hub.setTaskModule(std::make_shared<TaskModule>());
    });
    PelmoMainModule::registerMessageHandleFactory(PelmoMainModule::MessageHandleSlot::Task,
                                                  [] { return std::make_shared<TaskMessageHandle>(); });
}

void TaskRegistration::registerScreens()
{
    ControllerManager::registerScreen<TaskNewMsgGroupViewController>(TaskNewMsgGroupViewController::kIdentifier);
}

std::shared_ptr<TaskModule> TaskRegistration::taskModule()
{
    return PelmoMainModule::mainModule()->taskModule();
}
