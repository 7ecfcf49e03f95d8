/*
 * Turns task events into stored rows, one per task and login member, and mirrors the latest text
 * and time into the conversation list. The publish, edit and progress methods share one path: look
 * the row up by tkId, fill it from the task, set its message and time, store it, then hand it to
 * updatePelmoMsgGroup. Progress can arrive for a task with no row, so the task is then searched in
 * memory, in the database and at last on the server, where insertFetchedRow finishes the work.
 * Deletion runs the other way: the server answers first, then the local copies, the row and the
 * reminders go.
 */
#include "TaskModule.h"

#include "Model/TaskData.h"
#include "Model/TaskMsgGroupData.h"
#include "Model/TaskProgressData.h"
#include "Model/TaskStore.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"

namespace {

// The task's values into its row; the row stays the login member's, and a
// stored row keeps its key.
void fill(TaskMsgGroupData &row, const TaskData &task, bool stored)
{
    // The key is read before copyData, and member and key are set after it, so nothing copied from
    // the task can replace them. An unstored row gets an empty key and is then inserted; a stored
    // one must keep its key, as updateToStorage follows.
    const QString key = row.primaryKeyValue();
    row.copyData(task);
    row.setUserMid(TaskStore::me());
    row.setPrimaryKey(stored ? key : QString());
}

// Makes the row in memory; the caller inserts it. Id and member are set here because they are the
// pair by which this class finds and deletes its records.
std::shared_ptr<TaskMsgGroupData> newRow(const QString &tkId)
{
    auto row = std::make_shared<TaskMsgGroupData>();
    row->tkId = tkId;
    row->setUserMid(TaskStore::me());
    return row;
}

}  // namespace

TaskModule::TaskModule() = default;
TaskModule::~TaskModule() = default;

std::shared_ptr<PelmoMsgGroupData> TaskModule::talkListEntry()
{
    return PelmoWriteBatch::talkListEntry(kListType);
}

// Called after the row is stored, as the last step of the publish, edit and progress paths; it
// copies message and time and does not write the row itself.
void TaskModule::updatePelmoMsgGroup(const std::shared_ptr<TaskMsgGroupData> &row)
{
    if (!row)
        return;
    PelmoWriteBatch::updateTalkList(kListType, QStringLiteral("任务"), row->lastMessage, row->currentTime);
    // The member's own reply: the open task list shows it now.
    PelmoWriteBatch::refreshAfterOwnChange(qint64(PelmoViewControllerUpdate::Task));
}

void TaskModule::taskHavePublish(const std::shared_ptr<TaskData> &task)
{
    if (!task)
        return;
    auto row = TaskMsgGroupData::rowOf(task->tkId);
    // A second publish of the same task leaves its row alone, later message included. The list
    // entry is still refreshed, with the stored row's text and time rather than the published
    // text.
    if (!row) {
        row = newRow(task->tkId);
        fill(*row, *task, false);
        row->currentTime = task->cDate;
        row->lastMessage = kPublishedText;
        row->inserToStorage();
    }
    updatePelmoMsgGroup(row);
}

void TaskModule::taskHaveEdit(const std::shared_ptr<TaskData> &task)
{
    if (!task)
        return;
    auto row = TaskMsgGroupData::rowOf(task->tkId);
    // Remembered before newRow fills the pointer: afterwards a fresh row and a stored one look
    // alike, and both the key handling in fill and the choice of update or insert depend on it.
    const bool stored = row != nullptr;
    if (!row)
        row = newRow(task->tkId);
    fill(*row, *task, stored);
    row->currentTime = task->cDate;
    row->lastMessage = kEditedText;
    if (stored)
        row->updateToStorage();
    else
        row->inserToStorage();
    updatePelmoMsgGroup(row);
}

void TaskModule::taskProgressHavePublish(const std::shared_ptr<TaskProgressData> &entry, const QString &tmRemind)
{
    // Passes no task, so the longer overload leaves a stored row's task values as they are, or
    // looks for the task itself when there is no row.
    taskProgressHavePublish(entry, nullptr, tmRemind);
}

// Tries the sources from cheapest to dearest: the stored row, the given task, the current batch,
// the database, the server. All but the last finish before the method returns; the request leaves
// the row to be made when the answer comes.
void TaskModule::taskProgressHavePublish(const std::shared_ptr<TaskProgressData> &entry,
                                         const std::shared_ptr<TaskData> &given, const QString &tmRemind)
{
    if (!entry)
        return;
    if (entry->tkId.isEmpty()) {
        Log::info(QStringLiteral("task progress without a task id: no row to show it"));
        return;
    }
    if (auto row = TaskMsgGroupData::rowOf(entry->tkId)) {
        // Without a given task just the message, the time and possibly the reminder change; the
        // row's task values stay.
        if (given)
            fill(*row, *given, true);
        // Set after fill, so a reminder passed in wins over a copied one. An empty text means no
        // change, not a cleared reminder.
        if (!tmRemind.isEmpty())
            row->tmRemind = tmRemind;
        row->lastMessage = entry->contentDescription();
        row->currentTime = entry->cDate;
        row->updateToStorage();
        updatePelmoMsgGroup(row);
        return;
    }
    std::shared_ptr<TaskData> task = given;
    // During a batch the task may already be held in memory under its id. An id that is not there
    // yields null and the search goes on to the database.
    if (!task && TaskBatch::current())
        task = TaskBatch::current()->singles.value(entry->tkId);
    // Looks for the single-task copy, temp being 1. This is the kind insertFetchedRow stores, so a
    // task fetched once is found here the next time.
    if (!task && TaskStore::db())
        task = TaskStore::db()->searchSingle<TaskData>(
            QVRDBWhere(QStringLiteral("userMid=? and tkId=? and temp=?"), {TaskStore::me(), entry->tkId, 1}));
    if (task) {
        auto row = newRow(entry->tkId);
        fill(*row, *task, false);
        row->lastMessage = entry->contentDescription();
        row->currentTime = entry->cDate;
        if (!tmRemind.isEmpty())
            row->tmRemind = tmRemind;
        row->inserToStorage();
        updatePelmoMsgGroup(row);
        return;
    }
    // Nothing stored of the task: fetch it, then make its row.
    auto param = ServiceParam::param(kFetchRequest, entry->coId());
    param->put(QStringLiteral("tkId"), entry->tkId);
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    const auto fetch = [this, param, network, entry] {
        network->baseNetworkTask(
            param,
            [this, entry](const QVRResponsePtr &response) {
                // An answer of another type, or one that does not decode to a task, ends here
                // without a row; so does a failed request, which has no handler.
                const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
                const auto task = answer ? RecordJson::decode<TaskData>(answer->object) : nullptr;
                if (task)
                    insertFetchedRow(entry, task);
            },
            nullptr);
    };
    // The request is started on the main thread, while this method may be running on the receive
    // queue; from there it is queued and the caller does not wait.
    if (isMainThread())
        fetch();
    else
        dispatchMainAsync(fetch);
}

// Stores the fetched task as the single-task copy, then makes or updates its row. The answer
// arrives later than the entry, so everything is looked up afresh instead of carried over from the
// first attempt.
void TaskModule::insertFetchedRow(const std::shared_ptr<TaskProgressData> &entry, const std::shared_ptr<TaskData> &task)
{
    // Keeps the id that was asked for, whatever the answer holds, so that later lookups by the
    // entry's id succeed.
    task->tkId = entry->tkId;
    task->temp = true;
    task->setUserMid(TaskStore::me());
    // An empty key makes this a new local record instead of one tied to a key from the answer.
    task->setPrimaryKey(QString());
    task->inserToStorage();
    // Another message may have made the row while the request was under way; inserting blindly
    // would then give the task two rows.
    auto row = TaskMsgGroupData::rowOf(entry->tkId);
    const bool stored = row != nullptr;
    if (!row)
        row = newRow(entry->tkId);
    fill(*row, *task, stored);
    row->lastMessage = entry->contentDescription();
    row->currentTime = entry->cDate;
    if (stored)
        row->updateToStorage();
    else
        row->inserToStorage();
    updatePelmoMsgGroup(row);
    if (const auto coalescer = PelmoMainModule::mainModule()->notificationModule())
        coalescer->willPostNotification(PelmoViewControllerUpdate::notificationName(),
                                        qint64(PelmoViewControllerUpdate::Task));
}

// Local data is touched after the server has agreed; on an error it stays whole and the callback
// gets false. With a null task or no network module the method returns without calling back.
void TaskModule::deleteTask(const std::shared_ptr<TaskData> &task, Deleted callback)
{
    if (!task)
        return;
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(kDeleteRequest, task->coId());
    param->put(QStringLiteral("tkId"), task->tkId);
    network->baseNetworkTask(
        param,
        [this, task, callback](const QVRResponsePtr &response) {
            // The database may be absent; the row, the reminders and the callback are handled all
            // the same.
            if (QVRDBMapper *d = TaskStore::db())
                d->deleteToDB(task);
            deleteTaskForTalkList(task->tkId);
            cancelAlertForTask(task);
            if (callback)
                callback(true, response);
        },
        [callback](const QVRResponsePtr &error) {
            if (callback)
                callback(false, error);
        });
}

void TaskModule::deleteStoredTask(const QString &tkId)
{
    QVRDBMapper *d = TaskStore::db();
    // The condition leaves temp out, so both kinds of copy match. An empty id is refused before it
    // reaches the database.
    if (d && !tkId.isEmpty())
        d->deleteWithClass(QVRRecordClass::of<TaskData>(), QVRDBWhere(QStringLiteral("userMid=? and tkId=?"), {TaskStore::me(), tkId}));
}

void TaskModule::cancelAlertForTask(const std::shared_ptr<TaskData> &task)
{
    if (m_cancelAlert)
        m_cancelAlert(task);
    else
        Log::info(QStringLiteral("task reminders are not scheduled by this client: nothing to cancel"));
}

void TaskModule::restoredTaskArrived()
{
    // The handler is tested first, so the flag is never raised without a load to lower it.
    // exchange is atomic: of three calls from different threads before the main thread gets round
    // to it, one sees false and queues the load.
    if (!m_reloadAlerts || m_reloadAsked->exchange(true))
        return;
    // Captures the shared flag and a copy of the handler, not this, so the queued call does not
    // depend on the module still existing.
    dispatchMainAsync([asked = m_reloadAsked, reload = m_reloadAlerts] {
        *asked = false;
        reload();
    });
}

void TaskModule::deleteTaskForTalkList(const QString &tkId)
{
    // Skipped when the hub's receive module is of another type; the row is deleted and the
    // notification posted regardless.
    if (auto *receive = dynamic_cast<PelmoMsgReceiveModule *>(PelmoMainModule::mainModule()->msgReceiveModule().get()))
        receive->readMessagesForWhere(TaskMsgGroupData::unreadWhere(tkId));
    if (QVRDBMapper *d = TaskStore::db())
        d->deleteWithClass(QVRRecordClass::of<TaskMsgGroupData>(),
                           QVRDBWhere(QStringLiteral("userMid=? and tkId=?"), {TaskStore::me(), tkId}));
    PelmoMsgGroupData::postOnMain(TaskMsgGroupData::kDeleteNotification, tkId);
}

void TaskModule::loadLastTaskProgressFromServer(const QString &tkId, LastProgress complete)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(kProgressRequest);
    // One entry is asked for, and last() takes it from the list.
    param->setSize(1);
    param->put(QStringLiteral("tkId"), tkId);
    network->baseNetworkTask(
        param,
        [complete](const QVRResponsePtr &response) {
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const auto entries = answer ? RecordJson::decodeList<TaskProgressData>(answer->list)
                                        : QList<std::shared_ptr<TaskProgressData>>();
            // Null here means an answer without a usable entry. That differs from a failed request
            // or a missing network module, where the callback stays silent.
            if (complete)
                complete(entries.isEmpty() ? nullptr : entries.last());
        },
        nullptr);
}
