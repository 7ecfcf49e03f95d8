/*
 * Hands the CRM administration and statistics screen classes to ControllerManager, each under the
 * kIdentifier its own class declares. It keeps no state, and the calls do not use each other's
 * results.
 */
#include "CRMAdminRegistration.h"

#include "CRMClientCustomClassifyViewController.h"
#include "CRMClientFollowPossessorViewController.h"
#include "CRMClientInformationSettingViewController.h"
#include "CRMClientManageViewController.h"
#include "CRMPurviewManageViewController.h"
#include "CRMPurviewSettingViewController.h"

#include "Profession/CRM/Statistics/CRMStatisticalDetailsListViewController.h"
#include "Profession/CRM/Statistics/CRMStatisticalDetailsViewController.h"

#include "Core/Screens/ControllerManager.h"

// A new screen needs its header above and a line here. The class is named twice, as the template
// argument and as the owner of the identifier, and the compiler does not check that the two match,
// so change both when copying a line.
void CRMAdminRegistration::registerScreens()
{
    ControllerManager::registerScreen<CRMClientManageViewController>(CRMClientManageViewController::kIdentifier);
    ControllerManager::registerScreen<CRMClientInformationSettingViewController>(
        CRMClientInformationSettingViewController::kIdentifier);
    ControllerManager::registerScreen<CRMClientCustomClassifyViewController>(
        CRMClientCustomClassifyViewController::kIdentifier);
    ControllerManager::registerScreen<CRMPurviewManageViewController>(CRMPurviewManageViewController::kIdentifier);
    ControllerManager::registerScreen<CRMPurviewSettingViewController>(CRMPurviewSettingViewController::kIdentifier);
    ControllerManager::registerScreen<CRMClientFollowPossessorViewController>(
        CRMClientFollowPossessorViewController::kIdentifier);
    ControllerManager::registerScreen<CRMStatisticalDetailsViewController>(CRMStatisticalDetailsViewController::kIdentifier);
    ControllerManager::registerScreen<CRMStatisticalDetailsListViewController>(
        CRMStatisticalDetailsListViewController::kIdentifier);
}
