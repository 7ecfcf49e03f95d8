#include "DiscussChatScreens.h"

#include "DiscussProgressSearchViewController.h"
#include "DiscussRemoteProgressViewController.h"

#include "Core/Screens/ControllerManager.h"

void DiscussChatScreens::registerScreens()
{
    ControllerManager::registerScreen<DiscussRemoteProgressViewController>(DiscussRemoteProgressViewController::kIdentifier);
    ControllerManager::registerScreen<DiscussProgressSearchViewController>(DiscussProgressSearchViewController::kIdentifier);
}
