/*
 * Keeps a task's notification row in step with the stored messages that belong to the task. Writes
 * go through TaskStore or the TaskData base and flag the count stale, and inserts also announce
 * the row. While a task batch is open on the thread, rowOf and the synchronous insert share its
 * rows table, so look-ups by task id return one object. Counting and marking as read use the same
 * unread condition.
 */
#include "TaskMsgGroupData.h"

#include "TaskStore.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"

QVR_MODEL_DEFINE(TaskMsgGroupData)
PELMO_DATABASE_TABLE(TaskMsgGroupData)

namespace {

// Null when the module is absent or of another type, so callers test the result.
PelmoMsgReceiveModule *receiveModule()
{
    return dynamic_cast<PelmoMsgReceiveModule *>(PelmoMainModule::mainModule()->msgReceiveModule().get());
}

}  // namespace

TaskMsgGroupData::TaskMsgGroupData() = default;
TaskMsgGroupData::~TaskMsgGroupData() = default;

// The values bind to the question marks in order, member first and task second.
QVRDBWhere TaskMsgGroupData::unreadWhere(const QString &tkId)
{
    return QVRDBWhere(QStringLiteral("userMid=? and readed=0 and warn_type=1 and msgType in (4,3) and belongId=?"),
                      {PelmoMainModuleProtocol::currentMid(), tkId});
}

QVRDBWhere TaskMsgGroupData::messagesWhere(const QString &tkId)
{
    return QVRDBWhere(QStringLiteral("userMid=? and warn_type=1 and msgType in (4,3) and belongId=?"),
                      {PelmoMainModuleProtocol::currentMid(), tkId});
}

std::shared_ptr<TaskMsgGroupData> TaskMsgGroupData::rowOf(const QString &tkId)
{
    QVRDBMapper *d = TaskStore::db();
    if (!d || tkId.isEmpty())
        return nullptr;
    // The batch is asked first, so a row changed earlier in the batch is returned itself, not read
    // again.
    TaskBatch *batch = TaskBatch::current();
    if (batch) {
        if (const auto held = batch->rows.value(tkId))
            return held;
    }
    auto row = d->searchSingle<TaskMsgGroupData>(
        QVRDBWhere(QStringLiteral("userMid=? and tkId=?"), {PelmoMainModuleProtocol::currentMid(), tkId}), QString(),
        true);
    // Only a hit is remembered; a task without a row is searched again on the next call.
    if (batch && row) {
        batch->rows.insert(tkId, row);
        batch->found(row->primaryKeyValue());
    }
    return row;
}

void TaskMsgGroupData::postAdded()
{
    // An object that no shared pointer owns posts nothing, since listeners receive shared
    // ownership. The payload is wrapped as the QVRJsonModel base pointer, and a receiver has to
    // unwrap that exact type before casting down.
    const auto self = std::dynamic_pointer_cast<TaskMsgGroupData>(weak_from_this().lock());
    if (!self)
        return;
    PelmoMsgGroupData::postOnMain(kAddNotification, QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(self)));
}

bool TaskMsgGroupData::inserToStorage()
{
    postAdded();
    // Set before the insert, so the store is handed a row that is already flagged.
    shouldCalculateAgain = true;
    const auto self = std::static_pointer_cast<TaskMsgGroupData>(shared_from_this());
    const bool ok = TaskStore::insert(self);
    // The list that took the row from the notification holds this object.
    if (ok)
        TaskStore::keepLive(self);
    // Replaces any row the batch held for this task, so a later rowOf in the batch finds this
    // object.
    if (TaskBatch *batch = TaskBatch::current())
        batch->rows.insert(tkId, self);
    return ok;
}

void TaskMsgGroupData::inserToStorageAsync(Completion complete)
{
    TaskData::inserToStorageAsync(std::move(complete));
    shouldCalculateAgain = true;
    postAdded();
}

bool TaskMsgGroupData::updateToStorage()
{
    // Unlike an insert, an update posts no add notification.
    shouldCalculateAgain = true;
    return TaskStore::update(std::static_pointer_cast<TaskMsgGroupData>(shared_from_this()));
}

void TaskMsgGroupData::updateToStorageAsync(Completion complete)
{
    TaskData::updateToStorageAsync(std::move(complete));
    shouldCalculateAgain = true;
}

PelmoImageStruct TaskMsgGroupData::displayImage() const
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    // The contact is looked up in the task's own company; with no principal or no such contact the
    // bundled picture is used.
    const auto principal = hub && !prinId.isEmpty() ? hub->contact(prinId, coId()) : std::nullopt;
    if (principal)
        return PelmoImageStruct::imageStruct(0, principal->mLogo);
    return PelmoImageStruct::imageStruct(1, QStringLiteral("people.png"));
}

void TaskMsgGroupData::calculateUnReadCount()
{
    QVRDBMapper *d = TaskStore::db();
    // Counts afresh from the stored messages; without a database the count becomes 0.
    unReadCount = d ? d->rowCount<PelmoMsgReceivedModel>(unreadWhere(tkId)) : 0;
}

void TaskMsgGroupData::markReadedAlready()
{
    unReadCount = 0;
    if (PelmoMsgReceiveModule *receive = receiveModule())
        receive->readMessagesForWhere(unreadWhere(tkId));
}

void TaskMsgGroupData::deleteMessages()
{
    QVRDBMapper *d = TaskStore::db();
    // Without a database nothing is removed, the row itself included.
    if (!d)
        return;
    d->deleteWithClass(QVRRecordClass::of<PelmoMsgReceivedModel>(), unreadWhere(tkId));
    deleteToStorage();
}

QStringList TaskMsgGroupData::rightButtons() const
{
    // Follows the count held in memory: with 3 unread both buttons appear, with 0 only the delete
    // button.
    QStringList buttons;
    if (unReadCount > 0)
        buttons.append(QStringLiteral("标记已读"));
    buttons.append(QStringLiteral("删除"));
    return buttons;
}
