/*
 * Turns one incoming task message into changes to the signed-in member's stored rows and to the
 * conversation list. handle picks a method by the message's type; that method decodes the content,
 * writes through TaskStore or the record itself, informs the task module if there is one, and
 * stamps the message. The stamps are also results: handle announces the task under the belongId
 * its method has just set. groupHandleWithRows sends a whole group through the same path inside
 * one TaskBatch.
 */
#include "TaskMessageHandle.h"

#include "TaskModule.h"
#include "Model/TaskData.h"
#include "Model/TaskMsgGroupData.h"
#include "Model/TaskProgressData.h"
#include "Model/TaskStore.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Storage/PelmoStoredChange.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"

#include <QDateTime>

namespace {

QString nowMs()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

// The entity of the message, in the message's company; null for content
// that is no JSON object.
template <class T>
std::shared_ptr<T> entityOf(const PelmoMsgReceivedModel &message)
{
    // Leading blanks are allowed; empty text or "[1]" gives null without reaching the decoder.
    if (!message.content.trimmed().startsWith(QLatin1Char('{')))
        return nullptr;
    auto entity = RecordJson::decode<T>(message.content);
    // A message without a company leaves the entity the one its content gave.
    if (entity && !message.coId().isEmpty())
        entity->setCoId(message.coId());
    return entity;
}

}  // namespace

bool TaskMessageHandle::isChangeType(int btype)
{
    // handle asks this before comparing single types, so a type added here goes to changeTaskMsg
    // even if it has its own branch there.
    switch (btype) {
    case 705:
    case 707:
    case 710:
    case 714:
    case 716:
    case 725:
    case 726:
    case 727: return true;
    default: return false;
    }
}

std::shared_ptr<TaskModule> TaskMessageHandle::module()
{
    return PelmoMainModule::mainModule()->taskModule();
}

QString TaskMessageHandle::remindOf(const PelmoMsgReceivedModel &message)
{
    // Must be read before a handler stamps msgType. With msgType 0 the answer is null; once
    // stamped 3, the same message with voiceType 0 would give "2" and overwrite a reminder switch.
    if (message.msgType == 0)
        return {};
    return message.voiceType == 1 ? QStringLiteral("1") : QStringLiteral("2");
}

bool TaskMessageHandle::handle(const Message &message)
{
    if (!message)
        return false;
    const int type = btypeOf(message);
    if (isChangeType(type)) {
        changeTaskMsg(message);
    } else if (type == 704) {
        receiveTaskMsg(message);
    } else if (type == 706) {
        receiveTaskProgressMsg(message);
    } else if (type == 708) {
        deleteTaskMsg(message);
    } else if (type == 709) {
        deleteTaskReplyMsg(message);
    } else if (type == 734) {
        // An urge changes a conversation row, not a task, so it returns before the announcement
        // below.
        message->updateType = kRefreshBit;
        receiveTaskShake(message, nullptr);
        return true;
    } else {
        return false;
    }
    // Reached even when the content could not be decoded: true means the type was recognised, not
    // that something was stored.
    message->updateType = kRefreshBit;
    // Screens showing the task follow it once its rows are committed.
    PelmoStoredChange::announce(PelmoRecordChange::Kind::Task, message->belongId);
    return true;
}

bool TaskMessageHandle::groupHandleWithRows(const Messages &group, PelmoGroupRows &rows)
{
    // The first message's type decides for the group; a null later on is merely refused by handle.
    if (group.isEmpty() || !group.first())
        return false;
    // Deletions read and write across tasks: one by one.
    const int type = btypeOf(group.first());
    if (!isChangeType(type) && type != 704 && type != 706 && type != 734)
        return false;
    // Has to exist before the loop, because the handlers look it up through TaskBatch::current();
    // commit then writes together with the engine's rows.
    TaskBatch batch;
    for (const Message &message : group)
        handle(message);
    batch.commit(rows);
    return true;
}

void TaskMessageHandle::receiveTaskMsg(const Message &message)
{
    const auto task = entityOf<TaskData>(*message);
    const QString remind = remindOf(*message);
    if (task) {
        task->setUserMid(TaskStore::me());
        // A null switch keeps the tmRemind that came with the content.
        if (!remind.isNull())
            task->tmRemind = remind;
        task->temp = true;
        task->setPrimaryKey(QString());
        TaskStore::insert(task);
        if (TaskBatch *batch = TaskBatch::current())
            batch->singles.insert(task->tkId, task);
        if (const auto m = module())
            m->taskHavePublish(task);
    }
    message->msgType = kTaskCategory;
    if (task)
        message->belongId = task->tkId;
}

void TaskMessageHandle::changeTaskMsg(const Message &message)
{
    const auto task = entityOf<TaskData>(*message);
    const QString remind = remindOf(*message);
    if (task) {
        task->setUserMid(TaskStore::me());
        task->temp = false;
        task->setPrimaryKey(QString());
        // A change of a task this member no longer holds: one restored
        // after its deletion took its reminders along here.
        if (!TaskStore::update(task))
            if (const auto m = module())
                m->restoredTaskArrived();
        // The single-task row as its own record: a batch writes both.
        auto single = std::make_shared<TaskData>(*task);
        // Being a copy, it can take temp and the reminder switch without altering the record
        // updated above, which keeps the content's own tmRemind.
        single->temp = true;
        single->setPrimaryKey(QString());
        if (!remind.isNull())
            single->tmRemind = remind;
        if (TaskStore::update(single)) {
            if (TaskBatch *batch = TaskBatch::current())
                batch->singles.insert(single->tkId, single);
        }
    }
    // Carries the change's text to the module under the time of arrival; unlike a 706 entry, it is
    // not inserted into storage here.
    auto entry = std::make_shared<TaskProgressData>();
    entry->content = message->alert();
    entry->cDate = nowMs();
    if (task) {
        entry->tkId = task->tkId;
        entry->setCoId(task->coId());
    }
    message->setAlert(entry->content);
    message->msgType = kTaskCategory;
    if (task)
        message->belongId = task->tkId;
    if (const auto m = module())
        m->taskProgressHavePublish(entry, remind);
}

void TaskMessageHandle::receiveTaskProgressMsg(const Message &message)
{
    const auto entry = entityOf<TaskProgressData>(*message);
    if (entry) {
        entry->setUserMid(TaskStore::me());
        entry->inserToStorage();
        // remindOf is evaluated here, ahead of the category stamp below.
        if (const auto m = module())
            m->taskProgressHavePublish(entry, remindOf(*message));
        message->belongId = entry->tkId;
    }
    message->msgContentFromObject = true;
    message->msgType = kProgressCategory;
}

void TaskMessageHandle::deleteTaskMsg(const Message &message)
{
    const auto task = entityOf<TaskData>(*message);
    // These stamps come before the check, so a message naming no usable task carries them too.
    message->gmtCreate = nowMs();
    message->couldInterMsgCenter = true;
    message->msgType = kDeletedCategory;
    if (!task || task->tkId.isEmpty())
        return;
    message->belongId = task->tkId;
    TaskModule::deleteStoredTask(task->tkId);
    if (const auto m = module()) {
        m->deleteTaskForTalkList(task->tkId);
        m->cancelAlertForTask(task);
    }
}

void TaskMessageHandle::deleteTaskReplyMsg(const Message &message)
{
    const auto entry = entityOf<TaskProgressData>(*message);
    QVRDBMapper *db = PelmoMainModule::mainModule()->dbModule();
    // Without an rpId nothing is deleted.
    if (!entry || entry->rpId.isEmpty() || !db)
        return;
    db->deleteWithClass(QVRRecordClass::of<TaskProgressData>(),
                        QVRDBWhere(QStringLiteral("userMid=? and rpId=?"), {TaskStore::me(), entry->rpId}));
}

void TaskMessageHandle::receiveTaskShake(const Message &message, const std::function<void(bool)> &complete)
{
    const auto entry = entityOf<TaskProgressData>(*message);
    if (!entry)
        message->msgType = kProgressCategory;
    // Undecodable content still gets the progress category; a decoded entry that is no urge leaves
    // the message as it came.
    if (!entry || entry->bt.toLongLong() != TaskProgressData::kUrgeTask) {
        if (complete)
            complete(false);
        return;
    }
    // Reported before any row is written, so true says only that this is an urge.
    if (complete)
        complete(true);
    // A known conversation gets just the new text and time, keeping its title and people;
    // otherwise a full row is built from the entry.
    auto row = TaskMsgGroupData::rowOf(entry->bId);
    if (row) {
        row->lastMessage = message->warn_content;
        row->currentTime = message->gmtCreate;
        row->updateToStorage();
    } else {
        row = std::make_shared<TaskMsgGroupData>();
        row->setUserMid(TaskStore::me());
        row->lastMessage = message->warn_content;
        row->currentTime = message->gmtCreate;
        row->tkId = entry->bId;
        row->title = entry->title;
        row->cId = entry->mid;
        row->setCoId(entry->coId());
        row->prinId = entry->mid;
        row->inserToStorage();
    }
    if (const auto m = module())
        m->updatePelmoMsgGroup(row);
    message->msgType = kProgressCategory;
    // With the category set above, remindOf would now answer "1" for this message.
    message->voiceType = 1;
    message->msgContentFromObject = true;
    message->setAlert(message->warn_content);
    message->belongId = entry->bId;
    message->setUserMid(TaskStore::me());
}
