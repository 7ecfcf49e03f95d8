#pragma once

// The whole program as the run command starts it, for whole-program tests.

#include "Core/App/PelmoAppSettings.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/Account/AccountRegistration.h"
#include "Profession/Account/Screens/AccountScreens.h"
#include "Profession/Account/Screens/LoginViewController.h"

#include "FakeGateway.h"

#include "Network/NetworkUtil.h"
#include "foundation/UserDefaults.h"
#include "ui/ScreenTestHelpers.h"

// The seeded gateway as private server, this version's introduction
// already seen, the screens registered.
inline void prepareSeededClient(FakeGateway &gateway)
{
    PelmoAppSettings::useServer(gateway.baseUrl());
    UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getCurrentVersion(),
                                                   PelmoAppSettings::versionMarker());
    NetworkUtil::setStatusOverride([] { return true; });
    AccountRegistration::registerWithHub();
    AccountRegistration::registerScreens();
    AccountScreens::registerScreens();
    MainViewController::registerScreens();
    ControllerManager::registerComponentScreens();
}

// The seeded member's name and password typed on the login screen, then
// the login button.
inline bool logInSeededMember(LoginViewController *login)
{
    return login
           && ScreenTestHelpers::typeText(ScreenTestHelpers::findTextInput(login, QStringLiteral("etName")),
                                          QStringLiteral("zhangwei"))
           && ScreenTestHelpers::typeText(ScreenTestHelpers::findTextInput(login, QStringLiteral("etPassword")),
                                          QStringLiteral("zhang123"))
           && ScreenTestHelpers::pressButton(login, QStringLiteral("btLogin"));
}
