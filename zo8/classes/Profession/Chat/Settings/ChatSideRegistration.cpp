#include "ChatSideRegistration.h"

#include "ChatSettingsViewController.h"
#include "TalkBackgroundViewController.h"
#include "TalkDetailViewController.h"
#include "TalkSearchViewController.h"

#include "Core/Screens/ControllerManager.h"

void ChatSideRegistration::registerScreens()
{
    ControllerManager::registerScreen<TalkDetailViewController>(TalkDetailViewController::kIdentifier);
    ControllerManager::registerScreen<TalkSearchViewController>(TalkSearchViewController::kIdentifier);
    ControllerManager::registerScreen<ChatSettingsViewController>(ChatSettingsViewController::kIdentifier);
    ControllerManager::registerScreen<TalkBackgroundViewController>(TalkBackgroundViewController::kIdentifier);
}
