#include "ContactRegistration.h"

#include "Core/App/PelmoAppSettings.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/NavContactViewController.h"
#include "Profession/Contact/ContactMessageHandle.h"
#include "Profession/Contact/Picker/ContactMutiSelectViewController.h"
#include "Profession/Contact/Screens/ContactViewController.h"
#include "Profession/Contact/Screens/FriendContactsViewController.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/LoadContactPreHandle.h"
#include "services/VCardAddressBook.h"

void ContactRegistration::registerWithHub()
{
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::Contact, [](PelmoMainModule &hub) {
        auto module = std::make_shared<ContactModule>();
        ContactNameLookupProtocol::setShared(module.get());
        hub.setContactModule(module);
    });
    PelmoMainModule::registerNetworkHandleFactory(PelmoMainModule::NetworkHandleSlot::LoadContactPre,
                                                  [] { return std::make_shared<LoadContactPreHandle>(); });
    PelmoMainModule::registerMessageHandleFactory(PelmoMainModule::MessageHandleSlot::Contact,
                                                  [] { return std::make_shared<ContactMessageHandle>(); });
    // The vCard file of the setting, else the one under the data root.
    AddressBook::setShared(std::make_shared<VCardAddressBook>(
        [] { return PelmoAppSettings::value(QLatin1String(PelmoAppSettings::kAddressBookFile)); }));
}

void ContactRegistration::registerScreens()
{
    ControllerManager::registerScreen<FriendContactsViewController>(FriendContactsViewController::kIdentifier);
    ControllerManager::registerScreen<ContactViewController>(ContactViewController::kIdentifier);
    ControllerManager::registerScreen<ContactMutiSelectViewController>(ContactMutiSelectViewController::kIdentifier);
    ControllerManager::registerNavigationScreen<NavContactViewController>(QStringLiteral("NavContactViewController"),
                                                                          FriendContactsViewController::kIdentifier);
}
