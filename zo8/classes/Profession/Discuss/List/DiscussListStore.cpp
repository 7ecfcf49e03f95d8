/*
 * Moves discussion records between the local database, the outbox and the list shown. A server
 * page goes through replaceStatus() or storePage(), which both run prepare() first, and merge()
 * can then join the same record objects to the rows on screen. The class holds no state; the
 * database methods fetch the mapper through listDb() and return an empty list or false when there
 * is none. Records are shared pointers, so changes made here are seen by whoever else holds them.
 */
#include "DiscussListStore.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"

#include "Database/datastorage/db/QVRDBMapper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRDBWhere.h"
#include "UIKit/QVRScreen.h"

#include <algorithm>

namespace {

QVRDBMapper *listDb()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

const QString kTable = QStringLiteral("DiscussData");

// readLocal() and replaceStatus() both take their condition from here, so a refresh deletes the
// same kind of rows that a read lists. Rows whose temp is not 0 stay out of both.
QVRDBWhere statusWhere(const QString &mid, const QString &coId, int status)
{
    if (coId.isEmpty())
        return QVRDBWhere(QStringLiteral("userMid=? and status=? and temp=?"), {mid, status, 0});
    return QVRDBWhere(QStringLiteral("userMid=? and coId=? and status=? and temp=?"), {mid, coId, status, 0});
}

}  // namespace

int DiscussListStore::pageSize()
{
    return QVRScreen::width() == 414 ? 20 : 14;
}

DiscussListStore::Records DiscussListStore::readLocal(const QString &mid, const QString &coId, int status, int count)
{
    QVRDBMapper *db = listDb();
    if (!db)
        return {};
    // The limit follows the rows on screen but has a floor: 0 shown reads up to 10, 25 shown reads
    // up to 25.
    return db->search<DiscussData>(statusWhere(mid, coId, status), QStringLiteral("cDate desc"), 0,
                                   qMax(count, kMinimumLocalRead));
}

// Changes the caller's record objects in place, so the list shown later carries the same owner and
// company. temp is cleared because statusWhere() looks for 0, and local because cursor() skips
// local rows.
void DiscussListStore::prepare(const QString &mid, const QString &coId, const Records &records)
{
    for (const auto &r : records) {
        r->mid = mid;
        r->setUserMid(mid);
        if (r->coId().isEmpty())
            r->setCoId(coId.isEmpty() ? QStringLiteral("0") : coId);
        r->temp = false;
        r->local = false;
        r->setPrimaryKey(QString());
    }
}

bool DiscussListStore::replaceStatus(const QString &mid, const QString &coId, int status, const Records &records)
{
    QVRDBMapper *db = listDb();
    if (!db)
        return false;
    prepare(mid, coId, records);
    QVRDBMapper::Records rows;
    rows.reserve(records.size());
    for (const auto &r : records)
        rows.append(r);
    // One write block: no other write lands between the delete and the inserts.
    QString sql = QStringLiteral("delete from %1").arg(kTable);
    const QVariantList values = QVRDBMapper::extractQuery(sql, statusWhere(mid, coId, status));
    bool ok = false;
    const bool committed = db->inTransaction(
        [&](QVRDatabase *connection, bool *rollback) {
            // One failed insert makes ok false and rolls the delete back, so the old rows stay. An
            // empty record list still runs the delete.
            ok = connection && connection->executeUpdate(sql, values)
                && !db->insertEachOn(connection, rows).contains(false);
            *rollback = !ok;
        },
        kTable);
    return committed && ok;
}

bool DiscussListStore::storePage(const QString &mid, const QString &coId, const Records &records)
{
    QVRDBMapper *db = listDb();
    if (!db)
        return false;
    prepare(mid, coId, records);
    QVRDBMapper::Records rows;
    for (const auto &r : records)
        rows.append(r);
    // An empty page counts as stored and writes nothing.
    return rows.isEmpty() || db->insertArrayToDB(rows);
}

bool DiscussListStore::storeStatus(const std::shared_ptr<DiscussData> &discussion, int status)
{
    QVRDBMapper *db = listDb();
    if (!discussion || !db)
        return false;
    discussion->status = status;
    const QString key = discussion->primaryKeyValue();
    // Without a key there is no single row to address.
    if (key.isEmpty())
        return false;
    return db->updateToDB(discussion, QVRDBWhere(QVariantMap{{discussion->getPrimaryKey(), key}}));
}

bool DiscussListStore::deleteStored(const std::shared_ptr<DiscussData> &discussion)
{
    QVRDBMapper *db = listDb();
    if (!discussion || !db)
        return false;
    return db->deleteWithClass(QVRRecordClass::of<DiscussData>(),
                               QVRDBWhere(QStringLiteral("userMid=? and dId=? and temp=?"),
                                          {discussion->userMid(), discussion->dId, 0}));
}

DiscussListStore::Records DiscussListStore::outboxEntries(const QString &mid, const QString &coId, int status)
{
    QVRDBMapper *db = listDb();
    if (!db)
        return {};
    const QVRDBWhere where = coId.isEmpty()
        ? QVRDBWhere(QStringLiteral("userMid=? and msgType=? and transportStatus=?"), {mid, kOutboxKind, kOutboxSending})
        : QVRDBWhere(QStringLiteral("userMid=? and coId=? and msgType=? and transportStatus=?"),
                     {mid, coId, kOutboxKind, kOutboxSending});
    const auto entries = db->search<PelmoMsgSenderModel>(where, QString(), 0, kOutboxLimit);
    Records out;
    for (const auto &entry : entries) {
        auto discussion = std::dynamic_pointer_cast<DiscussData>(entry->entityObject());
        // The status sits in the discussion record, not in the outbox condition, so it is checked
        // after the read and kOutboxLimit counts entries before this filter.
        if (!discussion || discussion->status != status)
            continue;
        discussion->local = true;
        discussion->relateTransportId = quint64(entry->transportId());
        out.append(discussion);
    }
    return out;
}

DiscussListStore::Records DiscussListStore::merge(const Records &shown, const Records &records, bool first,
                                                  const Records &outbox)
{
    Records list;
    if (first) {
        list = records;
        list.append(outbox);
    } else {
        list = shown;
        // The comparison runs against the growing list, so a repeat inside the page is dropped
        // too, and a row already shown is kept instead of its new copy. Shown 9, 7 with a page of
        // 7, 5 gives 9, 7, 5.
        for (const auto &r : records) {
            const qint64 id = r->dId.toLongLong();
            const bool known = std::any_of(list.cbegin(), list.cend(),
                                           [id](const auto &s) { return s->dId.toLongLong() == id; });
            if (!known)
                list.append(r);
        }
    }
    // A row with transfer id 12 stays above a row with transfer id 0, even if the second has the
    // larger discussion id.
    std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) {
        if (a->relateTransportId != b->relateTransportId)
            return a->relateTransportId > b->relateTransportId;
        return a->dId.toLongLong() > b->dId.toLongLong();
    });
    return list;
}

qint64 DiscussListStore::cursor(const Records &rows)
{
    qint64 smallest = 0;
    for (const auto &r : rows) {
        if (r->local)
            continue;
        const qint64 id = r->dId.toLongLong();
        // 0 doubles as the mark for nothing found yet, so the first id is taken whatever its size.
        // Ids 8 and 5 plus a local row give 5.
        if (smallest == 0 || id < smallest)
            smallest = id;
    }
    return smallest;
}
