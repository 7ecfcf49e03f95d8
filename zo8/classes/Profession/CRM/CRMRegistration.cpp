#include "CRMRegistration.h"

#include "Profession/CRM/Form/CRMClientNewOrEditTabelViewController.h"
#include "Profession/CRM/Form/CRMLinkMansInfoViewController.h"
#include "Profession/CRM/Form/CRMPhoneViewController.h"
#include "Profession/CRM/Periphery/CRMPeripheryRegistration.h"
#include "Profession/CRM/Screens/CRMBatchTransmitViewController.h"
#include "Profession/CRM/Screens/CRMMyLientListcViewController.h"
#include "Profession/CRM/Screens/CRMSearchViewController.h"

#include "Core/Screens/ControllerManager.h"

#include <QtGlobal>

void CRMRegistration::registerScreens()
{
    // The library may be static: its pictures join the program here.
    Q_INIT_RESOURCE(CRMImages);
    ControllerManager::registerScreen<CRMMyLientListcViewController>(CRMMyLientListcViewController::kIdentifier);
    ControllerManager::registerScreen<CRMSearchViewController>(CRMSearchViewController::kIdentifier);
    ControllerManager::registerScreen<CRMBatchTransmitViewController>(CRMBatchTransmitViewController::kIdentifier);
    ControllerManager::registerScreen<CRMClientNewOrEditTabelViewController>(
        CRMClientNewOrEditTabelViewController::kIdentifier);
    ControllerManager::registerScreen<CRMPhoneViewController>(CRMPhoneViewController::kIdentifier);
    ControllerManager::registerScreen<CRMLinkMansInfoViewController>(CRMLinkMansInfoViewController::kIdentifier);
    CRMPeripheryRegistration::registerScreens();
}
