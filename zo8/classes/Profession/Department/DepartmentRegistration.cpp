/*
 * Makes the five department screens known to ControllerManager, each under its own kIdentifier.
 */
#include "DepartmentRegistration.h"

#include "DepartmentCreateViewController.h"
#include "DepartmentMemberViewController.h"
#include "DepartmentMoveViewController.h"
#include "DepartmentNameEditViewController.h"
#include "DepartmentRootViewController.h"

#include "Core/Screens/ControllerManager.h"

// Has to run before a department screen is opened by name: DepartmentRootViewController, for one,
// pushes the member and move screens by strings that must match the identifiers given here.
void DepartmentRegistration::registerScreens()
{
    ControllerManager::registerScreen<DepartmentRootViewController>(DepartmentRootViewController::kIdentifier);
    ControllerManager::registerScreen<DepartmentMemberViewController>(DepartmentMemberViewController::kIdentifier);
    ControllerManager::registerScreen<DepartmentNameEditViewController>(DepartmentNameEditViewController::kIdentifier);
    ControllerManager::registerScreen<DepartmentCreateViewController>(DepartmentCreateViewController::kIdentifier);
    ControllerManager::registerScreen<DepartmentMoveViewController>(DepartmentMoveViewController::kIdentifier);
}
