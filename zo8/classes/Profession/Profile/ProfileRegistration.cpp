#include "ProfileRegistration.h"

#include "BindEmailScreens.h"
#include "BindMobileScreens.h"
#include "ProfileEditors.h"
#include "RegionPickers.h"
#include "UserInfoViewController.h"

#include "Core/Screens/ControllerManager.h"

void ProfileRegistration::registerScreens()
{
    ControllerManager::registerScreen<UserInfoViewController>(QStringLiteral("UserInfoViewController"));
    // Both one-line editors are the same screen.
    ControllerManager::registerScreen<ChangeViewController>(QStringLiteral("ChangeViewController"));
    ControllerManager::registerScreen<ChangeViewController>(QStringLiteral("ChangePelmoViewController"));
    ControllerManager::registerScreen<ChangeSignViewController>(QStringLiteral("ChangeSignViewController"));
    ControllerManager::registerScreen<ChangeShortCodeViewController>(QStringLiteral("ChangeShortCodeViewController"));
    ControllerManager::registerScreen<ChangeProvinceViewController>(QStringLiteral("ChangeProvinceViewController"));
    ControllerManager::registerScreen<ChangeCityViewController>(QStringLiteral("ChangeCityViewController"));
    ControllerManager::registerScreen<InputDetailAdressViewController>(QStringLiteral("InputDetailAdressViewController"));
    ControllerManager::registerScreen<BindMobileHaveNoViewController>(QStringLiteral("BindMobileHaveNoViewController"));
    ControllerManager::registerScreen<BindMobieHaveAlreadyViewController>(QStringLiteral("BindMobieHaveAlreadyViewController"));
    ControllerManager::registerScreen<BindMobieInputPhoneViewController>(QStringLiteral("BindMobieInputPhoneViewController"));
    ControllerManager::registerScreen<BindMobieVcodeViewController>(QStringLiteral("BindMobieVcodeViewController"));
    ControllerManager::registerScreen<BindEmailHaveNoViewController>(QStringLiteral("BindEmailHaveNoViewController"));
    ControllerManager::registerScreen<BindEmailHaveAlreadViewController>(QStringLiteral("BindEmailHaveAlreadViewController"));
    ControllerManager::registerScreen<BindInputEmailViewController>(QStringLiteral("BindInputEmailViewController"));
    ControllerManager::registerScreen<BindEmailVcodeViewController>(QStringLiteral("BindEmailVcodeViewController"));
    ScreenRegistry::shared().registerSegue(QStringLiteral("changeCity"), QStringLiteral("ChangeCityViewController"),
                                           Segue::Kind::Push, QStringLiteral("ChangeProvinceViewController"));
}
