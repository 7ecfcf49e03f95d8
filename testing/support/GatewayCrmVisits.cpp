/*
 * Keeps the visit and talk records of the clients, answers the requests that list, show, delete,
 * reply to and like them, and tells the members concerned. Methods that change a record take a
 * copy of the clients first, change the records under one mutex while collecting messages in an
 * Outbox, and queue those once the lock is released. install() seeds the records, registers the
 * handlers and starts a worker thread. A member's first message pull puts the world's schedule on
 * the "due" list, and the worker plays each event through runScheduled() and act().
 */
#include "GatewayCrmVisits.h"

#include "GatewayNames.h"

#include "FakeGateway.h"
#include "GatewayCrm.h"
#include "GatewayMessages.h"
#include "GatewayRegions.h"
#include "GatewayResponse.h"
#include "GatewayValues.h"
#include "SourceTree.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

QJsonObject visitFailure(const QString &msg)
{
    return GatewayValues::failure(msg);
}

struct ShippedPlace {
    QString name, addr;
    double lat = 0, lon = 0;
};

// Reads the places that seeded visits may be set at. The address is city, district, street and
// number joined without separators. A file that can't be opened gives an empty list, and install()
// then leaves the client's own address on the record.
QList<ShippedPlace> visitPlaces()
{
    QFile file(sourceFile(QStringLiteral("platform/services/resources/places.json")));
    QList<ShippedPlace> out;
    if (!file.open(QIODevice::ReadOnly))
        return out;
    for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).object().value("places").toArray()) {
        const QJsonObject o = value.toObject();
        out.append(ShippedPlace{o.value("name").toString(),
                                o.value("city").toString() + o.value("district").toString() + o.value("street").toString()
                                    + o.value("number").toString(),
                                o.value("lat").toDouble(), o.value("lon").toDouble()});
    }
    return out;
}

// Empty parts are skipped, so "12,,15" gives two members and an empty "mids" gives none instead of
// one member with an empty id.
QStringList followersOf(const QJsonObject &client)
{
    return client.value("mids").toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
}

}  // namespace

// Handlers and the worker hold this through a shared pointer. The mutex guards the fields; calls
// to GatewayCrm and GatewayMessages are made without holding it.
struct GatewayCrmVisits::State {
    // One scheduled event for one member: "at" is in milliseconds since the epoch, and the event
    // carries the member's id as "member".
    struct Due {
        qint64 at = 0;
        QJsonObject event;
    };
    using Outbox = QList<QPair<QString, QJsonObject>>;

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::thread worker;
    bool stopping = false;

    QString coId;
    GatewayNames names;  // member id -> name
    QMap<QString, int> roles;       // member id -> role
    // Keyed by id, and ids only grow, so the order of the map is the order of creation.
    // recordIds() and runScheduled() rely on that to find the newest.
    QMap<qint64, QJsonObject> records;
    qint64 nextId = kFirstId;
    qint64 nextReplyId = kFirstReplyId;
    QList<QJsonObject> schedule;
    // Members whose schedule has already been put on the "due" list; it is saved and restored so
    // that a restart doesn't play it again.
    QSet<QString> pulled;
    QList<Due> due;

    // An id without a name stands for itself, so a notice never starts with an empty name.
    QString nameOf(const QString &mid) const { return names.value(mid, mid); }

    // Expects the lock to be held. The writer and roles from 3 up see a record even when its
    // client is gone; other members must follow the client. An id without a role reads as role 0.
    bool sees(const QString &mid, const QJsonObject &record, const QList<QJsonObject> &clients) const
    {
        if (record.value("mid").toString() == mid || roles.value(mid) >= 3)
            return true;
        // JSON values compare by type as well as content. This matches because records store the
        // client's own "customerId" value, not a text made from it.
        for (const QJsonObject &c : clients)
            if (c.value("customerId") == record.value("customerId"))
                return followersOf(c).contains(mid);
        return false;
    }

    // The members told of a change: the client's followers, the writer and
    // the managers, whose record lists show it too.
    QStringList concerned(const QJsonObject &record, const QList<QJsonObject> &clients, const QString &actor) const
    {
        // Expects the lock to be held. With followers A and B, writer A and manager M, a change
        // made by A goes to B and M.
        QStringList out;
        for (const QJsonObject &c : clients)
            if (c.value("customerId") == record.value("customerId"))
                out = followersOf(c);
        const QString writer = record.value("mid").toString();
        if (!out.contains(writer))
            out.append(writer);
        for (auto it = roles.cbegin(); it != roles.cend(); ++it)
            if (it.value() >= 3 && !out.contains(it.key()))
                out.append(it.key());
        // Done last, because the actor may have come in as follower, writer or manager. An empty
        // actor removes nobody, which runScheduled() uses to get the full list.
        out.removeAll(actor);
        return out;
    }

    // Only collects: each member gets an entry of his own in "out", and the caller queues them
    // after giving up the lock.
    static void tell(Outbox &out, const QStringList &to, const QString &btype, const QJsonObject &content,
                     const QString &warn, const QString &coId, int warnType = 1)
    {
        for (const QString &mid : to)
            out.append({mid, QJsonObject{{"btype", btype},
                                         {"content", content},
                                         {"warn_type", warnType},
                                         {"warn_content", warn},
                                         {"coId", coId}}});
    }

    // The caller holds the lock and queues "out" afterwards. "record" and "deleteDraft" are
    // handled first because they need no existing record; the other actions share the lookup by
    // "msgId" below them.
    QJsonObject actLocked(const QJsonObject &event, const QList<QJsonObject> &clients, Outbox &out)
    {
        const QString from = GatewayValues::text(event.value("from"));
        const QString action = event.value("action").toString();
        if (!names.contains(from))
            return visitFailure(QStringLiteral("成员不在本企业"));
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (action == QLatin1String("record")) {
            const QString content = event.value("content").toString().trimmed();
            if (content.isEmpty())
                return visitFailure(QStringLiteral("请填写记录内容"));
            QJsonObject client;
            for (const QJsonObject &c : clients)
                if (c.value("customerId").toString() == GatewayValues::text(event.value("customerId")))
                    client = c;
            if (client.isEmpty())
                return visitFailure(QStringLiteral("客户不存在"));
            // Anything but "2" counts as a visit, "1".
            const QString type = event.value("type").toString() == QLatin1String("2") ? QStringLiteral("2")
                                                                                    : QStringLiteral("1");
            // Taken only after the checks, so a refused event uses up no id.
            const qint64 id = nextId++;
            // The record takes over the client's present status and place, as the event brings
            // none of its own.
            QJsonObject record{{"msgId", QString::number(id)},
                               {"mid", from},
                               {"coId", coId},
                               {"customerId", client.value("customerId")},
                               {"customerName", client.value("customerName")},
                               {"busiStatus", client.value("busiStatus")},
                               {"type", type},
                               {"content", content},
                               {"recordDate", QString::number(now)},
                               {"gmtCreate", QString::number(now)},
                               {"gmtModify", QString::number(now)},
                               {"addr", client.value("addr")},
                               {"adName", client.value("adName")},
                               {"px", client.value("px")},
                               {"py", client.value("py")},
                               {"source", "1"},
                               {"files", QJsonArray()},
                               {"praiseList", QJsonArray()},
                               {"replyList", QJsonArray()},
                               {"replyCnt", "0"}};
            records.insert(id, record);
            tell(out, concerned(record, clients, from), QStringLiteral("1508"), record,
                 nameOf(from) + (type == QLatin1String("2") ? QStringLiteral("提交了沟通记录：") : QStringLiteral("提交了拜访记录："))
                     + client.value("customerName").toString(),
                 coId);
            return QJsonObject{{"ret", 0}, {"msgId", QString::number(id)}};
        }
        if (action == QLatin1String("deleteDraft")) {
            const QString to = GatewayValues::text(event.value("to"));
            const QString draft = GatewayValues::text(event.value("msgId"));
            if (!names.contains(to) || draft.isEmpty())
                return visitFailure(QStringLiteral("草稿不存在"));
            // No draft is kept or looked up here: the event only sends the notice to "to", with
            // warn type 0 and no warning text.
            tell(out, {to}, QStringLiteral("1533"),
                 QJsonObject{{"msgId", draft}, {"id", draft}, {"draftId", GatewayValues::text(event.value("draftId"))}},
                 QString(), coId, 0);
            return QJsonObject{{"ret", 0}};
        }
        const qint64 id = GatewayValues::text(event.value("msgId")).toLongLong();
        auto it = records.find(id);
        // A record the member may not see gets the same answer as one that doesn't exist.
        if (it == records.end() || !sees(from, *it, clients))
            return visitFailure(QStringLiteral("记录不存在或已被删除"));
        // A reference into the map, so the inserts below change the stored record itself.
        QJsonObject &record = *it;
        if (action == QLatin1String("reply")) {
            const QString content = event.value("content").toString().trimmed();
            if (content.isEmpty())
                return visitFailure(QStringLiteral("请输入回复内容"));
            const QString replyId = QString::number(nextReplyId++);
            const QJsonObject reply{{"replyId", replyId}, {"msgId", record.value("msgId")}, {"mid", from},
                                    {"content", content}, {"gmtCreate", QString::number(now)}, {"type", 1}};
            QJsonArray replies = record.value("replyList").toArray();
            replies.append(reply);
            // The array taken out is a copy, so it must be put back, and "replyCnt" written with
            // it to keep the count equal to the list.
            record.insert("replyList", replies);
            record.insert("replyCnt", QString::number(replies.size()));
            tell(out, concerned(record, clients, from), QStringLiteral("1511"), reply,
                 nameOf(from) + QStringLiteral("回复了拜访记录：") + content, coId);
            return QJsonObject{{"ret", 0}, {"replyId", replyId}};
        }
        if (action == QLatin1String("like")) {
            QJsonArray likers = record.value("praiseList").toArray();
            // A second like by the same member succeeds without adding an entry or telling anyone.
            for (const QJsonValue &v : std::as_const(likers))
                if (v.toObject().value("mid").toString() == from)
                    return QJsonObject{{"ret", 0}};
            likers.append(QJsonObject{{"mid", from}, {"mName", nameOf(from)}});
            record.insert("praiseList", likers);
            tell(out, concerned(record, clients, from), QStringLiteral("1513"),
                 QJsonObject{{"msgId", record.value("msgId")}, {"mid", from}, {"mName", nameOf(from)},
                             {"gmtCreate", QString::number(now)}},
                 nameOf(from) + QStringLiteral("赞了拜访记录"), coId);
            return QJsonObject{{"ret", 0}};
        }
        return visitFailure(QStringLiteral("未知操作"));
    }
};

GatewayCrmVisits::GatewayCrmVisits(FakeGateway &gateway, GatewayCrm &crm, GatewayMessages &messages)
    : m_gateway(gateway), m_crm(crm), m_messages(messages), m_state(std::make_shared<State>())
{
    m_state->names.bind(&gateway);
}

GatewayCrmVisits::~GatewayCrmVisits()
{
    {
        // "stopping" is set under the lock so that the worker can't miss it between its test and
        // its wait. The join comes after the lock is released, because the worker needs the mutex
        // to finish.
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->wake.notify_all();
    // Without install() there is no worker and nothing to join.
    if (m_state->worker.joinable())
        m_state->worker.join();
}

// Runs one event from the control route or the schedule. The clients are fetched before the lock
// and the messages queued after it, so this mutex is never held during a call into the other two
// classes.
QJsonObject GatewayCrmVisits::act(const QJsonObject &event)
{
    const QList<QJsonObject> clients = m_crm.clients();
    State::Outbox out;
    QJsonObject answer;
    {
        std::lock_guard lock(m_state->mutex);
        answer = m_state->actLocked(event, clients, out);
    }
    for (const auto &[to, message] : std::as_const(out))
        m_messages.queue(to, message);
    return answer;
}

QJsonObject GatewayCrmVisits::record(const QString &msgId) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->records.value(msgId.toLongLong());
}

// Newest first: the map runs upwards and each id is put in front, so 1, 2, 3 comes out as 3, 2, 1.
QStringList GatewayCrmVisits::recordIds() const
{
    std::lock_guard lock(m_state->mutex);
    QStringList out;
    for (auto it = m_state->records.cbegin(); it != m_state->records.cend(); ++it)
        out.prepend(QString::number(it.key()));
    return out;
}

// Stores a record written through the record editor. An empty object means it was refused and
// nothing changed; otherwise the answer is the record as stored, with the id, writer, client and
// times filled in.
QJsonObject GatewayCrmVisits::addRecord(const QString &from, QJsonObject record, bool office)
{
    const QList<QJsonObject> clients = m_crm.clients();
    QJsonObject client;
    for (const QJsonObject &c : clients)
        if (c.value("customerId").toString() == GatewayValues::text(record.value("customerId")))
            client = c;
    State::Outbox out;
    {
        std::lock_guard lock(m_state->mutex);
        // The writer must be a member and either follow the client or have role 3 or higher. An
        // unknown client is refused by the same test.
        if (client.isEmpty() || !m_state->names.contains(from)
            || (!followersOf(client).contains(from) && m_state->roles.value(from) < 3))
            return {};
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const qint64 id = m_state->nextId++;
        const QString type = record.value("type").toString() == QLatin1String("2") ? QStringLiteral("2")
                                                                                 : QStringLiteral("1");
        // These overwrite whatever the caller put under the same keys, so a request can't choose
        // its own id, writer or company.
        record.insert("msgId", QString::number(id));
        record.insert("mid", from);
        record.insert("coId", m_state->coId);
        record.insert("customerId", client.value("customerId"));
        record.insert("customerName", client.value("customerName"));
        record.insert("type", type);
        // The caller's date is kept, so a record may be dated earlier than it was created. The
        // feed sorts by this date, not by "gmtCreate".
        if (record.value("recordDate").toString().isEmpty())
            record.insert("recordDate", QString::number(now));
        record.insert("gmtCreate", QString::number(now));
        record.insert("gmtModify", QString::number(now));
        // Sets these records apart from the seeded ones and those made by act(), which carry "1".
        record.insert("source", "2");
        record.insert("praiseList", QJsonArray());
        record.insert("replyList", QJsonArray());
        record.insert("replyCnt", "0");
        m_state->records.insert(id, record);
        State::tell(out, m_state->concerned(record, clients, from), QStringLiteral("1508"), record,
                    m_state->nameOf(from)
                        + (type == QLatin1String("2") ? QStringLiteral("提交了沟通记录：") : QStringLiteral("提交了拜访记录："))
                        + client.value("customerName").toString(),
                    m_state->coId);
    }
    QJsonObject place;
    // Only a visit with a named place can give the client an address. In other cases "place" stays
    // empty, and visited() is still called because the status goes with it.
    if (office && record.value("type").toString() == QLatin1String("1") && !record.value("adName").toString().isEmpty()) {
        for (const char *key : {"adName", "addr", "px", "py"})
            place.insert(QLatin1String(key), record.value(QLatin1String(key)));
        // The place's county becomes the client's region too.
        const QStringList area = gatewayAreaNamed(record.value("prov").toString(), record.value("city").toString(),
                                                  record.value("dist").toString());
        // The first entry is the area's id and the rest its names, joined by spaces: an id
        // followed by P, C and D gives "P C D". With no match the two region keys are left out.
        if (!area.isEmpty()) {
            place.insert("areaId", area.at(0));
            place.insert("areaName", area.mid(1).join(QLatin1Char(' ')));
        }
    }
    // Comes before the queueing, so the client is already updated when the followers' messages go
    // out. Both calls are made without the lock.
    m_crm.visited(from, client.value("customerId").toString(), GatewayValues::text(record.value("busiStatus")), place);
    for (const auto &[to, message] : std::as_const(out))
        m_messages.queue(to, message);
    return record;
}

// Loads the members and seeds the records under the lock before any handler is registered, so no
// request meets a half-filled state. The clients must be in GatewayCrm by then, as the seeds are
// spread over them.
void GatewayCrmVisits::install()
{
    const QJsonObject world = m_gateway.world();
    const QJsonObject section = world.value("crmVisits").toObject();
    const auto state = m_state;
    const QList<QJsonObject> clients = m_crm.clients();
    {
        std::lock_guard lock(state->mutex);
        state->coId = GatewayValues::text(world.value("company").toObject().value("coId"));
        for (const QJsonValue &value : world.value("members").toArray()) {
            const QJsonObject m = value.toObject();
            state->names.insert(GatewayValues::text(m.value("mid")), m.value("mName").toString());
            // A member without "roleId" gets role 1, below the 3 that opens all records and
            // deletions.
            state->roles.insert(GatewayValues::text(m.value("mid")), m.value("roleId").toInt(1));
        }
        // The world's files by key, already in the form a record's "files" list holds. The type
        // follows the mime: "1" for images, "3" for videos, "4" for the rest.
        QHash<QString, QJsonObject> files;
        for (const QJsonValue &v : world.value("files").toArray()) {
            const QJsonObject f = v.toObject();
            const QString key = f.value("key").toString();
            const QString mime = f.value("mime").toString();
            const QString type = mime.startsWith(QLatin1String("image/")) ? QStringLiteral("1")
                               : mime.startsWith(QLatin1String("video/")) ? QStringLiteral("3")
                                                                          : QStringLiteral("4");
            files.insert(key, QJsonObject{{"id", key}, {"url", key}, {"name", QFileInfo(key).fileName()},
                                          {"mime", mime}, {"type", type}});
        }
        const QList<ShippedPlace> places = visitPlaces();
        const QJsonArray templates = section.value("templates").toArray();
        const QJsonArray replies = section.value("replies").toArray();
        // Without templates the count is 0, which also keeps the modulo by the template count from
        // dividing by zero.
        const int count = templates.isEmpty() ? 0 : section.value("count").toInt(40);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // The generator below turns 0 into 0 for good, so the lowest bit is set to keep it
        // running: the default 108 starts as 109.
        quint64 draw = quint64(section.value("seed").toInteger(108)) | 1;
        // Gives 0 to bound - 1, or 0 for a bound that isn't positive. Each call moves the
        // generator on, so adding, dropping or reordering calls changes all seeded values after
        // that point, even with the same seed.
        const auto below = [&draw](int bound) {
            draw ^= draw << 13;
            draw ^= draw >> 7;
            draw ^= draw << 17;
            return bound > 0 ? int(draw % quint64(bound)) : 0;
        };
        // Templates are taken in turn and clients in steps of 7, so neighbouring records differ:
        // with 10 clients the first four go to 0, 7, 4 and 1. At the default count of 40 the first
        // record lies 720 hours back and the last 18 hours.
        for (int i = 0; i < count && !clients.isEmpty(); ++i) {
            const QJsonObject t = templates.at(i % templates.size()).toObject();
            const QJsonObject client = clients.at((i * 7) % clients.size());
            const QStringList followers = followersOf(client);
            // The writer rotates among the client's followers; a client nobody follows gets the
            // first member instead.
            const QString writer = followers.isEmpty() ? state->names.firstKey() : followers.at(i % followers.size());
            // Oldest first, one every 18 hours back from now.
            const qint64 when = now - qint64(count - i) * 18 * 3600000LL;
            QJsonArray attached;
            // Keys the world has no file for are dropped, so a record lists only files described
            // there.
            for (const QJsonValue &key : t.value("files").toArray())
                if (files.contains(key.toString()))
                    attached.append(files.value(key.toString()));
            QString addr = client.value("addr").toString();
            QString adName = client.value("adName").toString();
            QString px = client.value("px").toString();
            QString py = client.value("py").toString();
            // A template's "place" is an index that wraps around the list and wins over the
            // client's address. A talk, type "2", without one has no place at all; a visit without
            // one happens at the client's.
            if (t.contains("place") && !places.isEmpty()) {
                const ShippedPlace &p = places.at(t.value("place").toInt() % places.size());
                addr = p.addr;
                adName = p.name;
                // "px" takes the latitude and "py" the longitude, both as text with six decimals.
                px = QString::number(p.lat, 'f', 6);
                py = QString::number(p.lon, 'f', 6);
            } else if (t.value("type").toString() == QLatin1String("2")) {
                addr.clear();
                adName.clear();
                px.clear();
                py.clear();
            }
            const qint64 id = state->nextId++;
            QJsonArray likers, replyList;
            const QStringList others = state->names.keys();
            // Each member but the writer likes the record with a chance of about one in three.
            for (const QString &mid : others)
                if (mid != writer && below(3) == 0)
                    likers.append(QJsonObject{{"mid", mid}, {"mName", state->nameOf(mid)}});
            // Zero to two replies. Their authors are drawn from all members, so the writer may
            // answer himself. They are dated 10 and 20 minutes after the record.
            const int replyCount = replies.isEmpty() ? 0 : below(3);
            for (int r = 0; r < replyCount; ++r) {
                const QString by = others.at(below(int(others.size())));
                replyList.append(QJsonObject{{"replyId", QString::number(state->nextReplyId++)},
                                             {"msgId", QString::number(id)},
                                             {"mid", by},
                                             {"content", replies.at(below(int(replies.size()))).toString()},
                                             {"gmtCreate", QString::number(when + (r + 1) * 600000LL)},
                                             {"type", 1}});
            }
            state->records.insert(id, QJsonObject{{"msgId", QString::number(id)},
                                                  {"mid", writer},
                                                  {"coId", state->coId},
                                                  {"customerId", client.value("customerId")},
                                                  {"customerName", client.value("customerName")},
                                                  {"busiStatus", QString::number(1 + below(5))},
                                                  {"type", t.value("type").toString(QStringLiteral("1"))},
                                                  {"content", t.value("content").toString()},
                                                  {"recordDate", QString::number(when)},
                                                  {"gmtCreate", QString::number(when)},
                                                  {"gmtModify", QString::number(when)},
                                                  {"addr", addr},
                                                  {"adName", adName},
                                                  {"px", px},
                                                  {"py", py},
                                                  {"source", "1"},
                                                  {"files", attached},
                                                  {"praiseList", likers},
                                                  {"replyList", replyList},
                                                  {"replyCnt", QString::number(replyList.size())}});
        }
        // Records and replies made while running take ids of their own on every
        // start (the client keeps earlier runs' messages and copies by id).
        const qint64 runBase = (now / 1000) % 9000000 * 10;
        // With a clock at 1700000000 seconds, the remainder by 9000000 is 8000000 and runBase
        // 80000000, so ids go on from kFirstId + 81000000. Starts one second apart lie 10 ids
        // apart, and the extra 1000000 keeps the run's ids clear of the seeded ones.
        state->nextId = std::max(state->nextId, kFirstId + 1000000 + runBase);
        state->nextReplyId = std::max(state->nextReplyId, kFirstReplyId + 1000000 + runBase);
        for (const QJsonValue &v : section.value("schedule").toArray())
            state->schedule.append(v.toObject());
    }

    m_gateway.on(kRecordRequest, [this, state](const GatewayRequest &r) {
        const QList<QJsonObject> known = m_crm.clients();
        std::lock_guard lock(state->mutex);
        const auto it = state->records.constFind(r.value("msgId").toLongLong());
        // Unlike the reply and like requests, this one answers an unknown record and a forbidden
        // one with different messages.
        if (it == state->records.cend())
            return visitFailure(QStringLiteral("记录不存在或已被删除"));
        if (!state->sees(r.value("mid"), *it, known))
            return visitFailure(QStringLiteral("无权查看该记录"));
        return QJsonObject{{"ret", 0}, {"msg", QString()}, {"object", *it}};
    });
    m_gateway.on(kDeleteRequest, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const auto it = state->records.find(r.value("msgId").toLongLong());
        if (it == state->records.end())
            return visitFailure(QStringLiteral("记录不存在或已被删除"));
        const QString asker = r.value("mid");
        // The writer may delete his own record, a role from 3 up anyone's. No message is queued
        // for the other members.
        if (it->value("mid").toString() != asker && state->roles.value(asker) < 3)
            return visitFailure(QStringLiteral("只能删除自己的记录"));
        state->records.erase(it);
        return QJsonObject{{"ret", 0}, {"msg", QString()}};
    });

    installFeeds();

    // Record actions on the client control route; edits go on to GatewayCrm.
    m_gateway.onLocal(QStringLiteral("crm"), [this](const GatewayRequest &r) {
        const QJsonObject body = GatewayValues::controlBody(r, {});
        // A body with "action" is an event for the records; one without is passed on as a change
        // to a client.
        const QJsonObject answer = body.contains("action") ? act(body) : m_crm.edit(body);
        return GatewayResponse::json(answer, answer.value("ret").toInt() == 0 ? 200 : 400);
    });

    // The schedule starts with a member's first message pull.
    if (const FakeGateway::RawHandler pull = m_gateway.rawHandler(371)) {
        // Wraps the handler already registered for 371 and calls it at the end, so the pull is
        // answered as before. That handler must be in place before install(), otherwise the
        // schedule never starts.
        m_gateway.onRaw(371, [pull, state](const GatewayRequest &r) {
            const QString member = r.value("mid");
            {
                std::lock_guard lock(state->mutex);
                // Once per member. With an empty schedule he isn't marked, so nothing is recorded
                // as played.
                if (!member.isEmpty() && !state->schedule.isEmpty() && !state->pulled.contains(member)) {
                    state->pulled.insert(member);
                    const qint64 now = QDateTime::currentMSecsSinceEpoch();
                    // Taken by value because "member" is added to each copy while the shared
                    // schedule stays untouched. "afterSeconds" may be a fraction: 2.5 is due 2500
                    // ms from now, and the default is 5 seconds.
                    for (QJsonObject event : std::as_const(state->schedule)) {
                        event.insert("member", member);
                        state->due.append(State::Due{now + qint64(event.value("afterSeconds").toDouble(5) * 1000), event});
                    }
                }
            }
            state->wake.notify_all();
            return pull(r);
        });
    }
    // The worker starts last, once the state and the handlers are ready. It holds the lock except
    // while waiting and while playing events.
    state->worker = std::thread([this, state] {
        std::unique_lock lock(state->mutex);
        while (!state->stopping) {
            // The timeout matters as much as the wake-up: nothing signals the moment an event
            // falls due, so the list is looked at every half second and an event may run that much
            // late.
            state->wake.wait_for(lock, std::chrono::milliseconds(500));
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            QList<QJsonObject> ready;
            // Walks backwards so that taking an entry out doesn't shift those still to be looked
            // at, and puts each in front to restore the list's order. From A, B, C with A and C
            // due, "ready" is A, C and B stays.
            for (qsizetype i = state->due.size() - 1; i >= 0; --i)
                if (state->due.at(i).at <= now)
                    ready.prepend(state->due.takeAt(i).event);
            if (ready.isEmpty())
                continue;
            // runScheduled() takes the same mutex several times, so holding it here would
            // deadlock.
            lock.unlock();
            for (const QJsonObject &event : ready)
                runScheduled(event);
            // Needed again before the loop tests "stopping" and waits.
            lock.lock();
        }
    });
}

// Turns a schedule event, which names no record, into one that act() can carry out: it picks a
// client, a record and a colleague of the member, then passes them on. If one of them can't be
// found the event is dropped without a message.
void GatewayCrmVisits::runScheduled(const QJsonObject &event)
{
    const QString member = event.value("member").toString();
    const QList<QJsonObject> clients = m_crm.clients();
    // A client of the member's, and another of the company's members.
    QJsonObject client;
    // The emptiness test keeps the first match, so this is the first client in the list that the
    // member follows.
    for (const QJsonObject &c : clients)
        if (client.isEmpty() && followersOf(c).contains(member))
            client = c;
    const QString action = event.value("action").toString();
    QStringList others;
    QString target;
    {
        std::lock_guard lock(m_state->mutex);
        others = m_state->names.keys();
        others.removeAll(member);
        // The member's newest own record that another member sees, else the
        // newest one on a client of his (the schedule's own record at least).
        const QStringList colleagues = others;
        for (const bool own : {true, false}) {
            // Goes from the newest record down. Once a target is found the condition also ends the
            // second pass before it begins.
            for (auto it = m_state->records.cend(); it != m_state->records.cbegin() && target.isEmpty();) {
                --it;
                const bool mine = it->value("mid").toString() == member;
                // A "record" event makes a new record and needs no target, so it skips them all
                // and keeps every colleague as a possible writer.
                if (own != mine || action == QLatin1String("record"))
                    continue;
                if (!own && !m_state->concerned(*it, clients, QString()).contains(member))
                    continue;
                QStringList liked;
                for (const QJsonValue &v : it->value("praiseList").toArray())
                    liked.append(v.toObject().value("mid").toString());
                // A like comes from someone who has not liked it yet.
                QStringList seeing;
                // Those who could really do the action: act() would refuse a colleague who doesn't
                // see the record, and a repeated like would change nothing.
                for (const QString &mid : colleagues)
                    if (m_state->sees(mid, *it, clients)
                        && (action != QLatin1String("like") || !liked.contains(mid)))
                        seeing.append(mid);
                if (!seeing.isEmpty()) {
                    target = QString::number(it.key());
                    // Narrows the choice of actor below to those found for this very record.
                    others = seeing;
                }
            }
        }
    }
    if (others.isEmpty() || client.isEmpty())
        return;
    // "from" may be a member's id or a position in "others". An id that isn't among them is read
    // as a position and clamped: with three colleagues, 7 becomes the last one, and text or no
    // value the first.
    QString from = GatewayValues::text(event.value("from"));
    if (!others.contains(from))
        from = others.at(std::clamp(event.value("from").toInt(0), 0, int(others.size()) - 1));
    QJsonObject step{{"from", from}, {"action", action}, {"content", event.value("content")}};
    if (action == QLatin1String("record")) {
        step.insert("customerId", client.value("customerId"));
        step.insert("type", event.value("type"));
        act(step);
        return;
    }
    if (target.isEmpty())
        return;
    step.insert("msgId", target);
    // The lock was given up after choosing, so the record may be gone by now; act() looks it up
    // again and refuses in that case.
    act(step);
}

// Saves what changes during a run: the records, both id counters and how far the schedule has got
// for each member. Names, roles and the schedule itself are loaded from the world by install().
QJsonObject GatewayCrmVisits::saveState() const
{
    std::lock_guard lock(m_state->mutex);
    QJsonArray records;
    for (const QJsonObject &record : std::as_const(m_state->records))
        records.append(record);
    return QJsonObject{{"records", records},
                       {"nextId", QString::number(m_state->nextId)},
                       {"nextReplyId", QString::number(m_state->nextReplyId)},
                       {"schedule", GatewayValues::scheduleProgress(m_state->pulled, m_state->due)}};
}

void GatewayCrmVisits::restoreState(const QJsonObject &state)
{
    // A saved state without records leaves the seeded ones as they are; otherwise the saved list
    // replaces them completely, so an empty list means no records.
    if (!state.contains("records"))
        return;
    std::lock_guard lock(m_state->mutex);
    m_state->records.clear();
    for (const QJsonValue &v : state.value("records").toArray()) {
        const QJsonObject record = v.toObject();
        const qint64 id = GatewayValues::text(record.value("msgId")).toLongLong();
        // Entries without a usable id are dropped, and of two with the same id the later one
        // stays.
        if (id > 0)
            m_state->records.insert(id, record);
    }
    // The counters only move forward: the larger of the saved value and the one install() set for
    // this start wins, so no id is given out twice.
    m_state->nextId = std::max(m_state->nextId, GatewayValues::text(state.value("nextId")).toLongLong());
    m_state->nextReplyId = std::max(m_state->nextReplyId, GatewayValues::text(state.value("nextReplyId")).toLongLong());
    GatewayValues::restoreScheduleProgress(state.value("schedule").toObject(), m_state->pulled, m_state->due);
    // Lets the worker look at the restored "due" list at once.
    m_state->wake.notify_all();
}

// Registers the requests for lists, replies, likes, a single client and the counts. Each handler
// copies the clients before locking if it needs them, then checks the asker before reading
// anything else from the records.
void GatewayCrmVisits::installFeeds()
{
    const auto state = m_state;
    // The asker must be a member, asking in the company.
    const auto refused = [state](const GatewayRequest &r) -> QJsonObject {
        // Reads the state without locking, so the caller must hold the lock. An empty object means
        // the request may go on.
        if (!state->names.contains(r.value("mid")))
            return visitFailure(QStringLiteral("成员不在本企业"));
        if (r.value("mCoId") != state->coId)
            return visitFailure(QStringLiteral("无权查看该企业的记录"));
        return {};
    };
    // Call it only after the block holding the lock has ended.
    const auto relay = [this](const State::Outbox &out) {
        for (const auto &[to, message] : out)
            m_messages.queue(to, message);
    };

    m_gateway.on(1509, [this, state, refused](const GatewayRequest &r) {
        const QList<QJsonObject> clients = m_crm.clients();
        std::lock_guard lock(state->mutex);
        if (const QJsonObject refusal = refused(r); !refusal.isEmpty())
            return refusal;
        const QString asker = r.value("mid");
        const QString member = r.value("oid");
        const QString client = r.value("customerId");
        const qint64 before = r.value("nextDate").toLongLong();
        // A size that is absent, zero or negative becomes 14, and one above 100 is cut: 0 gives
        // 14, 30 stays, 500 gives 100.
        const int size = std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : 14, 1, 100);
        QList<QJsonObject> seen;
        for (const QJsonObject &record : std::as_const(state->records)) {
            if (!member.isEmpty() && record.value("mid").toString() != member)
                continue;
            if (!client.isEmpty() && record.value("customerId").toString() != client)
                continue;
            // Strictly older than the cursor, so the record whose date the client sends back as
            // "nextDate" isn't listed a second time.
            if (before > 0 && record.value("recordDate").toString().toLongLong() >= before)
                continue;
            if (state->sees(asker, record, clients))
                seen.append(record);
        }
        // The map is in id order, but a writer may have dated his record himself, so the list is
        // sorted by date. Records of the same date keep their id order.
        std::stable_sort(seen.begin(), seen.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a.value("recordDate").toString().toLongLong() > b.value("recordDate").toString().toLongLong();
        });
        // A record names its client as the client is called now, after a rename too.
        QHash<QString, QJsonValue> names;
        for (const QJsonObject &c : clients)
            names.insert(GatewayValues::text(c.value("customerId")), c.value("customerName"));
        QJsonArray list;
        for (int i = 0; i < seen.size() && i < size; ++i) {
            // A copy, so the current name goes into the answer only and the stored record keeps
            // the name it was written with. That name is also what shows when the client is no
            // longer in the list.
            QJsonObject record = seen.at(i);
            if (const auto name = names.constFind(GatewayValues::text(record.value("customerId"))); name != names.cend())
                record.insert("customerName", *name);
            list.append(record);
        }
        return QJsonObject{{"ret", 0}, {"msg", QString()}, {"list", list}};
    });

    m_gateway.on(1511, [this, state, refused, relay](const GatewayRequest &r) {
        const QList<QJsonObject> clients = m_crm.clients();
        State::Outbox out;
        QJsonObject answer;
        {
            std::lock_guard lock(state->mutex);
            // Each refusal returns before anything is changed or collected, so there is nothing to
            // relay.
            if (const QJsonObject refusal = refused(r); !refusal.isEmpty())
                return refusal;
            const QString from = r.value("mid");
            const QString content = r.value("content").trimmed();
            if (content.isEmpty())
                return visitFailure(QStringLiteral("请输入回复内容"));
            auto it = state->records.find(r.value("msgId").toLongLong());
            if (it == state->records.end() || !state->sees(from, *it, clients))
                return visitFailure(QStringLiteral("记录不存在或已被删除"));
            QJsonArray replies = it->value("replyList").toArray();
            QString upReplyerId;
            const QString upId = r.value("upId");
            // A reply to a reply must name one on the same record. The loop finds its author, and
            // an empty author afterwards means there is no such reply.
            if (!upId.isEmpty()) {
                for (const QJsonValue &v : std::as_const(replies))
                    if (GatewayValues::text(v.toObject().value("replyId")) == upId)
                        upReplyerId = GatewayValues::text(v.toObject().value("mid"));
                if (upReplyerId.isEmpty())
                    return visitFailure(QStringLiteral("回复不存在或已被删除"));
            }
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            QJsonObject reply{{"replyId", QString::number(state->nextReplyId++)},
                              {"msgId", it->value("msgId")},
                              {"mid", from},
                              {"coId", state->coId},
                              {"content", content},
                              {"gmtCreate", QString::number(now)},
                              {"type", 1}};
            // These two keys are present only in an answer to another reply, never as empty
            // values.
            if (!upId.isEmpty()) {
                reply.insert("upReplyId", upId);
                reply.insert("upReplyerId", upReplyerId);
            }
            replies.append(reply);
            it->insert("replyList", replies);
            it->insert("replyCnt", QString::number(replies.size()));
            State::tell(out, state->concerned(*it, clients, from), QStringLiteral("1511"), reply,
                        state->nameOf(from) + QStringLiteral("回复了拜访记录：") + content, state->coId);
            answer = QJsonObject{{"ret", 0}, {"msg", QString()}, {"object", reply}};
        }
        // Outside the block above, so the lock is free while the messages are queued.
        relay(out);
        return answer;
    });

    m_gateway.on(1512, [state, refused](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        if (const QJsonObject refusal = refused(r); !refusal.isEmpty())
            return refusal;
        const QString replyId = r.value("replyId");
        const QString asker = r.value("mid");
        // Only the reply's id is used, so all the records are searched for it.
        for (auto it = state->records.begin(); it != state->records.end(); ++it) {
            QJsonArray replies = it->value("replyList").toArray();
            for (qsizetype i = 0; i < replies.size(); ++i) {
                const QJsonObject reply = replies.at(i).toObject();
                if (replyId.isEmpty() || GatewayValues::text(reply.value("replyId")) != replyId)
                    continue;
                // The author may delete his reply, and so may a role from 3 up.
                if (GatewayValues::text(reply.value("mid")) != asker && state->roles.value(asker) < 3)
                    return visitFailure(QStringLiteral("只能删除自己的回复"));
                // Changes a copy, which is then written back with its count. The handler returns
                // right away, so the loop never goes on over the shortened array.
                replies.removeAt(i);
                it->insert("replyList", replies);
                it->insert("replyCnt", QString::number(replies.size()));
                return QJsonObject{{"ret", 0}, {"msg", QString()}};
            }
        }
        return visitFailure(QStringLiteral("回复不存在或已被删除"));
    });

    // Serves both liking and taking a like back, and can be repeated: liking twice or taking back
    // a like that isn't there changes nothing and still answers "ret" 0. Only a new like is
    // announced to the others.
    const auto like = [this, state, refused, relay](const GatewayRequest &r, bool add) {
        const QList<QJsonObject> clients = m_crm.clients();
        State::Outbox out;
        {
            std::lock_guard lock(state->mutex);
            if (const QJsonObject refusal = refused(r); !refusal.isEmpty())
                return refusal;
            const QString from = r.value("mid");
            auto it = state->records.find(r.value("msgId").toLongLong());
            if (it == state->records.end() || !state->sees(from, *it, clients))
                return visitFailure(QStringLiteral("记录不存在或已被删除"));
            QJsonArray likers = it->value("praiseList").toArray();
            // The position of the asker's own like, or -1 if he has none.
            qsizetype at = -1;
            for (qsizetype i = 0; i < likers.size(); ++i)
                if (GatewayValues::text(likers.at(i).toObject().value("mid")) == from)
                    at = i;
            if (add && at < 0) {
                likers.append(QJsonObject{{"mid", from}, {"mName", state->nameOf(from)}});
                State::tell(out, state->concerned(*it, clients, from), QStringLiteral("1513"),
                            QJsonObject{{"msgId", it->value("msgId")}, {"mid", from}, {"mName", state->nameOf(from)},
                                        {"gmtCreate", QString::number(QDateTime::currentMSecsSinceEpoch())}},
                            state->nameOf(from) + QStringLiteral("赞了拜访记录"), state->coId);
            } else if (!add && at >= 0) {
                likers.removeAt(at);
            }
            it->insert("praiseList", likers);
        }
        relay(out);
        return QJsonObject{{"ret", 0}, {"msg", QString()}};
    };
    m_gateway.on(1513, [like](const GatewayRequest &r) { return like(r, true); });
    m_gateway.on(1514, [like](const GatewayRequest &r) { return like(r, false); });

    m_gateway.on(1517, [this, state, refused](const GatewayRequest &r) {
        const QList<QJsonObject> clients = m_crm.clients();
        std::lock_guard lock(state->mutex);
        if (const QJsonObject refusal = refused(r); !refusal.isEmpty())
            return refusal;
        const QString asker = r.value("mid");
        for (const QJsonObject &c : clients) {
            if (GatewayValues::text(c.value("customerId")) != r.value("customerId"))
                continue;
            // Leaves the loop for the refusal below, so a client the asker may not see looks the
            // same as a deleted one.
            if (!followersOf(c).contains(asker) && state->roles.value(asker) < 3)
                break;
            QJsonObject client = c;
            // Removed from a copy: the contacts aren't part of this answer, while GatewayCrm's
            // client keeps them.
            client.remove("linkMans");
            return QJsonObject{{"ret", 0}, {"msg", QString()}, {"object", client}};
        }
        return visitFailure(QStringLiteral("该客户已删除或不存在"));
    });

    m_gateway.on(1532, [this, state, refused](const GatewayRequest &r) {
        const QList<QJsonObject> clients = m_crm.clients();
        std::lock_guard lock(state->mutex);
        if (const QJsonObject refusal = refused(r); !refusal.isEmpty())
            return refusal;
        // Without "oid" the counts are the asker's own.
        const QString member = r.value("oid").isEmpty() ? r.value("mid") : r.value("oid");
        if (!state->names.contains(member))
            return visitFailure(QStringLiteral("成员不在本企业"));
        const QDate today = QDate::currentDate();
        // "day" is the whole of yesterday, from its midnight up to but not including today's. Week
        // and month run from their first day on and include today.
        const qint64 dayStart = QDateTime(today.addDays(-1), QTime(0, 0)).toMSecsSinceEpoch();
        const qint64 dayEnd = QDateTime(today, QTime(0, 0)).toMSecsSinceEpoch();
        // dayOfWeek() is 1 for Monday to 7 for Sunday, so a Wednesday goes back 2 days and a
        // Sunday 6, both to that week's Monday.
        const qint64 weekStart = QDateTime(today.addDays(1 - today.dayOfWeek()), QTime(0, 0)).toMSecsSinceEpoch();
        const qint64 monthStart = QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0)).toMSecsSinceEpoch();
        // Indexed by the status itself, so slot 0 stays unused and values outside 1 to 5 aren't
        // counted.
        int status[6] = {0, 0, 0, 0, 0, 0};
        // Sets of client ids, so the counts are of clients and not of records: three records on
        // one client in a week add 1.
        QSet<QString> day, week, month;
        for (const QJsonObject &c : clients) {
            if (!followersOf(c).contains(member))
                continue;
            // The status counts come from the clients the member follows as they stand now; the
            // period counts below come from the records he wrote, whether or not he still follows
            // the client.
            const int s = GatewayValues::text(c.value("busiStatus")).toInt();
            if (s >= 1 && s <= 5)
                ++status[s];
        }
        for (const QJsonObject &record : std::as_const(state->records)) {
            if (record.value("mid").toString() != member)
                continue;
            const qint64 when = record.value("recordDate").toString().toLongLong();
            const QString client = GatewayValues::text(record.value("customerId"));
            if (when >= dayStart && when < dayEnd)
                day.insert(client);
            if (when >= weekStart)
                week.insert(client);
            if (when >= monthStart)
                month.insert(client);
        }
        const auto n = [](qsizetype v) { return QString::number(v); };
        return QJsonObject{{"ret", 0},
                           {"msg", QString()},
                           {"object", QJsonObject{{"countId", member + QLatin1Char('-') + today.toString("yyyyMMdd")},
                                                  {"dayAddcustomerCount", "0"},
                                                  {"dayAddcustomermsgCount", n(day.size())},
                                                  {"dayMakeabargainCount", "0"},
                                                  {"weekAddcustomermsgCount", n(week.size())},
                                                  {"monthAddcustomermsgCount", n(month.size())},
                                                  {"firstvisitCount", n(status[1])},
                                                  {"intentionCount", n(status[2])},
                                                  {"offerpriceCcount", n(status[3])},
                                                  {"makeabargainCount", n(status[4])},
                                                  {"postponeCount", n(status[5])},
                                                  {"reportDate", n(QDateTime::currentMSecsSinceEpoch())}}}};
    });
}
