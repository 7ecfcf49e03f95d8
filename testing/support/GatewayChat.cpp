/*
 * Runs one-to-one chat over one mutex-guarded State that holds the stored rows, mute states,
 * opened envelopes and remembered answers. A send and a delayed auto-reply both go through
 * deliverLocked, which queues the message into the partner's inbox and appends the row; paging,
 * withdrawal and deletion then work on those rows. The handlers and the reply threads share
 * ownership of State, so it can outlive the GatewayChat object, whose destructor clears the inbox
 * pointer they test under the lock. Call install() once, after the world is loaded, and
 * restoreState() after it, because seeding appends to the rows that a restore replaces.
 */
#include "GatewayChat.h"

#include <algorithm>

#include "FakeGateway.h"
#include "GatewayMessages.h"
#include "GatewayRequest.h"
#include "GatewayResponse.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <chrono>
#include <mutex>
#include <thread>

// Held by shared_ptr in the GatewayChat object, in the request handlers and in the detached reply
// threads. After construction its fields are read and written under the mutex.
struct GatewayChat::State {
    mutable std::mutex mutex;
    GatewayMessages *messages = nullptr;  // null once the gateway side is gone
    // Counts separately from the send number: the inbox's queue gives out "sendNo" for live
    // messages, while this counter gives "msgId" to seeded and live rows alike.
    qint64 nextMsgId = 1;
    // Every message: {"msgId", "sendNo", "from", "to", and the dictionary form}.
    QList<QJsonObject> rows;
    QStringList autoReplyMembers;
    // Seconds, fractions allowed; the reply thread turns them into milliseconds, so 1.5 waits 1500
    // ms.
    double autoReplyAfter = 3;
    QString autoReplyText;
    // Mute state per "member|friend": 1 alerts on, 2 muted; absent is on.
    QHash<QString, int> reminds;
    // Request 941 as received.
    QList<QJsonObject> openedEnvelopes;
    // The answer of every 601 that carried the sender's message id, by
    // "sender|globalMsgId": a repeat gets it again and is delivered no more.
    QHash<QString, QJsonObject> answered;

    // Milliseconds since the epoch as decimal text, the form in which times stand in rows and
    // answers.
    static QString now() { return QString::number(QDateTime::currentMSecsSinceEpoch()); }

    // Under the lock: stores and delivers; answers the send number.
    qint64 deliverLocked(const QString &from, const QString &to, QJsonObject dict)
    {
        // Names are seen from the receiver: for a message from A to B, "friend_id" is A and
        // "me_id" is B. Request 610 swaps them for history pages.
        dict.insert(QStringLiteral("friend_id"), from);
        dict.insert(QStringLiteral("me_id"), to);
        // The type is compared as text. A JSON number 0 reads as an empty string here and gets the
        // placeholder instead of the content.
        const QString text = dict.value(QStringLiteral("type")).toString() == QLatin1String("0")
            ? dict.value(QStringLiteral("content")).toString()
            : QStringLiteral("[消息]");
        // The dictionary is queued before the lines below extend it, so the delivered copy lacks
        // the number that queue() is just handing out.
        const qint64 sendNo = messages->queue(to, {{"btype", 601},
                                                   {"warn_type", 1},
                                                   {"voiceType", 1},
                                                   {"warn_content", text},
                                                   {"belongId", from},
                                                   {"content", dict}});
        // These inserts overwrite fields of the same name that the client may have put in its
        // dictionary, so a row's number, sender and receiver come from the gateway.
        dict.insert(QStringLiteral("sendNo"), QString::number(sendNo));
        dict.insert(QStringLiteral("msgId"), QString::number(nextMsgId++));
        dict.insert(QStringLiteral("from"), from);
        dict.insert(QStringLiteral("to"), to);
        rows.append(dict);
        return sendNo;
    }

    // Matches either direction, so between(row, A, B) and between(row, B, A) give the same result.
    static bool between(const QJsonObject &row, const QString &a, const QString &b)
    {
        const QString from = row.value(QStringLiteral("from")).toString();
        const QString to = row.value(QStringLiteral("to")).toString();
        return (from == a && to == b) || (from == b && to == a);
    }
};

GatewayChat::GatewayChat(FakeGateway &gateway, GatewayMessages &messages)
    : m_gateway(gateway), m_state(std::make_shared<State>())
{
    // Not owned: the inbox must live at least until this object's destructor has cleared the
    // pointer.
    m_state->messages = &messages;
}

GatewayChat::~GatewayChat()
{
    // Taking the lock lets a delivery under way finish first; a handler or reply thread that gets
    // the lock later finds null and delivers nothing.
    std::lock_guard lock(m_state->mutex);
    m_state->messages = nullptr;
}

// Returns copies in the order the rows were stored, so the caller may read them without the lock.
QList<QJsonObject> GatewayChat::conversation(const QString &a, const QString &b) const
{
    std::lock_guard lock(m_state->mutex);
    QList<QJsonObject> out;
    for (const QJsonObject &row : std::as_const(m_state->rows)) {
        if (State::between(row, a, b))
            out.append(row);
    }
    return out;
}

void GatewayChat::install()
{
    // The handlers capture this pointer rather than the object, so a request that arrives after
    // the object is gone still finds a valid State.
    const auto state = m_state;
    const QJsonObject chat = m_gateway.world().value(QStringLiteral("chat")).toObject();
    {
        std::lock_guard lock(state->mutex);
        const QJsonObject reply = chat.value(QStringLiteral("autoReply")).toObject();
        // Going through QVariant accepts member ids written in the world as numbers or as strings.
        for (const QJsonValue &v : reply.value(QStringLiteral("members")).toArray())
            state->autoReplyMembers.append(v.toVariant().toString());
        state->autoReplyAfter = reply.value(QStringLiteral("afterSeconds")).toDouble(3);
        // A missing text stays empty, which turns auto-replies off in the 601 handler.
        state->autoReplyText = reply.value(QStringLiteral("text")).toString();
        // The seeded history is the server's record only: nothing is queued.
        // Its send numbers lie below the inbox's, oldest first; the archive
        // is older than the history.
        QList<QJsonObject> seeds;
        // The archive goes into the seed list before the history, which gives it the lower send
        // numbers and the earlier times.
        const QJsonObject archive = m_gateway.world().value(QStringLiteral("chatArchive")).toObject();
        for (const QJsonValue &v : archive.value(QStringLiteral("conversations")).toArray()) {
            const QJsonObject c = v.toObject();
            const QString a = c.value(QStringLiteral("a")).toVariant().toString();
            const QString b = c.value(QStringLiteral("b")).toVariant().toString();
            const QString text = c.value(QStringLiteral("text")).toString();
            const int count = c.value(QStringLiteral("count")).toInt();
            // Odd messages run from a to b and even ones back; the running number replaces the %1
            // in the text. A count of 3 gives a to b, b to a, a to b.
            for (int i = 1; i <= count; ++i)
                seeds.append({{"from", i % 2 ? a : b}, {"to", i % 2 ? b : a}, {"type", "0"}, {"content", text.arg(i)}});
        }
        for (const QJsonValue &v : chat.value(QStringLiteral("history")).toArray())
            seeds.append(v.toObject());
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (qsizetype i = 0; i < seeds.size(); ++i) {
            const QJsonObject &h = seeds.at(i);
            // Counts back from now by position: of three seeds the first is dated 30 minutes ago,
            // the second 20 and the last 10.
            const QString when = QString::number(now - (seeds.size() - i) * kSeedSpacingMs);
            QJsonObject row{{"from", h.value(QStringLiteral("from")).toVariant().toString()},
                            {"to", h.value(QStringLiteral("to")).toVariant().toString()},
                            {"friend_id", h.value(QStringLiteral("from")).toVariant().toString()},
                            {"me_id", h.value(QStringLiteral("to")).toVariant().toString()},
                            {"type", h.value(QStringLiteral("type")).toVariant().toString()},
                            {"content", h.value(QStringLiteral("content")).toString()},
                            {"sendTime", when},
                            {"time", when},
                            {"sendNo", QString::number(i + 1)},
                            {"msgId", QString::number(state->nextMsgId++)}};
            state->rows.append(row);
        }
    }

    m_gateway.on(601, [state](const GatewayRequest &r) {
        const QString from = r.value(QStringLiteral("mid"));
        const QString to = r.value(QStringLiteral("toMan"));
        // The content parameter is itself JSON text and must hold an object; plain text or an
        // array is refused below.
        const QJsonDocument doc = QJsonDocument::fromJson(r.value(QStringLiteral("content")).toUtf8());
        if (from.isEmpty() || to.isEmpty() || !doc.isObject())
            return QJsonObject{{"ret", -1}, {"msg", "消息格式错误"}};
        QJsonObject dict = doc.object();
        const QString sendTime = State::now();
        // The gateway's clock replaces a time sent by the client, and the same value goes into the
        // answer, so both sides show the same time.
        dict.insert(QStringLiteral("sendTime"), sendTime);
        const QString globalMsgId = dict.value(QStringLiteral("globalMsgId")).toString();
        // The sender is part of the key, so two members who happen to use the same message id do
        // not suppress each other's messages.
        const QString sentKey = from + QLatin1Char('|') + globalMsgId;
        QJsonObject answer;
        bool reply = false;
        double after = 0;
        QString replyText;
        {
            std::lock_guard lock(state->mutex);
            if (!state->messages)
                return QJsonObject{{"ret", -1}, {"msg", "stopped"}};
            if (!globalMsgId.isEmpty()) {
                // Lookup, delivery and remembering happen under one lock, so two copies of a send
                // arriving together cannot both be delivered. Returning here also skips the
                // auto-reply.
                if (const auto it = state->answered.constFind(sentKey); it != state->answered.cend())
                    return *it;
            }
            const qint64 sendNo = state->deliverLocked(from, to, dict);
            answer = QJsonObject{{"ret", 0},
                                 {"object", QJsonObject{{"sendNo", QString::number(sendNo)}, {"sendTime", sendTime}}}};
            if (!globalMsgId.isEmpty())
                state->answered.insert(sentKey, answer);
            // The canned reply is stored through deliverLocked and does not come back through this
            // handler, so two members who are both listed do not answer each other without end.
            reply = state->autoReplyMembers.contains(to) && dict.value(QStringLiteral("type")).toString() == "0"
                && !state->autoReplyText.isEmpty();
            after = state->autoReplyAfter;
            replyText = state->autoReplyText;
        }
        if (reply) {
            // A separate thread does the waiting, so the sender has his answer at once. It holds
            // its own reference to State and takes the lock only after the sleep.
            std::thread([state, from, to, after, replyText] {
                std::this_thread::sleep_for(std::chrono::milliseconds(qint64(after * 1000)));
                std::lock_guard lock(state->mutex);
                // The chat object may have been destroyed during the sleep.
                if (!state->messages)
                    return;
                state->deliverLocked(to, from,
                                     {{"type", "0"}, {"content", replyText}, {"sendTime", State::now()},
                                      {"time", State::now()}});
            }).detach();
        }
        return answer;
    });

    m_gateway.on(603, [state](const GatewayRequest &r) {
        const QString from = r.value(QStringLiteral("mid"));
        const QString to = r.value(QStringLiteral("toMan"));
        const QString content = r.value(QStringLiteral("content"));
        // A read report is passed on but not stored as a row, so it does not show up in the 610
        // pages.
        std::lock_guard lock(state->mutex);
        if (from.isEmpty() || to.isEmpty() || content.isEmpty() || !state->messages)
            return QJsonObject{{"ret", -1}, {"msg", "参数错误"}};
        state->messages->queue(to, {{"btype", 603}, {"warn_type", 0}, {"belongId", from}, {"content", content}});
        return QJsonObject{{"ret", 0}};
    });

    m_gateway.on(608, [state](const GatewayRequest &r) {
        const QString me = r.value(QStringLiteral("mid"));
        const QString friendMid = r.value(QStringLiteral("fromMid"));
        if (me.isEmpty() || friendMid.isEmpty())
            return QJsonObject{{"ret", -1}, {"msg", "参数错误"}};
        std::lock_guard lock(state->mutex);
        // The key has a direction: "12|34" is what 12 set about 34, and "34|12" is a separate
        // entry.
        const int remind = state->reminds.value(me + QLatin1Char('|') + friendMid, 1);
        return QJsonObject{{"ret", 0}, {"object", QJsonObject{{"friendId", friendMid}, {"remind", remind}}}};
    });

    m_gateway.on(609, [state](const GatewayRequest &r) {
        const QString me = r.value(QStringLiteral("mid"));
        const QString friendMid = r.value(QStringLiteral("fromMid"));
        const QString remind = r.value(QStringLiteral("remind"));
        // Just the texts "1" and "2" pass, so the toInt() below cannot fail.
        if (me.isEmpty() || friendMid.isEmpty() || (remind != QLatin1String("1") && remind != QLatin1String("2")))
            return QJsonObject{{"ret", -1}, {"msg", "参数错误"}};
        std::lock_guard lock(state->mutex);
        state->reminds.insert(me + QLatin1Char('|') + friendMid, remind.toInt());
        return QJsonObject{{"ret", 0}};
    });

    m_gateway.on(612, [state](const GatewayRequest &r) {
        const QString from = r.value(QStringLiteral("mid"));
        // Empty parts are dropped: "5,,7," asks for 5 and 7.
        const QStringList sendNos = r.value(QStringLiteral("sendNos")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        std::lock_guard lock(state->mutex);
        if (!state->messages)
            return QJsonObject{{"ret", -1}, {"msg", "stopped"}};
        int withdrawn = 0;
        for (QJsonObject &row : state->rows) {
            // Only the sender withdraws his own messages.
            if (row.value(QStringLiteral("from")).toString() != from
                || !sendNos.contains(row.value(QStringLiteral("sendNo")).toString()))
                continue;
            ++withdrawn;
            // Copied before the row is overwritten, so the partner's withdrawal message still
            // carries the original content and its "sendNo".
            QJsonObject dict = row;
            dict.insert(QStringLiteral("me_id"), from);
            state->messages->queue(row.value(QStringLiteral("to")).toString(),
                                   {{"btype", 612}, {"warn_type", 0}, {"belongId", from}, {"content", dict}});
            // The row stays in place with its send number and just changes text and type, so
            // paging positions do not shift.
            row.insert(QStringLiteral("content"), QStringLiteral("撤回了一条消息"));
            row.insert(QStringLiteral("type"), QStringLiteral("10"));
        }
        // One withdrawn message is enough for success; numbers in the list that are not the
        // sender's are passed over.
        if (!withdrawn)
            return QJsonObject{{"ret", -1}, {"msg", "消息不存在或不能撤回"}};
        return QJsonObject{{"ret", 0}};
    });

    // Pages by send number: prevId gives the newest page below it, nextId
    // the oldest page above it.
    m_gateway.on(610, [state](const GatewayRequest &r) {
        const QString me = r.value(QStringLiteral("mid"));
        const QString other = r.value(QStringLiteral("toMan"));
        // A missing or unreadable bound reads as 0, which below means no bound.
        const qint64 prevId = r.value(QStringLiteral("prevId")).toLongLong();
        const qint64 nextId = r.value(QStringLiteral("nextId")).toLongLong();
        // A search: the pair's messages holding the keyword, one page of at
        // most the asked size (100 at most).
        const QString keyword = r.value(QStringLiteral("keyword"));
        // Used for keyword searches alone. A missing size reads as 0 and is raised to 1, so such a
        // search returns just the newest match.
        const int searchSize = std::clamp(r.value(QStringLiteral("size")).toInt(), 1, 100);
        QList<QJsonObject> matching;
        {
            std::lock_guard lock(state->mutex);
            for (const QJsonObject &row : std::as_const(state->rows)) {
                const qint64 no = row.value(QStringLiteral("sendNo")).toString().toLongLong();
                // Both bounds are exclusive and may be combined: prevId 50 with nextId 40 leaves
                // 41 to 49.
                if (!State::between(row, me, other) || (prevId > 0 && no >= prevId) || (nextId > 0 && no <= nextId))
                    continue;
                // A withdrawn message holds the placeholder text by now, so its original words are
                // no longer found.
                if (!keyword.isEmpty() && !row.value(QStringLiteral("content")).toString().contains(keyword, Qt::CaseInsensitive))
                    continue;
                matching.append(row);
            }
        }
        // Sorted by number, not by text, where "100" would come before "20". The cuts below rely
        // on this order: with messages 1 to 50, prevId 41 leaves 1 to 40 and keeps the tail 21 to
        // 40, while nextId 10 leaves 11 to 50 and keeps the front 11 to 30.
        std::stable_sort(matching.begin(), matching.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a.value(QStringLiteral("sendNo")).toString().toLongLong()
                < b.value(QStringLiteral("sendNo")).toString().toLongLong();
        });
        if (!keyword.isEmpty() && matching.size() > searchSize)
            matching = matching.mid(matching.size() - searchSize);
        // Older pages take the newest rows below prevId.
        if (nextId <= 0 && matching.size() > kPageSize)
            matching = matching.mid(matching.size() - kPageSize);
        else
            matching = matching.mid(0, kPageSize);
        QJsonArray list;
        // Works on copies, because the stored rows must keep the receiver's view that
        // deliverLocked gave them.
        for (QJsonObject row : std::as_const(matching)) {
            // History form: me_id is the sender.
            row.insert(QStringLiteral("me_id"), row.value(QStringLiteral("from")));
            row.insert(QStringLiteral("friend_id"), row.value(QStringLiteral("to")));
            list.append(row);
        }
        // The total is the length of this page, not of the whole conversation.
        return QJsonObject{{"ret", 0}, {"list", list}, {"total", list.size()}};
    });

    m_gateway.on(611, [state](const GatewayRequest &r) {
        const QString me = r.value(QStringLiteral("mid"));
        const QString sendNo = r.value(QStringLiteral("sendNo"));
        if (me.isEmpty() || sendNo.isEmpty())
            return QJsonObject{{"ret", -1}, {"msg", "参数错误"}};
        std::lock_guard lock(state->mutex);
        // Both members share one row, so a deletion by either of them removes it from the other's
        // pages too.
        const auto removed = state->rows.removeIf([&](const QJsonObject &row) {
            return row.value(QStringLiteral("sendNo")).toString() == sendNo
                && (row.value(QStringLiteral("from")).toString() == me || row.value(QStringLiteral("to")).toString() == me);
        });
        if (!removed)
            return QJsonObject{{"ret", -1}, {"msg", "消息不存在"}};
        return QJsonObject{{"ret", 0}};
    });

    // An opened envelope: recorded only; the client must name the sender.
    m_gateway.on(941, [state](const GatewayRequest &r) {
        QJsonObject opened;
        for (const char *key : {"mid", "coId", "issuedMid", "getMid", "type", "universal"})
            opened.insert(QLatin1String(key), r.value(QLatin1String(key)));
        // A member can report just an envelope he opened himself; a refused request records
        // nothing.
        if (opened.value(QStringLiteral("issuedMid")).toString().isEmpty()
            || opened.value(QStringLiteral("getMid")).toString() != opened.value(QStringLiteral("mid")).toString())
            return QJsonObject{{"ret", -1}, {"msg", "参数错误"}};
        std::lock_guard lock(state->mutex);
        state->openedEnvelopes.append(opened);
        return QJsonObject{{"ret", 0}};
    });
}

QList<QJsonObject> GatewayChat::openedEnvelopes() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->openedEnvelopes;
}

QJsonObject GatewayChat::saveState() const
{
    // The auto-reply settings are left out, since install() reads them from the world again.
    std::lock_guard lock(m_state->mutex);
    QJsonArray rows;
    for (const QJsonObject &row : std::as_const(m_state->rows))
        rows.append(row);
    QJsonObject reminds;
    for (auto it = m_state->reminds.cbegin(); it != m_state->reminds.cend(); ++it)
        reminds.insert(it.key(), it.value());
    // What was answered by message id outlives a restart, as the rows do: a
    // resend after it is still a repeat.
    QJsonObject answered;
    for (auto it = m_state->answered.cbegin(); it != m_state->answered.cend(); ++it)
        answered.insert(it.key(), it.value());
    return QJsonObject{{QStringLiteral("nextMsgId"), QString::number(m_state->nextMsgId)},
                       {QStringLiteral("rows"), rows},
                       {QStringLiteral("reminds"), reminds},
                       {QStringLiteral("answered"), answered}};
}

void GatewayChat::restoreState(const QJsonObject &state)
{
    std::lock_guard lock(m_state->mutex);
    // Saved rows replace the seeded ones, which they already include; appending them would double
    // the history. A state without a "rows" array keeps the seeds.
    if (state.value(QStringLiteral("rows")).isArray()) {
        m_state->rows.clear();
        for (const QJsonValue &row : state.value(QStringLiteral("rows")).toArray())
            m_state->rows.append(row.toObject());
    }
    // Taking the larger value keeps ids already given to seeds from being reused: with 6 here and
    // 20 saved, counting goes on at 20. A missing value reads as 0 and changes nothing.
    m_state->nextMsgId = std::max(m_state->nextMsgId, state.value(QStringLiteral("nextMsgId")).toString().toLongLong());
    const QJsonObject reminds = state.value(QStringLiteral("reminds")).toObject();
    for (auto it = reminds.begin(); it != reminds.end(); ++it)
        m_state->reminds.insert(it.key(), it.value().toInt());
    const QJsonObject answered = state.value(QStringLiteral("answered")).toObject();
    for (auto it = answered.begin(); it != answered.end(); ++it)
        m_state->answered.insert(it.key(), it.value().toObject());
}
