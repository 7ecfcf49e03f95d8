/*
 * Turns incoming CRM messages into changes of the local store and tells the screens about them.
 * handle refuses foreign types, then passes the message to the method for its type, which decodes
 * the content, and announces the change last. A record is kept in two rows, the list's with temp 0
 * and the message list's with temp 1, and replies and likes have to reach both. If the message row
 * is missing, it is fetched from the server and stored when the answer arrives.
 */
#include "CRMMessageHandle.h"

#include "CRMModule.h"
#include "Model/CRMDraftData.h"
#include "Model/CRMVisitData.h"
#include "Model/CRMVisitReplyData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Foundation/QVRJsonReader.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "foundation/Log.h"

namespace {

// Null while there is no hub; callers then leave the store alone.
QVRDBMapper *crmStore()
{
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

// Content is decoded only if its first visible character is an opening brace, so plain text or an
// array gives null. A company on the message replaces the one in the content, which keeps stored
// records findable under the message's company.
template <class T>
std::shared_ptr<T> entityOf(const PelmoMsgReceivedModel &message)
{
    if (!message.content.trimmed().startsWith(QLatin1Char('{')))
        return nullptr;
    auto record = RecordJson::decode<T>(message.content);
    if (record && !message.coId().isEmpty())
        record->setCoId(message.coId());
    return record;
}

// The member the message was pulled for.
QString ownerOf(const PelmoMsgReceivedModel &message)
{
    return message.userMid();
}

// A name the content gives the liker, for a member the contact store lacks.
QString likerName(const PelmoMsgReceivedModel &message)
{
    // Content that is no object parses to an empty map and so to an empty name. An empty mName
    // falls through to name: with mName "" and name "A" the result is "A".
    const QVariantMap content = QVRJsonReader::parse(QStringView(message.content)).toMap();
    for (const char *key : {"mName", "name"}) {
        const QString name = content.value(QLatin1String(key)).toString();
        if (!name.isEmpty())
            return name;
    }
    return {};
}

// Replies and likes call this before decoding, so a message whose content cannot be read still
// carries its display fields and alert text.
void markForDisplay(PelmoMsgReceivedModel &message)
{
    message.msgType = CRMVisitData::kCategory;
    message.voiceType = 1;
    message.msgContentFromObject = false;
    message.couldInterMsgCenter = false;
    message.setAlert(message.warn_content);
}

std::shared_ptr<CRMModule> crmModule()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? hub->crmMoudule() : nullptr;
}

}  // namespace

// Must agree with the switch in handle: a type accepted here without a case there would be
// announced though nothing was done for it.
bool CRMMessageHandle::takes(int btype)
{
    return btype == 1508 || btype == 1511 || btype == 1513 || btype == 1533 || isClientSave(btype);
}

bool CRMMessageHandle::isClientSave(int btype)
{
    return btype == 1500 || btype == 1503;
}

// False means the message was refused and not touched. True means it was taken, even if its
// content was unusable and nothing was stored.
bool CRMMessageHandle::handle(const Message &message)
{
    if (!message)
        return false;
    const int btype = btypeOf(message);
    if (!takes(btype))
        return false;
    // Assigned only after the type check, because a refused message must stay unchanged.
    message->updateType = kRefreshBit;
    // Another follower saved a client: nothing is stored here (the lists ask
    // the server), the screens that show it follow.
    if (isClientSave(btype)) {
        const QVariantMap content = QVRJsonReader::parse(QStringView(message->content)).toMap();
        PelmoRecordChange::announce(PelmoRecordChange::Kind::CRMClient, content.value(QStringLiteral("customerId")).toString());
        return true;
    }
    // Only 1508 sets belongId, from the decoded record; the other three are announced under the
    // belongId they arrived with.
    switch (btype) {
    case 1508: CRMVisitPush(message); break;
    case 1511: receiveCRMReply(message); break;
    case 1513: favorCRM(message); break;
    case 1533: deleteDraftData(message); break;
    default: break;
    }
    // Written one by one, no batch: the record is stored by now.
    PelmoRecordChange::announce(PelmoRecordChange::Kind::CRMRecord, message->belongId);
    return true;
}

std::shared_ptr<CRMVisitData> CRMMessageHandle::storedCopy(const QString &owner, const QString &coId,
                                                           const QString &msgId, bool temp)
{
    QVRDBMapper *db = crmStore();
    // An empty id names no record, so it is not searched for.
    if (!db || msgId.isEmpty())
        return nullptr;
    // The values follow the question marks, with the company last, not the order of the
    // parameters. Member and company are both needed, as the same record can be stored for more
    // than one of either.
    return db->searchSingle<CRMVisitData>(QVRDBWhere(QStringLiteral("userMid=? and msgId=? and temp=? and coId=?"),
                                                     {owner, msgId, QLatin1String(temp ? "1" : "0"), coId}));
}

void CRMMessageHandle::CRMVisitPush(const Message &message)
{
    message->msgType = CRMVisitData::kCategory;
    message->msgContentFromObject = true;
    if (message->warn_type == 1)
        message->couldInterMsgCenter = true;
    const auto record = entityOf<CRMVisitData>(*message);
    if (!record) {
        Log::info(QStringLiteral("CRM record message without a record: taken, nothing stored"));
        return;
    }
    // handle announces this id after the return, so it has to be set here.
    message->belongId = record->msgId;
    record->setUserMid(ownerOf(*message));
    record->temp = false;
    // Cleared so that the row is not stored under a key that came with the content.
    record->setPrimaryKey(QString());
    record->inserToStorage();
    auto copy = std::make_shared<CRMVisitData>(*record);
    copy->temp = true;
    // The copy carries over whatever key the first record has by now; without clearing it the
    // second insert could meet the first row.
    copy->setPrimaryKey(QString());
    copy->inserToStorage();
}

void CRMMessageHandle::receiveCRMReply(const Message &message)
{
    markForDisplay(*message);
    const auto reply = entityOf<CRMVisitReplyData>(*message);
    if (!reply)
        return;
    const QString owner = ownerOf(*message);
    const QString coId = message->coId();
    if (const auto list = storedCopy(owner, coId, reply->msgId, false)) {
        // Each stored record gets its own reply object, so the two share nothing. The row is
        // written only if addReplyRecord reports true.
        if (list->addReplyRecord(std::make_shared<CRMVisitReplyData>(*reply)))
            list->updateToStorage();
    }
    // The message list shows the record with its replies: the copy it
    // already has takes the reply too.
    if (const auto copy = storedCopy(owner, coId, reply->msgId, true)) {
        if (copy->addReplyRecord(std::make_shared<CRMVisitReplyData>(*reply)))
            copy->updateToStorage();
    } else {
        fetchMessageCopy(owner, coId, reply->msgId);
    }
    // Runs whether or not a stored copy was found: the conversation preview depends on the reply
    // alone.
    if (const auto module = crmModule())
        module->updatePelmoMsgGroup(reply->content, reply->gmtCreate);
}

// Follows the path of a reply, except that both copies are written without asking whether the like
// changed them, and the preview is the message's warning text instead of the decoded content.
void CRMMessageHandle::favorCRM(const Message &message)
{
    markForDisplay(*message);
    const auto like = entityOf<CRMVisitReplyData>(*message);
    if (!like)
        return;
    const QString owner = ownerOf(*message);
    const QString coId = message->coId();
    const QString name = likerName(*message);
    if (const auto list = storedCopy(owner, coId, like->msgId, false)) {
        list->favour(like->mid, name);
        list->updateToStorage();
    }
    if (const auto copy = storedCopy(owner, coId, like->msgId, true)) {
        copy->favour(like->mid, name);
        copy->updateToStorage();
    } else {
        fetchMessageCopy(owner, coId, like->msgId);
    }
    if (const auto module = crmModule())
        module->updatePelmoMsgGroup(message->warn_content, like->gmtCreate);
}

void CRMMessageHandle::deleteDraftData(const Message &message)
{
    const auto draft = entityOf<CRMDraftData>(*message);
    if (!draft)
        return;
    // The server's draft id: the local draftId is a counter of each device
    // and would name other members' drafts.
    const QString serverId = !draft->msgId.isEmpty() ? draft->msgId : draft->id;
    QVRDBMapper *db = crmStore();
    if (!db || serverId.isEmpty())
        return;
    // Compares the id column with the server's id. With msgId "88" and id "5" the row with id 88
    // goes; with an empty msgId the row with id 5 does.
    db->deleteWithClass(QVRRecordClass::of<CRMDraftData>(),
                        QVRDBWhere(QStringLiteral("userMid=? and coId=? and id=?"),
                                   {ownerOf(*message), message->coId(), serverId}));
}

void CRMMessageHandle::fetchMessageCopy(const QString &owner, const QString &coId, const QString &msgId,
                                        std::function<void(const std::shared_ptr<CRMVisitData> &)> stored)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network || msgId.isEmpty())
        return;
    auto param = ServiceParam::param(kRecordRequest, coId);
    param->put(QStringLiteral("msgId"), msgId);
    // The answer comes after this method has returned, so the handler holds copies of the ids and
    // of the callback, not references.
    network->baseNetworkTask(
        param,
        [owner, coId, msgId, stored](const QVRResponsePtr &response) {
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            // An answer without an object ends here and stored is not called, so a caller must not
            // count on being called back.
            if (!answer || !answer->object.isValid() || answer->object.isNull())
                return;
            const auto record = RecordJson::decode<CRMVisitData>(answer->object);
            if (!record)
                return;
            // The requested id and owner replace those in the answer, so that storedCopy finds the
            // row under the values it was asked for. The company is only filled in when the answer
            // names none.
            record->msgId = msgId;
            record->setUserMid(owner);
            if (record->storedCoId().isEmpty())
                record->setCoId(coId);
            record->temp = true;
            record->setPrimaryKey(QString());
            // The callback runs only for a record that was really inserted. The check for an empty
            // one is needed because calling an empty std::function throws.
            if (record->inserToStorage() && stored)
                stored(record);
        },
        nullptr);
}
