/*
 * Holds the message counting, reading and deleting, the notification posting and the avatar choice
 * that project rows share. unreadWhere() builds one condition, and the count, read and delete
 * calls take that same condition, so they agree on which messages they mean. The database is
 * looked up through the hub at each call, and its absence is an ordinary case.
 */
#include "ProjectRowSupport.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRObjectContext.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "Profession/Message/PelmoWriteBatch.h"
#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"

namespace {

QVRDBMapper *projectRowDatabase()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

}  // namespace

QVRDBWhere ProjectRowSupport::unreadWhere(int projectCategory, int progressCategory, const QString &pjId)
{
    // The values are bound by position: member, the two categories, then the project, in the order
    // of the question marks.
    return QVRDBWhere(QStringLiteral("userMid=? and (msgType=? or msgType=?) and readed=0 and warn_type=1 and belongId=?"),
                      {PelmoMainModuleProtocol::currentMid(), projectCategory, progressCategory, pjId});
}

int ProjectRowSupport::unreadCount(const QVRDBWhere &unread)
{
    QVRDBMapper *d = projectRowDatabase();
    // Without a database the count is 0, so rightButtons() then offers only the delete button.
    return d ? d->rowCount<PelmoMsgReceivedModel>(unread) : 0;
}

void ProjectRowSupport::markRead(const QVRDBWhere &unread)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    // Reading goes through the receive module instead of the mapper; without a hub or that module
    // nothing is marked.
    if (auto *receive = hub ? dynamic_cast<PelmoMsgReceiveModule *>(hub->msgReceiveModule().get()) : nullptr)
        receive->readMessagesForWhere(unread);
}

bool ProjectRowSupport::deleteUnread(const QVRDBWhere &unread)
{
    QVRDBMapper *d = projectRowDatabase();
    if (!d)
        return false;
    d->deleteWithClass(QVRRecordClass::of<PelmoMsgReceivedModel>(), unread);
    return true;
}

void ProjectRowSupport::postOnMain(const QString &name, const QVariant &object)
{
    // The lambda copies name and object, because a post from another thread runs after the
    // caller's references may have ended.
    const auto post = [name, object] { NotificationCenter::defaultCenter().post(name, object); };
    if (isMainThread())
        post();
    else
        dispatchMainAsync(post);
}

void ProjectRowSupport::postAdded(const QString &name, BaseData &row)
{
    // For a row that no shared pointer holds, lock() gives null and nothing is posted.
    if (const auto self = std::dynamic_pointer_cast<QVRJsonModel>(row.weak_from_this().lock()))
        postOnMain(name, QVariant::fromValue(self));
}

bool ProjectRowSupport::insertLive(const std::shared_ptr<BaseData> &row)
{
    const bool ok = PelmoWriteBatch::insert(row);
    auto *helper = dynamic_cast<QVRDBHelper *>(projectRowDatabase());
    // Only a row that was really stored becomes the live object; the result tells of the insert
    // alone.
    if (ok && helper)
        helper->context()->insertObject(row);
    return ok;
}

PelmoImageStruct ProjectRowSupport::principalImage(const QString &prinId, const QString &coId)
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    // An empty principal id is not looked up; it ends at the placeholder picture, as an unknown
    // contact does.
    const auto principal = hub && !prinId.isEmpty() ? hub->contact(prinId, coId) : std::nullopt;
    if (principal)
        return PelmoImageStruct::imageStruct(0, principal->mLogo);
    return PelmoImageStruct::imageStruct(1, QStringLiteral("people.png"));
}

QStringList ProjectRowSupport::rightButtons(int unReadCount)
{
    QStringList buttons;
    if (unReadCount > 0)
        buttons.append(QStringLiteral("标记已读"));
    buttons.append(QStringLiteral("删除"));
    return buttons;
}
