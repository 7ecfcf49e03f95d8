/*
 * Stores an arriving notice twice, as list copy and as message copy, and files its message under
 * the notice category. Single messages and pulled groups both end in receiveNoticeMsg(); a group
 * only adds a write batch around the loop, committed together with the engine's rows.
 */
#include "NoticeMessageHandle.h"

#include "NoticeModule.h"
#include "Model/NoticeData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Storage/PelmoStoredChange.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoWriteBatch.h"
#include "foundation/Log.h"

bool NoticeMessageHandle::handle(const Message &message)
{
    if (!message || btypeOf(message) != 404)
        return false;
    receiveNoticeMsg(message);
    message->updateType = kRefreshBit;
    return true;
}

bool NoticeMessageHandle::groupHandleWithRows(const Messages &group, PelmoGroupRows &rows)
{
    if (group.isEmpty() || !group.first() || btypeOf(group.first()) != 404)
        return false;
    PelmoWriteBatch batch(QStringLiteral("notice"));
    for (const Message &message : group)
        handle(message);
    batch.commit(rows);
    return true;
}

void NoticeMessageHandle::receiveNoticeMsg(const Message &message)
{
    // Set before the content is looked at, so a message without a usable notice is filed under
    // category 12 too.
    message->msgType = NoticeData::kCategory;
    if (!message->content.trimmed().startsWith(QLatin1Char('{'))) {
        Log::info(QStringLiteral("notice message without a notice: taken, nothing stored"));
        return;
    }
    const auto notice = RecordJson::decode<NoticeData>(message->content);
    if (!notice)
        return;
    if (!message->coId().isEmpty())
        notice->setCoId(message->coId());
    notice->setUserMid(PelmoMainModuleProtocol::currentMid());
    notice->temp = false;
    // Owner, company and temp are parts of the key, so the old key is dropped after they are set
    // and before the insert.
    notice->setPrimaryKey(QString());
    PelmoWriteBatch::insert(notice);
    PelmoStoredChange::announce(PelmoRecordChange::Kind::Notice, QString::number(notice->id));
    message->belongId = notice->clId;
    // noticeHavePublish() sets temp on the object it gets; handing it a copy leaves the list copy
    // just inserted at temp 0.
    if (const auto module = PelmoMainModule::mainModule()->noticeModule()) {
        // The message copy is a record of its own beside the list copy.
        module->noticeHavePublish(std::make_shared<NoticeData>(*notice));
    }
}
