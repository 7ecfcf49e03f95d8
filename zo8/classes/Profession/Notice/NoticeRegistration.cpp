#include "NoticeRegistration.h"

#include "NoticeMessageHandle.h"
#include "NoticeModule.h"
#include "Model/NoticeData.h"
#include "Model/NoticeTypeData.h"
#include "Screens/NoticeMessageViewController.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"

void NoticeRegistration::registerWithHub()
{
    DatabaseConfiguration::registerRecordClass<NoticeData>();
    DatabaseConfiguration::registerRecordClass<NoticeTypeData>();
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::Notice, [](PelmoMainModule &hub) {
        hub.setNoticeModule(std::make_shared<NoticeModule>());
    });
    PelmoMainModule::registerMessageHandleFactory(PelmoMainModule::MessageHandleSlot::Notice,
                                                  [] { return std::make_shared<NoticeMessageHandle>(); });
}

void NoticeRegistration::registerScreens()
{
    ControllerManager::registerScreen<NoticeMessageViewController>(NoticeMessageViewController::kIdentifier);
}
