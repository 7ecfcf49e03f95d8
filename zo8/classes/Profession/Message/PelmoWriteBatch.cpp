#include "PelmoWriteBatch.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Hub/PelmoMessageHandleProtocol.h"
#include "Core/Model/BaseData.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRObjectContext.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "foundation/Log.h"

namespace {
thread_local PelmoWriteBatch *t_batch = nullptr;

QVRDBMapper *batchDatabase()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}
}  // namespace

PelmoWriteBatch::PelmoWriteBatch(const QString &name) : m_name(name), m_outer(t_batch)
{
    t_batch = this;
}

PelmoWriteBatch::~PelmoWriteBatch()
{
    if (t_batch == this)
        t_batch = m_outer;
}

PelmoWriteBatch *PelmoWriteBatch::current()
{
    return t_batch;
}

void PelmoWriteBatch::write(const QVRRecordPtr &record)
{
    if (!record)
        return;
    m_keys.insert(record->valueForProperty(QStringLiteral("primaryKey")).toString());
    if (m_held.contains(record.get()))
        return;
    m_held.insert(record.get());
    m_records.append(record);
}

bool PelmoWriteBatch::commit(PelmoGroupRows &received)
{
    if (t_batch == this)
        t_batch = m_outer;
    QVRDBMapper *db = batchDatabase();
    bool committed = false;
    if (db) {
        committed = db->inTransaction(
            [&](QVRDatabase *connection, bool *rollback) {
                const bool ok = connection && !db->insertEachOn(connection, m_records).contains(false)
                                && received.storeOn(connection);
                if (!ok)
                    *rollback = true;
            },
            QString());
    }
    received.ended(committed);
    if (!committed) {
        Log::warning(QStringLiteral("%1: %2 records of a pull not stored").arg(m_name).arg(m_records.size()));
        return false;
    }
    for (const auto &block : std::as_const(m_after))
        block();
    return true;
}

bool PelmoWriteBatch::insert(const std::shared_ptr<BaseData> &record)
{
    if (PelmoWriteBatch *batch = current()) {
        record->willStorage();
        batch->write(record);
        return true;
    }
    return record->BaseData::inserToStorage();
}

bool PelmoWriteBatch::update(const std::shared_ptr<BaseData> &record)
{
    PelmoWriteBatch *batch = current();
    if (!batch)
        return record->BaseData::updateToStorage();
    const QString key = record->primaryKeyValue();
    if (!batch->has(key)) {
        QVRDBMapper *d = batchDatabase();
        const QVRRecordClass *cls = QVRRecordClass::forRecord(*record);
        if (!d || !cls || d->rowCount(*cls, QVRDBWhere(QStringLiteral("primaryKey=?"), {key})) == 0)
            return false;
    }
    record->willStorage();
    batch->write(record);
    return true;
}

std::shared_ptr<PelmoMsgGroupData> PelmoWriteBatch::talkListEntry(quint64 dataType)
{
    QVRDBMapper *d = batchDatabase();
    if (!d)
        return nullptr;
    PelmoWriteBatch *batch = current();
    if (batch) {
        if (const auto held = batch->m_entries.value(dataType))
            return held;
    }
    auto entry = d->searchSingle<PelmoMsgGroupData>(
        QVRDBWhere(QStringLiteral("userMid=? and dataType=?"), {PelmoMainModuleProtocol::currentMid(), dataType}),
        QString(), true);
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
    auto entry = std::make_shared<PelmoMsgGroupData>();
    entry->dataType = dataType;
    entry->setUserMid(PelmoMainModuleProtocol::currentMid());
    entry->title = title;
    entry->lastMessage = lastMessage;
    entry->currentTime = currentTime;
    // Later look-ups hand out the object the conversation list takes.
    const auto keepLive = [entry] {
        if (auto *helper = dynamic_cast<QVRDBHelper *>(batchDatabase()))
            helper->context()->insertObject(entry);
    };
    if (batch) {
        entry->shouldCalculateAgain = true;
        insert(entry);
        batch->m_entries.insert(dataType, entry);
        batch->afterCommit([entry, keepLive] {
            keepLive();
            PelmoMsgGroupData::postOnMain(PelmoMsgGroupData::kAddNotification,
                                          QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(entry)));
        });
    } else if (entry->inserToStorage()) {
        keepLive();
    }
}
