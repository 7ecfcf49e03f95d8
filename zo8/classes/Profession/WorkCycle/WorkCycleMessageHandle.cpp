/*
 * Turns pushed work-circle messages into changes of the stored posts. A post has up to two rows
 * per member: temp false for the feed and temp true for the message centre, and the handlers keep
 * both in step. A single message goes through handle(), which counts it, dispatches it by btype
 * and announces the change. groupHandleWithRows() runs the same path inside a WorkCycleBatch,
 * which the helpers find through current() and which is committed at the end. When a reply or
 * praise finds no temp copy, the post is fetched from the server.
 */
#include "WorkCycleMessageHandle.h"

#include "Model/WorkCycleData.h"
#include "Model/WorkCycleReplyData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Storage/PelmoStoredChange.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Core/Network/PelmoNetModule.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoWriteBatch.h"
#include "foundation/Log.h"

#include <QHash>

#include <atomic>

namespace {

// A group's writes with the posts it has read or made, so a second message
// about one post sees the first one's change.
class WorkCycleBatch : public PelmoWriteBatch {
public:
    WorkCycleBatch() : PelmoWriteBatch(QStringLiteral("work circle")) {}
    static WorkCycleBatch *current() { return currentAs<WorkCycleBatch>(); }
    // Keyed by copyKey, so the two copies of one post are separate entries.
    QHash<QString, std::shared_ptr<WorkCycleData>> posts;
    // The copyKeys already asked from the server in this group.
    QSet<QString> fetches;
};

// Owner, post and copy together: owner 5, post 77 and the temp copy give "5+77+1".
QString copyKey(const QString &owner, const QString &msgId, bool temp)
{
    return owner + QLatin1Char('+') + msgId + QLatin1Char('+') + QLatin1String(temp ? "1" : "0");
}

QVRDBMapper *cycleStore()
{
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

// Null unless the content is a JSON object. The message's coId, when it has one, replaces the one
// decoded from the content.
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

QString ownerOf(const PelmoMsgReceivedModel &message)
{
    // The member the message was pulled for.
    return message.userMid();
}

// Atomic, so it can be read from another thread while messages are being handled.
std::atomic<quint64> g_taken{0};

void save(const std::shared_ptr<WorkCycleData> &post)
{
    PelmoWriteBatch::insert(post);
}

}  // namespace

// Must list the same types as the switch in handle(): a type accepted here but missing there would
// be counted and announced with nothing stored.
bool WorkCycleMessageHandle::takes(int btype)
{
    switch (btype) {
    case 1407:
    case 1409:
    case 1410:
    case 1412:
    case 1413:
    case 1414:
        return true;
    default:
        return false;
    }
}

quint64 WorkCycleMessageHandle::takenCount()
{
    return g_taken.load();
}

bool WorkCycleMessageHandle::handle(const Message &message)
{
    if (!message)
        return false;
    const int btype = btypeOf(message);
    if (!takes(btype))
        return false;
    // Before its writes: a page written after them sees the count moved.
    ++g_taken;
    message->updateType = kRefreshBit;
    switch (btype) {
    case 1407: receiveWorkCycle(message); break;
    case 1409: receiveWorkCycleReply(message); break;
    case 1410: deleteWorkCycleReply(message); break;
    case 1412: favorCycleWork(message); break;
    case 1413: cancelFavorCycleWork(message); break;
    case 1414: deleteWorkCycle(message); break;
    default: break;
    }
    // Every entity of these messages names its post.
    const auto entity = entityOf<WorkCycleReplyData>(*message);
    // Only the msgId is needed, so any of the types can be decoded as a reply here. The id is
    // empty when the content cannot be decoded, and the change is still announced.
    PelmoStoredChange::announce(PelmoRecordChange::Kind::WorkCircle, entity ? entity->msgId : QString());
    // True means the message was taken, even when its content could not be used and nothing was
    // stored.
    return true;
}

bool WorkCycleMessageHandle::groupHandleWithRows(const Messages &group, PelmoGroupRows &rows)
{
    if (group.isEmpty() || !group.first())
        return false;
    // The first message's type decides for the whole group, so a group is expected to hold one
    // type.
    const int btype = btypeOf(group.first());
    // A deletion removes rows the batch cannot hold: one by one.
    if (!takes(btype) || btype == 1414)
        return false;
    // Must exist before the first handle() call, since the handlers look it up through current().
    WorkCycleBatch batch;
    for (const Message &message : group)
        handle(message);
    batch.commit(rows);
    return true;
}

// Within a group, a post read once is kept, so later messages change the same object rather than a
// fresh read that would lack the earlier changes. A miss is not remembered and is looked up again.
// Null means an empty id, no database or no such row.
std::shared_ptr<WorkCycleData> WorkCycleMessageHandle::storedCopy(const QString &owner, const QString &msgId, bool temp)
{
    if (msgId.isEmpty())
        return nullptr;
    const QString key = copyKey(owner, msgId, temp);
    WorkCycleBatch *batch = WorkCycleBatch::current();
    if (batch) {
        if (const auto held = batch->posts.value(key))
            return held;
    }
    QVRDBMapper *db = cycleStore();
    if (!db)
        return nullptr;
    auto post = db->searchSingle<WorkCycleData>(QVRDBWhere(QStringLiteral("userMid=? and msgId=? and temp=?"),
                                                           {owner, msgId, QLatin1String(temp ? "1" : "0")}));
    if (post && batch)
        batch->posts.insert(key, post);
    return post;
}

void WorkCycleMessageHandle::receiveWorkCycle(const Message &message)
{
    message->msgType = WorkCycleData::kCategory;
    message->msgContentFromObject = true;
    const auto post = entityOf<WorkCycleData>(*message);
    if (!post) {
        Log::info(QStringLiteral("work-circle post message without a post: taken, nothing stored"));
        return;
    }
    const QString owner = ownerOf(*message);
    post->setUserMid(owner);
    post->temp = false;
    post->setPrimaryKey(QString());
    save(post);
    // A second object, because temp is set on it while the first stays the feed copy; a batch
    // holds both at once.
    auto copy = std::make_shared<WorkCycleData>(*post);
    copy->temp = true;
    copy->setPrimaryKey(QString());
    save(copy);
    // Lets a later message of the group about this post find these objects before looking in the
    // database.
    if (WorkCycleBatch *batch = WorkCycleBatch::current()) {
        batch->posts.insert(copyKey(owner, post->msgId, false), post);
        batch->posts.insert(copyKey(owner, post->msgId, true), copy);
    }
}

void WorkCycleMessageHandle::receiveWorkCycleReply(const Message &message)
{
    message->msgType = WorkCycleData::kReplyCategory;
    message->msgContentFromObject = true;
    const auto reply = entityOf<WorkCycleReplyData>(*message);
    if (!reply)
        return;
    reply->type = 0;
    const QString owner = ownerOf(*message);
    // A missing feed copy is left missing; only the message-centre copy is fetched below.
    if (const auto feed = storedCopy(owner, reply->msgId, false)) {
        // Each copy gets its own reply object, so a change to one is not seen in the other. The
        // post is written only when addReplyRecord reports true.
        if (feed->addReplyRecord(std::make_shared<WorkCycleReplyData>(*reply)))
            save(feed);
    }
    if (const auto copy = storedCopy(owner, reply->msgId, true)) {
        if (copy->addReplyRecord(std::make_shared<WorkCycleReplyData>(*reply)))
            save(copy);
    } else {
        // The reply is not added by hand here: the fetched post is stored as the server returns
        // it.
        fetchMessageCopy(owner, reply->msgId);
    }
}

void WorkCycleMessageHandle::deleteWorkCycleReply(const Message &message)
{
    const auto reply = entityOf<WorkCycleReplyData>(*message);
    if (!reply)
        return;
    reply->type = 0;
    // Both copies: the message centre shows the post without the reply too.
    const QString owner = ownerOf(*message);
    // A copy that is not stored has no reply to lose, so unlike a new reply this fetches nothing.
    for (const bool temp : {false, true}) {
        if (const auto post = storedCopy(owner, reply->msgId, temp)) {
            if (post->deleteReplyRecord(reply))
                save(post);
        }
    }
}

void WorkCycleMessageHandle::favorCycleWork(const Message &message)
{
    praise(message, true);
}

void WorkCycleMessageHandle::cancelFavorCycleWork(const Message &message)
{
    praise(message, false);
}

// Shared by giving and taking back praise: the member's mid is added to or removed from both
// copies. Unlike replies, the post is saved without asking whether it changed.
void WorkCycleMessageHandle::praise(const Message &message, bool give)
{
    message->msgType = WorkCycleData::kReplyCategory;
    const auto entry = entityOf<WorkCycleReplyData>(*message);
    if (!entry)
        return;
    const QString owner = ownerOf(*message);
    const auto apply = [&](const std::shared_ptr<WorkCycleData> &post) {
        if (give)
            post->favour(entry->mid);
        else
            post->cancelFavour(entry->mid);
        save(post);
    };
    if (const auto feed = storedCopy(owner, entry->msgId, false))
        apply(feed);
    if (const auto copy = storedCopy(owner, entry->msgId, true))
        apply(copy);
    else
        fetchMessageCopy(owner, entry->msgId);
}

void WorkCycleMessageHandle::deleteWorkCycle(const Message &message)
{
    const auto post = entityOf<WorkCycleData>(*message);
    if (!post || post->msgId.isEmpty())
        return;
    // Only the copies of the member the message is for.
    if (QVRDBMapper *db = cycleStore())
        db->deleteWithClass(QVRRecordClass::of<WorkCycleData>(),
                            QVRDBWhere(QStringLiteral("userMid=? and msgId=?"), {ownerOf(*message), post->msgId}));
}

// Asks the server for the post and stores it as the temp copy; the feed copy is not touched.
void WorkCycleMessageHandle::fetchMessageCopy(const QString &owner, const QString &msgId)
{
    if (msgId.isEmpty())
        return;
    // Captures by value, because in a group it runs after this function has returned.
    const auto send = [owner, msgId] {
        PelmoMainModule *hub = PelmoMainModule::mainModule();
        const auto network = hub ? hub->networkModule() : nullptr;
        if (!network)
            return;
        auto param = ServiceParam::param(kPostRequest);
        param->put(QStringLiteral("msId"), msgId);
        // There is no failure handler: after a failed request the copy stays absent, and the next
        // reply or praise for the post asks again.
        network->baseNetworkTask(
            param,
            [owner](const QVRResponsePtr &response) {
                const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
                if (!answer || !answer->object.isValid() || answer->object.isNull())
                    return;
                const auto post = RecordJson::decode<WorkCycleData>(answer->object);
                if (!post || post->msgId.isEmpty())
                    return;
                // The owner comes from the message that caused the request, so the row belongs to
                // that member whoever is logged in when the answer arrives.
                post->setUserMid(owner);
                post->temp = true;
                post->setPrimaryKey(QString());
                post->inserToStorage();
            },
            nullptr);
    };
    if (WorkCycleBatch *batch = WorkCycleBatch::current()) {
        // One request per post and group, after the group is written.
        if (batch->fetches.contains(copyKey(owner, msgId, true)))
            return;
        batch->fetches.insert(copyKey(owner, msgId, true));
        batch->afterCommit(send);
        return;
    }
    // Outside a group nothing remembers earlier requests: two single replies to a post without a
    // copy may send two.
    send();
}
