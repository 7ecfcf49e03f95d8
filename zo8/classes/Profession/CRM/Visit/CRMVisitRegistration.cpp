/*
 * Makes the CRM visit classes known to the database, the hub and the screen manager. Nothing is
 * opened or handled here; the others create modules, handlers and screens from what is registered.
 */
#include "CRMVisitRegistration.h"

#include "CRMMessageHandle.h"
#include "CRMModule.h"
#include "Model/CRMDraftData.h"
#include "Model/CRMVisitData.h"
#include "Model/CRMVisitMsgGroupdata.h"
#include "Model/CRMVisitReplyData.h"
#include "Profession/CRM/Model/CRMStatisticsData.h"
#include "Screens/CRMFollowRecordViewController.h"
#include "Screens/CRMMsgGroupViewController.h"
#include "Screens/CRMVisitDetailViewController.h"
#include "Screens/CRMVisitRegisterViewController.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"

void CRMVisitRegistration::registerWithHub()
{
    // These three classes have rows of their own that are searched, inserted or deleted, so they
    // are registered with the database.
    DatabaseConfiguration::registerRecordClass<CRMVisitData>();
    DatabaseConfiguration::registerRecordClass<CRMDraftData>();
    DatabaseConfiguration::registerRecordClass<CRMVisitMsgGroupdata>();
    // Message entities are found by class name.
    (void)QVRRecordClass::of<CRMVisitReplyData>();
    (void)QVRRecordClass::of<CRMStatisticsData>();
    // Only a maker is handed over: the module is created when the hub calls it and is then owned
    // by that hub through a shared pointer.
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::CRM, [](PelmoMainModule &hub) {
        hub.setCrmMoudule(std::make_shared<CRMModule>());
    });
    PelmoMainModule::registerMessageHandleFactory(PelmoMainModule::MessageHandleSlot::CRM,
                                                  [] { return std::make_shared<CRMMessageHandle>(); });
}

// Screens are opened by identifier, so an opener needs no class header but must use exactly the
// identifier registered here.
void CRMVisitRegistration::registerScreens()
{
    ControllerManager::registerScreen<CRMMsgGroupViewController>(
        QString::fromLatin1(CRMMsgGroupViewController::kIdentifier));
    ControllerManager::registerScreen<CRMVisitRegisterViewController>(CRMVisitRegisterViewController::kIdentifier);
    ControllerManager::registerScreen<CRMFollowRecordViewController>(CRMFollowRecordViewController::kIdentifier);
    ControllerManager::registerScreen<CRMVisitDetailViewController>(CRMVisitDetailViewController::kIdentifier);
}
