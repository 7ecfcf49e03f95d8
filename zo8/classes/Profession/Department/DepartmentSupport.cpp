/*
 * Answers questions of rights from the main module's login record and role lookup, builds the
 * sheet, header and create screen that department screens use, and carries changes to the store
 * and the colleague cache. The main module may be absent, and then the status and role lookups
 * fall back to values that grant no rights. Callbacks that outlive a call hold the screen through
 * a QPointer and stop when it is gone. Changes to members go to storage first and to the cached
 * list afterwards.
 */
#include "DepartmentSupport.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Picker/NavContactViewController.h"

#include "Core/Model/Company/CoInfoData.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Profession/Contact/Picker/ContactCollectionViewDataSource.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "utils/ChosenFontScale.h"

#include "Database/datastorage/db/QVRDBMapper.h"
#include "Network/QVRBaseNetworkModule.h"
#include "ui/ActionSheet.h"
#include "ui/Label.h"
#include "UIKit/DialogUtil.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace DepartmentSupport {

qint64 joinStatus()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    // A login record of another type fails the cast and counts like no record: status 0, which
    // mayEditDepartments and mayAddDepartments both refuse.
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
    // An empty optional means not cached yet, while a cached empty list is returned as it is.
    // companyContacts is called for its effect on the cache; its own result is dropped.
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
    // The role is taken in the current company, whereas mayAddDepartments asks about the company
    // it is given. Role 2 passes here and fails there, since adding needs more than 2.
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

ActionSheet *showRowSheet(ViewController *screen, int level, std::function<void()> edit, std::function<void()> addSub,
                          std::function<void()> remove)
{
    QStringList entries{QStringLiteral("编辑")};
    // Level 1 gives three entries and level 3 gives two, so "删除" moves from the third place to the
    // second; the handler therefore goes by the title and ignores the index.
    if (level == 1 || level == 2)
        entries << QStringLiteral("添加子部门");
    entries << QStringLiteral("删除");
    QPointer<ViewController> self(screen);
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(), entries,
                                  [self, edit, addSub, remove](int, const QString &title) {
                                      if (!self)
                                          return;
                                      // The tapped action is called without a check, so a caller
                                      // has to pass a function for each entry the sheet offers.
                                      if (title == QStringLiteral("编辑"))
                                          edit();
                                      else if (title == QStringLiteral("添加子部门"))
                                          addSub();
                                      else if (title == QStringLiteral("删除"))
                                          remove();
                                  });
    sheet->show(screen);
    return sheet;
}

void openCreate(ViewController *from, const std::shared_ptr<DepartmentData> &parent, const QString &coId,
                std::function<void()> created, std::function<void()> back)
{
    QPointer<ViewController> self(from);
    ContactRowSupport::pushScreen(from, QStringLiteral("DepartmentCreateViewController"), [=](ViewController *screen) {
        UIViewControllerPelmo::setCoId(screen, coId);
        if (parent)
            screen->setProperty("fatherDepart", QVariant::fromValue(parent));
        auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(screen);
        if (!comm)
            return;
        // The callbacks are stored on the pushed screen and may run much later, so they check that
        // the opening screen still exists before calling back into it.
        comm->setFinishActionCallback([self, created](const QVariant &) {
            if (self && created)
                created();
        });
        comm->setBackActionCallback([self, back](const QVariant &) {
            if (self && back)
                back();
        });
    });
}

QString companyHeader(const QString &coId)
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QString name;
    if (QVRDBMapper *db = hub ? hub->dbModule() : nullptr) {
        // The stored company record for this login and company gives the name; the login record's
        // company name stands in when there is none. Without a database the name stays empty,
        // though the count may still be shown.
        if (const auto company = db->searchSingle<CoInfoData>(
                QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {PelmoMainModuleProtocol::currentMid(), coId})))
            name = company->coName;
        else if (const auto user = std::dynamic_pointer_cast<LoginUserData>(hub->loginRecord()))
            name = user->coName;
    }
    ContactModule *store = ContactModule::shared();
    const qsizetype total = store ? store->companyContacts(coId).value_or(ContactModule::ContactList()).size() : 0;
    return total == 0 ? QString() : QStringLiteral("%1(%2)").arg(name).arg(total);
}

Label *headerLabel(QWidget *header, const QString &text)
{
    auto *label = new Label(header);
    label->setObjectName(QStringLiteral("headerLabel"));
    label->setTextFont(ChosenFontScale::font(13, true));
    label->setTextColor(QColor(0x38, 0x38, 0x38));
    label->setAlignment(Qt::AlignCenter);
    label->setText(text);
    return label;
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
    // With no network module, screen or parameters nothing is sent and neither done nor failed is
    // called, so a caller must not rely on one of them to end a waiting state.
    if (!network || !screen || !param)
        return;
    QPointer<ViewController> self(screen);
    const auto complete = [self, done](const QVRResponsePtr &response) {
        if (!self)
            return;
        QVariantMap object;
        if (const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response)) {
            object = answer->object.toMap();
            // The object may arrive as JSON text instead of a map: the string {"id":5} becomes a
            // map with id 5. Text that is not a JSON object yields an empty map, and done still
            // runs.
            if (object.isEmpty() && answer->object.typeId() == QMetaType::QString)
                object = QJsonDocument::fromJson(answer->object.toString().toUtf8()).object().toVariantMap();
        }
        if (done)
            done(object);
    };
    const auto failure = [self, failed](const QVRResponsePtr &error) {
        if (!self)
            return;
        // An error without a message shows no toast, yet failed still runs.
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
    // One company's list: the member id names the entry (light cached
    // records carry no record key).
    for (const auto &cached : colleagues(coId))
        if (cached && cached != member && cached->mid == member->mid) {
            // Another record of the same person changes in memory alone; the store was already
            // written through member, which the loop skips.
            cached->departmentId = departmentId;
            cached->departmentName = name;
        }
}

void removeFirst(QList<std::shared_ptr<ContactData>> &people, const QString &mid)
{
    for (qsizetype i = 0; i < people.size(); ++i)
        if (people.at(i) && people.at(i)->mid == mid) {
            // Removing shifts the later entries down, so the loop ends here; a second entry with
            // the same id stays.
            people.removeAt(i);
            return;
        }
}

void dropColleagueCache()
{
    if (ContactModule *store = ContactModule::shared())
        store->updataCurrentCache();
}

void removeDepartment(const std::shared_ptr<DepartmentData> &department)
{
    if (!department)
        return;
    department->enumerate([](const std::shared_ptr<DepartmentData> &sub) { sub->deleteToStorage(); },
                          [](const std::shared_ptr<CompanyContactData> &member) {
                              // Id 0 is what DepartmentTree::build reads as having no department,
                              // so the person leaves the deleted branch at the next build.
                              member->departmentId = 0;
                              member->departmentName.clear();
                              member->updateToStorage();
                          });
    department->deleteToStorage();
    // Dropped last, so that a list read afterwards finds the members already written without a
    // department.
    dropColleagueCache();
}

}  // namespace DepartmentSupport
