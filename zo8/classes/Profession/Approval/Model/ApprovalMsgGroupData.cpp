/*
 * Finds, stores and announces the rows of the approval notification list. Writes take one of two
 * paths: inside a current ApprovalBatch they go through ApprovalStore, and an insert is announced
 * after the commit; otherwise the base class stores them. Both paths set shouldCalculateAgain, and
 * inserts lead to postAdded(). Counting, marking as read and deleting messages share the filter of
 * unreadWhere(), so they work on the same set of messages.
 */
#include "ApprovalMsgGroupData.h"

#include "ApprovalStore.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"

QVR_MODEL_DEFINE(ApprovalMsgGroupData)
PELMO_DATABASE_TABLE(ApprovalMsgGroupData)

namespace {

PelmoMsgReceiveModule *receiveModule()
{
    // The cast gives null when the hub's module is of another class, so callers test the result.
    return dynamic_cast<PelmoMsgReceiveModule *>(PelmoMainModule::mainModule()->msgReceiveModule().get());
}

// Message categories: new approval, reply, decision, nudge.
constexpr int kCategories[] = {25, 27, 26, 28};

}  // namespace

ApprovalMsgGroupData::ApprovalMsgGroupData() = default;
ApprovalMsgGroupData::~ApprovalMsgGroupData() = default;

QVRDBWhere ApprovalMsgGroupData::unreadWhere(const QString &aId)
{
    // The six values bind to the question marks by position: the member, 25, 27, 26, 28, then the
    // approval id. A further category needs a placeholder and a value at the same place.
    return QVRDBWhere(QStringLiteral("userMid=? and readed=0 and warn_type=1 and (msgType=? or msgType=? or msgType=? "
                                     "or msgType=?) and belongId=?"),
                      {ApprovalStore::me(), kCategories[0], kCategories[1], kCategories[2], kCategories[3], aId});
}

// Looks in the current batch first and then in the database. A row found in the database is put
// into the batch, so a second look-up there returns the same object and changes made to it are not
// split over two copies.
std::shared_ptr<ApprovalMsgGroupData> ApprovalMsgGroupData::rowOf(const QString &aId, const QString &coId)
{
    QVRDBMapper *d = ApprovalStore::db();
    if (!d || aId.isEmpty())
        return nullptr;
    ApprovalBatch *batch = ApprovalBatch::current();
    if (batch) {
        // inserToStorage() fills the same map, so a row added earlier in this batch is found here
        // as that very object.
        if (const auto held = batch->rows.value(ApprovalBatch::rowKey(aId, coId)))
            return held;
    }
    auto row = d->searchSingle<ApprovalMsgGroupData>(
        QVRDBWhere(QStringLiteral("userMid=? and aId=? and temp=0 and coId=?"), {ApprovalStore::me(), aId, coId}),
        QString(), true);
    if (batch && row) {
        batch->rows.insert(ApprovalBatch::rowKey(aId, coId), row);
        batch->found(row->primaryKeyValue());
    }
    return row;
}

// Does not look in the batch's row map. When the member has this approval in several companies,
// the filter does not choose between the rows.
std::shared_ptr<ApprovalMsgGroupData> ApprovalMsgGroupData::rowOf(const QString &aId)
{
    QVRDBMapper *d = ApprovalStore::db();
    if (!d || aId.isEmpty())
        return nullptr;
    return d->searchSingle<ApprovalMsgGroupData>(
        QVRDBWhere(QStringLiteral("userMid=? and aId=?"), {ApprovalStore::me(), aId}), QString(), true);
}

void ApprovalMsgGroupData::postAdded()
{
    // Null when no shared_ptr owns the row; nothing is posted then.
    const auto self = std::dynamic_pointer_cast<ApprovalMsgGroupData>(weak_from_this().lock());
    if (!self)
        return;
    // The variant holds a shared_ptr, which keeps the row alive until a post queued for the main
    // thread has run.
    const QVariant object = QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(self));
    const auto post = [object] { NotificationCenter::defaultCenter().post(kAddNotification, object); };
    // Never waits for the main thread: it may be waiting for the database
    // writer the receive queue holds.
    if (isMainThread())
        post();
    else
        dispatchMainAsync(post);
}

bool ApprovalMsgGroupData::inserToStorage()
{
    shouldCalculateAgain = true;
    if (ApprovalBatch *batch = ApprovalBatch::current()) {
        // shared_from_this() needs a row that a shared_ptr already owns.
        const auto self = std::static_pointer_cast<ApprovalMsgGroupData>(shared_from_this());
        ApprovalStore::insert(self);
        batch->rows.insert(ApprovalBatch::rowKey(aId, coId()), self);
        // Live and announced once stored.
        batch->afterCommit([self] {
            ApprovalStore::keepLive(self);
            self->postAdded();
        });
        return true;
    }
    const bool ok = ApprovalData::inserToStorage();
    // Live before the list takes it from the notification, so that later
    // look-ups change the object it shows.
    if (ok)
        ApprovalStore::keepLive(std::static_pointer_cast<ApprovalMsgGroupData>(shared_from_this()));
    postAdded();
    return ok;
}

void ApprovalMsgGroupData::inserToStorageAsync(Completion complete)
{
    ApprovalData::inserToStorageAsync(std::move(complete));
    shouldCalculateAgain = true;
    postAdded();
}

bool ApprovalMsgGroupData::updateToStorage()
{
    shouldCalculateAgain = true;
    if (ApprovalBatch::current())
        return ApprovalStore::update(std::static_pointer_cast<ApprovalMsgGroupData>(shared_from_this()));
    return ApprovalData::updateToStorage();
}

void ApprovalMsgGroupData::updateToStorageAsync(Completion complete)
{
    ApprovalData::updateToStorageAsync(std::move(complete));
    shouldCalculateAgain = true;
}

// The applicant is looked up in the approval's company. Without a hub, an applicant id or a known
// contact, the row shows people.png.
PelmoImageStruct ApprovalMsgGroupData::displayImage() const
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto applicant = hub && !cId.isEmpty() ? hub->contact(cId, coId()) : std::nullopt;
    if (applicant)
        return PelmoImageStruct::imageStruct(0, applicant->mLogo);
    return PelmoImageStruct::imageStruct(1, QStringLiteral("people.png"));
}

void ApprovalMsgGroupData::calculateUnReadCount()
{
    QVRDBMapper *d = ApprovalStore::db();
    // Without a database the count is 0, not the previous value.
    unReadCount = d ? d->rowCount<PelmoMsgReceivedModel>(unreadWhere(aId)) : 0;
}

void ApprovalMsgGroupData::markReadedAlready()
{
    // The count shown drops at once; the messages themselves are marked by the receive module.
    unReadCount = 0;
    if (PelmoMsgReceiveModule *receive = receiveModule())
        receive->readMessagesForWhere(unreadWhere(aId));
}

void ApprovalMsgGroupData::deleteMessages()
{
    QVRDBMapper *d = ApprovalStore::db();
    // Without a database the row is kept as well, so the list and its messages do not part.
    if (!d)
        return;
    d->deleteWithClass(QVRRecordClass::of<PelmoMsgReceivedModel>(), unreadWhere(aId));
    deleteToStorage();
}

QStringList ApprovalMsgGroupData::rightButtons() const
{
    QStringList buttons;
    // The position of the delete button depends on the count: with 3 unread it is at index 1, with
    // none at index 0.
    if (unReadCount > 0)
        buttons.append(QStringLiteral("标记已读"));
    buttons.append(QStringLiteral("删除"));
    return buttons;
}
