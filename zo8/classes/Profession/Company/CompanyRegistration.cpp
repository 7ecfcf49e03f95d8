/*
 * Binds the company screen classes to their identifier strings, so that ControllerManager can
 * build a screen from its identifier alone, and adds one named segue between two of them. Code
 * that opens one of these screens by identifier depends on registerScreens having run first.
 */
#include "CompanyRegistration.h"

#include "ChangeConNameViewController.h"
#include "ChangemNoViewController.h"
#include "CoCompleteViewController.h"
#include "CompanyInfoViewController.h"
#include "ContactDisplaySettingViewController.h"
#include "CoInfoDetailViewController.h"
#include "CompanyListViewController.h"
#include "JoinCoViewController.h"
#include "NewCoCompleteViewController.h"
#include "NewCoViewController.h"

#include "Core/Screens/ControllerManager.h"

#include "ui/ScreenRegistry.h"

void CompanyRegistration::registerScreens()
{
    ControllerManager::registerScreen<CompanyListViewController>(CompanyListViewController::kIdentifier);
    ControllerManager::registerScreen<JoinCoViewController>(JoinCoViewController::kIdentifier);
    ControllerManager::registerScreen<CoInfoDetailViewController>(CoInfoDetailViewController::kIdentifier);
    ControllerManager::registerScreen<CoCompleteViewController>(CoCompleteViewController::kIdentifier);
    ControllerManager::registerScreen<NewCoViewController>(NewCoViewController::kIdentifier);
    ControllerManager::registerScreen<NewCoCompleteViewController>(NewCoCompleteViewController::kIdentifier);
    ControllerManager::registerScreen<CompanyInfoViewController>(CompanyInfoViewController::kIdentifier);
    ControllerManager::registerScreen<ChangeConNameViewController>(ChangeConNameViewController::kIdentifier);
    ControllerManager::registerScreen<ChangemNoViewController>(ChangemNoViewController::kIdentifier);
    ControllerManager::registerScreen<ContactDisplaySettingViewController>(ContactDisplaySettingViewController::kIdentifier);
    // JoinCoViewController::newCoClick performs this segue by the same string, so the two
    // spellings must stay equal. The segue starts at JoinCoViewController and pushes
    // NewCoViewController, which needs the first screen to sit in a navigation stack.
    ScreenRegistry::shared().registerSegue(QStringLiteral("createCompany"), NewCoViewController::kIdentifier,
                                           Segue::Kind::Push, JoinCoViewController::kIdentifier);
}
