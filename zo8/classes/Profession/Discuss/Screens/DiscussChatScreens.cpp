/*
 * Registers three discussion screens with ControllerManager, each under its own class's
 * identifier. This has to happen before one of them is asked for by identifier.
 */
#include "DiscussChatScreens.h"

#include "DiscussProgressSearchViewController.h"
#include "DiscussProgressViewController.h"
#include "DiscussRemoteProgressViewController.h"

#include "Core/Screens/ControllerManager.h"

void DiscussChatScreens::registerScreens()
{
    ControllerManager::registerScreen<DiscussProgressViewController>(DiscussProgressViewController::kIdentifier);
    ControllerManager::registerScreen<DiscussRemoteProgressViewController>(DiscussRemoteProgressViewController::kIdentifier);
    ControllerManager::registerScreen<DiscussProgressSearchViewController>(DiscussProgressSearchViewController::kIdentifier);
}
