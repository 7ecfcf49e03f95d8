#include "CostProjectMsgGroupData.h"

#include "CostProjectBatch.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRObjectContext.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "Profession/Message/PelmoWriteBatch.h"
#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"

QVR_MODEL_DEFINE(CostProjectMsgGroupData)
PELMO_DATABASE_TABLE(CostProjectMsgGroupData)

namespace {

QVRDBMapper *costRowDatabase()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

PelmoMsgReceiveModule *costRowReceiveModule()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? dynamic_cast<PelmoMsgReceiveModule *>(hub->msgReceiveModule().get()) : nullptr;
}

}  // namespace

CostProjectMsgGroupData::CostProjectMsgGroupData() = default;
CostProjectMsgGroupData::~CostProjectMsgGroupData() = default;

QVRDBWhere CostProjectMsgGroupData::unreadWhere(const QString &pjId)
{
    return QVRDBWhere(QStringLiteral("userMid=? and (msgType=? or msgType=?) and readed=0 and warn_type=1 and belongId=?"),
                      {PelmoMainModuleProtocol::currentMid(), kProjectCategory, kProgressCategory, pjId});
}

std::shared_ptr<CostProjectMsgGroupData> CostProjectMsgGroupData::rowOf(const QString &pjId)
{
    QVRDBMapper *d = costRowDatabase();
    if (!d || pjId.isEmpty())
        return nullptr;
    CostProjectBatch *batch = CostProjectBatch::current();
    if (batch) {
        if (const auto held = batch->rows.value(pjId))
            return held;
    }
    auto row = d->searchSingle<CostProjectMsgGroupData>(
        QVRDBWhere(QStringLiteral("userMid=? and pjId=?"), {PelmoMainModuleProtocol::currentMid(), pjId}), QString(),
        true);
    if (batch && row) {
        batch->rows.insert(pjId, row);
        batch->found(row->primaryKeyValue());
    }
    return row;
}

void CostProjectMsgGroupData::postOnMain(const QString &name, const QVariant &object)
{
    const auto post = [name, object] { NotificationCenter::defaultCenter().post(name, object); };
    if (isMainThread())
        post();
    else
        dispatchMainAsync(post);
}

void CostProjectMsgGroupData::postAdded()
{
    const auto self = std::dynamic_pointer_cast<CostProjectMsgGroupData>(weak_from_this().lock());
    if (self)
        postOnMain(kAddNotification, QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(self)));
}

bool CostProjectMsgGroupData::inserToStorage()
{
    postAdded();
    shouldCalculateAgain = true;
    const auto self = std::static_pointer_cast<CostProjectMsgGroupData>(shared_from_this());
    const bool ok = PelmoWriteBatch::insert(self);
    // The open list holds this object from the notification: later look-ups
    // hand out the same one.
    auto *helper = dynamic_cast<QVRDBHelper *>(costRowDatabase());
    if (ok && helper)
        helper->context()->insertObject(self);
    if (CostProjectBatch *batch = CostProjectBatch::current())
        batch->rows.insert(pjId, self);
    return ok;
}

void CostProjectMsgGroupData::inserToStorageAsync(Completion complete)
{
    CostConsultProjectData::inserToStorageAsync(std::move(complete));
    shouldCalculateAgain = true;
    postAdded();
}

bool CostProjectMsgGroupData::updateToStorage()
{
    shouldCalculateAgain = true;
    return PelmoWriteBatch::update(std::static_pointer_cast<CostProjectMsgGroupData>(shared_from_this()));
}

void CostProjectMsgGroupData::updateToStorageAsync(Completion complete)
{
    CostConsultProjectData::updateToStorageAsync(std::move(complete));
    shouldCalculateAgain = true;
}

PelmoImageStruct CostProjectMsgGroupData::displayImage() const
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto principal = hub && !prinId.isEmpty() ? hub->contact(prinId, coId()) : std::nullopt;
    if (principal)
        return PelmoImageStruct::imageStruct(0, principal->mLogo);
    return PelmoImageStruct::imageStruct(1, QStringLiteral("people.png"));
}

void CostProjectMsgGroupData::calculateUnReadCount()
{
    QVRDBMapper *d = costRowDatabase();
    unReadCount = d ? d->rowCount<PelmoMsgReceivedModel>(unreadWhere(pjId)) : 0;
}

void CostProjectMsgGroupData::markReadedAlready()
{
    unReadCount = 0;
    if (PelmoMsgReceiveModule *receive = costRowReceiveModule())
        receive->readMessagesForWhere(unreadWhere(pjId));
}

void CostProjectMsgGroupData::deleteMessages()
{
    QVRDBMapper *d = costRowDatabase();
    if (!d)
        return;
    d->deleteWithClass(QVRRecordClass::of<PelmoMsgReceivedModel>(), unreadWhere(pjId));
    deleteToStorage();
}

QStringList CostProjectMsgGroupData::rightButtons() const
{
    QStringList buttons;
    if (unReadCount > 0)
        buttons.append(QStringLiteral("标记已读"));
    buttons.append(QStringLiteral("删除"));
    return buttons;
}
