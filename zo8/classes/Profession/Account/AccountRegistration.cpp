#include "AccountRegistration.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Account/LeaveFailedHandle.h"
#include "Profession/Account/LoginMessageHandle.h"
#include "Profession/Account/LogoutFailedHandle.h"
#include "Profession/Account/ServerSelectViewController.h"
#include "Profession/Account/UserModule.h"

void AccountRegistration::registerUserModule()
{
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::User, [](PelmoMainModule &hub) {
        hub.setUserModule(std::make_shared<UserModule>());
    });
}

void AccountRegistration::registerWithHub()
{
    registerUserModule();
    PelmoMainModule::registerNetworkHandleFactory(PelmoMainModule::NetworkHandleSlot::LogoutFailed,
                                                  [] { return std::make_shared<LogoutFailedHandle>(); });
    PelmoMainModule::registerNetworkHandleFactory(PelmoMainModule::NetworkHandleSlot::LeaveFailed,
                                                  [] { return std::make_shared<LeaveFailedHandle>(); });
    PelmoMainModule::registerMessageHandleFactory(PelmoMainModule::MessageHandleSlot::Login,
                                                  [] { return std::make_shared<LoginMessageHandle>(); });
}

void AccountRegistration::registerScreens()
{
    ControllerManager::registerScreen<ServerSelectViewController>(QStringLiteral("ServerSelectViewController"));
}
