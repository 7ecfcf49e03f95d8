#include "DepartmentRegistration.h"

#include "DepartmentMemberViewController.h"
#include "DepartmentRootViewController.h"

#include "Core/Screens/ControllerManager.h"

void DepartmentRegistration::registerScreens()
{
    ControllerManager::registerScreen<DepartmentRootViewController>(DepartmentRootViewController::kIdentifier);
    ControllerManager::registerScreen<DepartmentMemberViewController>(DepartmentMemberViewController::kIdentifier);
}
