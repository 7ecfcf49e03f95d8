/*
 * Gives message handlers one way to write records and conversation-list entries, whether or not a
 * batch is open on the thread. An update looks the entry up, first among those the batch holds and
 * then in the database, and either changes it or makes a new one. In a batch, registering and
 * announcing a new entry wait for the commit.
 */
#include "PelmoWriteBatch.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Hub/PelmoMessageHandleProtocol.h"
#include "Core/Model/BaseData.h"
#include "Core/Storage/PelmoRecordStore.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRObjectContext.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"

namespace {
QVRDBMapper *batchDatabase()
{
    return PelmoRecordStore::db();
}
}  // namespace

PelmoWriteBatch::PelmoWriteBatch(const QString &name) : m_name(name) {}

PelmoWriteBatch::~PelmoWriteBatch() = default;

bool PelmoWriteBatch::insert(const std::shared_ptr<BaseData> &record)
{
    return PelmoRecordStore::insert(record);
}

bool PelmoWriteBatch::update(const std::shared_ptr<BaseData> &record)
{
    return PelmoRecordStore::update(record);
}

std::shared_ptr<PelmoMsgGroupData> PelmoWriteBatch::talkListEntry(quint64 dataType)
{
    QVRDBMapper *d = batchDatabase();
    if (!d)
        return nullptr;
    // The batch's own entries come first, so a second message of a kind changes the same object,
    // including one whose row is not committed yet.
    PelmoWriteBatch *batch = current();
    if (batch) {
        if (const auto held = batch->m_entries.value(dataType))
            return held;
    }
    auto entry = d->searchSingle<PelmoMsgGroupData>(
        QVRDBWhere(QStringLiteral("userMid=? and dataType=?"), {PelmoMainModuleProtocol::currentMid(), dataType}),
        QString(), true);
    // Just a hit is remembered; after a miss the next call searches the database again.
    if (batch && entry) {
        batch->m_entries.insert(dataType, entry);
        batch->found(entry->primaryKeyValue());
    }
    return entry;
}

void PelmoWriteBatch::updateTalkList(quint64 dataType, const QString &title, const QString &lastMessage,
                                     const QString &currentTime)
{
    PelmoWriteBatch *batch = current();
    if (auto entry = talkListEntry(dataType)) {
        entry->lastMessage = lastMessage;
        entry->currentTime = currentTime;
        if (batch) {
            // As the entry's own update: its count is stale.
            entry->shouldCalculateAgain = true;
            update(entry);
        } else {
            entry->updateToStorage();
        }
        return;
    }
    // The title is used here alone: an entry that already exists keeps the one it has.
    auto entry = std::make_shared<PelmoMsgGroupData>();
    entry->dataType = dataType;
    entry->setUserMid(PelmoMainModuleProtocol::currentMid());
    entry->title = title;
    entry->lastMessage = lastMessage;
    entry->currentTime = currentTime;
    // Later look-ups hand out the object the conversation list takes.
    const auto keepLive = [entry] { PelmoRecordStore::keepLive(entry); };
    if (batch) {
        entry->shouldCalculateAgain = true;
        insert(entry);
        // With no entry of kind 5, three messages of that kind in one batch make one entry: the
        // first call inserts it, the other two find it here, and the third text remains.
        batch->m_entries.insert(dataType, entry);
        batch->afterCommit([entry, keepLive] {
            // Goes before the post, so that an observer looking the entry up gets this same
            // object.
            keepLive();
            PelmoMsgGroupData::postOnMain(PelmoMsgGroupData::kAddNotification,
                                          QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(entry)));
        });
    } else if (entry->inserToStorage()) {
        // Reached when the insert succeeded, so a failed one leaves no live entry without a row.
        keepLive();
    }
}

void PelmoWriteBatch::refreshAfterOwnChange(qint64 kinds)
{
    // An open batch of any kind on this thread stops the post, not just one of this class.
    if (!isMainThread() || PelmoRecordBatch::current())
        return;
    NotificationCenter::defaultCenter().post(kOwnRowChangeNotification, kinds);
}
