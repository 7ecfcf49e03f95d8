/*
 * Applies colleague-circle messages to the local store: new posts and replies, deletions of both,
 * praise given and withdrawn. handle picks a receiver by message type; the receiver decodes the
 * entity from the message's JSON content and changes the stored records it concerns. A post is
 * kept per owner as two records, told apart by temp, and praise is applied to both. While a
 * WeiboBatch is current, the handlers share post objects through its map, and server requests wait
 * for its commit. A missing temp=1 record is fetched from the server and stored later on the
 * message handling queue.
 */
#include "ShareMessageHandle.h"

#include "Model/WeiboBatch.h"
#include "Model/WeiboData.h"
#include "Model/WeiboReplyData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Storage/PelmoStoredChange.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Storage/PelmoRecordStore.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"

namespace {

// The entity of the message in the message's company; null for content
// that is no JSON object.
template <class T>
std::shared_ptr<T> entityOf(const PelmoMsgReceivedModel &message)
{
    if (!message.content.trimmed().startsWith(QLatin1Char('{')))
        return nullptr;
    auto entity = RecordJson::decode<T>(message.content);
    // The message's company replaces the one in the JSON; when the message has none, the decoded
    // value stays.
    if (entity && !message.coId().isEmpty())
        entity->setCoId(message.coId());
    return entity;
}

// Within a batch the post is also registered under its primary key, so later messages of the group
// work on this same object. storedPost finds it only if that key has the form it builds itself.
void keep(const std::shared_ptr<WeiboData> &post)
{
    PelmoRecordStore::insert(post);
    if (WeiboBatch *batch = WeiboBatch::current())
        batch->posts.insert(post->primaryKeyValue(), post);
}

}  // namespace

QString ShareMessageHandle::ownerOf(const PelmoMsgReceivedModel &message)
{
    return message.mid.isEmpty() ? PelmoRecordStore::me() : message.mid;
}

// True means the message was taken, not that something was stored: content that can't be decoded
// still gives true. False is left for null and for types not listed here.
bool ShareMessageHandle::handle(const Message &message)
{
    if (!message)
        return false;
    switch (btypeOf(message)) {
    case 502: receiveWeiboMsg(message); break;
    case 505: receiveWeiboReplyMsg(message); break;
    case 506: deleteWeiboMsg(message); break;
    case 507: deleteWeiboReplyMsg(message); break;
    case 522: weiboFavour(message); break;
    case 523: weiboCancelFavour(message); break;
    default: return false;
    }
    message->updateType = kRefreshBit;
    // Every entity of these messages names its post.
    const auto entity = entityOf<WeiboReplyData>(*message);
    // Runs after the receiver, so listeners that read the store see its direct changes. The entity
    // is decoded as a reply whatever the type, because only msgId is read; without an entity the
    // id is empty.
    PelmoStoredChange::announce(PelmoRecordChange::Kind::ShareCircle, entity ? entity->msgId : QString());
    return true;
}

// The first message decides for the whole group. Deletions (506, 507) are refused here: they go
// straight to the database and would not remove a post already held in a batch's map.
bool ShareMessageHandle::groupHandleWithRows(const Messages &group, PelmoGroupRows &rows)
{
    if (group.isEmpty() || !group.first())
        return false;
    const int type = btypeOf(group.first());
    if (type != 502 && type != 505 && type != 522 && type != 523)
        return false;
    // Has to exist before the first handle call, since the receivers reach it through
    // WeiboBatch::current(); commit follows once the last message has been applied.
    WeiboBatch batch;
    for (const Message &message : group)
        handle(message);
    batch.commit(rows);
    return true;
}

// Looks in the batch first, then in the database; null when the id is empty, no database is open
// or no row matches. Owner "u1", message "77" and temp true give the key "u1+77+temp=1".
std::shared_ptr<WeiboData> ShareMessageHandle::storedPost(const QString &owner, const QString &msgId, bool temp)
{
    if (msgId.isEmpty())
        return nullptr;
    const QString key = owner + QLatin1Char('+') + msgId + QStringLiteral("+temp=%1").arg(temp ? 1 : 0);
    if (WeiboBatch *batch = WeiboBatch::current()) {
        if (const auto held = batch->posts.value(key))
            return held;
    }
    QVRDBMapper *db = PelmoRecordStore::db();
    if (!db)
        return nullptr;
    auto post = db->searchSingle<WeiboData>(
        QVRDBWhere(QStringLiteral("userMid=? and msgId=? and temp=?"), {owner, msgId, temp ? 1 : 0}));
    if (post && WeiboBatch::current()) {
        WeiboBatch::current()->found(post->primaryKeyValue());
        // The next message about this post then gets this object with the group's earlier changes
        // in it, not a fresh read from the database.
        WeiboBatch::current()->posts.insert(key, post);
    }
    return post;
}

void ShareMessageHandle::receiveWeiboMsg(const Message &message)
{
    message->msgType = WeiboData::kPostCategory;
    message->msgContentFromObject = true;
    if (message->warn_type == 1)
        message->couldInterMsgCenter = true;
    const auto post = entityOf<WeiboData>(*message);
    if (!post) {
        Log::info(QStringLiteral("colleague-circle post message without a post: taken, nothing stored"));
        return;
    }
    message->belongId = post->clId;
    post->setUserMid(ownerOf(*message));
    post->temp = false;
    // Owner and temp are part of the record's identity, so any earlier key is cleared after they
    // are set.
    post->setPrimaryKey(QString());
    keep(post);
    // A second object is needed: a batch holds the first by pointer, and switching temp on it
    // would alter the record just kept.
    auto copy = std::make_shared<WeiboData>(*post);
    copy->temp = true;
    copy->setPrimaryKey(QString());
    keep(copy);
}

// The reply is stored whether or not its post is known. belongId comes from the post's temp=1
// record, at once if it is stored, otherwise when the fetched copy arrives.
void ShareMessageHandle::receiveWeiboReplyMsg(const Message &message)
{
    message->msgType = WeiboData::kReplyCategory;
    message->msgContentFromObject = true;
    message->couldInterMsgCenter = true;
    const auto reply = entityOf<WeiboReplyData>(*message);
    if (!reply) {
        // Nothing to ask for: a request without the post's id is no use.
        Log::info(QStringLiteral("colleague-circle reply message without a reply: taken, nothing stored"));
        return;
    }
    reply->setCoId(message->coId());
    PelmoRecordStore::insert(reply);
    const QString owner = ownerOf(*message);
    if (const auto copy = storedPost(owner, reply->msgId, true)) {
        message->belongId = copy->clId;
        return;
    }
    // The lambda keeps the message alive until the answer. By then handling is long over, so
    // belongId must be written to storage explicitly.
    fetchMessageCopy(owner, reply->msgId, message->coId(), true, [message](const std::shared_ptr<WeiboData> &post) {
        message->belongId = post->clId;
        message->updateToStorage();
    });
}

void ShareMessageHandle::deleteWeiboMsg(const Message &message)
{
    const auto post = entityOf<WeiboData>(*message);
    QVRDBMapper *db = PelmoRecordStore::db();
    if (!post || post->msgId.isEmpty() || !db)
        return;
    // The condition leaves out temp, so both of the owner's records go.
    db->deleteWithClass(QVRRecordClass::of<WeiboData>(),
                        QVRDBWhere(QStringLiteral("userMid=? and msgId=?"), {ownerOf(*message), post->msgId}));
    db->deleteWithClass(QVRRecordClass::of<WeiboReplyData>(), QVRDBWhere(QStringLiteral("msgId=?"), {post->msgId}));
}

void ShareMessageHandle::deleteWeiboReplyMsg(const Message &message)
{
    const auto reply = entityOf<WeiboReplyData>(*message);
    QVRDBMapper *db = PelmoRecordStore::db();
    if (!reply || reply->replyId.isEmpty() || !db)
        return;
    db->deleteWithClass(QVRRecordClass::of<WeiboReplyData>(), QVRDBWhere(QStringLiteral("replyId=?"), {reply->replyId}));
}

void ShareMessageHandle::weiboFavour(const Message &message)
{
    praise(message, true);
}

void ShareMessageHandle::weiboCancelFavour(const Message &message)
{
    praise(message, false);
}

// A missing temp=0 record is skipped, while a missing temp=1 record is requested. No callback is
// passed, as praise sets no belongId.
void ShareMessageHandle::praise(const Message &message, bool favour)
{
    message->msgType = WeiboData::kReplyCategory;
    message->couldInterMsgCenter = true;
    const auto praise = entityOf<WeiboReplyData>(*message);
    if (!praise || praise->msgId.isEmpty())
        return;
    const QString owner = ownerOf(*message);
    for (const bool temp : {false, true}) {
        const auto post = storedPost(owner, praise->msgId, temp);
        if (!post) {
            // The server's copy already holds the praise.
            if (temp)
                fetchMessageCopy(owner, praise->msgId, message->coId(), false, nullptr);
            continue;
        }
        if (favour)
            post->favour(praise->mid);
        else
            post->cancelFavour(praise->mid);
    }
}

// Sends the request from the main queue and stores the answer on the handling queue, where the
// stored callback also runs. If the network module is missing, the request fails or the answer
// holds no post, nothing is stored and the callback is not called.
void ShareMessageHandle::fetchMessageCopy(const QString &owner, const QString &msgId, const QString &coId,
                                          bool companyAlways,
                                          std::function<void(const std::shared_ptr<WeiboData> &)> stored)
{
    const auto request = [owner, msgId, coId, companyAlways, stored] {
        PelmoMainModule *hub = PelmoMainModule::mainModule();
        const auto network = hub ? hub->networkModule() : nullptr;
        if (!network)
            return;
        auto param = companyAlways ? ServiceParam::param(kLoadRequest) : ServiceParam::param(kLoadRequest, coId);
        if (companyAlways)
            param->setMCoId(coId);
        param->put(QStringLiteral("msId"), msgId);
        network->baseNetworkTask(
            param,
            [owner, stored](const QVRResponsePtr &response) {
                const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
                const auto post = answer ? RecordJson::decode<WeiboData>(answer->object) : nullptr;
                if (!post)
                    return;
                PelmoMsgReceiveModule::handleQueue()->async([owner, post, stored] {
                    post->setUserMid(owner);
                    post->temp = true;
                    post->setPrimaryKey(QString());
                    // The qualified call runs the BaseData version even if WeiboData overrides it.
                    post->BaseData::inserToStorage();
                    if (stored)
                        stored(post);
                });
            },
            nullptr);
    };
    const auto onMain = [request] { dispatchMainAsync(request); };
    // Inside a batch the request is handed over to go out after the commit; otherwise it is queued
    // at once.
    if (WeiboBatch *batch = WeiboBatch::current())
        batch->afterCommit(onMain);
    else
        onMain();
}
