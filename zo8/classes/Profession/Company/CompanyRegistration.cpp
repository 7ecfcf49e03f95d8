#include "CompanyRegistration.h"

#include "CompanyListViewController.h"

#include "Core/Screens/ControllerManager.h"

void CompanyRegistration::registerScreens()
{
    ControllerManager::registerScreen<CompanyListViewController>(CompanyListViewController::kIdentifier);
}
