#pragma once

// What the run command and the program's start do before the first screen,
// for whole-program tests: the seeded gateway as private server, this
// version's introduction already seen, the features registered as main()
// registers them; and a password login of a seeded member.

#include "Core/App/PelmoAppSettings.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/Account/AccountRegistration.h"
#include "Profession/Account/Screens/AccountScreens.h"
#include "Profession/Public/Place/PlaceScreens.h"

#include "FakeGateway.h"

#include "Network/NetworkUtil.h"
#include "foundation/UserDefaults.h"
#include "ui/ScreenTestHelpers.h"

#include <QDir>
#include <QWidget>

inline void prepareProgram(const QString &gatewayBaseUrl)
{
    PelmoAppSettings::useServer(gatewayBaseUrl);
    UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getCurrentVersion(),
                                                   PelmoAppSettings::versionMarker());
    NetworkUtil::setStatusOverride([] { return true; });
    AccountRegistration::registerWithHub();
    AccountRegistration::registerScreens();
    AccountScreens::registerScreens();
    MainViewController::registerScreens();
    ControllerManager::registerComponentScreens();
    PlaceScreens::registerScreens();
}

// Fills the login screen and presses the login button.
inline bool logIn(QWidget *login, const QString &name, const QString &password)
{
    return ScreenTestHelpers::typeText(ScreenTestHelpers::findTextInput(login, QStringLiteral("etName")), name)
        && ScreenTestHelpers::typeText(ScreenTestHelpers::findTextInput(login, QStringLiteral("etPassword")), password)
        && ScreenTestHelpers::pressButton(login, QStringLiteral("btLogin"));
}

// Starts the gateway with the seeded world; false (and the reason) when it
// cannot.
inline bool startSeededGateway(FakeGateway &gateway, QString *error)
{
    if (!gateway.start()) {
        *error = QStringLiteral("gateway did not start");
        return false;
    }
    return gateway.loadWorld(QStringLiteral(ZO_TESTING_DIR "/world.json"), error);
}

// Saves the window into ZO_E2E_SCREENSHOT_DIR when that is set.
inline void saveScreenshot(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("ZO_E2E_SCREENSHOT_DIR");
    if (dir.isEmpty() || !window)
        return;
    QDir().mkpath(dir);
    ScreenTestHelpers::settle();
    window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
