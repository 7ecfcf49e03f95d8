/*
 * Each message is routed by its btype to one member function, which starts a server sync, stores
 * list rows or sets the message's alert text and category. handle() sets the refresh bit and the
 * message-centre flag before it runs the operation, so the operation has the last word on them.
 * Rows are read and written under the login member's mid, taken at the moment of use. The hub and
 * its modules are fetched again where they are needed and tested for null, so a missing module
 * skips its own step. What the user must see goes through presentAlert, which hops to the main
 * thread.
 */
#include "ContactMessageHandle.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/Company/PelmoWorkPlugs.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRFoundationString.h"
#include "Foundation/QVRJsonReader.h"
#include "Profession/Account/UserModule.h"
#include "Profession/Message/Model/TalkData.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Profession/Contact/Model/LocalPhoneContactData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "ui/AlertView.h"

#include <QDateTime>
#include <mutex>

namespace {

// Guards g_presenter, which is replaced from outside while messages are being handled on the
// receive queue.
std::mutex g_presenterLock;
ContactMessageHandle::AlertPresenter g_presenter;

// The cast gives null both when there is no hub and when the hub is of another class, so callers
// need one test for the two cases.
PelmoMainModule *contactHandleHub()
{
    return dynamic_cast<PelmoMainModule *>(PelmoMainModuleProtocol::mainModule());
}

// Needs no cast, since the protocol itself offers the database. It therefore also works with a hub
// that contactHandleHub() answers null for.
QVRDBMapper *db()
{
    const PelmoMainModuleProtocol *h = PelmoMainModuleProtocol::mainModule();
    return h ? h->dbModule() : nullptr;
}

QString contactHandleMe()
{
    return PelmoMainModuleProtocol::currentMid();
}

// Milliseconds since the epoch as decimal text, the form in which the rows below take their time
// and updateTime.
QString nowMs()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

bool notEmpty(const QString &text)
{
    return NSStrUtil::notEmptyOrNull(text);
}

// Reads the object attached to the message as a T. Null when there is none or it is of another
// class, so callers test the result before reading a field.
template <class T>
std::shared_ptr<T> objectOf(const PelmoMessageHandleProtocol::Message &message)
{
    return std::dynamic_pointer_cast<T>(message->object(&T::staticMetaObject));
}

// Builds a T from the message's content text, not from the attached object. One message can thus
// give two records: friendApplyMsg takes the reason from objectOf and the list row from here.
template <class T>
std::shared_ptr<T> singleOf(const PelmoMessageHandleProtocol::Message &message)
{
    return QVRFoundationString::singleObject<T>(QVariant(message->content));
}

// On the main thread; another thread waits for the hop.
void onMain(const std::function<void()> &block)
{
    // A caller already on the main thread runs the block in place, since a synchronous hop to its
    // own thread would wait for itself.
    if (isMainThread())
        block();
    else
        dispatchMainSync(block);
}

void presentAlert(const QString &title, const QString &message, const QString &cancel, const QStringList &others,
                  std::function<void(int)> handler)
{
    // The presenter is copied under the lock and called after it is released. Called under the
    // lock, a presenter that sets another presenter would block on the same mutex.
    ContactMessageHandle::AlertPresenter presenter;
    {
        std::lock_guard guard(g_presenterLock);
        presenter = g_presenter;
    }
    onMain([=] {
        if (presenter) {
            // The handler is passed on untested and can be empty, as it is for the refusal alert.
            // A presenter must check it before calling.
            presenter(title, message, cancel, others, handler);
            return;
        }
        auto *alert = new AlertView(title, message, cancel, others, [handler](int index, const QString &) {
            if (handler)
                handler(index);
        });
        alert->show();
    });
}

// The login member's phone-book entry of a number moves to `status`.
void movePhoneEntry(const QString &mobile, quint64 status)
{
    QVRDBMapper *d = db();
    // An empty number would match every entry without one.
    if (!d || !notEmpty(mobile))
        return;
    // The number alone is not enough: several login members can have stored the same one, and the
    // entry of the current one is meant. Without a match nothing is created.
    const auto entry = d->searchSingle<LocalPhoneContactData>(
        QVRDBWhere(QStringLiteral("userMid=? and mobile=?"), {contactHandleMe(), mobile}));
    if (!entry)
        return;
    entry->fStatus = status;
    entry->updateTime = nowMs();
    entry->updateToStorage();
}

// Does nothing when the hub or its user module is missing, so the current company then stays as it
// was.
void switchToCompany(const std::shared_ptr<CoInfoData> &company)
{
    PelmoMainModule *h = contactHandleHub();
    if (h && h->userModule())
        h->userModule()->setCurrentCompany(company);
}

// The user's own application was accepted: the company is fetched, kept and
// offered (or made current when the user has none).
void joinAcceptedCompany(const QString &coId)
{
    PelmoMainModule *h = contactHandleHub();
    const auto network = h ? h->networkModule() : nullptr;
    if (!network)
        return;
    network->baseNetworkTask(
        ServiceParam::param(ContactMessageHandle::kCompanyDetailRequest, coId),
        [](const QVRResponsePtr &response) {
            // A missing response and an object of another class both end as a null company, and
            // nothing is stored or offered then.
            const auto company = response ? std::dynamic_pointer_cast<CoInfoData>(
                                                response->getSingleObject(&CoInfoData::staticMetaObject))
                                          : nullptr;
            // The hub is fetched again because the answer comes later than the request, when the
            // outer pointer may no longer hold.
            PelmoMainModule *h = contactHandleHub();
            if (!company || !h)
                return;
            // Set before the store and before addCos, so that the row and the company in the hub
            // both carry 3 whatever the server sent.
            company->status = 3;
            company->updateToStorage();
            h->addCos(company);
            if (const auto plugs = h->plugManager())
                plugs->plugManage(company->coId());
            // With no current company there is nothing to leave, so the switch is made without
            // asking and no alert appears.
            if (!notEmpty(h->coId())) {
                switchToCompany(company);
                return;
            }
            presentAlert(QStringLiteral("提醒"), QStringLiteral("企业‘%1’的管理员通过你的申请").arg(company->coName),
                         QStringLiteral("取消"), {QStringLiteral("进入企业")}, [company](int index) {
                             // The cancel button is index 0 and the single other button, “进入企业”,
                             // is 1. Any other index leaves the current company alone.
                             if (index != 1)
                                 return;
                             // The switch comes first, so that the plug loading and the observers
                             // of the notification below find the new company already current.
                             switchToCompany(company);
                             if (PelmoAppDelegate *app = PelmoAppDelegate::App(); app && app->workPlugs())
                                 app->workPlugs()->loadWorkPulgFromNt(company->coId());
                             NotificationCenter::defaultCenter().post(UserModule::kUpdateCompanyContactNotification);
                         });
        },
        nullptr);
}

}  // namespace

// Holds for alerts presented from now on. One that has already taken its copy of the old presenter
// still uses it.
void ContactMessageHandle::setAlertPresenter(AlertPresenter presenter)
{
    std::lock_guard guard(g_presenterLock);
    g_presenter = std::move(presenter);
}

// Returns true for each btype listed, even if the operation found nothing to do, and false for
// others, whose message is left untouched. A new btype needs its case here and, if it belongs in
// the message centre, the flag beside it.
bool ContactMessageHandle::handle(const Message &message)
{
    const int btype = btypeOf(message);
    using Operation = void (ContactMessageHandle::*)(const Message &);
    Operation operation = nullptr;
    bool messageCentre = false;
    switch (btype) {
    case 302:
    case 323: operation = &ContactMessageHandle::changeMemberInfo; break;
    case 320: operation = &ContactMessageHandle::receiveDepartmentMsg; break;
    case 321: operation = &ContactMessageHandle::changeDepartmentMsg; break;
    case 361: operation = &ContactMessageHandle::receiveContactMsg; messageCentre = true; break;
    case 388: operation = &ContactMessageHandle::pelmoPlugManagerMsg; break;
    case 802: operation = &ContactMessageHandle::updateCompanyContact; break;
    case 803: operation = &ContactMessageHandle::receiveContactCheckMsg; messageCentre = true; break;
    case 1301: operation = &ContactMessageHandle::friendApplyMsg; messageCentre = true; break;
    // Not flagged for the message centre here: friendCheckMsg decides that itself from the
    // conversations it finds.
    case 1303: operation = &ContactMessageHandle::friendCheckMsg; break;
    case 1306: operation = &ContactMessageHandle::friendRecommend; break;
    case 1307: operation = &ContactMessageHandle::updateFriendMsg; break;
    default: return false;
    }
    // Feature switches change no contact list, so a 388 message keeps the updateType it came with.
    if (btype != 388)
        message->updateType = kRefreshBit;
    // The flag is raised but not lowered here, so a value the message already had survives for the
    // other types.
    if (messageCentre)
        message->couldInterMsgCenter = true;
    (this->*operation)(message);
    return true;
}

// cls names the class under which the message carries its record; only the company id is read from
// it. Without a record the sync is still started, with an empty id, which changeMemberInfo below
// treats as the current company.
void ContactMessageHandle::companyChanged(const Message &message, const QMetaObject *cls)
{
    const auto record = std::dynamic_pointer_cast<BaseData>(message->object(cls));
    PelmoMainModule *h = contactHandleHub();
    if (const auto contacts = h ? h->contactModule() : nullptr)
        contacts->updateCompanyContactsFromServer(nullptr, record ? record->coId() : QString());
}

void ContactMessageHandle::changeMemberInfo(const Message &message)
{
    const auto record = std::dynamic_pointer_cast<CompanyContactData>(message->object(&CompanyContactData::staticMetaObject));
    PelmoMainModule *h = contactHandleHub();
    const auto contacts = h ? h->contactModule() : nullptr;
    if (!contacts)
        return;
    // The named company is synced even without a record. The record is needed for the second step
    // alone, where the member must be known.
    const QString named = record ? record->coId() : QString();
    contacts->updateCompanyContactsFromServer(nullptr, named);
    // His name and picture are his in every company, and the notice names
    // one: each other company the member shares with him is updated too.
    QVRDBHelper *store = h->dbModule();
    if (!record || !notEmpty(record->mid) || !store)
        return;
    // The company just synced must not be synced twice. With the member in A, B and C and a notice
    // naming A, others becomes B and C; with no company named and B current, it becomes A and C.
    const QString synced = notEmpty(named) ? named : h->coId();
    QStringList others;
    // Just the key and the company id are read, as nothing else of the rows is used. Several rows
    // of one company still give one sync, because others is checked for the id before it is added.
    for (const auto &row : store->searchBasePropertys(QVRRecordClass::of<CompanyContactData>(),
                                                      QVRDBWhere(QStringLiteral("userMid=? and mid=?"), {contactHandleMe(), record->mid}),
                                                      QString(), 0, 0, {QStringLiteral("primaryKey"), QStringLiteral("coId")}))
        if (const auto colleague = std::dynamic_pointer_cast<CompanyContactData>(row))
            if (const QString coId = colleague->coId(); notEmpty(coId) && coId != synced && !others.contains(coId))
                others.append(coId);
    for (const QString &coId : std::as_const(others))
        contacts->updateCompanyContactsFromServer(nullptr, coId);
}

void ContactMessageHandle::updateCompanyContact(const Message &message)
{
    companyChanged(message, &CompanyContactData::staticMetaObject);
}

void ContactMessageHandle::receiveDepartmentMsg(const Message &message)
{
    companyChanged(message, &DepartmentData::staticMetaObject);
}

void ContactMessageHandle::changeDepartmentMsg(const Message &message)
{
    companyChanged(message, &DepartmentData::staticMetaObject);
}

// The message itself is not read: whatever changed, the friends are synced as a whole.
void ContactMessageHandle::updateFriendMsg(const Message &)
{
    PelmoMainModule *h = contactHandleHub();
    if (const auto contacts = h ? h->contactModule() : nullptr)
        contacts->updateFriendContactsFromServer(nullptr);
}

void ContactMessageHandle::receiveContactMsg(const Message &message)
{
    const auto application = objectOf<NewContactData>(message);
    const QString reason = application && notEmpty(application->joinReason)
                               ? QStringLiteral("申请理由:%1").arg(application->joinReason)
                               : QString(QLatin1String(""));
    // The two-argument form of arg() fills both places in one pass, so a “%1” inside the warning
    // text is not mistaken for a placeholder.
    message->setAlert(QStringLiteral("%1 %2").arg(message->warn_content, reason));
    // Set before the test below, so a message whose application cannot be read still lands in its
    // category.
    message->msgType = kCategoryNewColleague;
    if (!application)
        return;
    // The applicant list reads the plain member id as owner, the company in coId.
    application->setUserMid(contactHandleMe());
    application->inserToStorage();
}

void ContactMessageHandle::receiveContactCheckMsg(const Message &message)
{
    message->msgType = kCategoryNewColleague;
    const auto decision = objectOf<NewContactData>(message);
    if (!decision)
        return;
    // The same message reaches the applicant and others in the company. The applicant gets an
    // alert or the company itself, another member a sync of the company's contacts.
    const bool mine = decision->mid == contactHandleMe();
    // Stays null for a status other than 1 and 2, and the test at the end then leaves the
    // message's alert as it is.
    QString text;
    // The texts and actions go by the status as received, so they must come before the switch that
    // rewrites it: a 1 already turned into 3 would match neither branch.
    if (decision->status == 1) {
        text = QStringLiteral("欢迎“%1”加入企业").arg(decision->mName);
        if (mine) {
            const QString coId = decision->coId();
            // The id is copied into the block, which therefore does not depend on the decision
            // record changed further down.
            onMain([coId] { joinAcceptedCompany(coId); });
        } else if (PelmoMainModule *h = contactHandleHub(); h && h->contactModule()) {
            h->contactModule()->updateCompanyContactsFromServer(nullptr, decision->coId());
        }
    } else if (decision->status == 2) {
        text = notEmpty(decision->refuseReason)
                   ? QStringLiteral("管理员拒绝了你的申请，理由如下:%1").arg(decision->refuseReason)
                   : QStringLiteral("管理员拒绝了你的申请");
        if (mine)
            presentAlert(QStringLiteral("提醒"), text, QStringLiteral("确定"), {}, nullptr);
    }
    // The applicant list's states: joined, refused, cancelled.
    switch (decision->status) {
    case 1: decision->status = 3; break;
    case 2: decision->status = 4; break;
    case 3: decision->status = 5; break;
    default: break;
    }
    // Stored after the status was rewritten, so a refusal received as 2 is kept as 4. The owner is
    // the login member, whoever the applicant is.
    decision->setUserMid(contactHandleMe());
    decision->inserToStorage();
    if (!text.isNull())
        message->setAlert(text);
}

void ContactMessageHandle::friendApplyMsg(const Message &message)
{
    const auto application = objectOf<FriendWaitCheckData>(message);
    message->msgType = kCategoryFriendApply;
    // The applicant's own words are shown when he wrote some; an empty reason or an unreadable
    // record gives the general sentence.
    message->setAlert(application && notEmpty(application->reason) ? application->reason
                                                                    : QStringLiteral("申请加你为好友!"));
    const auto entry = singleOf<NewFriendData>(message);
    if (!entry)
        return;
    // In new-friend rows a recommendation writes 0, a request 1 and an acceptance 2.
    entry->entryStatus = 1;
    entry->flag = 2;
    entry->time = nowMs();
    entry->inserToStorage();
    movePhoneEntry(entry->mobile, LocalPhoneContactData::WaitsForMe);
}

void ContactMessageHandle::friendCheckMsg(const Message &message)
{
    message->msgType = kCategoryFriendCheck;
    message->setAlert(QStringLiteral("已同意添加你为好友!"));
    PelmoMainModule *h = contactHandleHub();
    if (const auto contacts = h ? h->contactModule() : nullptr)
        contacts->updateFriendContactsFromServer(nullptr);
    const auto contact = objectOf<ContactData>(message);
    if (!contact)
        return;
    // Comes before the database test because movePhoneEntry makes its own, and also ignores an
    // empty number.
    movePhoneEntry(contact->mobile, LocalPhoneContactData::IsFriend);

    QVRDBMapper *d = db();
    if (!d)
        return;
    // An empty mid is not searched for, as it could match a row without one and mark the wrong
    // person accepted.
    auto entry = notEmpty(contact->mid)
                     ? d->searchSingle<NewFriendData>(QVRDBWhere(QStringLiteral("userMid=? and mid=?"), {contactHandleMe(), contact->mid}))
                     : nullptr;
    if (entry) {
        // The row of the earlier request moves to 2 and stays one row. Only when there is none is
        // a new one made from the content.
        entry->entryStatus = 2;
        entry->time = nowMs();
        entry->updateToStorage();
    } else if ((entry = singleOf<NewFriendData>(message))) {
        entry->entryStatus = 2;
        entry->time = nowMs();
        entry->inserToStorage();
    }

    // Counts the login member's conversations with this friend. One or more sends the news to the
    // message centre; none puts it in a new chat line instead.
    const int talks = d->rowCount<TalkData>(QVRDBWhere(QStringLiteral("userMid=? and friendId=?"), {contactHandleMe(), contact->mid}));
    if (talks > 0) {
        message->couldInterMsgCenter = true;
        return;
    }
    // A new friend: the conversation carries the news instead of the message centre.
    if (const auto chat = h ? h->chatModule() : nullptr)
        chat->simulateChatMsg(kFriendAcceptedChatLine, contact->mid);
    // Reached only without an earlier conversation, and also when the chat module is missing. The
    // early return above keeps the warn_type received.
    message->warn_type = 0;
}

void ContactMessageHandle::friendRecommend(const Message &message)
{
    // The content names a person: only the fact reaches the log.
    Log::debug(QStringLiteral("contacts: friend recommendation %1").arg(message->send_no));
    // One content fills two tables: a waiting row here and a new-friend row below. Each is parsed
    // by itself, so one failing does not stop the other.
    if (const auto wait = singleOf<FriendWaitCheckData>(message)) {
        wait->entryStatus = 0;
        wait->local = true;
        wait->inserToStorage();
    }
    if (const auto entry = singleOf<NewFriendData>(message)) {
        entry->entryStatus = 0;
        entry->time = nowMs();
        entry->inserToStorage();
        movePhoneEntry(entry->mobile, LocalPhoneContactData::CanAdd);
    }
    message->msgType = kCategoryFriendRecommend;
}

void ContactMessageHandle::pelmoPlugManagerMsg(const Message &message)
{
    const QVariant items = QVRJsonReader::parse(QStringView(message->content));
    // Content that is no list ends here quietly, before the switch manager is asked for.
    if (items.typeId() != QMetaType::QVariantList)
        return;
    PelmoMainModule *h = contactHandleHub();
    const auto plugs = h ? h->plugManager() : nullptr;
    if (!plugs) {
        Log::info(QStringLiteral("contacts: feature switches %1 skipped, no switch manager").arg(message->send_no));
        return;
    }
    // Items are decided in the order received. One that is no map is skipped and the rest still
    // count.
    for (const QVariant &item : items.toList())
        if (item.typeId() == QMetaType::QVariantMap)
            plugs->plugShuntDecide(item.toMap());
}
