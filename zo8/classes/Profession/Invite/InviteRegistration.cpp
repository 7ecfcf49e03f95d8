/*
 * Ties the identifiers of five invitation and application screens to their classes in
 * ControllerManager.
 */
#include "InviteRegistration.h"

#include "AskContactTableViewController.h"
#include "AskContactViewController.h"
#include "FaceAskViewController.h"
#include "NewContactViewController.h"
#include "PhoneContactViewController.h"

#include "Core/Screens/ControllerManager.h"

// Each screen is registered under its own kIdentifier, so changing that constant changes the name
// it is registered by.
void InviteRegistration::registerScreens()
{
    ControllerManager::registerScreen<NewContactViewController>(NewContactViewController::kIdentifier);
    ControllerManager::registerScreen<AskContactTableViewController>(AskContactTableViewController::kIdentifier);
    ControllerManager::registerScreen<AskContactViewController>(AskContactViewController::kIdentifier);
    ControllerManager::registerScreen<PhoneContactViewController>(PhoneContactViewController::kIdentifier);
    ControllerManager::registerScreen<FaceAskViewController>(FaceAskViewController::kIdentifier);
}
