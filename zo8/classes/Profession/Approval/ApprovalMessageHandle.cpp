/*
 * Turns incoming approval messages into stored rows and list updates. handle() picks a receiver by
 * type; the receiver decodes the JSON content, writes the approval's row, stamps the message
 * through prepare() and hands a text and time to the approval module for the shared entry.
 * groupHandleWithRows() sends a pulled group down the same path while an ApprovalBatch is open,
 * which the code below it finds through ApprovalBatch::current(). The receivers report nothing
 * back: handle() looks at the message's belongId afterwards to decide whether to announce a
 * change.
 */
#include "ApprovalMessageHandle.h"

#include "ApprovalModule.h"
#include "Model/ApprovalData.h"
#include "Model/ApprovalMsgGroupData.h"
#include "Model/ApprovalReplyData.h"
#include "Model/ApprovalStore.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Storage/PelmoStoredChange.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"

namespace {

// The entity of the message, in the message's company; null for content
// that is no JSON object.
template <class T>
std::shared_ptr<T> entityOf(const PelmoMsgReceivedModel &message)
{
    // trimmed() serves this test only, so leading blanks are tolerated and the content is decoded
    // as it came.
    if (!message.content.trimmed().startsWith(QLatin1Char('{')))
        return nullptr;
    auto entity = RecordJson::decode<T>(message.content);
    // The message's company wins over the one inside the JSON, which stays only when the message
    // names none. Rows are looked up by the message's company but created with the entity's, so
    // this keeps the two equal.
    if (entity && !message.coId().isEmpty())
        entity->setCoId(message.coId());
    return entity;
}

// Called once a receiver has accepted the content. aId becomes belongId, the value handle()
// announces; for a nudge the caller passes the entity's bId here.
void prepare(PelmoMsgReceivedModel &message, int category, bool fromObject, const QString &aId)
{
    message.msgType = category;
    message.voiceType = 1;
    message.msgContentFromObject = fromObject;
    message.couldInterMsgCenter = false;
    message.setAlert(message.warn_content);
    message.belongId = aId;
}

bool isMemberCompany(const QString &coId)
{
    // No hub or an empty company id counts as not belonging, so the caller stores nothing in
    // either case.
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub && !coId.isEmpty() && hub->getCoInfoByCoId(coId) != nullptr;
}

std::shared_ptr<ApprovalMsgGroupData> newRow(const QString &aId, const QString &coId)
{
    auto row = std::make_shared<ApprovalMsgGroupData>();
    row->setUserMid(ApprovalStore::me());
    row->aId = aId;
    row->setCoId(coId);
    return row;
}

// The message's text and time on the approval's row: a stored row keeps its
// title and avatar member; a new one takes them from the entity.
void noteOnRow(const PelmoMsgReceivedModel &message, const QString &aId, const ApprovalReplyData &entity)
{
    // Remember whether the row was found before filling it: it decides at the end between updating
    // the stored record and inserting a new one.
    auto row = ApprovalMsgGroupData::rowOf(aId, message.coId());
    const bool stored = row != nullptr;
    if (!stored) {
        row = newRow(aId, entity.coId());
        row->title = entity.title;
        row->cId = entity.mid;
    }
    row->lastMessage = message.warn_content;
    row->currentTime = message.gmtCreate;
    if (stored)
        row->updateToStorage();
    else
        row->inserToStorage();
}

}  // namespace

std::shared_ptr<ApprovalModule> ApprovalMessageHandle::module()
{
    return PelmoMainModule::mainModule()->approvalModule();
}

bool ApprovalMessageHandle::groupHandleWithRows(const Messages &group, PelmoGroupRows &rows)
{
    if (group.isEmpty() || !group.first())
        return false;
    // The first message decides for the whole group. A refusal happens before the batch is opened,
    // so nothing has been written by then.
    const int type = btypeOf(group.first());
    if (type != 1807 && type != 1821 && type != 1822 && type != 1823)
        return false;
    // Must be open before the first handle() call: the receivers and the module ask for the
    // current batch to postpone their announcements and to share the one entry.
    ApprovalBatch batch;
    for (const Message &message : group)
        handle(message);
    // Passing the engine's rows here puts them into the same transaction as the approval rows
    // gathered above.
    batch.commit(rows);
    return true;
}

bool ApprovalMessageHandle::handle(const Message &message)
{
    if (!message)
        return false;
    const int type = btypeOf(message);
    if (type != 1807 && type != 1821 && type != 1822 && type != 1823)
        return false;
    // Set before the content is looked at, so a message whose content turns out unusable carries
    // the refresh bit too.
    message->updateType = kRefreshBit;
    // The test above lets four types through, so the default branch is 1823. A nudge from here has
    // no completion to call.
    switch (type) {
    case 1807: receiveApprovalPublish(message); break;
    case 1821: receiveApprovalReply(message); break;
    case 1822: receiveApprovalDeal(message); break;
    default: receiveApprovalShake(message, nullptr); break;
    }
    // The lists and the open detail follow what the colleague did; the
    // prepared message names the approval.
    if (!message->belongId.isEmpty())
        PelmoStoredChange::announce(PelmoRecordChange::Kind::Approval, message->belongId);
    // True means the type is handled here, not that something was stored: an 1807 with unreadable
    // content also ends here.
    return true;
}

void ApprovalMessageHandle::receiveApprovalPublish(const Message &message)
{
    const auto approval = entityOf<ApprovalData>(*message);
    if (!approval || approval->aId.isEmpty())
        return;
    if (!isMemberCompany(approval->coId())) {
        Log::info(QStringLiteral("approval message of a company the member does not belong to: nothing stored"));
        return;
    }
    // The decoded approval is made the login member's own and pending, whatever the JSON said, and
    // any primary key it brought is dropped before the insert.
    approval->setUserMid(ApprovalStore::me());
    approval->temp = false;
    approval->dStatus = ApprovalData::kPending;
    approval->setPrimaryKey(QString());
    ApprovalStore::insert(approval);

    auto row = newRow(approval->aId, approval->coId());
    row->lastMessage = message->warn_content;
    row->currentTime = message->gmtCreate;
    row->title = approval->title;
    row->cId = approval->cId;
    row->inserToStorage();

    prepare(*message, kPublishCategory, false, approval->aId);
    // Not waiting: the main thread may be waiting for the database writer
    // this queue holds.
    const auto post = [] { NotificationCenter::defaultCenter().post(kListUpdateNotification, QVariant()); };
    // Inside a batch the post waits for the commit, since a list reloading earlier would not find
    // the new rows. Outside one the rows are already written, so on the main thread it goes out at
    // once.
    if (ApprovalBatch *batch = ApprovalBatch::current())
        batch->afterCommit([post] { dispatchMainAsync(post); });  // the lists reload what is stored
    else if (isMainThread())
        post();
    else
        dispatchMainAsync(post);
    if (const auto m = module())
        m->updatePelmoMsgGroup(message->warn_content, message->gmtCreate);
}

void ApprovalMessageHandle::receiveApprovalReply(const Message &message)
{
    const auto reply = entityOf<ApprovalReplyData>(*message);
    if (!reply || reply->aId.isEmpty())
        return;
    // A reply can arrive for an approval that has no row yet; the row is then built from the reply
    // itself.
    auto row = ApprovalMsgGroupData::rowOf(reply->aId, message->coId());
    if (!row) {
        row = newRow(reply->aId, reply->coId());
        row->cId = reply->mid;
        row->lastMessage = reply->content;
        row->currentTime = reply->cDate;
        row->title = reply->title;
        row->inserToStorage();
    }
    // Both paths meet here: a new row's text and time from the reply are replaced by the
    // message's, so the row ends up with warn_content and gmtCreate either way.
    row->lastMessage = message->warn_content;
    row->currentTime = message->gmtCreate;
    row->updateToStorage();
    prepare(*message, kReplyCategory, true, reply->aId);
    // The shared entry shows the reply's own content, while the row above shows the message's
    // warning text.
    if (const auto m = module())
        m->updatePelmoMsgGroup(reply->content, message->gmtCreate);
}

void ApprovalMessageHandle::receiveApprovalDeal(const Message &message)
{
    const auto deal = entityOf<ApprovalReplyData>(*message);
    if (!deal || deal->aId.isEmpty())
        return;
    // Only the row, the stamp and the entry change; the stored approval record is not touched by a
    // decision.
    noteOnRow(*message, deal->aId, *deal);
    prepare(*message, kDealCategory, false, deal->aId);
    if (const auto m = module())
        m->updatePelmoMsgGroup(message->warn_content, message->gmtCreate);
}

void ApprovalMessageHandle::receiveApprovalShake(const Message &message, const std::function<void(bool)> &complete)
{
    const auto nudge = entityOf<ApprovalReplyData>(*message);
    // A nudge names its approval in bId, not aId, and its bt must be the nudge code. Text that is
    // no number converts to 0.
    if (!nudge || nudge->bt.toLongLong() != ApprovalReplyData::kNudge || nudge->bId.isEmpty()) {
        if (complete)
            complete(false);
        return;
    }
    // Reported before the row is written: true says the content was accepted as a nudge, not that
    // storing has finished.
    if (complete)
        complete(true);
    noteOnRow(*message, nudge->bId, *nudge);
    prepare(*message, kShakeCategory, false, nudge->bId);
    if (const auto m = module())
        m->updatePelmoMsgGroup(nudge->content, message->gmtCreate);
}
