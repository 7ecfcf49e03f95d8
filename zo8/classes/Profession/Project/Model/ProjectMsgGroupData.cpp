#include "ProjectMsgGroupData.h"

#include "ProjectBatch.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRObjectContext.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"

QVR_MODEL_DEFINE(ProjectMsgGroupData)
PELMO_DATABASE_TABLE(ProjectMsgGroupData)

namespace {

QVRDBMapper *database()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

PelmoMsgReceiveModule *receiveModule()
{
    return dynamic_cast<PelmoMsgReceiveModule *>(PelmoMainModule::mainModule()->msgReceiveModule().get());
}

}  // namespace

ProjectMsgGroupData::ProjectMsgGroupData() = default;
ProjectMsgGroupData::~ProjectMsgGroupData() = default;

QVRDBWhere ProjectMsgGroupData::unreadWhere(const QString &pjId)
{
    return QVRDBWhere(QStringLiteral("userMid=? and (msgType=? or msgType=?) and readed=0 and warn_type=1 and belongId=?"),
                      {PelmoMainModuleProtocol::currentMid(), kProgressCategory, kProjectCategory, pjId});
}

std::shared_ptr<ProjectMsgGroupData> ProjectMsgGroupData::rowOf(const QString &pjId)
{
    QVRDBMapper *d = database();
    if (!d || pjId.isEmpty())
        return nullptr;
    ProjectBatch *batch = ProjectBatch::current();
    if (batch) {
        if (const auto held = batch->rows.value(pjId))
            return held;
    }
    auto row = d->searchSingle<ProjectMsgGroupData>(
        QVRDBWhere(QStringLiteral("userMid=? and pjId=?"), {PelmoMainModuleProtocol::currentMid(), pjId}), QString(),
        true);
    if (batch && row) {
        batch->rows.insert(pjId, row);
        batch->found(row->primaryKeyValue());
    }
    return row;
}

void ProjectMsgGroupData::postOnMain(const QString &name, const QVariant &object)
{
    const auto post = [name, object] { NotificationCenter::defaultCenter().post(name, object); };
    if (isMainThread())
        post();
    else
        dispatchMainAsync(post);
}

void ProjectMsgGroupData::postAdded()
{
    const auto self = std::dynamic_pointer_cast<ProjectMsgGroupData>(weak_from_this().lock());
    if (self)
        postOnMain(kAddNotification, QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(self)));
}

bool ProjectMsgGroupData::inserToStorage()
{
    postAdded();
    shouldCalculateAgain = true;
    const auto self = std::static_pointer_cast<ProjectMsgGroupData>(shared_from_this());
    const bool ok = PelmoWriteBatch::insert(self);
    // The list that took the row from the notification holds this object:
    // later look-ups hand out the same one.
    auto *helper = dynamic_cast<QVRDBHelper *>(database());
    if (ok && helper)
        helper->context()->insertObject(self);
    if (ProjectBatch *batch = ProjectBatch::current())
        batch->rows.insert(pjId, self);
    return ok;
}

void ProjectMsgGroupData::inserToStorageAsync(Completion complete)
{
    ProjectData::inserToStorageAsync(std::move(complete));
    shouldCalculateAgain = true;
    postAdded();
}

bool ProjectMsgGroupData::updateToStorage()
{
    shouldCalculateAgain = true;
    return PelmoWriteBatch::update(std::static_pointer_cast<ProjectMsgGroupData>(shared_from_this()));
}

void ProjectMsgGroupData::updateToStorageAsync(Completion complete)
{
    ProjectData::updateToStorageAsync(std::move(complete));
    shouldCalculateAgain = true;
}

PelmoImageStruct ProjectMsgGroupData::displayImage() const
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto principal = hub && !prinId.isEmpty() ? hub->contact(prinId, coId()) : std::nullopt;
    if (principal)
        return PelmoImageStruct::imageStruct(0, principal->mLogo);
    return PelmoImageStruct::imageStruct(1, QStringLiteral("people.png"));
}

void ProjectMsgGroupData::calculateUnReadCount()
{
    QVRDBMapper *d = database();
    unReadCount = d ? d->rowCount<PelmoMsgReceivedModel>(unreadWhere(pjId)) : 0;
}

void ProjectMsgGroupData::markReadedAlready()
{
    unReadCount = 0;
    if (PelmoMsgReceiveModule *receive = receiveModule())
        receive->readMessagesForWhere(unreadWhere(pjId));
}

void ProjectMsgGroupData::deleteMessages()
{
    QVRDBMapper *d = database();
    if (!d)
        return;
    d->deleteWithClass(QVRRecordClass::of<PelmoMsgReceivedModel>(), unreadWhere(pjId));
    deleteToStorage();
}

QStringList ProjectMsgGroupData::rightButtons() const
{
    QStringList buttons;
    if (unReadCount > 0)
        buttons.append(QStringLiteral("标记已读"));
    buttons.append(QStringLiteral("删除"));
    return buttons;
}
