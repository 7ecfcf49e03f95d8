#include "ContactRegistration.h"

#include "Core/App/PelmoAppSettings.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Contact/ContactMessageHandle.h"
#include "Profession/Contact/Picker/ContactMutiSelectViewController.h"
#include "Core/Hub/AccountHooks.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Profession/Contact/Screens/ContactEmployeeInfoViewController.h"
#include "Profession/Contact/Screens/ContactInfoViewController.h"
#include "Profession/Contact/Screens/ContactViewController.h"
#include "Database/datastorage/db/QVRDBMapper.h"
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
    installRoleLookup();
}

void ContactRegistration::installRoleLookup()
{
    // The member's own colleague row holds his role in a company; before the
    // colleagues are stored, the login answer's role stands for his current one.
    AccountHooks::shared().companyContactRole = [](const QString &mid, const QString &coId) -> std::optional<qint64> {
        auto *hub = dynamic_cast<PelmoMainModule *>(PelmoMainModuleProtocol::mainModule());
        if (!hub)
            return std::nullopt;
        if (QVRDBMapper *db = hub->dbModule()) {
            const auto row = db->searchSingle<CompanyContactData>(
                QVRDBWhere(QStringLiteral("userMid=? and mid=? and coId=?"), {mid, mid, coId}));
            if (row && row->role_id > 0)
                return qint64(row->role_id);
        }
        const auto login = hub->loginUser();
        if (login && login->mid == mid && login->coId() == coId && login->roleId > 0)
            return login->roleId;
        return std::nullopt;
    };
}

void ContactRegistration::registerScreens()
{
    ControllerManager::registerScreen<FriendContactsViewController>(FriendContactsViewController::kIdentifier);
    ControllerManager::registerScreen<ContactViewController>(ContactViewController::kIdentifier);
    ControllerManager::registerScreen<ContactMutiSelectViewController>(ContactMutiSelectViewController::kIdentifier);
    ControllerManager::registerScreen<ContactInfoViewController>(ContactInfoViewController::kIdentifier);
    ControllerManager::registerScreen<ContactEmployeeInfoViewController>(ContactEmployeeInfoViewController::kIdentifier);
    ControllerManager::registerNavigationScreen<NavContactViewController>(QStringLiteral("NavContactViewController"),
                                                                          FriendContactsViewController::kIdentifier);
}
