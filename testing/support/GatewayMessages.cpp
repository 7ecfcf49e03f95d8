/*
 * Keeps an inbox per member and wakes his client when something lands in it. Messages enter
 * through queue(), the local "queue" route or a timeline entry that falls due, and all pass
 * through queueLocked(), which numbers them and raises the member's wake count. The client holds a
 * "wake" poll until that count changes, pulls a page with 371 and removes it with 372. All of this
 * lives in one State under one mutex; waiters are notified after it is released, because their
 * conditions take it too.
 */
#include "GatewayMessages.h"

#include "FakeGateway.h"
#include "GatewayEnvelope.h"
#include "GatewayRequest.h"
#include "GatewayResponse.h"
#include "GatewayValues.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <algorithm>
#include <mutex>

struct GatewayMessages::State {
    std::mutex mutex;
    // Shared by all inboxes, so a send number is unique across members, not just within one inbox.
    qint64 nextSendNo = 100001;
    // Wake counts, one per member, as a push server wakes only the member a
    // message is for. Counted from the start of this run, so that a client
    // polling with the count of an earlier run never finds it equal to ours
    // by chance.
    const qint64 firstGeneration = QDateTime::currentMSecsSinceEpoch();
    QHash<QString, qint64> generations;
    QHash<QString, QList<QJsonObject>> inboxes;  // member -> waiting messages, oldest first
    QHash<QString, QStringList> reads;           // member -> send numbers reported read
    QList<QJsonObject> timeline;                 // entries not yet delivered
    QHash<QString, qint64> armedAt;              // member -> first pull of this run (ms)
    // Runs inside releaseDueLocked() with the mutex held, so a filter must not call a
    // GatewayMessages method that locks, such as queue() or inbox(): the mutex is not recursive
    // and the call would hang.
    GatewayMessages::EntryFilter timelineFilter;

    // Under the lock.
    qint64 queueLocked(const QString &to, const QJsonObject &message)
    {
        QJsonObject row;
        const qint64 sendNo = nextSendNo++;
        row.insert(QStringLiteral("send_no"), QString::number(sendNo));
        row.insert(QStringLiteral("btype"), message.value(QStringLiteral("btype")).toVariant().toString());
        const QJsonValue content = message.value(QStringLiteral("content"));
        // The row carries content as text: an object is packed into compact JSON, so {"a": 1}
        // travels as the string {"a":1}, while a plain string or number goes through as its own
        // text.
        row.insert(QStringLiteral("content"),
                   content.isObject() ? QString::fromUtf8(QJsonDocument(content.toObject()).toJson(QJsonDocument::Compact))
                                      : content.toVariant().toString());
        row.insert(QStringLiteral("warn_type"), message.value(QStringLiteral("warn_type")).toVariant().toInt());
        row.insert(QStringLiteral("voiceType"), message.value(QStringLiteral("voiceType")).toVariant().toInt());
        // These fields are copied only when the message has them, so a reader can tell a missing
        // field from an empty one. warn_type and voiceType above are written in any case, as 0
        // when missing.
        for (const char *key : {"warn_content", "coId", "belongId", "bt", "bId", "mid"}) {
            const QString name = QString::fromLatin1(key);
            if (message.contains(name))
                row.insert(name, message.value(name).toVariant().toString());
        }
        if (message.contains(QStringLiteral("msgType")))
            row.insert(QStringLiteral("msgType"), message.value(QStringLiteral("msgType")).toVariant().toInt());
        const QString created = message.value(QStringLiteral("gmtCreate")).toVariant().toString();
        row.insert(QStringLiteral("gmtCreate"),
                   created.isEmpty() ? QString::number(QDateTime::currentMSecsSinceEpoch()) : created);
        inboxes[to].append(row);
        // Raises the count only. The caller must call notifyWaiters() once it has let go of the
        // mutex, or a held poll notices the message only when its wait runs out.
        wakeLocked(to);
        return sendNo;
    }

    qint64 generationLocked(const QString &mid) const { return generations.value(mid, firstGeneration); }

    void wakeLocked(const QString &mid)
    {
        // A member without an entry counts from firstGeneration, so his first wake stores
        // firstGeneration + 1 and differs from what an earlier poll was told.
        generations.insert(mid, generationLocked(mid) + 1);
    }

    // Moves the timeline entries that are due into the inboxes; true when any
    // moved. "{base}" in an entry stands for the gateway's own address.
    bool releaseDueLocked(qint64 now, QString base)
    {
        // Entries write "{base}/path", so a trailing slash on the address would be doubled.
        if (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        bool released = false;
        // Entries go out in list order, not by due time: if two are due in the same pass, the one
        // listed first gets the lower send number.
        for (auto it = timeline.begin(); it != timeline.end();) {
            const qint64 due = dueOf(*it);
            if (due >= 0 && due <= now) {
                // Replacing in the serialized entry reaches strings at any depth. The stored entry
                // keeps "{base}" until it is released, so one restored from a saved state takes
                // the address of the new run.
                const QString text = QString::fromUtf8(QJsonDocument(*it).toJson(QJsonDocument::Compact));
                const QJsonObject entry =
                    QJsonDocument::fromJson(QString(text).replace(QStringLiteral("{base}"), base).toUtf8()).object();
                // A filter answers nothing for an entry the server would
                // not send any more.
                const QJsonObject message = timelineFilter ? timelineFilter(entry) : entry;
                if (!message.isEmpty())
                    queueLocked(entry.value(QStringLiteral("to")).toVariant().toString(), message);
                // The entry goes even when the filter answered nothing, so each entry is offered
                // once. The member is taken from the entry, not from the filtered message, which
                // need not have "to".
                it = timeline.erase(it);
                released = true;
            } else {
                ++it;
            }
        }
        return released;
    }

    // -1 while the entry's member has not pulled yet.
    qint64 dueOf(const QJsonObject &entry) const
    {
        const QString to = entry.value(QStringLiteral("to")).toVariant().toString();
        if (!armedAt.contains(to))
            return -1;
        // Delays count from the member's first 371 pull: armed at 5000 ms, an entry with
        // afterSeconds 1.5 is due at 6500. A missing afterSeconds makes it due at that pull
        // itself.
        return armedAt.value(to) + qint64(entry.value(QStringLiteral("afterSeconds")).toDouble() * 1000);
    }

    qint64 nextDueLocked() const
    {
        // Covers the entries of all members, as whichever poll wakes first releases them for
        // everyone. Entries of members who have not pulled yet do not count, and -1 means there is
        // nothing to wait for.
        qint64 next = -1;
        for (const QJsonObject &entry : timeline) {
            const qint64 due = dueOf(entry);
            if (due >= 0 && (next < 0 || due < next))
                next = due;
        }
        return next;
    }
};

namespace {

QJsonObject messagesOk()
{
    return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("msg"), QString()}};
}

// Wake polls are signed as service requests from this code on are.
constexpr int kSessionCodeFloor = 300;

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

}  // namespace

GatewayMessages::GatewayMessages(FakeGateway &gateway) : m_gateway(gateway), m_state(std::make_shared<State>()) {}

GatewayMessages::~GatewayMessages() = default;

// Loads the timeline afresh from the world, so addTimeline() and restoreState() belong after it:
// entries added before are dropped here, and restored ones would be replaced by the full list. The
// handlers share ownership of the state but hold the gateway by plain pointer.
void GatewayMessages::install()
{
    FakeGateway *gw = &m_gateway;
    std::shared_ptr<State> state = m_state;
    {
        std::lock_guard lock(state->mutex);
        state->timeline.clear();
        for (const QJsonValue &entry : gw->world().value(QStringLiteral("timeline")).toArray()) {
            if (entry.isObject())
                state->timeline.append(entry.toObject());
        }
    }

    gw->on(371, [gw, state](const GatewayRequest &r) {
        const QString mid = r.value(QStringLiteral("mid"));
        QJsonArray list;
        bool released = false;
        {
            std::lock_guard lock(state->mutex);
            // Only the first pull arms the member; later ones must not push his remaining entries
            // back. Arming comes before the release, so that entries without a delay are already
            // in this answer.
            if (!state->armedAt.contains(mid))
                state->armedAt.insert(mid, now());
            released = state->releaseDueLocked(now(), gw->baseUrl());
            const QList<QJsonObject> waiting = state->inboxes.value(mid);
            // The page is copied, not taken: the messages stay in the inbox until 372 names them,
            // so a lost answer is simply pulled again.
            for (qsizetype i = 0; i < waiting.size() && i < kPageSize; ++i)
                list.append(waiting.at(i));
        }
        // The release may have filled other members' inboxes too, and their held polls must hear
        // of it.
        if (released)
            gw->notifyWaiters();
        QJsonObject answer = messagesOk();
        answer.insert(QStringLiteral("list"), list);
        answer.insert(QStringLiteral("total"), list.size());
        return answer;
    });
    gw->on(372, [gw, state](const GatewayRequest &r) {
        const QStringList sendNos = r.value(QStringLiteral("sendNos")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        bool more = false;
        {
            std::lock_guard lock(state->mutex);
            QList<QJsonObject> &waiting = state->inboxes[r.value(QStringLiteral("mid"))];
            const qsizetype before = waiting.size();
            waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                         [&](const QJsonObject &m) {
                                             return sendNos.contains(m.value(QStringLiteral("send_no")).toString());
                                         }),
                          waiting.end());
            // A page taken while more wait: the client is woken again for
            // the next one, as a push server does, instead of leaving the
            // rest until something new arrives.
            more = waiting.size() < before && !waiting.isEmpty();
            if (more)
                state->wakeLocked(r.value(QStringLiteral("mid")));
        }
        if (more)
            gw->notifyWaiters();
        return messagesOk();
    });
    gw->on(373, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        // Reports are appended as they come, so a number reported twice is listed twice.
        state->reads[r.value(QStringLiteral("mid"))].append(
            r.value(QStringLiteral("sendNos")).split(QLatin1Char(','), Qt::SkipEmptyParts));
        return messagesOk();
    });

    gw->onLocal(QStringLiteral("queue"), [gw, state](const GatewayRequest &r) {
        QJsonObject message;
        const QJsonDocument body = QJsonDocument::fromJson(r.body);
        // Takes a JSON object as body, or else the request's pairs, in which case each value is
        // text; queueLocked() converts both kinds.
        if (body.isObject()) {
            message = body.object();
        } else {
            for (auto it = r.pairs.begin(); it != r.pairs.end(); ++it)
                message.insert(it.key(), it.value());
        }
        const QString to = message.value(QStringLiteral("to")).toVariant().toString();
        if (to.isEmpty() || message.value(QStringLiteral("btype")).toVariant().toString().isEmpty()) {
            return GatewayResponse::json(
                QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), QStringLiteral("to and btype are required")}},
                400);
        }
        qint64 sendNo = 0;
        {
            std::lock_guard lock(state->mutex);
            sendNo = state->queueLocked(to, message);
        }
        gw->notifyWaiters();
        QJsonObject answer = messagesOk();
        answer.insert(QStringLiteral("send_no"), QString::number(sendNo));
        return GatewayResponse::json(answer);
    });

    gw->onLocal(QStringLiteral("wake"), [gw, state](const GatewayRequest &r) {
        // Only the member himself may learn when he has something new: the
        // poll holds his member id and is signed with his session key, as his
        // service requests are.
        const QString mid = r.value(QStringLiteral("mid"));
        // The text is rebuilt here with "after" first and both values percent-encoded, for example
        // "after=5&mid=10002". The client has to sign exactly this form, or the poll is refused.
        const QString signedText = QStringLiteral("after=%1&mid=%2")
                                       .arg(QString::fromLatin1(QUrl::toPercentEncoding(r.value(QStringLiteral("after")))),
                                            QString::fromLatin1(QUrl::toPercentEncoding(mid)));
        const QString key = mid.isEmpty() ? QString() : gw->sessionKey(mid);
        if (key.isEmpty()
            || r.value(QStringLiteral("sign")) != GatewayEnvelope::signature(signedText, kSessionCodeFloor, key)) {
            return GatewayResponse::json(
                QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), QStringLiteral("no session for the wake-up")}},
                401);
        }
        bool number = false;
        qint64 after = r.value(QStringLiteral("after")).toLongLong(&number);
        // No count is ever -1, as counts start at a clock time in milliseconds, so a missing or
        // unreadable number is answered at once with the current count.
        if (!number)
            after = -1;
        const qint64 deadline = now() + kWakeHoldMs;
        auto generation = [&] {
            std::lock_guard lock(state->mutex);
            return state->generationLocked(mid);
        };
        bool held = false;
        // Only news for a member with nothing waiting is let settle: one in
        // the middle of a pull is answered at once for his next page.
        bool idle = false;
        {
            // Read before the loop, as the news that ends the wait fills the inbox itself and
            // would make each member look busy.
            std::lock_guard lock(state->mutex);
            idle = state->inboxes.value(mid).isEmpty();
        }
        // Each pass releases what is due, then compares counts, then looks at the deadline, so an
        // entry falling due just at the deadline is still reported. A stopping gateway ends the
        // loop and the poll is answered with the count as it stands.
        while (!gw->isStopping()) {
            qint64 next = -1;
            bool released = false;
            {
                std::lock_guard lock(state->mutex);
                released = state->releaseDueLocked(now(), gw->baseUrl());
                next = state->nextDueLocked();
            }
            if (released)
                gw->notifyWaiters();
            // A number other than ours comes from before a restart: answer
            // at once, so that the client follows our count.
            if (generation() != after) {
                // News for a poll that waited: what follows it closely (the
                // read reports of one page, sent one request at a time)
                // joins this answer, so that a burst wakes the member once.
                if (held && idle)
                    gw->waitFor(kWakeSettleMs, [] { return false; });
                break;
            }
            if (now() >= deadline)
                break;
            // Sleeps until the next timeline entry or the deadline, whichever is earlier: with an
            // entry due in 3 s and 20 s left, it waits 3 s and the next pass releases the entry.
            // The lower bound of 1 ms covers a moment that has passed since it was computed.
            const qint64 until = next >= 0 ? std::min(next, deadline) : deadline;
            gw->waitFor(int(std::max<qint64>(1, until - now())), [&] {
                std::lock_guard lock(state->mutex);
                return state->generationLocked(mid) != after;
            });
            held = true;
        }
        // After a hold without news this is the number the client sent, so it can poll again with
        // it unchanged.
        return GatewayResponse::json(QJsonObject{{QStringLiteral("generation"), generation()}});
    });
}

qint64 GatewayMessages::queue(const QString &to, const QJsonObject &message)
{
    qint64 sendNo = 0;
    {
        std::lock_guard lock(m_state->mutex);
        sendNo = m_state->queueLocked(to, message);
    }
    m_gateway.notifyWaiters();
    return sendNo;
}

QStringList GatewayMessages::inbox(const QString &mid) const
{
    std::lock_guard lock(m_state->mutex);
    QStringList out;
    for (const QJsonObject &m : m_state->inboxes.value(mid))
        out.append(m.value(QStringLiteral("send_no")).toString());
    return out;
}

QStringList GatewayMessages::readReports(const QString &mid) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->reads.value(mid);
}

void GatewayMessages::setTimelineFilter(EntryFilter filter)
{
    std::lock_guard lock(m_state->mutex);
    m_state->timelineFilter = std::move(filter);
}

// Filters form a chain: the newest looks for its key first and hands entries without it to the one
// before, and an entry no one claims is sent as it is. After following "a" and then "b", an entry
// with "a" passes b's filter and is applied by a's. A later setTimelineFilter() replaces the whole
// chain. The old filter is read and the new one set under separate locks, so calls must not
// overlap. apply runs with the mutex held.
void GatewayMessages::followTimelineEvents(const QString &eventKey, EventApply apply)
{
    const EntryFilter before = timelineFilter();
    setTimelineFilter([eventKey, apply = std::move(apply), before](const QJsonObject &entry) {
        if (!entry.contains(eventKey))
            return before ? before(entry) : entry;
        const QString to = GatewayValues::text(entry.value("to"));
        return GatewayValues::firstMessageTo(to, apply(entry.value(eventKey).toObject(), to));
    });
}

GatewayMessages::EntryFilter GatewayMessages::timelineFilter() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->timelineFilter;
}

// Does not wake held polls; they take the new entries into account on their next pass.
void GatewayMessages::addTimeline(const QList<QJsonObject> &entries)
{
    std::lock_guard lock(m_state->mutex);
    m_state->timeline.append(entries);
}

qint64 GatewayMessages::wakeGeneration(const QString &mid) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->generationLocked(mid);
}

// Wake counts and first-pull times are left out: a new run counts from its own start, and the
// delays of the remaining entries begin again at each member's first pull.
QJsonObject GatewayMessages::saveState() const
{
    std::lock_guard lock(m_state->mutex);
    QJsonObject inboxes;
    for (auto it = m_state->inboxes.cbegin(); it != m_state->inboxes.cend(); ++it) {
        QJsonArray rows;
        for (const QJsonObject &row : it.value())
            rows.append(row);
        inboxes.insert(it.key(), rows);
    }
    QJsonObject reads;
    for (auto it = m_state->reads.cbegin(); it != m_state->reads.cend(); ++it)
        reads.insert(it.key(), QJsonArray::fromStringList(it.value()));
    QJsonArray timeline;
    for (const QJsonObject &entry : std::as_const(m_state->timeline))
        timeline.append(entry);
    // Written as text, which is how restoreState() reads it back; a JSON number there would be
    // read as 0 and leave the counter alone.
    return QJsonObject{{QStringLiteral("nextSendNo"), QString::number(m_state->nextSendNo)},
                       {QStringLiteral("inboxes"), inboxes},
                       {QStringLiteral("reads"), reads},
                       {QStringLiteral("timeline"), timeline}};
}

void GatewayMessages::restoreState(const QJsonObject &state)
{
    std::lock_guard lock(m_state->mutex);
    // Send numbers never go back: the client knows a message by its number.
    m_state->nextSendNo = std::max(m_state->nextSendNo, state.value(QStringLiteral("nextSendNo")).toString().toLongLong());
    // Inboxes and read reports are replaced even when the saved state lacks them, which leaves
    // them empty.
    m_state->inboxes.clear();
    const QJsonObject inboxes = state.value(QStringLiteral("inboxes")).toObject();
    for (auto it = inboxes.begin(); it != inboxes.end(); ++it) {
        QList<QJsonObject> rows;
        for (const QJsonValue &row : it.value().toArray())
            rows.append(row.toObject());
        m_state->inboxes.insert(it.key(), rows);
    }
    m_state->reads.clear();
    const QJsonObject reads = state.value(QStringLiteral("reads")).toObject();
    for (auto it = reads.begin(); it != reads.end(); ++it)
        m_state->reads.insert(it.key(), it.value().toVariant().toStringList());
    // Delivered timeline entries stay delivered.
    if (state.value(QStringLiteral("timeline")).isArray()) {
        m_state->timeline.clear();
        for (const QJsonValue &entry : state.value(QStringLiteral("timeline")).toArray())
            m_state->timeline.append(entry.toObject());
    }
}
