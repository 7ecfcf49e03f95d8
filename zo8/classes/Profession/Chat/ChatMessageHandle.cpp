/*
 * Turns pushed chat traffic into stored records, conversation rows and main-thread notifications.
 * Chat messages arrive one at a time through handle() or as a group, where one transaction covers
 * the new records, the existing conversation rows and the caller's received rows. Both ways build
 * the record with talkOf() and drop send numbers stored before, so a message may be offered
 * repeatedly. Receipts and withdrawals change records that are stored already and must match them
 * by member, partner and side.
 */
#include "ChatMessageHandle.h"

#include "ChatModule.h"
#include "Profession/Message/Model/TalkData.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRResultSet.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

namespace {

QVRDBMapper *chatHandleDb()
{
    // Null without a hub, so callers test the mapper before they use it.
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

// Posted on the main thread; another thread waits so observers see the rows.
void postOnMain(const QString &name, const QVariant &object)
{
    const auto post = [name, object] { NotificationCenter::defaultCenter().post(name, object); };
    if (isMainThread())
        post();
    else
        dispatchMainSync(post);
}

QVariant chatHandleObjectOf(const std::shared_ptr<TalkData> &talk)
{
    // A QVariant is read back by its exact type, so the record is wrapped as the base model
    // pointer; observers have to ask for that type and cast down.
    return QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(talk));
}

// The record of one 601 handled alone, timed by its handling, stored; null
// when the content is no chat message or the send number is stored already
// for the login member, and null with *failed set when it could not be stored.
std::shared_ptr<TalkData> storeTalk(const PelmoMessageHandleProtocol::Message &message, bool *failed)
{
    *failed = false;
    auto talk = ChatMessageHandle::talkOf(message);
    if (!talk)
        return nullptr;
    const QString me = PelmoMainModuleProtocol::currentMid();
    // Set on the received message before the duplicate test, so a message offered again is still
    // filed under its partner.
    message->msgType = PelmoMsgReceivedModel::kCategoryChat;
    message->belongId = talk->friendId;
    // Replaces the creation time set by talkOf() with the present one, in whole seconds written as
    // milliseconds: 1700000000 becomes "1700000000000". The group path keeps the creation time.
    talk->time = QString::number(QDateTime::currentSecsSinceEpoch() * 1000);
    QVRDBMapper *d = chatHandleDb();
    if (!d)
        return nullptr;
    // A message offered again (the batch did not commit) is stored once.
    if (d->rowCount<TalkData>(QVRDBWhere(QStringLiteral("userMid=? and sendNo=? and dataStatu=?"),
                                         {me, talk->sendNo, 0}))
        > 0)
        return nullptr;
    auto *helper = dynamic_cast<QVRDBHelper *>(d);
    if (helper)
        talk->talkId = helper->newIdforTable(QStringLiteral("TalkData"));
    talk->setPrimaryKey(QString());
    if (!helper || talk->talkId <= 0 || !talk->insertNewKeyedToStorage(QStringLiteral("talkId"))) {
        Log::warning(QStringLiteral("chat message %1 not stored; declined").arg(message->send_no));
        *failed = true;
        return nullptr;
    }
    // Runs after the insert succeeded, so the conversation list does not show a message that has
    // no record.
    ChatModule::updatePelmoList(talk);
    return talk;
}

// The send numbers of these messages stored already for the member (the
// received copies, not this device's own sends).
QSet<QString> storedChatSendNumbers(QVRDBHelper *d, const QString &me, const QList<std::shared_ptr<TalkData>> &talks)
{
    QSet<QString> stored;
    constexpr qsizetype kChunk = 400;  // bound values per query, well below SQLite's limit
    // A group of 1000 messages takes three queries, with 400, 400 and 200 send numbers, each
    // preceded by the two fixed values.
    for (qsizetype from = 0; from < talks.size(); from += kChunk) {
        QVariantList values{me, 0};
        QStringList marks;
        for (const auto &talk : talks.mid(from, kChunk)) {
            values.append(talk->sendNo);
            marks.append(QStringLiteral("?"));
        }
        const QString sql =
            QStringLiteral("select sendNo from TalkData where userMid=? and dataStatu=? and sendNo in (%1)")
                .arg(marks.join(QLatin1Char(',')));
        d->readExecuteDB(
            [&](QVRDatabase *connection) {
                auto rs = connection ? connection->executeQuery(sql, values) : nullptr;
                while (rs && rs->next())
                    stored.insert(rs->stringForColumnIndex(0));
            },
            QStringLiteral("TalkData"));
    }
    return stored;
}

}  // namespace

std::shared_ptr<TalkData> ChatMessageHandle::talkOf(const Message &message)
{
    // Content that does not parse into a chat record ends here as null, which callers treat as
    // nothing to store.
    auto talk = message ? std::dynamic_pointer_cast<TalkData>(message->object(&TalkData::staticMetaObject)) : nullptr;
    if (!talk)
        return nullptr;
    const QString me = PelmoMainModuleProtocol::currentMid();
    talk->sendNo = message->send_no;
    talk->isDownload = QStringLiteral("1");
    // In a pushed message friend_id names the sender. For login member 7, friend_id 7 with me_id 9
    // is the member's own message to partner 9, sent from elsewhere and so already read; friend_id
    // 9 is one received from partner 9. Either way friendId ends up as the partner.
    if (talk->friend_id == me) {
        talk->readed = true;
        talk->friendId = talk->me_id;
        talk->fromSelf = true;
    } else {
        talk->friendId = talk->friend_id;
        talk->fromSelf = false;
    }
    talk->mid = me;
    talk->time = message->gmtCreate;
    talk->configureContentType();
    return talk;
}

bool ChatMessageHandle::handle(const Message &message)
{
    switch (btypeOf(message)) {
    case 601:
        if (!receiveTalkMsg(message))
            return false;
        // Set only when receiveTalkMsg() did not fail; a duplicate counts as handled too.
        message->updateType = kRefreshBit;
        return true;
    case 603:
        // Receipts and withdrawals report success even when they are ignored, since offering them
        // again would change nothing.
        receiveTalkReachMsg(message);
        return true;
    case 612:
        receiveTalkwithdrawMsg(message);
        return true;
    default:
        return false;
    }
}

bool ChatMessageHandle::groupHandle(const Messages &group)
{
    // The last message decides for the whole group; members whose content is no chat message are
    // passed over later by talkOf().
    if (group.isEmpty() || btypeOf(group.last()) != 601)
        return false;
    return receiveTalkMsgs(group);
}

bool ChatMessageHandle::groupHandleWithRows(const Messages &group, PelmoGroupRows &rows)
{
    if (group.isEmpty() || btypeOf(group.last()) != 601)
        return false;
    return receiveTalkMsgs(group, &rows);
}

bool ChatMessageHandle::receiveTalkMsg(const Message &message)
{
    bool failed = false;
    // Only a newly stored record is announced; a duplicate or foreign content stays silent and
    // still returns true.
    if (const auto talk = storeTalk(message, &failed))
        postOnMain(kMessageNotification, chatHandleObjectOf(talk));
    return !failed;
}

bool ChatMessageHandle::receiveTalkMsgs(const Messages &messages, PelmoGroupRows *rows)
{
    auto *d = dynamic_cast<QVRDBHelper *>(chatHandleDb());
    const QString me = PelmoMainModuleProtocol::currentMid();
    QList<std::shared_ptr<TalkData>> talks;
    for (const Message &message : messages) {
        auto talk = talkOf(message);
        if (!talk)
            continue;
        message->msgType = PelmoMsgReceivedModel::kCategoryChat;
        message->belongId = talk->friendId;
        talks.append(talk);
    }
    if (!d) {
        // The caller's rows are told the outcome on this path as well as after the transaction, so
        // they are not left waiting for an end.
        if (rows)
            rows->ended(false);
        postOnMain(kMessageNotification, QVariantList());
        return true;
    }

    // A message offered again (a batch that did not commit) is stored once:
    // the send numbers stored already, one query per chunk.
    QSet<QString> known = storedChatSendNumbers(d, me, talks);
    QList<std::shared_ptr<TalkData>> fresh;
    QVRDBMapper::Records records;
    // Each partner's row takes the end state of one update per message.
    QHash<QString, std::shared_ptr<TalkData>> latest;
    QStringList partners;
    for (const auto &talk : std::as_const(talks)) {
        // Adding the number right after the test also removes repeats inside the group: with 6
        // stored already, the numbers 5, 6, 5 leave a single new record for 5.
        if (known.contains(talk->sendNo))
            continue;
        known.insert(talk->sendNo);
        talk->setPrimaryKey(QString());
        fresh.append(talk);
        records.append(talk);
        // Partners keep the order of their first message while latest is overwritten by later
        // ones: A1, B1, A2 gives partners A, B and A2 as the message shown for A.
        if (!latest.contains(talk->friendId))
            partners.append(talk->friendId);
        latest.insert(talk->friendId, talk);
    }
    QVRDBMapper::Records shownRows;
    QSet<QString> listed;
    // Returns the conversation rows that exist; partners without one are missing from listed and
    // are served after the commit.
    for (const auto &row : PelmoMsgGroupData::chatRows(me, partners)) {
        const auto &talk = latest.value(row->friendId);
        row->dataType = PelmoMsgGroupData::kTypeChat;
        row->lastMessage = talk->contentDescription();
        row->currentTime = QString::number(talk->time.toLongLong());
        row->shouldCalculateAgain = true;
        shownRows.append(row);
        listed.insert(row->friendId);
    }

    const bool committed = d->newIdsInTransaction(
        QStringLiteral("TalkData"), [&](QVRDatabase *connection, const std::function<int()> &nextId) {
            // Ids are handed out in arrival order inside the transaction. ChatModule pages a
            // conversation by talkId, so this order is the one a reader sees.
            for (const auto &talk : std::as_const(fresh))
                talk->talkId = nextId();
            // The conditions stop at the first failure, and a false result means that neither the
            // messages nor the list rows nor the received rows are kept.
            return d->insertNewKeyedOn(connection, records, QStringLiteral("talkId"))
                && !d->insertEachOn(connection, shownRows).contains(false) && (!rows || rows->storeOn(connection));
        });
    if (rows)
        rows->ended(committed);
    if (!committed) {
        Log::warning(QStringLiteral("chat: %1 pulled messages not stored; offered one by one").arg(fresh.size()));
        return false;
    }
    // A partner without a row yet gets one now, announced to the list.
    for (const QString &partner : std::as_const(partners)) {
        if (!listed.contains(partner))
            ChatModule::updatePelmoList(latest.value(partner));
    }
    QVariantList announced;
    for (const auto &talk : std::as_const(fresh))
        announced.append(chatHandleObjectOf(talk));
    // One notification covers the group and carries a list, possibly empty, whereas a single
    // message posts the bare record under the same name; observers must accept both.
    postOnMain(kMessageNotification, announced);
    return true;
}

void ChatMessageHandle::receiveTalkReachMsg(const Message &message)
{
    const QString content = message->content;
    if (content.isEmpty())
        return;
    const QStringList parts = content.split(QLatin1Char('|'));
    // The expected form is send number, bar, state, as in "105|3"; content with more or fewer
    // parts is dropped.
    if (parts.size() != 2)
        return;
    // State 3 is stored as reachStatu 2. Other states touch no record and are just announced
    // below.
    if (parts.at(1).trimmed().toInt() == 3) {
        // The receipt comes from the partner: only the user's own messages
        // to him can be marked read.
        const QString from = message->belongId;
        QVRDBMapper *d = chatHandleDb();
        if (d && !from.isEmpty()) {
            d->updateToDB(QVRRecordClass::of<TalkData>(), QStringLiteral("reachStatu=2"),
                          QVRDBWhere(QStringLiteral("sendNo=? and userMid=? and fromSelf=? and friendId=?"),
                                     {parts.at(0), PelmoMainModuleProtocol::currentMid(), 1, from}));
        } else {
            Log::info(QStringLiteral("chat: receipt %1 without its sender ignored").arg(message->send_no));
            return;
        }
    }
    postOnMain(kReceiptsNotification, content);
}

void ChatMessageHandle::receiveTalkwithdrawMsg(const Message &message)
{
    const auto withdrawal = std::dynamic_pointer_cast<TalkData>(message->object(&TalkData::staticMetaObject));
    QVRDBMapper *d = chatHandleDb();
    if (!withdrawal || !d)
        return;
    const QString me = PelmoMainModuleProtocol::currentMid();
    auto talk = d->searchSingle<TalkData>(
        QVRDBWhere(QStringLiteral("userMid=? and sendNo=?"), {me, withdrawal->sendNo}), QString(), true);
    // The withdrawal may name the second send number of a message, which is kept in is_time_show,
    // so that column is tried when the first look-up finds nothing.
    if (!talk)
        talk = d->searchSingle<TalkData>(
            QVRDBWhere(QStringLiteral("userMid=? and is_time_show=?"), {me, withdrawal->sendNo}), QString(), true);
    if (!talk)
        return;
    // Only its sender may withdraw a message: the partner his own, the
    // login member (from another device) his.
    const bool byMe = withdrawal->me_id == me;
    const bool allowed = byMe ? talk->fromSelf : (!talk->fromSelf && talk->friendId == withdrawal->me_id);
    if (!allowed) {
        Log::info(QStringLiteral("chat: withdrawal %1 of another member's message ignored").arg(message->send_no));
        return;
    }
    if (byMe) {
        talk->readed = true;
        talk->fromSelf = true;
    } else {
        talk->friendId = withdrawal->me_id;
        talk->fromSelf = false;
    }
    talk->me_id = withdrawal->me_id;
    talk->content = kWithdrawnText;
    talk->contentType = PelmoIMModel::DisplayText;
    talk->time = QString::number(QDateTime::currentSecsSinceEpoch() * 1000);
    // The record is rewritten under its old talkId, so the withdrawn line keeps its place in the
    // conversation although its time is now the present one.
    talk->updateToStorage();
    ChatModule::updatePelmoList(talk);
    postOnMain(kWithdrawNotification, chatHandleObjectOf(talk));
}
