#include "DepartmentSupport.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Picker/NavContactViewController.h"

#include "UIKit/DialogUtil.h"

namespace DepartmentSupport {

qint64 joinStatus()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto user = hub ? std::dynamic_pointer_cast<LoginUserData>(hub->loginRecord()) : nullptr;
    return user ? user->joinStatus : 0;
}

int roleIn(const QString &coId)
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->userRoleId(coId) : 1;
}

QList<std::shared_ptr<CompanyContactData>> colleagues(const QString &coId)
{
    ContactModule *store = ContactModule::shared();
    if (!store || coId.isEmpty())
        return {};
    auto cached = store->cachedCompanyContacts(coId);
    if (!cached) {
        store->companyContacts(coId);
        cached = store->cachedCompanyContacts(coId);
    }
    return cached.value_or(QList<std::shared_ptr<CompanyContactData>>());
}

int pickerType(const NavContactViewController *nav)
{
    return nav ? nav->type() : 0;
}

bool mayEditDepartments(int type)
{
    return type == 0 && joinStatus() == 1 && roleIn(PelmoMainModuleProtocol::currentCoId()) >= 2;
}

bool mayAddDepartments(int type, const QString &coId)
{
    return type == 0 && joinStatus() == 1 && roleIn(coId) > 2;
}

void toast(ViewController *screen, const QString &text)
{
    DialogUtil::sharedInstance()->showDlgTextOnly(screen, text);
}

}  // namespace DepartmentSupport
