/*
 * Keeps the rows behind the conversation list and the message centre up to date for the login
 * member. Both kinds follow one pattern: look the row up as a live object, change and update it if
 * found, otherwise insert a new one and register it as live. An entry for a single record also
 * needs that record's data, which may arrive only with a later server answer. Deleting an entry
 * changes the store first and informs listeners afterwards.
 */
#include "CRMModule.h"

#include "CRMMessageHandle.h"
#include "Model/CRMVisitData.h"
#include "Model/CRMVisitMsgGroupdata.h"
#include "Model/CRMVisitReplyData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Core/Storage/PelmoRecordStore.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"

namespace {
QVRDBMapper *moduleStore()
{
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}
}  // namespace

// There is one such row for each member, found by member and conversation type. Without a database
// the call does nothing.
void CRMModule::updatePelmoMsgGroup(const QString &lastMessage, const QString &lastTime)
{
    QVRDBMapper *db = moduleStore();
    if (!db)
        return;
    const QString me = PelmoMainModuleProtocol::currentMid();
    // Through the object context, so a row already shown changes in place.
    if (auto row = db->searchSingle<PelmoMsgGroupData>(
            QVRDBWhere(QStringLiteral("userMid=? and dataType=?"), {me, kConversationType}), QString(), true)) {
        // Messages of one pull are handled type by type, not in time order:
        // an older one never replaces a newer preview.
        if (row->currentTime.toLongLong() > lastTime.toLongLong())
            return;
        // Reached for an equal or later time: a row at 2000 ignores a message of 1000, but a
        // second message of 2000 replaces the preview. A time that is no number counts as 0.
        row->lastMessage = lastMessage;
        row->currentTime = lastTime;
        row->updateToStorage();
        return;
    }
    auto row = std::make_shared<PelmoMsgGroupData>();
    row->setUserMid(me);
    row->dataType = kConversationType;
    row->title = QString::fromUtf8(kConversationTitle);
    row->lastMessage = lastMessage;
    row->currentTime = lastTime;
    // The inserted object is the one the conversation list shows: later
    // look-ups must hand out this one, or its preview would go stale.
    if (row->inserToStorage())
        PelmoRecordStore::keepLive(row);
}

// A new entry is inserted only once a record has been found for it. When the record must be
// fetched, there is no entry until the answer comes, and none at all if the fetch brings nothing.
void CRMModule::CRMCommentOn(const std::shared_ptr<CRMVisitReplyData> &reply,
                             const std::shared_ptr<CRMVisitData> &record)
{
    QVRDBMapper *db = moduleStore();
    if (!reply || !db)
        return;
    const QString me = PelmoMainModuleProtocol::currentMid();
    if (auto entry = db->searchSingle<CRMVisitMsgGroupdata>(
            QVRDBWhere(QStringLiteral("userMid=? and msgId=?"), {me, reply->msgId}), QString(), true)) {
        // Copied first, so that the reply's text and time set below win over what the record
        // brings.
        if (record)
            entry->copyData(*record);
        entry->lastMessage = reply->content;
        entry->currentTime = reply->gmtCreate;
        entry->mid = reply->mid;
        entry->updateToStorage();
        return;
    }
    auto entry = std::make_shared<CRMVisitMsgGroupdata>();
    entry->msgId = reply->msgId;
    entry->lastMessage = reply->content;
    entry->currentTime = reply->gmtCreate;
    // Used at once for a known record or later for a fetched one. It holds the entry by shared
    // pointer, which keeps it alive until the server answers.
    const auto fill = [entry](const CRMVisitData &from) {
        // copyData may overwrite both values, so the reply's are set aside and put back.
        const QString last = entry->lastMessage;
        const QString time = entry->currentTime;
        entry->copyData(from);
        entry->lastMessage = last;
        entry->currentTime = time;
        // A key taken over from the copied record must not become the entry's own.
        entry->setPrimaryKey(QString());
        if (entry->inserToStorage())
            PelmoRecordStore::keepLive(entry);
    };
    std::shared_ptr<CRMVisitData> known = record;
    // Looks for the message copy (temp 1) by member and id alone; the company is not part of this
    // search.
    if (!known)
        known = db->searchSingle<CRMVisitData>(
            QVRDBWhere(QStringLiteral("userMid=? and msgId=? and temp=?"), {me, reply->msgId, QStringLiteral("1")}));
    if (known) {
        fill(*known);
        return;
    }
    // The record's company: the reply's, named on the request.
    CRMMessageHandle::fetchMessageCopy(me, reply->coId(), reply->msgId,
                                       [fill](const std::shared_ptr<CRMVisitData> &fetched) {
                                           fill(*fetched);
                                           // Here the entry appears after CRMCommentOn has
                                           // returned, unlike in the other branches, so the
                                           // screens are told from the callback.
                                           if (PelmoMainModule *hub = PelmoMainModule::mainModule()) {
                                               if (const auto coalescer = hub->notificationModule())
                                                   coalescer->willPostNotification(
                                                       PelmoViewControllerUpdate::notificationName(), qint64(4));
                                           }
                                       });
}

void CRMModule::deleteCRMList(const QString &msgId)
{
    QVRDBMapper *db = moduleStore();
    if (!db || msgId.isEmpty())
        return;
    // Deleted before the notification is queued, so a listener that reads the store again no
    // longer finds the entry. The notification goes out even if no row matched.
    db->deleteWithClass(QVRRecordClass::of<CRMVisitMsgGroupdata>(),
                        QVRDBWhere(QStringLiteral("userMid=? and msgId=?"),
                                   {PelmoMainModuleProtocol::currentMid(), msgId}));
    // Never waits for the main thread: the caller may hold the receive queue.
    dispatchMainAsync([msgId] {
        // The id is captured by value because the caller's string may be gone when this runs.
        NotificationCenter::defaultCenter().post(CRMVisitMsgGroupdata::kDeleteNotification, msgId);
    });
}
