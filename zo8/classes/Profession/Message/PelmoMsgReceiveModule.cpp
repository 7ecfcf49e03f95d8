/*
 * Pulls the member's waiting messages, offers them to the feature handlers, stores them and
 * acknowledges what was stored. A pull starts on the main thread; its answer is parsed and worked
 * through on one serial queue, while notifications, sounds, badges and requests go back to the
 * main thread. Messages are sorted by send number, grouped by type and walked past the handlers,
 * which may write a group in their own transaction or leave it to store(). The rule throughout is
 * that a send number is acknowledged only after its row was committed. The pull state belongs to
 * the main thread; the handler list sits behind a lock.
 */
#include "PelmoMsgReceiveModule.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/MainTab/PelmoTabBadges.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRResultSet.h"
#include "Foundation/QVRJsonReader.h"
#include "Foundation/QVRPlaySoundUtil.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Core/Controls/BadgeView.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "services/UserNotificationCenter.h"

#include <QDateTime>
#include <QHash>
#include <QUuid>
#include <algorithm>
#include <vector>

// The two sounds are resources of this static library.
static void initSounds()
{
    // Has to expand outside any namespace, hence this free function. Resources in a static library
    // are not registered by themselves.
    Q_INIT_RESOURCE(MessageSounds);
}

namespace {

const QString kTable = QStringLiteral("PelmoMsgReceivedModel");
const QString kChatTypes[] = {QStringLiteral("601"), QStringLiteral("906"), QStringLiteral("908")};

// Runs in place on the main thread, else on it and waits.
void onMainAndWait(const std::function<void()> &block)
{
    // Waiting for the main thread while on it would deadlock, so the block then runs directly. For
    // the same reason the main thread must not wait for the handle queue while a batch is in work
    // there.
    if (isMainThread())
        block();
    else
        dispatchMainSync(block);
}

// Kept and acknowledged, counted nowhere, offered again at the next launch.
void parkRow(PelmoMsgReceivedModel &message)
{
    message.parked = true;
    message.readed = 1;
    message.msgType = 0;
    message.updateType = 0;
    // Keeps the row out of the message-centre time that store() works out.
    message.couldInterMsgCenter = false;
}

bool inOpenChat(const PelmoMsgReceivedModel &message, const QString &openChat)
{
    // An empty id means no chat is open; without this test a message with an empty belongId would
    // match it.
    if (openChat.isEmpty() || message.belongId != openChat)
        return false;
    return std::find(std::begin(kChatTypes), std::end(kChatTypes), message.btype) != std::end(kChatTypes);
}

// Whether any of the messages is of a chat or a discussion.
bool conversationsIn(const PelmoMsgReceiveModule::Messages &messages)
{
    // Lets callers skip the count write when the batch holds no such message; false for an empty
    // list.
    return std::any_of(messages.begin(), messages.end(), [](const PelmoMsgReceiveModule::Message &m) {
        return m->msgType == PelmoMsgGroupData::kChatCategory || m->msgType == PelmoMsgGroupData::kDiscussCategory;
    });
}

}  // namespace

// What one walk over the groups of a batch collects.
struct PelmoMsgReceiveModule::Walk {
    // The updateType bits of what handlers took, joined by OR; postRefresh() sends them out.
    int refreshBits = 0;
    Messages rows;           // taken and parked, in walk order
    QStringList alerts;      // local notifications to raise
    QSet<QString> committed; // send numbers a handler's transaction committed
    QSet<QString> counted;   // conversations a handler's transaction recounted
};

namespace {

// Inserts the rows on the connection's open transaction; answers the send
// numbers of those stored (*all: whether every row was).
QSet<QString> insertRows(QVRDBHelper *db, QVRDatabase *connection, const PelmoMsgReceiveModule::Messages &rows,
                         bool *all = nullptr)
{
    QSet<QString> inserted;
    QVRDBMapper::Records records;
    records.reserve(rows.size());
    for (const auto &row : rows)
        records.append(row);
    // One answer per row in the same order, as the loop below pairs them by index. A failed row
    // does not stop the others, and an empty list counts as all stored.
    const QList<bool> stored = db->insertEachOn(connection, records);
    if (all)
        *all = !stored.contains(false);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (stored.at(i))
            inserted.insert(rows.at(i)->send_no);
        else
            Log::warning(QStringLiteral("received message %1 not stored; left unacknowledged").arg(rows.at(i)->send_no));
    }
    return inserted;
}

// A group's rows as a handler's transaction writes them.
class GroupRows : public PelmoGroupRows {
public:
    GroupRows(QVRDBHelper *db, const QString &member, const PelmoMsgReceiveModule::Messages &group)
        : m_db(db), m_member(member), m_group(group)
    {
    }

    bool storeOn(QVRDatabase *connection) override
    {
        // Set before the checks: once a handler has asked for the writing, walkGroup() must not
        // hand the same rows to store(). Clearing the sets lets a handler call this again for
        // another attempt.
        m_used = true;
        m_written.clear();
        m_counted.clear();
        if (!m_db || !connection)
            return false;
        bool all = false;
        m_written = insertRows(m_db, connection, m_group, &all);
        // The conversations' stored counts go with their messages: no
        // write of their own after the batch.
        if (all)
            m_counted = PelmoMsgGroupData::storeUnreadCounts(connection, m_member, m_group);
        return all;
    }

    void ended(bool committed) override
    {
        // Taken on by the handler even when its transaction failed before
        // the rows' turn.
        m_used = true;
        m_committed = committed;
        if (!committed)
            Log::warning(QStringLiteral("received messages not committed; left unacknowledged"));
    }

    // Whether the handler took the writing of the rows on itself.
    bool used() const { return m_used; }
    // Empty until ended(true): rows written in a transaction that did not commit must not be
    // acknowledged.
    QSet<QString> committed() const { return m_committed ? m_written : QSet<QString>(); }
    QSet<QString> counted() const { return m_committed ? m_counted : QSet<QString>(); }

private:
    QVRDBHelper *m_db;
    QString m_member;
    // Refers to the list in walkGroup(), which outlives this object and must not change until the
    // results are read.
    const PelmoMsgReceiveModule::Messages &m_group;
    bool m_used = false;
    bool m_committed = false;
    QSet<QString> m_written;
    QSet<QString> m_counted;
};

}  // namespace

// The module's outside actions as functions; the two-argument constructor takes others in their
// place. The module runs them all on the main thread, and waits for the result of badgeTotal
// alone.
PelmoMsgReceiveModule::Effects PelmoMsgReceiveModule::platformEffects()
{
    Effects effects;
    effects.localNotification = [](const QString &alert) {
        LocalNotification note;
        note.identifier = QStringLiteral("received-") + QUuid::createUuid().toString(QUuid::Id128);
        note.body = alert;
        note.soundName = QStringLiteral("default");
        note.fireDate = QDateTime::currentDateTime();
        UserNotificationCenter::current()->schedule(note);
    };
    effects.playSound = [](bool openChat) {
        initSounds();
        // Two sounds of our own: a short tick inside the open chat, the
        // longer chime elsewhere. Made once, on the main thread.
        static QVRPlaySoundUtil *inChat =
            QVRPlaySoundUtil::initForPlayingSoundEffectWith(QStringLiteral("message_in_chat.wav")).release();
        // release() gives up ownership, so both players stay for the life of the process.
        static QVRPlaySoundUtil *fresh =
            QVRPlaySoundUtil::initForPlayingSoundEffectWith(QStringLiteral("message_new.wav")).release();
        (openChat ? inChat : fresh)->play();
    };
    effects.updateBadges = [](int total) {
        if (total <= 0)
            PelmoTabBadges::resetBadge();
        else
            PelmoTabBadges::setBadge(total);
    };
    effects.badgeTotal = [] {
        PelmoAppDelegate *app = PelmoAppDelegate::App();
        if (!app)
            return 0;
        auto value = [](BadgeView *badge) { return badge ? badge->badgeValue() : 0; };
        int total = value(app->pelmoBadge());
        // Of these three badges only positive values count: 3 on the first badge and 2, -1 and 4
        // here give 9.
        for (BadgeView *badge : {app->contactBadge(), app->workBadge(), app->settingBadge()}) {
            if (value(badge) > 0)
                total += value(badge);
        }
        return total;
    };
    return effects;
}

PelmoMsgReceiveModule::PelmoMsgReceiveModule(PelmoMainModule *hub) : PelmoMsgReceiveModule(hub, platformEffects()) {}

PelmoMsgReceiveModule::PelmoMsgReceiveModule(PelmoMainModule *hub, Effects effects)
    : m_hub(hub), m_effects(std::move(effects))
{
}

PelmoMsgReceiveModule::~PelmoMsgReceiveModule() = default;

std::shared_ptr<DispatchQueue> PelmoMsgReceiveModule::handleQueue()
{
    // Shared by all instances. Being serial, it lets one batch commit before the next looks up
    // what is stored, so a message that comes in two answers is handled once.
    static const std::shared_ptr<DispatchQueue> queue =
        DispatchQueue::createSerial(QStringLiteral("PelmoMsgReceiveModuleQueue"));
    return queue;
}

// ---- handlers ----

void PelmoMsgReceiveModule::addHandle(const std::shared_ptr<PelmoMessageHandleProtocol> &handle)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The order of registration is the order in which messages are offered. The same handler
    // object is kept once, a null one not at all.
    if (handle && !m_handles.contains(handle))
        m_handles.append(handle);
}

QList<std::shared_ptr<PelmoMessageHandleProtocol>> PelmoMsgReceiveModule::handles() const
{
    // Answers a copy, so the lock is not held while handlers run.
    std::lock_guard<std::mutex> guard(m_lock);
    return m_handles;
}

void PelmoMsgReceiveModule::handlesRegistered()
{
    const QString mid = m_hub ? m_hub->mid() : QStringLiteral("0");
    if (mid == QLatin1String("0"))
        return;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Test and insert share one lock, so a member's parked messages are offered once per
        // module however often registration is reported. Mid "0" stands for no member and returns
        // above.
        if (m_parkedOffered.contains(mid))
            return;
        m_parkedOffered.insert(mid);
    }
    // The weak flag expires with the module; a job that runs later than that does nothing.
    handleQueue()->async([this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.expired())
            offerParked();
    });
}

// ---- pull ----

void PelmoMsgReceiveModule::loadUnreadMsg(const QString &position)
{
    // The pull state has no lock, so it is touched on the main thread alone; calls from elsewhere
    // come back in here.
    if (!isMainThread()) {
        dispatchMainAsync([this, alive = std::weak_ptr<bool>(m_alive), position] {
            if (!alive.expired())
                loadUnreadMsg(position);
        });
        return;
    }
    if (!m_hub || m_hub->mid() == QLatin1String("0"))
        return;
    if (m_hub->operatorLock()) {
        // A contact load holds pulls back: the wake-up waits for its end
        // rather than being lost (a member is woken once per message).
        if (!m_pullAfterLock) {
            m_pullAfterLock = true;
            dispatchAfter(kLockRetryMs, DispatchQueue::mainQueue(), [this, alive = std::weak_ptr<bool>(m_alive)] {
                if (alive.expired())
                    return;
                // Cleared before the new try: if the lock is still held, loadUnreadMsg() can then
                // set the next timer. Calls made meanwhile share this one timer, and the retry
                // carries no position.
                m_pullAfterLock = false;
                loadUnreadMsg(QString());
            });
        }
        return;
    }
    const auto network = m_hub->networkModule();
    if (!network)
        return;
    const QString mid = m_hub->mid();
    const std::shared_ptr<LoginUserData> login = m_hub->loginUser();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // While a pull of the same login runs, a wake-up just leaves a mark, so three wake-ups during
    // one pull lead to one more pull, not three. The login objects are compared, so a new login
    // does not wait for the old one's pull. A pull without an end after kPullLostMs counts as lost
    // and is replaced.
    if (m_pull.number != 0 && login && m_pull.login.lock() == login && now - m_pull.startedAt < kPullLostMs) {
        m_pull.again = true;
        return;
    }
    const qint64 pull = ++m_pulls;
    m_pull = Pull{pull, login, now, false};
    auto param = ServiceParam::param(kPullCode);
    if (!position.isEmpty())
        param->setNextId(position.toLongLong());
    param->setGlobalUnique(true);
    param->put(QStringLiteral("iosDesktopCount"), QString::number(unreadCountAll()));
    // An answer that comes after a logout (or a login as someone else) is
    // not this session's: its messages stay in the inbox, unacknowledged,
    // instead of being stored without a member.
    const std::weak_ptr<bool> alive = m_alive;
    // Each way out of the pull has to run this while the module lives; otherwise wake-ups would
    // just be marked until kPullLostMs has passed. It may be called from another thread, as the
    // end is handed to the main one.
    auto ended = [this, alive, pull] {
        dispatchMainAsync([this, alive, pull] {
            if (!alive.expired())
                pullEnded(pull);
        });
    };
    network->downloadDataFromServer(
        param, nullptr,
        [this, alive, mid, ended](const QVRResponsePtr &response, const QByteArray &) {
            const auto *answer = dynamic_cast<const PelmoResponseModel *>(response.get());
            if (!answer || alive.expired() || !m_hub || m_hub->mid() != mid) {
                ended();
                return;
            }
            const QVariant list = answer->list;
            handleQueue()->async([this, alive, list, mid, ended] {
                if (alive.expired())
                    return;
                // The member is compared again because a logout may fall between the answer and
                // this job. An unreadable list ends the pull here; an empty but valid one still
                // goes through handleMessages(), which runs `ended` once its acknowledgement is
                // answered.
                const auto batch = m_hub && m_hub->mid() == mid ? messagesFromList(list) : std::nullopt;
                if (batch)
                    handleMessages(*batch, ended);
                else
                    ended();
            });
        },
        [ended](const QVRResponsePtr &) { ended(); });
}

void PelmoMsgReceiveModule::pullEnded(qint64 pull)
{
    // The late end of a replaced pull is ignored: when pull 5 has taken over from pull 4, the end
    // of 4 must not clear the state of 5.
    if (m_pull.number != pull)
        return;
    const bool again = m_pull.again;
    // Reset before pulling again, or loadUnreadMsg() would find a pull still running and merely
    // mark it.
    m_pull = Pull{};
    if (again)
        loadUnreadMsg(QString());
}

void PelmoMsgReceiveModule::didReceiveRemoteNotification(const QVariantMap &)
{
    // The payload is not read: a push allows the batch sound and starts a pull.
    if (m_hub)
        m_hub->setIsPlaySound(true);
    loadUnreadMsg(QString());
}

std::optional<PelmoMsgReceiveModule::Messages> PelmoMsgReceiveModule::messagesFromList(const QVariant &list)
{
    if (list.typeId() == QMetaType::QString) {
        // Text is read straight into the records, without maps in between.
        const QString text = list.toString();
        if (text.isEmpty())
            return std::nullopt;
        return QVRJsonModel::objectsFromJsonArray<PelmoMsgReceivedModel>(QStringView(text));
    }
    if (list.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    Messages messages;
    for (const QVariant &element : list.toList()) {
        // An element that is no map is skipped; the rest of the list is still read.
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        auto message = std::make_shared<PelmoMsgReceivedModel>();
        message->initWithDictionary(element.toMap());
        messages.append(message);
    }
    return messages;
}

// ---- one batch ----

PelmoMsgReceiveModule::Messages PelmoMsgReceiveModule::sortedBySendNumber(Messages messages)
{
    // Each number read once.
    std::vector<std::pair<qint64, Message>> keyed;
    keyed.reserve(size_t(messages.size()));
    // std::move is just a cast here: the pointer leaves `message` when the pair is built, after
    // sendNumber() has answered, so the order of the arguments does not matter.
    for (Message &message : messages)
        keyed.emplace_back(message->sendNumber(), std::move(message));
    // Compared as numbers, so 9 comes before 10, which text order would reverse. Equal numbers
    // keep the order in which they arrived.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (qsizetype i = 0; i < messages.size(); ++i)
        messages[i] = std::move(keyed[size_t(i)].second);
    return messages;
}

QList<PelmoMsgReceiveModule::Messages> PelmoMsgReceiveModule::groupedByType(const Messages &sorted)
{
    // Groups stand in the order in which their type first appears, and each keeps the order of its
    // messages. Send numbers 5, 6 and 7 of types 601, 906 and 601 give the groups (5, 7) and (6).
    QList<Messages> groups;
    QHash<QString, qsizetype> index;
    for (const Message &message : sorted) {
        const auto it = index.constFind(message->btype);
        if (it == index.constEnd()) {
            index.insert(message->btype, groups.size());
            groups.append(Messages{message});
        } else {
            groups[*it].append(message);
        }
    }
    return groups;
}

QSet<QString> PelmoMsgReceiveModule::storedSendNumbers(const Messages &messages) const
{
    // Holds primary keys, not bare send numbers, so callers compare with createPrimaryKey().
    // Without a database or a connection it stays empty, and the messages then count as new.
    QSet<QString> stored;
    QVRDBHelper *db = m_hub ? m_hub->dbModule() : nullptr;
    if (!db || messages.isEmpty())
        return stored;
    const QString mid = m_hub->mid();
    for (qsizetype from = 0; from < messages.size(); from += kLookupChunk) {
        const qsizetype count = std::min<qsizetype>(kLookupChunk, messages.size() - from);
        // The member comes first, matching the first mark in the query. One query binds at most
        // kLookupChunk + 1 values, however long the batch is.
        QVariantList values{mid};
        QStringList marks;
        for (qsizetype i = from; i < from + count; ++i) {
            values.append(messages.at(i)->send_no);
            marks.append(QStringLiteral("?"));
        }
        // Keyed by number and local flag: a local line may share a number
        // with a later server message, which must not be taken as stored.
        const QString sql = QStringLiteral("select primaryKey from %1 where userMid=? and send_no in (%2)")
                                .arg(kTable, marks.join(QLatin1Char(',')));
        db->readExecuteDB(
            [&](QVRDatabase *connection) {
                if (!connection)
                    return;
                auto rs = connection->executeQuery(sql, values);
                while (rs && rs->next())
                    stored.insert(rs->stringForColumnIndex(0));
            },
            kTable);
    }
    return stored;
}

void PelmoMsgReceiveModule::walkGroup(const Messages &group, Walk &walk) const
{
    // `open` holds what no handler has taken yet. Each handler may take all of it at once or a run
    // from its front; what is left goes on to the next, and what remains at the end is parked.
    const auto handlers = handles();
    auto taken = [&walk](const Message &message) {
        walk.refreshBits |= message->updateType;
        if (message->warn_type == 1 && !message->alert().isNull())
            walk.alerts.append(message->alert());
    };

    Messages open = group;
    for (const auto &handler : handlers) {
        if (open.isEmpty())
            break;
        GroupRows rows(m_hub ? m_hub->dbModule() : nullptr, m_hub ? m_hub->mid() : QString(), open);
        if (handler->respondsToGroupHandle() && handler->groupHandleWithRows(open, rows)) {
            // The handler took the group but left the writing to this module, so the rows go to
            // store().
            if (!rows.used()) {
                // The last message speaks for the group.
                taken(open.last());
                walk.rows.append(open);
            } else if (const QSet<QString> committed = rows.committed(); !committed.isEmpty()) {
                taken(open.last());
                walk.committed.unite(committed);
                walk.counted.unite(rows.counted());
            }
            // Cleared even when the handler's transaction failed: the group is then neither stored
            // here nor acknowledged, and no later handler sees it.
            open.clear();
            break;
        }
        // One by one until the handler refuses one; what it refused goes on
        // to the later handlers.
        qsizetype index = 0;
        // If a handler takes 1 and 2 of five messages and refuses 3, then 3, 4 and 5 go on, even
        // if it would have taken 4.
        for (; index < open.size(); ++index) {
            if (!handler->handle(open.at(index)))
                break;
            taken(open.at(index));
            walk.rows.append(open.at(index));
        }
        open = open.mid(index);
    }

    for (const Message &message : std::as_const(open)) {
        // Nobody's.
        parkRow(*message);
        walk.rows.append(message);
        Log::info(QStringLiteral("received message %1 of type %2 parked: no handler took it")
                      .arg(message->send_no, message->btype));
    }
}

QSet<QString> PelmoMsgReceiveModule::store(const Messages &rows, const Messages &recount) const
{
    QSet<QString> committed;
    QVRDBHelper *db = m_hub ? m_hub->dbModule() : nullptr;
    if (!db || rows.isEmpty()) {
        // With no rows to write, the counts may still be due, for instance when a handler
        // committed the messages but did not recount their conversation. The empty answer
        // acknowledges nothing.
        storeUnreadCounts(recount);
        return committed;
    }
    // One transaction whose commit is checked: only committed rows may be
    // acknowledged.
    db->executeDB(
        [&](QVRDatabase *connection) {
            if (!connection || !connection->beginTransaction())
                return;
            const QSet<QString> inserted = insertRows(db, connection, rows);
            // The message centre's row is listed by its stored time, which
            // only its messages give: kept with them, so that a long list
            // opens with the row in its place.
            qint64 newestCentre = 0;
            for (const Message &row : rows)
                if (row->couldInterMsgCenter && inserted.contains(row->send_no))
                    newestCentre = std::max(newestCentre, row->gmtCreate.toLongLong());
            // The time only moves forward: with 2000 stored, a newest message of 1500 changes
            // nothing. The column may hold text, and adding 0 makes SQLite compare it as a number.
            if (newestCentre > 0)
                connection->executeUpdate(
                    QStringLiteral("update PelmoMsgGroupData set currentTime=? where userMid=? and dataType=? "
                                   "and (currentTime is null or currentTime='' or currentTime+0<?)"),
                    {QString::number(newestCentre), m_hub->mid(), qint64(PelmoMsgGroupData::kTypeMessageCentre),
                     newestCentre});
            // In the same transaction as the rows, so counts and messages are committed or rolled
            // back together.
            if (conversationsIn(recount))
                PelmoMsgGroupData::storeUnreadCounts(connection, m_hub->mid(), recount);
            if (connection->commit()) {
                // Handed over after the commit alone; if the transaction does not start or commit,
                // the answer is empty and these rows stay unacknowledged.
                committed = inserted;
            } else {
                connection->rollback();
                Log::warning(QStringLiteral("received messages not committed; left unacknowledged"));
            }
        },
        kTable);
    return committed;
}

// Takes one batch from raw messages to acknowledgement and answers the acknowledged send numbers,
// joined by commas. `answered` runs after the server's reply or failure, or soon after when there
// is nothing to acknowledge. Null entries are skipped.
QString PelmoMsgReceiveModule::handleMessages(const Messages &input, std::function<void()> answered)
{
    // A send number that is no number is parked under the server's text,
    // which de-duplicates and acknowledges it; without a text (or with one
    // that would read as a list of numbers) there is nothing to acknowledge.
    Messages batch;
    batch.reserve(input.size());
    for (const Message &message : input) {
        if (!message)
            continue;
        bool number = false;
        message->sendNumber(&number);
        if (!number) {
            // "abc" is parked under that text, while "12,13" is dropped, since the acknowledgement
            // joins its numbers with commas.
            if (message->send_no.trimmed().isEmpty() || message->send_no.contains(QLatin1Char(','))) {
                Log::info(QStringLiteral("received message of type %1 without a usable send number dropped")
                              .arg(message->btype));
                continue;
            }
            Log::info(QStringLiteral("received message of type %1 with an unreadable send number parked")
                          .arg(message->btype));
            parkRow(*message);
        }
        if (message->cutLongTexts())
            Log::info(QStringLiteral("received message %1: a text over %2 characters cut")
                          .arg(message->send_no)
                          .arg(PelmoMsgReceivedModel::kTextLimit));
        if (Log::debugEnabled())
            Log::debug(QStringLiteral("\x1b[fg196,160,0;[---receive_msg:%1]\x1b[;").arg(Log::redact(message->toString())));
        batch.append(message);
    }

    const QSet<QString> storedBefore = storedSendNumbers(batch);
    Messages fresh;
    Messages parkedNow;
    bool wantsSound = false;
    QSet<QString> seen;
    for (const Message &message : std::as_const(batch)) {
        const QString key = message->createPrimaryKey();
        // A message that is already stored, or comes twice in this batch, is not handled again. It
        // stays in `batch`, so that the acknowledgement below still considers it.
        if (storedBefore.contains(key) || seen.contains(key))
            continue;
        seen.insert(key);
        if (message->voiceType == 1)
            wantsSound = true;
        // store() reads this as a number for the message centre's time, where empty text would
        // count as 0.
        if (message->gmtCreate.isEmpty())
            message->gmtCreate = QString::number(QDateTime::currentMSecsSinceEpoch());
        if (message->parked)
            parkedNow.append(message);
        else
            fresh.append(message);
    }

    Walk walk;
    for (const Messages &group : groupedByType(sortedBySendNumber(fresh)))
        walkGroup(group, walk);
    // Messages with an unreadable send number skip the handlers in this batch and are just stored.
    walk.rows.append(parkedNow);
    // Conversations a handler recounted with its committed messages are
    // left out, unless a message of theirs is stored here.
    Messages recount;
    for (const Message &message : std::as_const(fresh)) {
        // If a handler committed message A and recounted its chat, A is left out. A message B of
        // the same chat that store() writes is not in the committed set, so the chat is counted
        // again.
        if (!walk.committed.contains(message->send_no)
            || !walk.counted.contains(PelmoMsgGroupData::unreadCountKey(message->msgType, message->belongId)))
            recount.append(message);
    }
    const QSet<QString> committed = store(walk.rows, recount) + walk.committed;

    // Stored rows only: before this batch, or committed just now.
    QStringList acknowledged;
    for (const Message &message : std::as_const(batch)) {
        if (message->local)
            continue;
        // Two kinds of key: the committed set holds send numbers, the earlier lookup primary keys.
        // Local lines are passed over above, as they may share a number with a server message.
        if (committed.contains(message->send_no)
            || (!storedBefore.isEmpty() && storedBefore.contains(message->createPrimaryKey())))
            acknowledged.append(message->send_no);
    }
    const QString sendNos = acknowledged.join(QLatin1Char(','));

    if (m_effects.localNotification) {
        for (const QString &alert : std::as_const(walk.alerts)) {
            // Captures copies instead of the module, so no check for its end is needed.
            dispatchMainAsync([effect = m_effects.localNotification, alert] { effect(alert); });
        }
    }
    if (wantsSound && m_hub && m_hub->isPlaySound())
        playBatchSound(batch);

    // Waits until the main thread has posted, so the refresh goes out before the acknowledgement
    // and the badge update are queued there.
    postRefresh(walk.refreshBits);
    if (!sendNos.isEmpty())
        sendAcknowledgement(kAcknowledgeCode, sendNos, std::move(answered));
    else if (answered)
        dispatchMainAsync(std::move(answered));
    afterBatchBadges();
    return sendNos;
}

// Gives parked messages another pass through the handlers and answers how many were stored. It
// raises no alert and plays no sound, and posts a refresh only if something was stored.
int PelmoMsgReceiveModule::offerParked()
{
    QVRDBHelper *db = m_hub ? m_hub->dbModule() : nullptr;
    if (!db)
        return 0;
    Messages parked = db->search<PelmoMsgReceivedModel>(
        QVRDBWhere(QStringLiteral("userMid=? and parked=?"), {m_hub->mid(), 1}), QString(), 0, 10000);
    if (parked.isEmpty())
        return 0;
    for (const Message &message : std::as_const(parked)) {
        // Just these two fields go back; the others that parkRow() cleared keep their values
        // unless a handler sets them.
        message->parked = false;
        message->readed = 0;
    }
    Walk walk;
    for (const Messages &group : groupedByType(sortedBySendNumber(parked)))
        walkGroup(group, walk);
    Messages taken;
    for (const Message &row : std::as_const(walk.rows)) {
        // walkGroup() sets the flag again on what nobody took, so the flag tells the two apart.
        if (!row->parked)
            taken.append(row);
    }
    // Those still refused are stored as they were.
    const int stored = int(store(taken).size() + walk.committed.size());
    if (stored > 0)
        postRefresh(walk.refreshBits);
    return stored;
}

void PelmoMsgReceiveModule::playBatchSound(const Messages &batch) const
{
    const QString openChat = m_hub ? m_hub->isChat() : QString();
    bool inChat = false;
    bool elsewhere = false;
    for (const Message &message : batch) {
        if (inOpenChat(*message, openChat))
            inChat = true;
        else
            elsewhere = true;
    }
    if (!m_effects.playSound)
        return;
    // The tick needs every message of the batch to be in the open chat: two from it and one from
    // elsewhere play the chime. With no chat open, all count as elsewhere.
    const bool chatSound = inChat && !elsewhere;
    dispatchMainAsync([effect = m_effects.playSound, chatSound] { effect(chatSound); });
}

void PelmoMsgReceiveModule::storeUnreadCounts(const Messages &messages) const
{
    QVRDBHelper *db = m_hub ? m_hub->dbModule() : nullptr;
    // Checked before the database is asked for, so a list without chat or discussion messages
    // costs no write.
    if (!db || !conversationsIn(messages))
        return;
    const QString mid = m_hub->mid();
    db->executeDB([&](QVRDatabase *connection) { PelmoMsgGroupData::storeUnreadCounts(connection, mid, messages); },
                  QStringLiteral("PelmoMsgGroupData"));
}

void PelmoMsgReceiveModule::postRefresh(int bits) const
{
    onMainAndWait([bits] {
        NotificationCenter::defaultCenter().post(PelmoMainModule::kViewControllerUpdateNotification, qint64(bits));
    });
}

void PelmoMsgReceiveModule::sendAcknowledgement(int code, const QString &sendNos, std::function<void()> answered) const
{
    const auto network = m_hub ? m_hub->networkModule() : nullptr;
    if (!network) {
        // Runs even without a network module, or the pull waiting for it would not end.
        if (answered)
            dispatchMainAsync(std::move(answered));
        return;
    }
    // Requests are built and queued on the main thread; the rows are
    // committed already.
    dispatchMainAsync([network, code, sendNos, answered = std::move(answered)] {
        auto param = ServiceParam::param(code);
        param->put(QStringLiteral("sendNos"), sendNos);
        QVRCompleteBlock done;
        QVRFailedBlock failed;
        // Success and failure alike end the wait. After a failure the rows stay stored, so if the
        // server sends them again they are recognised and not handled twice.
        if (answered) {
            done = [answered](const QVRResponsePtr &) { answered(); };
            failed = [answered](const QVRResponsePtr &) { answered(); };
        }
        // Both on the queue of ordinary requests: the next page waits for
        // this acknowledgement, and on the upload queue it would wait behind
        // every upload and read report queued before it, one at a time.
        network->baseNetworkTask(param, done, failed);
    });
}

void PelmoMsgReceiveModule::afterBatchBadges() const
{
    // Counted on the main thread when the job runs, after the refresh posted by the same caller.
    // The module itself is used here, hence the flag.
    dispatchMainAsync([this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.expired() && m_effects.updateBadges)
            m_effects.updateBadges(unreadCountAll());
    });
}

int PelmoMsgReceiveModule::unreadCountAll() const
{
    if (!m_effects.badgeTotal)
        return 0;
    int total = 0;
    // The reference capture holds because the call waits for the block to finish.
    onMainAndWait([&] { total = m_effects.badgeTotal(); });
    return total;
}

// ---- marking read ----

void PelmoMsgReceiveModule::readMessagesForWhere(const QVRDBWhere &where)
{
    QVRDBHelper *db = m_hub ? m_hub->dbModule() : nullptr;
    // Without a database the list is empty; the refresh and the badge update still follow. At most
    // 10000 messages are marked per call.
    readMessages(db ? db->search<PelmoMsgReceivedModel>(where, QString(), 0, 10000) : Messages());
}

void PelmoMsgReceiveModule::readMessages(const Messages &found)
{
    QVRDBHelper *db = m_hub ? m_hub->dbModule() : nullptr;
    QStringList sendNos;
    if (db) {
        // Marks the whole list, voice messages included; the loop below merely keeps those out of
        // the report to the server.
        PelmoMsgReceivedModel::markRead(db, found);
        for (const Message &message : found) {
            if (message->msgType == PelmoMsgReceivedModel::kCategoryChat) {
                // Voice messages are reported read when they are played.
                const QVRJsonModelPtr talk = message->object();
                // A chat message whose object cannot be read is not taken for a voice message and
                // is reported.
                if (talk && talk->valueForKey(QStringLiteral("type")).toString() == QLatin1String("2"))
                    continue;
            }
            sendNos.append(message->send_no);
        }
    }
    sendAcknowledgement(kReadCode, sendNos.join(QLatin1Char(',')));
    // Does not wait for the server's reply: the rows are already marked in the local database.
    postRefresh(kAllRefreshBits);
    afterBatchBadges();
}
