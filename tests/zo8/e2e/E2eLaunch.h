#pragma once

// Shared steps of the whole-program tests: what the run command sets before
// the client starts, the registrations of the program's main, and a
// password login typed on the login screen.

#include "Core/App/PelmoAppSettings.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/Account/AccountRegistration.h"
#include "Profession/Account/Screens/AccountScreens.h"

#include "FakeGateway.h"

#include "Network/NetworkUtil.h"
#include "foundation/UserDefaults.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/ViewController.h"

#include <functional>
#include <gtest/gtest.h>

namespace E2eLaunch {

// The gateway listening with the seeded world of the run command.
inline ::testing::AssertionResult startSeeded(FakeGateway &gateway)
{
    if (!gateway.start())
        return ::testing::AssertionFailure() << "the gateway cannot listen";
    QString error;
    if (!gateway.loadWorld(QStringLiteral(ZO_TESTING_DIR "/world.json"), &error))
        return ::testing::AssertionFailure() << qPrintable(error);
    return ::testing::AssertionSuccess();
}

// The gateway as private server, this version's introduction already seen,
// the network reachable; `registerFeatures` runs between the account's
// registrations and the main screens', as in the program's main.
inline void prepare(const QString &server, const std::function<void()> &registerFeatures = {})
{
    PelmoAppSettings::useServer(server);
    UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getCurrentVersion(),
                                                   PelmoAppSettings::versionMarker());
    NetworkUtil::setStatusOverride([] { return true; });
    AccountRegistration::registerWithHub();
    AccountRegistration::registerScreens();
    AccountScreens::registerScreens();
    if (registerFeatures)
        registerFeatures();
    MainViewController::registerScreens();
    ControllerManager::registerComponentScreens();
}

// Types the account and password and presses the login button.
inline bool typeLogin(ViewController *login, const QString &name, const QString &password)
{
    return ScreenTestHelpers::typeText(ScreenTestHelpers::findTextInput(login, QStringLiteral("etName")), name)
           && ScreenTestHelpers::typeText(ScreenTestHelpers::findTextInput(login, QStringLiteral("etPassword")), password)
           && ScreenTestHelpers::pressButton(login, QStringLiteral("btLogin"));
}

}  // namespace E2eLaunch
