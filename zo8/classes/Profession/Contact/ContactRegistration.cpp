/*
 * Connects the contact code to the rest of the program through makers, factories, hooks and screen
 * identifiers, so the other modules need not know its classes. registerWithHub does the wiring of
 * the module and also installs the role look-up, the profile hooks and the people picker;
 * registerScreens is separate and has to be called by itself. The installed functions look up the
 * hub or the contact module when they run and not when they are installed, which lets the wiring
 * happen before those objects exist.
 */
#include "ContactRegistration.h"

#include "Core/App/PelmoAppSettings.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Contact/ContactMessageHandle.h"
#include "Profession/Contact/Picker/ContactMutiSelectViewController.h"
#include "Core/Hub/AccountHooks.h"
#include "Core/MainTab/MainShortcutTool.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Account/UserInfoData.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Profession/Contact/Model/FriendContactData.h"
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
    // This only hands over the maker; the module comes into being when the maker runs, and the hub
    // is then given shared ownership.
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::Contact, [](PelmoMainModule &hub) {
        auto module = std::make_shared<ContactModule>();
        // Passes a raw pointer that does not keep the module alive. The name look-up therefore
        // depends on the module living on through the pointer given to the hub.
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
    installProfileHooks();
    installPeoplePicker();
}

// Both hooks fetch the contact module at each call and do nothing while there is none, so the
// account code can call them at any time after installation.
void ContactRegistration::installProfileHooks()
{
    AccountHooks &hooks = AccountHooks::shared();
    hooks.updateOwnFriendRecord = [](const std::shared_ptr<UserInfoData> &profile) {
        // A null profile is ignored as well, since its name and logo are read straight away.
        if (ContactModule *module = ContactModule::shared(); module && profile)
            module->updateOwnFriendRecord(profile->mName, profile->mLogo);
    };
    hooks.refreshContacts = [] {
        ContactModule *module = ContactModule::shared();
        if (!module)
            return;
        // Starts both refreshes with empty callbacks: the caller of the hook is not told when, or
        // whether, they finish.
        module->updateFriendContactsFromServer(ContactModule::SuccessCallback());
        module->updateCompanyContactsFromServer(ContactModule::SuccessCallback(), QString());
    };
}

void ContactRegistration::installPeoplePicker()
{
    // The "+" menu's 发起群聊: several colleagues, the member himself fixed.
    MainShortcutTool::setPeoplePicker([](ViewController *owner, const QString &title, const QString &fixedMid, int type,
                                         MainShortcutTool::PickerResult result) {
        // The company is read when the picker opens and captured by value, so the fixed person is
        // looked up in that company even if the current one changes afterwards. The hub must exist
        // by then, as the pointer is not tested.
        const QString coId = PelmoMainModule::mainModule()->coId();
        auto tool = std::make_shared<SelectMutiContactsTool>();
        tool->operate(
            owner,
            [title, fixedMid, type, coId](SelectMutiContactsInitObject &options) {
                options.title = title;
                options.type = type;
                // If the member's own contact cannot be found, the picker opens without a fixed
                // person.
                if (auto fixed = ContactData::getContact(fixedMid, coId))
                    options.unDeSelectContacts = {fixed};
            },
            [result](const SelectMutiContactsTool::Result &chosen, NavContactViewController *picker) {
                // A picker that closed itself has nothing left to answer on.
                if (!picker || !result)
                    return;
                ViewController *screen = picker->topViewController();
                // No choice is reported as nullopt, which differs from an empty list: that one
                // means a choice was made but held no usable member id.
                if (!chosen || !chosen->contacts) {
                    result(std::nullopt, screen);
                    return;
                }
                QStringList mids;
                for (const auto &person : *chosen->contacts)
                    if (person && !person->mid.isEmpty())
                        mids.append(person->mid);
                result(mids, screen);
            });
    });
}

void ContactRegistration::installRoleLookup()
{
    // The member's own colleague row holds his role in a company; before the
    // colleagues are stored, the login answer's role stands for his current one.
    AccountHooks::shared().companyContactRole = [](const QString &mid, const QString &coId) -> std::optional<qint64> {
        // The cast is needed because loginUser() is reached through the concrete hub class; a
        // missing hub or one of another type gives no role.
        auto *hub = dynamic_cast<PelmoMainModule *>(PelmoMainModuleProtocol::mainModule());
        if (!hub)
            return std::nullopt;
        if (QVRDBMapper *db = hub->dbModule()) {
            // The row must belong to this member's own store (userMid) and describe the member
            // himself (mid), hence the same id twice.
            const auto row = db->searchSingle<CompanyContactData>(
                QVRDBWhere(QStringLiteral("userMid=? and mid=? and coId=?"), {mid, mid, coId}));
            // A stored role of 0 does not count as an answer, and the search goes on with the
            // login data.
            if (row && row->role_id > 0)
                return qint64(row->role_id);
        }
        const auto login = hub->loginUser();
        // The login data speaks for one member in one company only. Asked about company B while
        // logged in to company A, it gives no role.
        if (login && login->mid == mid && login->coId() == coId && login->roleId > 0)
            return login->roleId;
        return std::nullopt;
    };
}

void ContactRegistration::registerScreens()
{
    // Entities of the friend category, found by name.
    QVRRecordClass::of<FriendWaitCheckData>();
    ControllerManager::registerScreen<FriendContactsViewController>(FriendContactsViewController::kIdentifier);
    ControllerManager::registerScreen<ContactViewController>(ContactViewController::kIdentifier);
    ControllerManager::registerScreen<ContactMutiSelectViewController>(ContactMutiSelectViewController::kIdentifier);
    ControllerManager::registerScreen<ContactInfoViewController>(ContactInfoViewController::kIdentifier);
    ControllerManager::registerScreen<ContactEmployeeInfoViewController>(ContactEmployeeInfoViewController::kIdentifier);
    // Registered as a navigation screen: the second identifier names the screen used as its root,
    // which is registered above.
    ControllerManager::registerNavigationScreen<NavContactViewController>(QStringLiteral("NavContactViewController"),
                                                                          FriendContactsViewController::kIdentifier);
}
