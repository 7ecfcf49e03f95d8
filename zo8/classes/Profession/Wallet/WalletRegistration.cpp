/*
 * Registers the wallet's record classes, hub module, message handler and list screen under their
 * slots and names. The hub receives makers instead of finished objects, so registering creates
 * neither the module nor the handler.
 */
#include "WalletRegistration.h"

#include "Model/WalletRefundData.h"
#include "MyWalletMoudle.h"
#include "MyWalletMsgHandle.h"
#include "Screens/WalletNewMsgViewController.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"

void WalletRegistration::registerWithHub()
{
    // The list screen queries this record class through the hub's database module.
    DatabaseConfiguration::registerRecordClass<WalletRefundData>();
    DatabaseConfiguration::registerRecordClass<PelmoMsgGroupData>();
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::Wallet, [](PelmoMainModule &hub) {
        hub.setWalletMoudle(std::make_shared<MyWalletMoudle>());
    });
    PelmoMainModule::registerMessageHandleFactory(PelmoMainModule::MessageHandleSlot::Wallet,
                                                  [] { return std::make_shared<MyWalletMsgHandle>(); });
}

void WalletRegistration::registerScreens()
{
    // The screen's own kIdentifier is the registered name, so lookups should use that constant.
    ControllerManager::registerScreen<WalletNewMsgViewController>(WalletNewMsgViewController::kIdentifier);
}
