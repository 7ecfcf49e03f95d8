#include "DepartmentSupport.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Picker/NavContactViewController.h"

#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Profession/Contact/Picker/ContactCollectionViewDataSource.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"

#include "Network/QVRBaseNetworkModule.h"
#include "UIKit/DialogUtil.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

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

QString screenCoId(const ViewController *screen, const std::shared_ptr<DepartmentData> &department)
{
    QString coId = UIViewControllerPelmo::coId(screen);
    if (coId.isEmpty() && department)
        coId = department->coId();
    return coId.isEmpty() ? PelmoMainModuleProtocol::currentCoId() : coId;
}

std::shared_ptr<ContactCollectionViewDataSource> memberGrid(ViewController *screen, const QString &coId, bool couldEdit,
                                                            int type)
{
    auto grid = std::make_shared<ContactCollectionViewDataSource>();
    grid->setFatherController(screen);
    grid->addContactsDescription = QStringLiteral("添加部门人员");
    grid->couldEdit = couldEdit;
    grid->scope = 3;
    grid->coId = coId;
    grid->type = type;
    return grid;
}

void toast(ViewController *screen, const QString &text)
{
    DialogUtil::sharedInstance()->showDlgTextOnly(screen, text);
}

void send(ViewController *screen, const std::shared_ptr<ServiceParam> &param,
          std::function<void(const QVariantMap &object)> done, std::function<void()> failed, bool overlay)
{
    PelmoMainModule *hub = ContactRowSupport::hub();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network || !screen || !param)
        return;
    QPointer<ViewController> self(screen);
    const auto complete = [self, done](const QVRResponsePtr &response) {
        if (!self)
            return;
        QVariantMap object;
        if (const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response)) {
            object = answer->object.toMap();
            if (object.isEmpty() && answer->object.typeId() == QMetaType::QString)
                object = QJsonDocument::fromJson(answer->object.toString().toUtf8()).object().toVariantMap();
        }
        if (done)
            done(object);
    };
    const auto failure = [self, failed](const QVRResponsePtr &error) {
        if (!self)
            return;
        const QVariant message = error ? error->getErrorObject() : QVariant();
        if (message.isValid() && !message.toString().isEmpty())
            toast(self, message.toString());
        if (failed)
            failed();
    };
    UIViewControllerPelmo::setRequest(screen, overlay ? network->baseNetworkTask(param, complete, failure, screen)
                                                      : network->baseNetworkTask(param, complete, failure));
}

void placeMember(const std::shared_ptr<CompanyContactData> &member, qint64 departmentId, const QString &name,
                 const QString &coId)
{
    if (!member)
        return;
    member->departmentId = departmentId;
    member->departmentName = name;
    member->updateToStorage();
    for (const auto &cached : colleagues(coId))
        if (cached && cached != member && cached->primaryKey() == member->primaryKey()) {
            cached->departmentId = departmentId;
            cached->departmentName = name;
        }
}

void dropColleagueCache()
{
    if (ContactModule *store = ContactModule::shared())
        store->updataCurrentCache();
}

}  // namespace DepartmentSupport
