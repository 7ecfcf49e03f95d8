/*
 * Stores the rows of the conversation list and turns each row's kind into conditions over the
 * received messages. Inserts and updates raise the stale-count flag before the base class writes;
 * a successful insert then registers the object as the live one and announces it on the main
 * thread, in that order. The filter methods share one builder, so counting, listing and marking
 * agree on which messages belong to a row. The batch recount counts from the message table and
 * writes straight to the stored rows, so the messages must be stored before it runs.
 */
#include "PelmoMsgGroupData.h"

#include "ConversationDiscussion.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRResultSet.h"
#include "PelmoMsgReceivedModel.h"
#include "PelmoMsgRemindProtocol.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Storage/PelmoRecordStore.h"
#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"

#include <QSet>

#include <algorithm>
#include <charconv>

QVR_MODEL_DEFINE(PelmoMsgGroupData)

PELMO_DATABASE_TABLE(PelmoMsgGroupData)

PelmoMsgGroupData::PelmoMsgGroupData() = default;
PelmoMsgGroupData::~PelmoMsgGroupData() = default;
// A copy shares the mute record and the discussion with its source, since both are held by shared
// pointer; a change inside either shows through both rows.
PelmoMsgGroupData::PelmoMsgGroupData(const PelmoMsgGroupData &other) = default;
PelmoMsgGroupData &PelmoMsgGroupData::operator=(const PelmoMsgGroupData &other) = default;

// The key is built from the fields as they stand, so friendId or entityId and dataType must be set
// before the row is stored. A null id is written out as text: a task row of member 7 without an
// entityId gives "7+(null)+2", while an empty but non-null id gives "7++2".
QString PelmoMsgGroupData::createPrimaryKey() const
{
    const QString middle = dataType == kTypeChat ? friendId : entityId;
    return userMid() + QLatin1Char('+') + (middle.isNull() ? QStringLiteral("(null)") : middle) + QLatin1Char('+')
        + QString::number(dataType);
}

bool PelmoMsgGroupData::couldInsertToDb(const QString &name) const
{
    // remindData and entity are not properties; nothing else to exclude.
    return BaseData::couldInsertToDb(name);
}

// ---- storing ----

void PelmoMsgGroupData::postAdded()
{
    const auto self = std::dynamic_pointer_cast<PelmoMsgGroupData>(weak_from_this().lock());
    // A row that no shared pointer owns cannot be handed to the lists, so nothing is posted for
    // it.
    if (!self)
        return;
    // The row travels as a pointer to QVRJsonModel; an observer has to take that type out of the
    // variant and cast down from it.
    postOnMain(kAddNotification, QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(self)));
}

void PelmoMsgGroupData::postOnMain(const QString &name, const QVariant &object)
{
    // Off the main thread the caller is blocked until the observers have run, so it must not hold
    // a lock that the main thread may want meanwhile.
    const auto post = [name, object] { NotificationCenter::defaultCenter().post(name, object); };
    if (isMainThread())
        post();
    else
        dispatchMainSync(post);
}

bool PelmoMsgGroupData::inserToStorage()
{
    // Raised before the base class runs, so that what it writes already carries the flag. It stays
    // raised when the insert fails.
    shouldCalculateAgain = true;
    const bool ok = BaseData::inserToStorage();
    // The list takes the row in only when it is really stored, and it takes
    // this very object: later look-ups must hand it out, or their writes
    // (a new message, a forward) never reach the row the list shows.
    if (ok) {
        // Registered before the announcement: an observer that looks the row up while it handles
        // the notification must get this object.
        if (const auto self = std::dynamic_pointer_cast<PelmoMsgGroupData>(weak_from_this().lock()))
            PelmoRecordStore::keepLive(self);
        postAdded();
    }
    return ok;
}

void PelmoMsgGroupData::inserToStorageAsync(Completion complete)
{
    shouldCalculateAgain = true;
    // The completion holds the row, so it lives until the write is done even when the caller lets
    // go of it. For a row without a shared owner this is null, and only the caller's completion
    // runs.
    const auto self = std::dynamic_pointer_cast<PelmoMsgGroupData>(weak_from_this().lock());
    BaseData::inserToStorageAsync([self, complete](bool ok) {
        if (ok && self) {
            PelmoRecordStore::keepLive(self);
            self->postAdded();
        }
        // Runs on failure too, and after a success only once the add notification has been
        // delivered.
        if (complete)
            complete(ok);
    });
}

bool PelmoMsgGroupData::updateToStorage()
{
    shouldCalculateAgain = true;
    return BaseData::updateToStorage();
}

void PelmoMsgGroupData::updateToStorageAsync(Completion complete)
{
    shouldCalculateAgain = true;
    BaseData::updateToStorageAsync(std::move(complete));
}

// ---- filters ----

namespace {

enum class Filter { Unread, All, Read };

QVRDBWhere where(const QString &member, const QString &condition, QVariantList values)
{
    // The member fills the first placeholder, so the condition's own values must follow in the
    // order of its question marks.
    values.prepend(member);
    return QVRDBWhere(QStringLiteral("userMid=? and ") + condition, values);
}

}  // namespace

// Builds the condition for one row. An unread filter for a chat with partner p becomes "userMid=?
// and readed=0 and warn_type=1 and msgType=? and belongId=?" with the member, 13 and p bound.
// Kinds without messages, such as invitations, give none.
static std::optional<QVRDBWhere> filterFor(const PelmoMsgGroupData &row, Filter filter)
{
    const QString member = PelmoMainModuleProtocol::currentMid();
    const bool unread = filter == Filter::Unread;
    const QString alerting = unread ? QStringLiteral("readed=0 and warn_type=1 and ") : QStringLiteral("warn_type=1 and ");
    const auto categories = [&](const QVariantList &types) {
        QStringList marks;
        // One placeholder for each category: 25 to 28 give "msgType in (?,?,?,?)".
        for (qsizetype i = 0; i < types.size(); ++i)
            marks.append(QStringLiteral("?"));
        return where(member, alerting + QStringLiteral("msgType in (%1)").arg(marks.join(QLatin1Char(','))), types);
    };
    const auto conversation = [&](int category, const QString &id) -> std::optional<QVRDBWhere> {
        // The shared prefix says nothing about read messages, so this case spells out readed=1
        // itself; with the prefix alone unread messages would match too.
        if (filter == Filter::Read)
            return where(member, QStringLiteral("warn_type=1 and readed=1 and msgType=? and belongId=?"), {category, id});
        return where(member, alerting + QStringLiteral("msgType=? and belongId=?"), {category, id});
    };
    // Past this point the read filter of a summary row would come out the same as its filter for
    // all messages, so those kinds are turned away here.
    if (filter == Filter::Read && row.dataType != PelmoMsgGroupData::kTypeChat
        && row.dataType != PelmoMsgGroupData::kTypeDiscuss)
        return std::nullopt;
    switch (row.dataType) {
    case PelmoMsgGroupData::kTypeChat:
        return conversation(PelmoMsgGroupData::kChatCategory, row.friendId);
    case PelmoMsgGroupData::kTypeDiscuss:
        return conversation(PelmoMsgGroupData::kDiscussCategory, row.entityId);
    case PelmoMsgGroupData::kTypeTask:
        return categories({3, 4});
    case PelmoMsgGroupData::kTypeProject:
        return categories({7, 8});
    case PelmoMsgGroupData::kTypeCostProject:
        return categories({9, 10});
    case PelmoMsgGroupData::kTypeNotice:
        return categories({12});
    case PelmoMsgGroupData::kTypeMessageCentre:
        // Chosen by the message's own flag instead of its category, so messages of different
        // categories can meet in this row.
        return where(member, alerting + QStringLiteral("couldInterMsgCenter=?"), {1});
    case PelmoMsgGroupData::kTypeCRM:
        return categories({23, 24});
    case PelmoMsgGroupData::kTypeApproval:
        return categories({25, 26, 27, 28});
    case PelmoMsgGroupData::kTypeAttendance:
        // Counted by message type, listed by category.
        if (unread)
            return where(member, alerting + QStringLiteral("btype in (?,?)"), {QStringLiteral("2130"), QStringLiteral("2131")});
        return categories({29, 31});
    case PelmoMsgGroupData::kTypeWallet:
        // Wallet messages are looked for with warn_type=0, which the shared prefix would rule out,
        // so the condition is put together here.
        return where(member,
                     (unread ? QStringLiteral("readed=0 and warn_type=0 and ") : QStringLiteral("warn_type=0 and "))
                         + QStringLiteral("msgType=?"),
                     {33});
    default:
        return std::nullopt;
    }
}

std::optional<QVRDBWhere> PelmoMsgGroupData::_unreadWhereForDataType() const
{
    return filterFor(*this, Filter::Unread);
}

std::optional<QVRDBWhere> PelmoMsgGroupData::whereForDataType() const
{
    return filterFor(*this, Filter::All);
}

std::optional<QVRDBWhere> PelmoMsgGroupData::_unreadNotWhereForDataType() const
{
    return filterFor(*this, Filter::Read);
}

QString PelmoMsgGroupData::unreadCountKey(int category, const QString &id)
{
    // Asked for every message of a pull: one allocation.
    char digits[12];
    // Twelve characters hold any int, the longest being eleven with its sign, so the conversion
    // cannot run out of room.
    const auto written = std::to_chars(digits, digits + sizeof digits, category);
    const qsizetype n = written.ptr - digits;
    // The buffer starts uninitialized; the digits, the colon and the id must fill it exactly.
    // Category 13 and id "p7" give "13:p7", five characters.
    QString key(n + 1 + id.size(), Qt::Uninitialized);
    QChar *out = key.data();
    for (qsizetype i = 0; i < n; ++i)
        out[i] = QLatin1Char(digits[i]);
    out[n] = u':';
    std::copy(id.cbegin(), id.cend(), out + n + 1);
    return key;
}

QSet<QString> PelmoMsgGroupData::storeUnreadCounts(QVRDatabase *connection, const QString &member,
                                                   const QList<std::shared_ptr<PelmoMsgReceivedModel>> &messages)
{
    // Holds only conversations whose row was really written; one that is missing from the answer
    // still needs its row made or counted by the caller. Row objects in memory are not touched
    // here.
    QSet<QString> counted;
    if (!connection)
        return counted;
    // Ties each message category to the row kind and to the column that holds the conversation's
    // id. The column name goes into the SQL text, so it must stay a fixed literal.
    const struct {
        int category;
        quint64 kind;
        const char *idColumn;
    } conversations[] = {{kChatCategory, kTypeChat, "friendId"}, {kDiscussCategory, kTypeDiscuss, "entityId"}};
    for (const auto &c : conversations) {
        // A set, so a conversation with many messages in the batch is counted and written once.
        QSet<QString> ids;
        for (const auto &message : messages)
            if (message && message->msgType == c.category && !message->belongId.isEmpty())
                ids.insert(message->belongId);
        if (ids.isEmpty())
            continue;
        // One grouped count over the batch's conversations (a single range
        // of the unread index each), then one keyed write per row there is:
        // a conversation listed later is counted by whoever lists it.
        QVariantList values{member, c.category};
        QStringList marks;
        for (const QString &id : std::as_const(ids)) {
            values.append(id);
            marks.append(QStringLiteral("?"));
        }
        QHash<QString, int> unread;
        auto rs = connection->executeQuery(
            QStringLiteral("select belongId, count(*) from PelmoMsgReceivedModel where userMid=? and readed=0 and "
                           "warn_type=1 and msgType=? and belongId in (%1) group by belongId")
                .arg(marks.join(QLatin1Char(','))),
            values);
        while (rs && rs->next())
            unread.insert(rs->stringForColumnIndex(0), rs->intForColumnIndex(1));
        // The finished query is let go before the same connection is used for the updates.
        rs.reset();
        const QString update = QStringLiteral("update PelmoMsgGroupData set unReadCount=? where userMid=? and "
                                              "dataType=? and %1=?")
                                   .arg(QString::fromLatin1(c.idColumn));
        for (const QString &id : std::as_const(ids)) {
            // A conversation with nothing unread has no group in the result, so value() gives 0
            // and the row is reset. The update also matches no row when none is stored, which
            // changes() tells apart.
            if (connection->executeUpdate(update, {unread.value(id), member, c.kind, id}) && connection->changes() > 0)
                counted.insert(unreadCountKey(c.category, id));
        }
    }
    return counted;
}

// Must keep the same conditions as the unread filter and storeUnreadCounts, or the grouped and the
// single counts drift apart. Ids without unread messages are absent from the result.
QString PelmoMsgGroupData::unreadCountsByConversationSql()
{
    // The unread filter of a chat or discussion row without its id, counted
    // per id.
    return QStringLiteral("select belongId, count(*) from PelmoMsgReceivedModel where userMid=? and readed=0 and "
                          "warn_type=1 and msgType=? group by belongId");
}
