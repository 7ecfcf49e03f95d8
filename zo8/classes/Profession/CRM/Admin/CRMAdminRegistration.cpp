#include "CRMAdminRegistration.h"

#include "CRMClientCustomClassifyViewController.h"
#include "CRMClientInformationSettingViewController.h"
#include "CRMClientManageViewController.h"

#include "Core/Screens/ControllerManager.h"

void CRMAdminRegistration::registerScreens()
{
    ControllerManager::registerScreen<CRMClientManageViewController>(CRMClientManageViewController::kIdentifier);
    ControllerManager::registerScreen<CRMClientInformationSettingViewController>(
        CRMClientInformationSettingViewController::kIdentifier);
    ControllerManager::registerScreen<CRMClientCustomClassifyViewController>(
        CRMClientCustomClassifyViewController::kIdentifier);
}
