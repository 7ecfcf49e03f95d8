#include "CostProjectRegistration.h"

#include "CostProjectMessageHandle.h"
#include "CostProjectModule.h"
#include "Detail/CostConsultDetailTabs.h"
#include "Detail/CostConsultProjectDetailInfoViewController.h"
#include "Detail/CostConsultProjectDetailViewController.h"
#include "Form/CostConsultNewOrEditViewController.h"
#include "Form/CostConsultPickers.h"
#include "Lists/CostConsultProjectDeletedViewController.h"
#include "Lists/CostConsultProjectsViewController.h"
#include "Model/CostConsultProjectData.h"
#include "Model/CostProjectMsgGroupData.h"
#include "Screens/CostProjectNewMsgGroupViewController.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"

void CostProjectRegistration::registerWithHub()
{
    DatabaseConfiguration::registerRecordClass<CostConsultProjectData>();
    DatabaseConfiguration::registerRecordClass<CostProjectMsgGroupData>();
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::CostProject, [](PelmoMainModule &hub) {
        hub.setCostprojectModule(std::make_shared<CostProjectModule>());
    });
    PelmoMainModule::registerMessageHandleFactory(PelmoMainModule::MessageHandleSlot::CostProject,
                                                  [] { return std::make_shared<CostProjectMessageHandle>(); });

    ControllerManager::registerScreen<CostProjectNewMsgGroupViewController>(CostProjectNewMsgGroupViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultProjectsViewController>(CostConsultProjectsViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultAllProjectsViewController>(CostConsultAllProjectsViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultProjectDeletedViewController>(
        CostConsultProjectDeletedViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultProjectDetailViewController>(CostConsultProjectDetailViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultProjectDetailInfoViewController>(
        CostConsultProjectDetailInfoViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultDetailFileViewController>(CostConsultDetailFileViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultProjectDetailManViewController>(
        CostConsultProjectDetailManViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultProjectDetailProgressViewController>(
        CostConsultProjectDetailProgressViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultSingleDetailProgressViewController>(
        CostConsultSingleDetailProgressViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultProjectReplyViewController>(CostConsultProjectReplyViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultNewOrEditViewController>(CostConsultNewOrEditViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultServiceTypeViewController>(CostConsultServiceTypeViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultSelectProfessionalViewController>(
        CostConsultSelectProfessionalViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultInputDeparmentInfoViewController>(
        CostConsultInputDeparmentInfoViewController::kIdentifier);
}
