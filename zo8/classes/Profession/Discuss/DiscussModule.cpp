/*
 * Keeps the local side of discussions: the conversation list's entries, a stored copy of each
 * listed discussion, mute records and system lines, plus the requests that create, load, leave and
 * message them. An event either updates the existing list entry or builds a new one, titled from
 * the stored copy or, failing that, from a record fetched from the server. Rows are looked up
 * under the current user's mid, so accounts sharing one database stay apart. Outgoing messages get
 * their row before they are sent, and a failed send is checked against the server before it is
 * repeated. Network callbacks that touch the module first test a weak alive token, since the
 * module may be gone when the answer comes.
 */
#include "DiscussModule.h"

#include "DiscussGroupLogo.h"
#include "DiscussSentLookup.h"

#include "Model/DiscussData.h"
#include "Model/DiscussProgressData.h"

#include "Cache/QVRFileCache.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Core/Screens/QVRViewControllerCommProtocol.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/QVRJsonReader.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/File/PelmoUploadFileModel.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "UIKit/DialogUtil.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "Core/Screens/BaseNavViewController.h"
#include "ui/NavigationController.h"

#include <QDateTime>
#include <QPointer>

namespace {

// May be null, which is why the callers test the helper before each use and then return quietly.
QVRDBHelper *db()
{
    return PelmoMainModule::mainModule()->dbModule();
}

// Read afresh on each call rather than kept, so queries and new rows follow whichever account is
// current at that moment.
QString me()
{
    return PelmoMainModuleProtocol::currentMid();
}

// Text, because the models keep their times as strings; newestEntry turns them back with
// toLongLong.
QString nowMs()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

QString meetingTitle(const DiscussData &discussion)
{
    return QStringLiteral("[会议]") + discussion.getFullTitle();
}

// The cast to the base pointer matters: a QVariant remembers the exact static type, so observers
// must take the element out as shared_ptr<QVRJsonModel> and downcast it themselves. Storing the
// derived pointer type would make that extraction come back empty.
QVariant listOf(const std::shared_ptr<DiscussProgressData> &message)
{
    return QVariantList{QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(message))};
}

// Used twice in sendThrough: to name an attachment that is already uploaded, and to pick the way a
// retry goes. Places, links and red envelopes carry their data in the message request itself and
// so do not count.
bool hasAttachment(int contentType)
{
    return contentType == PelmoIMModel::Image || contentType == PelmoIMModel::Voice
        || contentType == PelmoIMModel::Video || contentType == PelmoIMModel::File;
}

// Escapes LIKE wildcards so that an id only ever matches itself.
QString likePattern(const QString &text)
{
    QString escaped = text;
    // The backslash has to be doubled first; done last, it would also double the ones added for %
    // and _. The id a_1 becomes %a\_1%, which only works in a query that declares escape '\'.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

}  // namespace

DiscussModule::DiscussModule()
    : m_showAlert([](const QString &text) { DialogUtil::showDlgAlert(text); })
{
    // An untitled discussion is named by its members: their lists resolved
    // before a rename (a start before the contacts' update) would keep the
    // old names in its title and its conversation row.
    m_memberToken = NotificationCenter::defaultCenter().addObserver(
        PelmoRecordChange::kNotification, [](const Notification &n) {
            // Changes to other kinds of record leave both the cache and the previews alone. The
            // handler captures nothing of the module, so it reaches only static functions.
            if (PelmoRecordChange::Kind(n.userInfo.value(PelmoRecordChange::kKindKey).toInt()) == PelmoRecordChange::Kind::Member) {
                DiscussData::clearShareCache();
                renamePreviewSenders();
            }
        });
}

DiscussModule::~DiscussModule()
{
    // Without this the centre would keep calling the handler after the module has gone.
    NotificationCenter::defaultCenter().removeObserver(m_memberToken);
}

// Returns after the observers have run, also when called from another thread, so stored rows must
// be in place before the call. The main thread must not be waiting for the calling queue at that
// time, or the two block each other. On the main thread the post is made directly, because a
// synchronous dispatch to oneself would wait on itself.
void DiscussModule::postOnMain(const QString &name, const QVariant &object)
{
    const auto post = [name, object] { NotificationCenter::defaultCenter().post(name, object); };
    if (isMainThread())
        post();
    else
        dispatchMainSync(post);
}

// Goes through the notification module, which takes the request under the Discussion flag; without
// that module the request is dropped.
void DiscussModule::requestRefresh() const
{
    if (const auto coalescer = PelmoMainModule::mainModule()->notificationModule())
        coalescer->willPostNotification(PelmoViewControllerUpdate::notificationName(),
                                        qint64(PelmoViewControllerUpdate::Discussion));
}

// ---- local records ----

void DiscussModule::renamePreviewSenders()
{
    // Rewrites the stored previews that begin with a sender's name. An entry qualifies when its
    // text has a colon, its newest message carries the same time, and the description made now
    // differs from the stored one. Entries that fail one of these tests are not written.
    QVRDBHelper *d = db();
    if (!d)
        return;
    const QVariantMap where{{QStringLiteral("userMid"), me()}, {QStringLiteral("dataType"), kListType}};
    for (const auto &entry : d->search<PelmoMsgGroupData>(QVRDBWhere(where), QString(), 0, 0, true)) {
        if (!entry || !entry->lastMessage.contains(QLatin1Char(':')))
            continue;
        // The +0 makes SQLite sort by number: as text, 9 would come out above 10 and an older
        // message would be taken for the newest.
        const auto newest = d->searchSingle<DiscussProgressData>(
            QVRDBWhere(QStringLiteral("dId=? and userMid=?"), {entry->entityId, me()}), QStringLiteral("talkId+0 desc"));
        // Only a preview made from that message: a notice or a withdrawal
        // written over it stays.
        if (!newest || newest->time != entry->currentTime)
            continue;
        const QString text = newest->contentDescription();
        if (text.isEmpty() || text == entry->lastMessage)
            continue;
        entry->lastMessage = text;
        entry->updateToStorage();
    }
}

// The data type is part of the condition because entityId alone need not be unique across the
// kinds of conversation in this table. Null means either no entry or no database.
std::shared_ptr<PelmoMsgGroupData> DiscussModule::talkListEntry(const QString &dId)
{
    QVRDBHelper *d = db();
    if (!d)
        return nullptr;
    return d->searchSingle<PelmoMsgGroupData>(
        QVRDBWhere(QStringLiteral("userMid=? and entityId=? and dataType=?"), {me(), dId, kListType}), QString(),
        true);
}

// Brings the entry's title in line with the stored copy, keeping its prefix: an entry [会议]A whose
// copy is now called B becomes [会议]B. It needs both the entry and the copy, writes nothing when
// the title is unchanged, and requests no refresh itself.
void DiscussModule::followTitle(const QString &dId)
{
    const auto entry = talkListEntry(dId);
    const auto copy = entry ? conversationCopy(dId) : nullptr;
    if (!copy)
        return;
    // A withdrawn discussion's entry keeps its own mark.
    const QString group = QStringLiteral("[群聊]");
    const QString title = (entry->title.startsWith(group) ? group : QStringLiteral("[会议]")) + copy->getFullTitle();
    if (title == entry->title)
        return;
    entry->title = title;
    entry->updateToStorage();
}

// Batch form of talkListEntry, keyed by discussion id. Ids without an entry are missing from the
// result, so callers must not expect one value per id. With 900 ids it runs three queries, of 400,
// 400 and 100.
QHash<QString, std::shared_ptr<PelmoMsgGroupData>> DiscussModule::talkListEntries(const QStringList &dIds)
{
    QHash<QString, std::shared_ptr<PelmoMsgGroupData>> entries;
    QVRDBHelper *d = db();
    if (!d || dIds.isEmpty())
        return entries;
    // Bound ids per query stay well below SQLite's limit.
    constexpr qsizetype kChunk = 400;
    for (qsizetype from = 0; from < dIds.size(); from += kChunk) {
        QVariantList ids;
        for (const QString &dId : dIds.mid(from, kChunk))
            ids.append(dId);
        const QVariantMap where{{QStringLiteral("userMid"), me()},
                                {QStringLiteral("dataType"), kListType},
                                {QStringLiteral("entityId"), ids}};
        for (const auto &entry : d->search<PelmoMsgGroupData>(QVRDBWhere(where), QString(), 0, 0, true))
            entries.insert(entry->entityId, entry);
    }
    return entries;
}

// Changes the entry in memory only; the caller has to store it. A blank remind leaves the mute
// setting as it was, and an entry without mute data gets none here. With "2", an entry that has
// mute data is given a fresh record holding 2.
void DiscussModule::setLatest(PelmoMsgGroupData &entry, const DiscussProgressData &message, const QString &remind)
{
    entry.currentTime = message.time;
    entry.lastMessage = message.contentDescription();
    if (!remind.trimmed().isEmpty() && entry.remindData()) {
        auto mute = std::make_shared<DiscussRemindData>();
        mute->dId = message.dId;
        mute->remind = remind.toLongLong();
        entry.setRemindData(mute);
    }
    entry.shouldCalculateAgain = true;
}

// Rows with temp=1 are the conversation list's own copies, as written by storeCopy. Without that
// condition the query could return the settled row of the same discussion, which createDiscuss
// stores with temp false.
std::shared_ptr<DiscussData> DiscussModule::conversationCopy(const QString &dId)
{
    QVRDBHelper *d = db();
    if (!d)
        return nullptr;
    return d->searchSingle<DiscussData>(
        QVRDBWhere(QStringLiteral("userMid=? and dId=? and temp=?"), {me(), dId, 1}));
}

// Makes an unsaved message from the current user. Callers that need another author, such as
// simulateLine, must replace both mid and fromSelf.
std::shared_ptr<DiscussProgressData> DiscussModule::createIMModel(const QString &dId, int contentType) const
{
    auto message = std::make_shared<DiscussProgressData>();
    message->mid = me();
    message->fromSelf = true;
    message->dId = dId;
    message->readed = true;
    // Negative means no local id yet; sendMessageRead relies on this to tell a new message from
    // one that already has a row.
    message->talkId = -1;
    message->time = nowMs();
    message->contentType = contentType;
    return message;
}

namespace {

// Unsaved, and without title, time or preview: the caller fills those in and inserts it.
std::shared_ptr<PelmoMsgGroupData> newEntry(const QString &dId)
{
    auto entry = std::make_shared<PelmoMsgGroupData>();
    entry->entityId = dId;
    entry->mid = me();
    entry->dataType = DiscussModule::kListType;
    entry->shouldCalculateAgain = true;
    return entry;
}

// Alters the object it is given: afterwards the caller's own discussion is marked temp and has
// been through a new insert. Code that also needs a settled row must use a separate object, as
// createDiscuss does by decoding the answer a second time.
void storeCopy(const std::shared_ptr<DiscussData> &discussion)
{
    discussion->temp = true;
    discussion->setPrimaryKey(QString());
    discussion->inserToStorage();
}

}  // namespace

namespace {

// A new list entry for a discussion, and its conversation copy.
void listDiscussion(const std::shared_ptr<DiscussData> &discussion, const QString &line)
{
    auto entry = newEntry(discussion->dId);
    entry->setCoId(discussion->coId());
    // The creation date stands in for a message time, since no message has been sent yet.
    entry->currentTime = discussion->cDate;
    entry->lastMessage = line;
    entry->title = meetingTitle(*discussion);
    entry->inserToStorage();
    storeCopy(discussion);
}

}  // namespace

// Does nothing when the discussion is already listed, so a repeated notice of its creation cannot
// replace a newer preview or add a second entry.
void DiscussModule::discussHavePublish(const std::shared_ptr<DiscussData> &discussion)
{
    if (discussion && !talkListEntry(discussion->dId))
        listDiscussion(discussion, QStringLiteral("发起了会议"));
}

// Unlike discussHavePublish this overwrites the time, title and preview of an existing entry. An
// edit to a discussion that is not listed yet puts it on the list with the same line.
void DiscussModule::discussHaveEdit(const std::shared_ptr<DiscussData> &discussion)
{
    if (!discussion)
        return;
    if (auto entry = talkListEntry(discussion->dId)) {
        entry->currentTime = discussion->cDate;
        entry->title = meetingTitle(*discussion);
        entry->lastMessage = QStringLiteral("编辑微会议");
        entry->shouldCalculateAgain = true;
        entry->updateToStorage();
        return;
    }
    listDiscussion(discussion, QStringLiteral("编辑微会议"));
}

void DiscussModule::discussProgressPublish(const std::shared_ptr<DiscussProgressData> &message, const QString &remind)
{
    publishLatest(message, remind, false);
}

// The form for a withdrawn message: it passes no mute text, and an entry it has to create is
// marked [群聊] instead of [会议], a mark followTitle later preserves.
void DiscussModule::discussProgressPublish(const std::shared_ptr<DiscussProgressData> &message)
{
    publishLatest(message, QString(), true);
}

void DiscussModule::insertEntryFromCopy(const std::shared_ptr<PelmoMsgGroupData> &entry,
                                        const std::shared_ptr<DiscussData> &copy, const QString &titlePrefix,
                                        bool withdrawn)
{
    // Completes and inserts an entry prepared by the caller, who has already set its id, time and
    // preview. The full title comes from the copy, so the copy must be the one for the entry's
    // discussion.
    entry->title = titlePrefix + copy->getFullTitle();
    // The entry belongs to the discussion's company.
    entry->setCoId(copy->coId());
    if (withdrawn) {
        changeDiscussRemind(copy->remind.toLongLong(), copy->dId);
        entry->inserToStorage();
        return;
    }
    // Inserted before the mute is applied, because changeDiscussRemind looks the entry up in the
    // database to attach the record to it.
    entry->inserToStorage();
    changeDiscussRemind(copy->remind.toLongLong(), copy->dId);
}

// Tries three ways in order: update the listed entry, build one from the stored copy, or ask the
// server for the discussion and build it from the answer. In the third case the entry appears
// later, and if the request fails it does not appear at all.
void DiscussModule::publishLatest(const std::shared_ptr<DiscussProgressData> &message, const QString &remind,
                                  bool withdrawn)
{
    if (!message || message->dId.isEmpty())
        return;
    if (auto entry = talkListEntry(message->dId)) {
        // A withdrawal changes the preview but must not touch the mute setting, hence the empty
        // text.
        setLatest(*entry, *message, withdrawn ? QString() : remind);
        entry->updateToStorage();
        return;
    }
    // Filled now from the message, since the answer to the fetch below carries only the
    // discussion. The callbacks share ownership of the entry and keep it until then.
    auto entry = newEntry(message->dId);
    entry->currentTime = message->time;
    entry->lastMessage = message->contentDescription();
    const QString prefix = withdrawn ? QStringLiteral("[群聊]") : QStringLiteral("[会议]");
    if (const auto copy = conversationCopy(message->dId)) {
        insertEntryFromCopy(entry, copy, prefix, withdrawn);
        return;
    }
    const QString dId = message->dId;
    // The lambdas hold the module by a bare pointer, so the token is checked twice: when the fetch
    // starts, which may be later on the main thread, and again when the answer arrives.
    const std::weak_ptr<bool> alive = aliveToken();
    const auto fetch = [this, alive, dId, entry, prefix, withdrawn] {
        if (!alive.lock())
            return;
        fetchDiscussForTalkList(dId, [this, alive, dId, entry, prefix, withdrawn](
                                         const std::shared_ptr<DiscussData> &discussion,
                                         const std::shared_ptr<PelmoResponseModel> &failure) {
            if (!alive.lock())
                return;
            if (failure) {
                // This code alone means the discussion is gone, so its list entry is cleared away.
                // Other failures change nothing locally.
                if (failure->ret.toLongLong() == kGoneRet)
                    deleteDiscussForTalkList(dId);
                return;
            }
            if (!discussion)
                return;
            // The copy is stored under the id that was asked for, whatever the answer holds, so
            // that conversationCopy finds it for the next message.
            discussion->dId = dId;
            storeCopy(discussion);
            // A withdrawn message's entry leaves the mute record alone and so has to ask for the
            // refresh itself; on the other branch changeDiscussRemind does that.
            if (withdrawn) {
                entry->title = prefix + discussion->getFullTitle();
                entry->setCoId(discussion->coId());
                entry->inserToStorage();
                requestRefresh();
            } else {
                insertEntryFromCopy(entry, discussion, prefix, false);
            }
        });
    };
    // The request is started on the main thread. From another thread this is dispatched without
    // waiting, so message handling there does not stall on it.
    if (isMainThread())
        fetch();
    else
        dispatchMainAsync(fetch);
}

void DiscussModule::fetchDiscussForTalkList(
    const QString &dId,
    std::function<void(const std::shared_ptr<DiscussData> &, const std::shared_ptr<PelmoResponseModel> &)> done)
{
    // The callback's second argument tells the outcomes apart: it is null when the server
    // answered, even if no discussion could be decoded, and set when the request failed. With no
    // network module the callback is not called at all.
    auto param = ServiceParam::param(kFetchCode);
    param->put(QStringLiteral("dId"), dId);
    param->setGlobalUnique(true);
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    network->baseNetworkTask(
        param,
        [done](const QVRResponsePtr &response) {
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            if (done)
                done(answer ? DiscussJson::decode<DiscussData>(answer->object) : nullptr, nullptr);
        },
        [done](const QVRResponsePtr &error) {
            // An error of another type, or none, is replaced by a blank response, so a failure
            // still reaches the caller as non-null.
            auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
            if (!answer)
                answer = std::make_shared<PelmoResponseModel>();
            if (done)
                done(nullptr, answer);
        });
}

// Zero means no setting was given: a stored 2 stays 2 when 0 comes in and becomes 1 when 1 comes
// in. A missing record is created even for 0, with the model's default value. The refresh and the
// notification go out whether or not the value changed.
void DiscussModule::changeDiscussRemind(qint64 remind, const QString &dId)
{
    QVRDBHelper *d = db();
    if (!d)
        return;
    auto record = d->searchSingle<DiscussRemindData>(
        QVRDBWhere(QStringLiteral("userMid=? and dId=?"), {me(), dId}), QString(), true);
    if (record) {
        if (remind != 0 && record->remind != remind) {
            record->remind = remind;
            record->updateToStorage();
        }
    } else {
        record = std::make_shared<DiscussRemindData>();
        record->dId = dId;
        if (remind != 0)
            record->remind = remind;
        record->inserToStorage();
    }
    // The entry is given the record just settled, so its mute data matches the stored setting.
    if (const auto entry = talkListEntry(dId))
        entry->setRemindData(record);
    requestRefresh();
    postOnMain(kMsgGroupNotification);
}

// Removes only the list entry; the stored copy, the messages and the mute record are not touched
// here. The notification is posted even if there was nothing to delete.
void DiscussModule::deleteDiscussForTalkList(const QString &dId)
{
    if (QVRDBHelper *d = db())
        d->deleteWithClass(QVRRecordClass::of<PelmoMsgGroupData>(),
                           QVRDBWhere(QStringLiteral("userMid=? and entityId=? and dataType=?"), {me(), dId, kListType}));
    postOnMain(kMsgGroupNotification);
}

namespace {

// Stores a line made on this device rather than received. It takes a fresh local id and an empty
// primary key so that it gets a row of its own. Callers insert first and post afterwards, so
// observers are handed a line that already has its id.
void insertLine(const std::shared_ptr<DiscussProgressData> &line)
{
    if (QVRDBHelper *d = db())
        line->talkId = d->newIdforTable(QStringLiteral("DiscussProgressData"));
    line->type = DiscussProgressData::kSystemLine;
    line->local = true;
    line->cDate = nowMs();
    line->setPrimaryKey(QString());
    line->insertNewKeyedToStorage(QStringLiteral("talkId"));
}

}  // namespace

// Adds the line saying that the current user opened a red envelope; fromMid is the one who sent
// it. If that contact is unknown, the name in the text is left empty.
void DiscussModule::simulateGroupOpenRedevnMsg(const QString &dId, const QString &fromMid, const QString &coId,
                                               const QString &redevn)
{
    auto line = createIMModel(dId, PelmoIMModel::RedEnvelopeOpened);
    line->setCoId(coId);
    if (fromMid == me()) {
        line->content = QStringLiteral("你领取了自己的红包");
    } else {
        const auto sender = DiscussData::contactOf(fromMid, coId);
        line->content = QStringLiteral("你领取了%1的红包").arg(sender ? sender->mName : QString());
    }
    line->universal = redevn;
    insertLine(line);
    postOnMain(kProgressNotification, listOf(line));
}

// Common body for leaving and being removed. The text line is written only when the current user
// is the discussion's prinId; for everyone else just the group icon is brought up to date.
void DiscussModule::simulateLine(const std::shared_ptr<PelmoMsgReceivedModel> &received, bool removed)
{
    if (!received)
        return;
    const auto discussion = DiscussJson::decode<DiscussData>(received->content);
    if (!discussion)
        return;
    // The decoded content may lack its company; the envelope's value then fills in, which the
    // contact lookup and the line below depend on.
    if (discussion->coId().isEmpty())
        discussion->setCoId(received->coId());
    if (discussion->prinId == me()) {
        auto line = createIMModel(discussion->dId, PelmoIMModel::Text);
        line->setCoId(discussion->coId());
        line->content = removed ? QStringLiteral("将%1移出了会议").arg(discussion->delName) : QStringLiteral("退出了会议");
        const auto actor = DiscussData::contactOf(discussion->mdId, discussion->coId());
        // The line is attributed to the member named by mdId, replacing the current user set by
        // createIMModel. An unknown contact leaves mid empty and, for a signed-in user, fromSelf
        // false.
        line->mid = actor ? actor->mid : QString();
        line->fromSelf = line->mid == me();
        insertLine(line);
        postOnMain(kProgressNotification, listOf(line));
    }
    refreshIconByDiscuss(*discussion);
}

void DiscussModule::simulateQuitMsg(const std::shared_ptr<PelmoMsgReceivedModel> &received)
{
    simulateLine(received, false);
}

void DiscussModule::simulateDeleteMsg(const std::shared_ptr<PelmoMsgReceivedModel> &received)
{
    simulateLine(received, true);
}

// Drops the icon records of the discussions a person belongs to, along with their cached images.
// The LIKE query is only a coarse filter: for 12 it also finds lists with 123, which the exact
// comparison below then skips.
void DiscussModule::refreshIconByMid(const QString &mid)
{
    QVRDBHelper *d = db();
    if (!d || mid.isEmpty())
        return;
    Log::debug(QStringLiteral("---------------刷新discuss通过mid， 包含[%1]的").arg(mid));
    const auto records = d->search<DiscussShowData>(
        QVRDBWhere(QStringLiteral("userMid=? and manIds like ? escape '\\'"), {me(), likePattern(mid)}), QString(), 0,
        1000);
    for (const auto &record : records) {
        // Whole ids only: "12" is no member of ["123"].
        bool member = false;
        for (const QVariant &element : DiscussJson::list(record->manIds)) {
            // Member lists come in two shapes, objects with a mid field or bare ids, and both are
            // reduced to the id.
            const QString id = element.typeId() == QMetaType::QVariantMap
                ? element.toMap().value(QStringLiteral("mid")).toString()
                : element.toString();
            member = member || id == mid;
        }
        if (!member)
            continue;
        Log::debug(QStringLiteral("+++刷新discuss [%1]").arg(record->imgKey()));
        QVRFileCache::shareCache().unStoreDataForKey(record->imgKey());
        record->deleteToStorage();
    }
}

void DiscussModule::refreshIconByDiscuss(const DiscussData &discussion)
{
    QVRDBHelper *d = db();
    if (!d)
        return;
    Log::debug(QStringLiteral("---------------刷新discuss通过discuss， 包含[%1]的").arg(discussion.dId));
    const auto record = d->searchSingle<DiscussShowData>(
        QVRDBWhere(QStringLiteral("userMid=? and dId=?"), {me(), discussion.dId}));
    if (!record)
        return;
    // The image key is read before the members and icon addresses change, so the image dropped is
    // the one belonging to the record as it was stored.
    QVRFileCache::shareCache().unStoreDataForKey(record->imgKey());
    record->manIds = discussion.manIds;
    record->iconStrs = DiscussJson::text(QVariant(discussion.getJoinManUrls()));
    record->status = 2;
    record->updateToStorage();
}

// ---- requests ----

void DiscussModule::createDiscuss(const QList<std::shared_ptr<ContactData>> &people, const QString &coId,
                                  NavigationController *navController, std::function<void()> callback)
{
    if (people.isEmpty()) {
        if (m_showAlert)
            m_showAlert(QStringLiteral("没有选中参与人"));
        return;
    }
    QStringList mids;
    for (const auto &person : people)
        mids.append(person ? person->mid : QString());
    auto param = ServiceParam::param(kCreateCode, coId);
    param->put(QStringLiteral("tmans"), mids.join(QLatin1Char(',')));
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    // The controller can be destroyed while the request runs; the guarded pointer then turns null
    // instead of dangling.
    QPointer<NavigationController> nav(navController);
    const std::weak_ptr<bool> alive = aliveToken();
    network->baseNetworkTask(
        param,
        [this, alive, nav, coId, callback](const QVRResponsePtr &response) {
            if (!alive.lock())
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const auto discussion = answer ? DiscussJson::decode<DiscussData>(answer->object) : nullptr;
            if (!discussion)
                return;
            discussion->setCoId(coId);
            discussion->status = 2;
            // Marks this object as the conversation list's copy, which is why the settled row
            // below is built from a second decode and not from this object.
            storeCopy(discussion);
            // The lists read only settled rows: the new discussion is one
            // from now on, so a list shows it when the user comes back.
            if (const auto listed = DiscussJson::decode<DiscussData>(answer->object)) {
                // The settled row spells an empty company as 0, whereas the conversation copy
                // keeps the empty text it was given.
                listed->setCoId(coId.isEmpty() ? QStringLiteral("0") : coId);
                listed->status = 2;
                listed->mid = me();
                listed->setUserMid(me());
                listed->temp = false;
                listed->setPrimaryKey(QString());
                listed->inserToStorage();
            }
            discussHavePublish(discussion);
            ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(
                QStringLiteral("DiscussProgressViewController"));
            // Nothing owns the new screen until it is pushed, so it has to be deleted here. The
            // discussion itself is already stored and listed by now and stays so.
            if (!screen || !nav) {
                delete screen;
                return;
            }
            screen->setProperty("dId", discussion->dId);
            screen->setProperty("coId", coId);
            if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(screen)) {
                // A callback from the caller takes over the back action completely; only without
                // one is the controller dismissed. It is captured as a guarded pointer, as the
                // user may go back long after this runs.
                comm->setBackActionCallback([nav, callback](const QVariant &) {
                    if (callback)
                        callback();
                    else if (nav)
                        nav->dismissViewController(true);
                });
            }
            // Inside a picker, its bar of chosen people goes: its 完成 would
            // create the discussion again.
            if (auto *picker = qobject_cast<BaseNavViewController *>(nav.data()))
                picker->setToolbarHidden(true);
            nav->pushViewController(screen, true);
        },
        [this, alive](const QVRResponsePtr &error) {
            if (!alive.lock())
                return;
            if (const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error))
                showText(answer->msg);
        },
        navController);
}

// The callback runs on every path that ends here, with null for a missing network module, an
// undecodable answer or a failed request. It captures nothing of the module, so it needs no alive
// check. The loaded record is not stored by this method.
void DiscussModule::loadSingleDisscussFromServer(const QString &dId, const QString &coId, Loaded complete)
{
    auto param = ServiceParam::param(kLoadCode, coId);
    param->setSize(1);
    param->put(QStringLiteral("dId"), dId);
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network) {
        if (complete)
            complete(nullptr);
        return;
    }
    network->baseNetworkTask(
        param,
        [complete](const QVRResponsePtr &response) {
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            if (complete)
                complete(answer ? DiscussJson::decode<DiscussData>(answer->object) : nullptr);
        },
        // A caller waiting for the record hears of the failure too.
        [complete](const QVRResponsePtr &) {
            if (complete)
                complete(nullptr);
        });
}

// One entry point for two requests: the discussion's prinId sends the delete code, anyone else the
// leave code. Local data goes only after the server has agreed, so a failed request leaves the
// discussion and its list entry in place.
void DiscussModule::deleteDiscuss(const std::shared_ptr<DiscussData> &discussion, Deleted callback)
{
    if (!discussion)
        return;
    auto param = ServiceParam::param(discussion->prinId == me() ? kDeleteCode : kLeaveCode);
    param->put(QStringLiteral("dId"), discussion->dId);
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network) {
        if (callback)
            callback(false, nullptr);
        return;
    }
    const std::weak_ptr<bool> alive = aliveToken();
    network->baseNetworkTask(
        param,
        [this, alive, discussion, callback](const QVRResponsePtr &response) {
            // The row is deleted and the caller told before the alive check, because neither needs
            // the module. The list entry and the refresh do, and are skipped once it is gone.
            discussion->deleteToStorage();
            if (callback)
                callback(true, std::dynamic_pointer_cast<PelmoResponseModel>(response));
            if (!alive.lock())
                return;
            deleteDiscussForTalkList(discussion->dId);
            requestRefresh();
        },
        [callback](const QVRResponsePtr &error) {
            if (callback)
                callback(false, std::dynamic_pointer_cast<PelmoResponseModel>(error));
        });
}

// The row is written first, with a new local id and the sending state, and only then does the
// message go out. If the insert fails, complete is not called; the message's state is the only
// sign of it.
void DiscussModule::sendMessage(const std::shared_ptr<PelmoIMModel> &message, const QVariant &file,
                                std::function<void()> complete)
{
    const auto talk = std::dynamic_pointer_cast<DiscussProgressData>(message);
    if (!talk)
        return;
    talk->setDataStatu(PelmoIMModel::StatuSending);
    talk->local = true;
    talk->setUserMid(me());
    if (QVRDBHelper *d = db())
        talk->talkId = d->newIdforTable(QStringLiteral("DiscussProgressData"));
    talk->setPrimaryKey(QString());
    if (!talk->insertNewKeyedToStorage(QStringLiteral("talkId"))) {
        // Never sent without its row: the screen shows it failed.
        talk->setDataStatu(PelmoIMModel::StatuFailed);
        return;
    }
    sendThrough(talk, file, std::move(complete), false);
}

// Setting the sending state before the lookup also turns away a second tap while the server is
// being asked. The answer then leads one of three ways: the server has the message and it is taken
// as sent, it does not and the message is resent, or it could not be asked and the message goes
// back to failed.
void DiscussModule::sendMessageRetry(const std::shared_ptr<PelmoIMModel> &message)
{
    const auto talk = std::dynamic_pointer_cast<DiscussProgressData>(message);
    // A message being sent already is not sent again beside it.
    if (!talk || talk->dataStatu == PelmoIMModel::StatuSending || uploadData(talk->talkId))
        return;
    // The server cannot tell a repeat: what it has already is not sent again.
    talk->setDataStatuWithKVO(PelmoIMModel::StatuSending);
    const std::weak_ptr<bool> alive = aliveToken();
    DiscussSentLookup::find(talk, [this, alive, talk](const std::shared_ptr<DiscussProgressData> &server, bool asked) {
        if (!alive.lock())
            return;
        if (server)
            takeAsSent(talk, *server);
        else if (asked)
            sendThrough(talk, QVariant(), nullptr, true);
        else
            // Unknown whether the server has it: nothing is sent, and it
            // stays failed for a later 重发.
            talk->setDataStatuWithKVO(PelmoIMModel::StatuFailed);
    });
}

// Acts only on a positive answer. Whether the server lacks the message or could not be asked makes
// no difference here, so the flag is ignored and the message stays failed. The state is tested
// when the answer comes, not when the question is asked, because it may have changed in between.
void DiscussModule::lookUpSent(const std::shared_ptr<DiscussProgressData> &talk)
{
    const std::weak_ptr<bool> alive = aliveToken();
    DiscussSentLookup::find(talk, [this, alive, talk](const std::shared_ptr<DiscussProgressData> &server, bool) {
        // A resend running meanwhile settles the message itself.
        if (alive.lock() && server && talk->dataStatu == PelmoIMModel::StatuFailed && !uploadData(talk->talkId))
            takeAsSent(talk, *server);
    });
}

// Settles a message without sending it, by building the answer a successful send would have
// brought, with the server's rpId. The row is stored last, after the state has become done.
void DiscussModule::takeAsSent(const std::shared_ptr<DiscussProgressData> &talk, const DiscussProgressData &server)
{
    Log::info(QStringLiteral("discussion: message %1 had reached the server; taken as sent").arg(talk->talkId));
    // The server's answer to the send, as it would have come.
    auto answer = std::make_shared<PelmoResponseModel>();
    answer->object = QVariantMap{{QStringLiteral("rpId"), server.rpId}};
    DiscussProgressData::uploadComplete(answer, talk);
    recordSent(talk, answer);
    talk->setDataStatuWithKVO(PelmoIMModel::StatuDone);
    storeRow(talk);
}

// Prepares the message request, the upload request for attachments and the callbacks, then chooses
// the way to send. The two requests built here are handed on only for a first send; on a retry
// just the callbacks are used.
void DiscussModule::sendThrough(const std::shared_ptr<DiscussProgressData> &talk, const QVariant &file,
                                std::function<void()> complete, bool retry)
{
    const int ct = talk->contentType;
    const bool withFile = file.isValid() && !file.isNull();
    auto msgParam = ServiceParam::param(kSendCode);
    msgParam->put(QStringLiteral("dId"), talk->dId);
    switch (ct) {
    case PelmoIMModel::Text:
        // Mentions travel as their tokens; the bubble keeps the shown text.
        msgParam->put(QStringLiteral("content"), talk->atString.isEmpty() ? talk->content : talk->atString);
        break;
    case PelmoIMModel::Place:
        msgParam->put(QStringLiteral("locusContent"), talk->locusContent);
        break;
    case PelmoIMModel::Link:
        msgParam->put(QStringLiteral("link"), talk->link);
        break;
    case PelmoIMModel::RedEnvelope:
        msgParam->put(QStringLiteral("universal"), talk->universal);
        msgParam->put(QStringLiteral("msgType"), QStringLiteral("4"));
        break;
    default:
        break;
    }
    if (hasAttachment(ct) && !withFile) {
        // A forward: the attachment is on the server already.
        if (const auto existing = talk->fileFileModel()) {
            // The server's file id is preferred; the address serves only when there is no id.
            // afterUpload makes the same choice for a fresh upload.
            if (!existing->id.isEmpty())
                msgParam->put(QStringLiteral("fiIds"), existing->id);
            else
                msgParam->put(QStringLiteral("fiUrls"), existing->url);
        }
    }

    std::shared_ptr<ServiceParam> fileParam;
    // The conversion to int drops a fraction, so a length of 3.9 is sent as 3.
    const QString seconds = QString::number(int(talk->vs));
    switch (ct) {
    case PelmoIMModel::Voice:
        fileParam = ServiceParam::param(kVoiceUploadCode, talk->coId());
        fileParam->put(QStringLiteral("playTime"), seconds);
        break;
    case PelmoIMModel::Video:
        fileParam = ServiceParam::param(kVideoUploadCode, talk->coId());
        fileParam->put(QStringLiteral("playTime"), seconds);
        break;
    case PelmoIMModel::Image:
        fileParam = ServiceParam::param(kImageUploadCode, talk->coId());
        break;
    case PelmoIMModel::File:
        fileParam = ServiceParam::param(kFileUploadCode, talk->coId());
        break;
    default:
        break;
    }

    // The upload and failure callbacks hold the message weakly, so they do not keep it alive and
    // do nothing once it has been released.
    const std::weak_ptr<DiscussProgressData> weakTalk = talk;
    // Links the two requests: the finished upload supplies the id or address that is put into the
    // message request, which therefore cannot be complete before this has run.
    const FileUploadComplete afterUpload = [weakTalk](const std::shared_ptr<ServiceParam> &param,
                                                     const PelmoUploadFileModel &record) {
        const auto talk = weakTalk.lock();
        if (!talk)
            return;
        talk->uploadFileFinish(record);
        talk->fileId = record.id;
        if (!record.id.isEmpty())
            param->put(QStringLiteral("fiIds"), record.id);
        else
            param->put(QStringLiteral("fiUrls"), record.url);
    };
    // Runs on success only, so complete is not called for a failed send. The message comes in as
    // an argument, and nothing of the module is captured.
    const Complete done = [complete](const QVRResponsePtr &answer, const std::shared_ptr<PelmoIMModel> &message) {
        DiscussProgressData::uploadComplete(std::dynamic_pointer_cast<PelmoResponseModel>(answer),
                                            std::dynamic_pointer_cast<DiscussProgressData>(message));
        if (complete)
            complete();
    };
    const std::weak_ptr<bool> alive = aliveToken();
    const Failed failed = [this, alive, weakTalk](const QVRResponsePtr &error) {
        if (!alive.lock())
            return;
        if (const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error))
            showText(answer->msg);
        // No answer (time-out, lost answer): the server may have made it.
        // Asked once the pipeline has marked it failed.
        else if (error) {
            dispatchMainAsync([this, alive, weakTalk] {
                if (const auto talk = weakTalk.lock(); talk && alive.lock())
                    lookUpSent(talk);
            });
        }
    };
    if (!retry) {
        PelmoIMModule::sendMessage(talk, file, msgParam, fileParam, afterUpload, done, failed);
        return;
    }
    if (hasAttachment(ct) && talk->relateTransportId == 0) {
        // A forward has no upload of its own: resend the kept request.
        talk->setDataStatuWithKVO(PelmoIMModel::StatuSending);
        // The request is rebuilt from the JSON text kept in the message, which still names the
        // file that was uploaded earlier.
        const auto kept = ServiceParam::initWithParams(
            QVRJsonReader::parse(QStringView(talk->param)).toMap());
        _sendMessage(talk, kept, done, failed);
        return;
    }
    PelmoIMModule::sendMessageRetry(talk, afterUpload, done, failed);
}

// Sends a read notice as a message with its own row. It uses the network module directly instead
// of the sending pipeline, so it has to set the states and store the row itself.
void DiscussModule::sendMessageRead(const std::shared_ptr<PelmoIMModel> &message)
{
    const auto talk = std::dynamic_pointer_cast<DiscussProgressData>(message);
    if (!talk)
        return;
    talk->setDataStatu(PelmoIMModel::StatuSending);
    talk->local = true;
    talk->setUserMid(me());
    // A negative id marks a notice that was never stored and gets a new row; one with an id is
    // being sent again and keeps that id.
    if (talk->talkId < 0) {
        if (QVRDBHelper *d = db())
            talk->talkId = d->newIdforTable(QStringLiteral("DiscussProgressData"));
        talk->setPrimaryKey(QString());
        if (!talk->insertNewKeyedToStorage(QStringLiteral("talkId"))) {
            talk->setDataStatu(PelmoIMModel::StatuFailed);
            return;
        }
    } else {
        talk->inserToStorage();
    }
    auto param = ServiceParam::param(kReadNoticeCode, talk->coId());
    param->put(QStringLiteral("readId"), talk->readId);
    param->put(QStringLiteral("dId"), talk->dId);
    const auto network = PelmoMainModule::mainModule()->networkModule();
    const std::weak_ptr<bool> alive = aliveToken();
    // Shared by a refused request and a missing network module, the latter passing null so that no
    // text is shown. The message is held strongly, so its failed state reaches the database even
    // if the module is gone.
    const auto onFailed = [this, alive, talk](const QVRResponsePtr &error) {
        if (alive.lock() && error)
            showText(error->getErrorObject().toString());
        talk->setDataStatuWithKVO(PelmoIMModel::StatuFailed);
        storeRow(talk);
    };
    if (!network) {
        onFailed(nullptr);
        return;
    }
    network->uploadDataToServer(
        param,
        [talk](const QVRResponsePtr &response) {
            recordSent(talk, response);
            talk->setDataStatuWithKVO(PelmoIMModel::StatuDone);
            storeRow(talk);
            DiscussProgressData::uploadComplete(std::dynamic_pointer_cast<PelmoResponseModel>(response), talk);
        },
        onFailed, nullptr, nullptr);
}

// Each message that failCutSends hands back is looked up on the server, so one that did arrive
// ends as done instead of failed. lookUpSent ignores messages in another state, so they must
// already be marked failed when the answer comes.
void DiscussModule::correctionLaunching()
{
    failCutSends(QVRRecordClass::of<DiscussProgressData>(), [this](const std::shared_ptr<PelmoIMModel> &message) {
        if (const auto talk = std::dynamic_pointer_cast<DiscussProgressData>(message))
            lookUpSent(talk);
    });
}

// Updates the single column directly, leaving the rest of the row as it is. Message objects
// already in memory do not learn of the change, so a caller holding one must set its field too.
void DiscussModule::setFileDownloadMark(qint64 talkId, const QString &dId, const QString &isDownload)
{
    if (QVRDBHelper *d = db())
        d->executeSQL(
            QStringLiteral("update DiscussProgressData set isDownload=? where userMid=? and dId=? and talkId=?"),
            {isDownload, me(), dId, talkId}, QStringLiteral("DiscussProgressData"));
}

// ---- the conversation list's side ----

std::shared_ptr<ConversationDiscussion> DiscussModule::storedDiscussion(const QString &dId)
{
    // Reads the local copy only and makes no request; null tells the caller that requestDiscussion
    // is needed.
    const auto copy = conversationCopy(dId);
    return copy ? std::make_shared<DiscussGroupLogo>(copy) : nullptr;
}

void DiscussModule::requestDiscussion(const QString &dId, ConversationDiscussionSource::Loaded loaded)
{
    const std::weak_ptr<bool> alive = aliveToken();
    // The callback runs only on success, so a caller cannot use it to notice a failure.
    fetchDiscussForTalkList(dId, [alive, dId, loaded](const std::shared_ptr<DiscussData> &discussion,
                                                      const std::shared_ptr<PelmoResponseModel> &failure) {
        // A failure leaves the row as it is; a later count asks again.
        if (!alive.lock() || failure || !discussion)
            return;
        // As in publishLatest, the requested id is set before storing. The copy is in the database
        // before loaded runs, so storedDiscussion can already find it from there.
        discussion->dId = dId;
        storeCopy(discussion);
        if (loaded)
            loaded(std::make_shared<DiscussGroupLogo>(discussion));
    });
}

// Null when no record has been stored, which differs from a record whose value is 0.
std::shared_ptr<PelmoMsgRemindProtocol> DiscussModule::remindData(const QString &dId)
{
    QVRDBHelper *d = db();
    if (!d)
        return nullptr;
    return d->searchSingle<DiscussRemindData>(QVRDBWhere(QStringLiteral("userMid=? and dId=?"), {me(), dId}),
                                              QString(), true);
}

// Gives the list what it needs to show the newest message. No database and no messages both yield
// an empty optional.
std::optional<ConversationDiscussionSource::NewestEntry> DiscussModule::newestEntry(const QString &dId)
{
    QVRDBHelper *d = db();
    const auto newest = d ? d->searchSingle<DiscussProgressData>(
                                QVRDBWhere(QStringLiteral("dId=? and userMid=?"), {dId, me()}),
                                QStringLiteral("talkId+0 desc"))
                          : nullptr;
    if (!newest)
        return std::nullopt;
    // A missing, unreadable or zero time turns into 0 here, and the creation date is used instead:
    // an empty time with a cDate of 5000 gives 5000.
    const qint64 time = newest->time.toLongLong();
    return NewestEntry{newest->contentDescription(), newest->fromSelf, newest->dataStatu,
                       time > 0 ? time : newest->cDate.toLongLong()};
}
