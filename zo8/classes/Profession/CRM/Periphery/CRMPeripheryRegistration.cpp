/*
 * Ties five client screens to their identifiers in ControllerManager. It has to run before any of
 * them is looked up by identifier.
 */
#include "CRMPeripheryRegistration.h"

#include "CRMDeleteClientListViewController.h"
#include "CRMFileViewController.h"
#include "CRMHistoryAmendLogViewController.h"
#include "CRMMapOrientationViewController.h"
#include "CRMNavigationPlaceMapViewController.h"

#include "Core/Screens/ControllerManager.h"

void CRMPeripheryRegistration::registerScreens()
{
    // The key is the class's own kIdentifier, not a repeated literal, so registration and callers
    // that use the constant cannot drift apart.
    ControllerManager::registerScreen<CRMDeleteClientListViewController>(CRMDeleteClientListViewController::kIdentifier);
    ControllerManager::registerScreen<CRMHistoryAmendLogViewController>(CRMHistoryAmendLogViewController::kIdentifier);
    ControllerManager::registerScreen<CRMFileViewController>(CRMFileViewController::kIdentifier);
    ControllerManager::registerScreen<CRMMapOrientationViewController>(CRMMapOrientationViewController::kIdentifier);
    ControllerManager::registerScreen<CRMNavigationPlaceMapViewController>(
        CRMNavigationPlaceMapViewController::kIdentifier);
}
