#include "SettingRegistration.h"

#include "AboutPelmoViewController.h"
#include "SettingChoiceScreens.h"
#include "SettingCollaborationScreens.h"
#include "SettingGeneralViewController.h"
#include "SettingViewController.h"

#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"

void SettingRegistration::registerScreens()
{
    ControllerManager::registerScreen<SettingViewController>(SettingViewController::kIdentifier);
    ControllerManager::registerNavigationScreen<BaseNavViewController>(SettingViewController::kNavIdentifier,
                                                                       SettingViewController::kIdentifier);
    ControllerManager::registerScreen<SettingGeneralViewController>(SettingGeneralViewController::kIdentifier);
    ControllerManager::registerScreen<FontSelectViewController>(FontSelectViewController::kIdentifier);
    ControllerManager::registerScreen<NewMessageViewController>(NewMessageViewController::kIdentifier);
    ControllerManager::registerScreen<SettingGeneralSelectViewController>(SettingGeneralSelectViewController::kIdentifier);
    ControllerManager::registerScreen<AboutPelmoViewController>(AboutPelmoViewController::kIdentifier);
    ControllerManager::registerScreen<DownloadPelmoAppViewController>(DownloadPelmoAppViewController::kIdentifier);
    ControllerManager::registerScreen<SettingCooperationViewController>(SettingCooperationViewController::kIdentifier);
    ControllerManager::registerScreen<WhoCooperationViewController>(WhoCooperationViewController::kIdentifier);
    ControllerManager::registerScreen<SettingPrivacyViewController>(SettingPrivacyViewController::kIdentifier);
    ControllerManager::registerScreen<PrivicyViewController>(PrivicyViewController::kIdentifier);
}
