/*
 * Turns a short entry (type, from, to, extras) into a full message and queues it, changing
 * friendships, names, pending requests and applications on the way. compose does the building and
 * applies the effects. send adds the queueing, and the request handlers, the local route and the
 * profile and friendship notices go through send, while the timeline filter calls compose directly
 * because its entries are already scheduled. Pending requests, applications and callbacks live in
 * one State behind one mutex. install must run before the handlers and the filter take effect.
 */
#include "GatewayContactMessages.h"

#include "FakeGateway.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "GatewayRequest.h"
#include "GatewayResponse.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <mutex>

// Held by shared_ptr, so the lambdas of install keep their own reference to it. The mutex is not
// recursive: code that holds it must not call record, compose, send or the setters, which lock it
// again.
struct GatewayContactMessages::State {
    std::mutex mutex;
    // The order inside the pair matters: (A, B) means A asked B, and (B, A) is a different
    // request. Being a set, it keeps one pair however often the same request is repeated.
    QSet<QPair<QString, QString>> pending;  // (asker, asked) friend requests
    // Keyed by the applicant alone, so a new application of the same person replaces the earlier
    // one, whatever its company.
    QHash<QString, QJsonObject> applications;  // applicant -> his application
    // Called by compose while the mutex is held, so the callback must not come back into a method
    // here that locks it, such as send; that would deadlock.
    std::function<void(const QString &, const QString &, int)> decided;
    // Source of the application ids, raised before use: with 4 stored, the next id is "apply5".
    // Case 361 and an 803 without a known application draw from the same counter, under the mutex.
    int serial = 0;
    GatewayContactMessages::ApplicationRecorder recorder;

    QJsonObject record(const QJsonObject &content)
    {
        // The recorder is copied under the lock and called after it is released, so it may take
        // its time or call back here, and a setApplicationRecorder running meanwhile cannot
        // destroy the function in use.
        ApplicationRecorder use;
        {
            std::lock_guard lock(mutex);
            use = recorder;
        }
        return use ? use(content) : content;
    }
};

namespace {

QJsonObject contactMessagesOk()
{
    return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("msg"), QString()}};
}

// Going through QVariant lets a number and a string read alike: 1301 and "1301" both give "1301".
// The timeline and JSON bodies may hold numbers, while form and query pairs are strings. A missing
// key gives an empty string, which toInt then turns into 0.
QString contactMessagesText(const QJsonObject &entry, const char *key)
{
    return entry.value(QLatin1String(key)).toVariant().toString();
}

// The fields of a person others see.
QJsonObject personOf(const QJsonObject &member)
{
    QJsonObject out;
    // A field the member lacks is left out instead of being sent as null.
    for (const char *key : {"mid", "mName", "mobile", "mLogo", "email", "pinyin"}) {
        const QString name = QLatin1String(key);
        if (member.contains(name))
            out.insert(name, member.value(name));
    }
    return out;
}

}  // namespace

GatewayContactMessages::GatewayContactMessages(FakeGateway &gateway, GatewayContacts &contacts, GatewayMessages &messages)
    : m_gateway(gateway), m_contacts(contacts), m_messages(messages), m_state(std::make_shared<State>())
{
}

GatewayContactMessages::~GatewayContactMessages()
{
    // The filter captures this, so it has to go before the object does. The GatewayMessages object
    // must therefore outlive this one.
    m_messages.setTimelineFilter(nullptr);
}

// Both people are looked up before any effect is applied, so an unknown one changes nothing. An
// unknown type falls to the default case, also without effect. Success yields a message with its
// fields filled in, which is why callers can take an empty object as failure.
QJsonObject GatewayContactMessages::compose(const QJsonObject &entry, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QJsonObject();
    };
    const int btype = contactMessagesText(entry, "btype").toInt();
    const QString from = contactMessagesText(entry, "from");
    const QString to = contactMessagesText(entry, "to");
    // A copy taken before the switch: when case 302, 323 or 802 renames the sender, the warning
    // text still shows the name he had before.
    const QJsonObject member = m_contacts.member(from);
    if (member.isEmpty() || m_contacts.member(to).isEmpty())
        return fail(QStringLiteral("unknown person"));
    const QString name = member.value(QStringLiteral("mName")).toString();
    // A "coId" that is present is used even when empty; the contacts' company stands in only when
    // the key is absent.
    const QString coId = entry.contains(QStringLiteral("coId")) ? contactMessagesText(entry, "coId") : m_contacts.companyId();
    QJsonObject content;
    QString warn;
    switch (btype) {
    case 302:
    case 323:
    case 802:
        // Without "mName" the message is a plain notice and the world stays as it is.
        if (!contactMessagesText(entry, "mName").isEmpty())
            m_contacts.changeColleague(from, contactMessagesText(entry, "mName"));
        content = {{QStringLiteral("mid"), from}, {QStringLiteral("coId"), coId}};
        warn = QStringLiteral("%1的资料有更新").arg(name);
        break;
    case 320:
    case 321:
        // Converted to a number whether it came as 12 or "12"; a missing department gives 0.
        content = {{QStringLiteral("coId"), coId},
                   {QStringLiteral("departmentId"), entry.value(QStringLiteral("departmentId")).toVariant().toLongLong()}};
        warn = QStringLiteral("部门有变动");
        break;
    case 361: {
        {
            // This inner scope ends before record is called, because record locks the same mutex.
            // The lock is taken again below to store the content.
            std::lock_guard lock(m_state->mutex);
            content = {{QStringLiteral("id"), QStringLiteral("apply%1").arg(++m_state->serial)},
                       {QStringLiteral("mid"), from},
                       {QStringLiteral("mName"), name},
                       {QStringLiteral("mLogo"), member.value(QStringLiteral("mLogo"))},
                       {QStringLiteral("mobile"), member.value(QStringLiteral("mobile"))},
                       {QStringLiteral("joinReason"), contactMessagesText(entry, "reason")},
                       {QStringLiteral("coId"), coId},
                       {QStringLiteral("status"), 2}};
        }
        // What the recorder answers, not what was built above, is both sent and stored, so a later
        // 803 carries the recorder's id.
        content = m_state->record(content);
        std::lock_guard lock(m_state->mutex);
        m_state->applications.insert(from, content);
        warn = QStringLiteral("%1申请加入企业").arg(name);
        break;
    }
    case 803: {
        // A decision without a status admits: absent means 1. Text that is not a number becomes 0,
        // which is not an admission.
        const int status = entry.contains(QStringLiteral("status")) ? contactMessagesText(entry, "status").toInt() : 1;
        std::lock_guard lock(m_state->mutex);
        // A known application is reused, so the 803 keeps its id and reason and has its status and
        // refuseReason overwritten. With none stored, a minimal one with a fresh id is made, so a
        // decision can be sent without a preceding 361.
        QJsonObject application = m_state->applications.value(from);
        if (application.isEmpty())
            application = {{QStringLiteral("id"), QStringLiteral("apply%1").arg(++m_state->serial)},
                           {QStringLiteral("mid"), from},
                           {QStringLiteral("mName"), name},
                           {QStringLiteral("coId"), coId}};
        application.insert(QStringLiteral("status"), status);
        application.insert(QStringLiteral("refuseReason"), contactMessagesText(entry, "refuseReason"));
        m_state->applications.insert(from, application);
        content = application;
        warn = status == 1 ? QStringLiteral("%1已加入企业").arg(name) : QStringLiteral("加入企业的申请有了结果");
        if (m_state->decided)
            m_state->decided(from, coId, status);
        break;
    }
    case 1301: {
        content = personOf(member);
        content.insert(QStringLiteral("reason"), contactMessagesText(entry, "reason"));
        std::lock_guard lock(m_state->mutex);
        // From here the request counts as pending: 1306 reports it to both sides and 1303 will
        // accept it.
        m_state->pending.insert({from, to});
        warn = QStringLiteral("%1请求添加你为好友").arg(name);
        break;
    }
    case 1303: {
        // Done before the lock is taken, so the contacts are not called with the mutex held.
        m_contacts.addFriendship(from, to);
        std::lock_guard lock(m_state->mutex);
        // The sender of a 1303 is the one who was asked, so the request being answered is (to,
        // from). The opposite pair goes too, in case both had asked each other; otherwise it would
        // stay pending between two friends. Example: A asked B, B sends 1303 to A, and (A, B) and
        // (B, A) are both removed.
        m_state->pending.remove({to, from});
        m_state->pending.remove({from, to});
        content = personOf(member);
        warn = QStringLiteral("%1通过了你的好友请求").arg(name);
        break;
    }
    case 1306:
        content = personOf(member);
        warn = QStringLiteral("你可能认识%1").arg(name);
        break;
    case 1307:
        content = {{QStringLiteral("mid"), from}};
        warn = QStringLiteral("好友%1的资料有更新").arg(name);
        break;
    default:
        return fail(QStringLiteral("not a contact message type"));
    }
    // The type travels as a string here, although entries may give it as a number. An absent
    // warn_type becomes 1 and an absent voiceType 0. A warn_content in the entry replaces the text
    // chosen above, even when it is empty.
    QJsonObject message{{QStringLiteral("btype"), QString::number(btype)},
                        {QStringLiteral("to"), to},
                        {QStringLiteral("content"), content},
                        {QStringLiteral("coId"), coId},
                        {QStringLiteral("warn_type"), entry.contains(QStringLiteral("warn_type")) ? contactMessagesText(entry, "warn_type").toInt() : 1},
                        {QStringLiteral("voiceType"), contactMessagesText(entry, "voiceType").toInt()},
                        {QStringLiteral("warn_content"), entry.contains(QStringLiteral("warn_content")) ? contactMessagesText(entry, "warn_content") : warn}};
    return message;
}

void GatewayContactMessages::setApplicationDecided(std::function<void(const QString &, const QString &, int)> decided)
{
    std::lock_guard lock(m_state->mutex);
    m_state->decided = std::move(decided);
}

// The effects of compose are already applied when the message is queued. The result is the number
// queue gives, and -1 is returned when compose refused the entry.
qint64 GatewayContactMessages::send(const QJsonObject &entry, QString *error)
{
    const QJsonObject message = compose(entry, error);
    if (message.isEmpty())
        return -1;
    return m_messages.queue(contactMessagesText(message, "to"), message);
}

void GatewayContactMessages::profileChanged(const QString &mid, const QJsonObject &fields)
{
    // Only these fields set off notices. A change of "mLogo" does, one of "email" alone does not.
    // The test is whether the key is present, not whether its value differs from the old one.
    static const QStringList shown{QStringLiteral("mName"), QStringLiteral("mLogo"), QStringLiteral("mSign"),
                                   QStringLiteral("sex"), QStringLiteral("cityId"), QStringLiteral("shortCode"),
                                   QStringLiteral("mNo")};
    bool seen = false;
    for (const QString &key : shown)
        seen = seen || fields.contains(key);
    if (mid.isEmpty() || !seen)
        return;
    for (const QJsonValue &v : m_gateway.world().value(QStringLiteral("members")).toArray()) {
        const QString other = v.toObject().value(QStringLiteral("mid")).toVariant().toString();
        if (other.isEmpty() || other == mid)
            continue;
        // The two checks are independent: someone who is both colleague and friend gets a 302 and
        // a 1307. warn_type 0 overrides the default of 1 that compose would use.
        if (m_contacts.isColleague(other, mid))
            send(QJsonObject{{QStringLiteral("btype"), 302}, {QStringLiteral("from"), mid}, {QStringLiteral("to"), other},
                             {QStringLiteral("warn_type"), 0}});
        if (m_contacts.isFriend(other, mid))
            send(QJsonObject{{QStringLiteral("btype"), 1307}, {QStringLiteral("from"), mid}, {QStringLiteral("to"), other},
                             {QStringLiteral("warn_type"), 0}});
    }
}

void GatewayContactMessages::friendshipEnded(const QString &mid, const QString &other)
{
    if (mid.isEmpty() || other.isEmpty())
        return;
    send(QJsonObject{{QStringLiteral("btype"), 1307}, {QStringLiteral("from"), mid}, {QStringLiteral("to"), other},
                     {QStringLiteral("warn_type"), 0}});
}

QJsonObject GatewayContactMessages::saveState() const
{
    std::lock_guard lock(m_state->mutex);
    QJsonArray pending;
    // as_const keeps the loop from detaching the set, which could copy it. Each pair is written as
    // a two-element array, asker first, the order restoreState reads back.
    for (const auto &[asker, asked] : std::as_const(m_state->pending))
        pending.append(QJsonArray{asker, asked});
    return QJsonObject{{QStringLiteral("pendingFriends"), pending}};
}

void GatewayContactMessages::restoreState(const QJsonObject &saved)
{
    std::lock_guard lock(m_state->mutex);
    // Pairs are added to those already pending; nothing is cleared first. An array without exactly
    // two elements is skipped.
    for (const QJsonValue &value : saved.value(QStringLiteral("pendingFriends")).toArray()) {
        const QJsonArray pair = value.toArray();
        if (pair.size() == 2)
            m_state->pending.insert({pair.at(0).toString(), pair.at(1).toString()});
    }
}

void GatewayContactMessages::setApplicationRecorder(ApplicationRecorder recorder)
{
    std::lock_guard lock(m_state->mutex);
    m_state->recorder = std::move(recorder);
}

void GatewayContactMessages::install()
{
    const std::shared_ptr<State> state = m_state;
    // Called for timeline entries, it answers what to send in their place: the entry itself, a
    // changed or composed one, or an empty object to drop it. Effects thus happen when an entry is
    // due, not when the world is loaded.
    m_messages.setTimelineFilter([this, state](const QJsonObject &entry) {
        // A seeded request from someone who has become a friend meanwhile is
        // one the server would refuse: it is not sent.
        if (contactMessagesText(entry, "btype") == QLatin1String("1301")) {
            // A full entry names the asker in its content, a short one in "from".
            const QString asker = entry.contains(QStringLiteral("content"))
                                      ? entry.value(QStringLiteral("content")).toObject().value(QStringLiteral("mid")).toString()
                                      : contactMessagesText(entry, "from");
            if (m_contacts.isFriend(asker, contactMessagesText(entry, "to")))
                return QJsonObject();
        }
        // A request written out in full is pending all the same.
        if (contactMessagesText(entry, "btype") == QLatin1String("1301") && entry.contains(QStringLiteral("content"))) {
            const QString asker = entry.value(QStringLiteral("content")).toObject().value(QStringLiteral("mid")).toString();
            std::lock_guard lock(state->mutex);
            // No return here: the entry goes on and leaves unchanged at the check for "content"
            // below. A short 1301 needs no such step, since compose records it as pending.
            state->pending.insert({asker, contactMessagesText(entry, "to")});
        }
        // So is an application written out in full.
        if (contactMessagesText(entry, "btype") == QLatin1String("361") && entry.contains(QStringLiteral("content"))) {
            QJsonObject content = entry.value(QStringLiteral("content")).toObject();
            // The recorder is given the content alone, so a company named only on the outer entry
            // is copied in first; one already in the content wins.
            if (!content.contains(QStringLiteral("coId")))
                content.insert(QStringLiteral("coId"), contactMessagesText(entry, "coId"));
            QJsonObject out = entry;
            out.insert(QStringLiteral("content"), state->record(content));
            return out;
        }
        if (!entry.contains(QStringLiteral("from")) || entry.contains(QStringLiteral("content")))
            return entry;
        // An entry compose refuses, such as an ordinary message of another type that happens to
        // have a "from", passes through untouched.
        const QJsonObject message = compose(entry);
        return message.isEmpty() ? entry : message;
    });

    m_gateway.on(1306, [this, state](const GatewayRequest &r) {
        const QString asker = r.value(QStringLiteral("mid"));
        // Text that is not a JSON array parses to an empty one, and the answer is then an empty
        // list with total 0.
        const QJsonArray asked = QJsonDocument::fromJson(r.value(QStringLiteral("manMsg")).toUtf8()).array();
        QJsonArray list;
        for (const QJsonValue &value : asked) {
            const QString mobile = value.toObject().value(QStringLiteral("mobile")).toString();
            if (mobile.isEmpty())
                continue;
            const QString mid = m_contacts.memberWithMobile(mobile);
            QJsonObject answer{{QStringLiteral("mobile"), mobile}};
            // The caller's own number is answered like an unknown one, without mobileMid or mName.
            if (mid.isEmpty() || mid == asker) {
                answer.insert(QStringLiteral("fStatus"), 1);
                list.append(answer);
                continue;
            }
            int status = 2;
            // Friendship is tested first, so a leftover request between friends still gives 5. If
            // both have asked each other, the caller's own request wins and gives 3.
            if (m_contacts.isFriend(asker, mid)) {
                status = 5;
            } else {
                std::lock_guard lock(state->mutex);
                if (state->pending.contains({asker, mid}))
                    status = 3;
                else if (state->pending.contains({mid, asker}))
                    status = 4;
            }
            answer.insert(QStringLiteral("fStatus"), status);
            answer.insert(QStringLiteral("mobileMid"), mid);
            answer.insert(QStringLiteral("mName"), m_contacts.member(mid).value(QStringLiteral("mName")));
            list.append(answer);
        }
        QJsonObject out = contactMessagesOk();
        out.insert(QStringLiteral("list"), list);
        out.insert(QStringLiteral("total"), list.size());
        return out;
    });
    m_gateway.on(1301, [this](const GatewayRequest &r) {
        const QString asker = r.value(QStringLiteral("mid"));
        const QString asked = r.value(QStringLiteral("friendMemberId"));
        // Both refusals come before send, because compose itself does not check them and would
        // queue the request.
        if (asked == asker)
            return QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), QStringLiteral("不能添加自己为好友")}};
        if (m_contacts.isFriend(asker, asked))
            return QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), QStringLiteral("对方已经是你的好友")}};
        QString error;
        // Repeating a request still waiting is allowed: it queues another message while the
        // pending set stays the same.
        const qint64 sent = send({{QStringLiteral("btype"), 1301},
                                  {QStringLiteral("from"), r.value(QStringLiteral("mid"))},
                                  {QStringLiteral("to"), r.value(QStringLiteral("friendMemberId"))},
                                  {QStringLiteral("reason"), r.value(QStringLiteral("joinReason"))}},
                                 &error);
        return sent < 0 ? QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), QStringLiteral("用户不存在")}} : contactMessagesOk();
    });
    m_gateway.on(1303, [this, state](const GatewayRequest &r) {
        // Any other status is answered with success and changes nothing, so the request stays
        // pending.
        if (r.value(QStringLiteral("status")) != QLatin1String("2"))
            return contactMessagesOk();
        if (m_contacts.isFriend(r.value(QStringLiteral("mid")), r.value(QStringLiteral("friendMemberId"))))
            return QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), QStringLiteral("对方已经是你的好友")}};
        // Only a request made to the caller can be accepted by him.
        {
            // The lock must be released before send, since compose locks the same mutex. The pair
            // is looked up with the friend first: if A asked B, then B's acceptance has mid B and
            // friendMemberId A, and (A, B) must be there.
            std::lock_guard lock(state->mutex);
            if (!state->pending.contains({r.value(QStringLiteral("friendMemberId")), r.value(QStringLiteral("mid"))}))
                return QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), QStringLiteral("没有该好友请求")}};
        }
        const qint64 sent = send({{QStringLiteral("btype"), 1303},
                                  {QStringLiteral("from"), r.value(QStringLiteral("mid"))},
                                  {QStringLiteral("to"), r.value(QStringLiteral("friendMemberId"))}});
        return sent < 0 ? QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), QStringLiteral("用户不存在")}} : contactMessagesOk();
    });

    m_gateway.onLocal(QStringLiteral("contact_message"), [this](const GatewayRequest &r) {
        QJsonObject entry;
        // A body that is not a JSON object, be it a form, an array or empty, falls back to the
        // request's pairs, whose values go in under the same keys.
        const QJsonDocument body = QJsonDocument::fromJson(r.body);
        if (body.isObject()) {
            entry = body.object();
        } else {
            for (auto it = r.pairs.begin(); it != r.pairs.end(); ++it)
                entry.insert(it.key(), it.value());
        }
        QString error;
        const qint64 sendNo = send(entry, &error);
        // The reason from compose goes back to the caller with HTTP status 400, unlike the
        // numbered requests, which answer with a fixed text.
        if (sendNo < 0)
            return GatewayResponse::json(QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), error}}, 400);
        QJsonObject answer = contactMessagesOk();
        answer.insert(QStringLiteral("send_no"), QString::number(sendNo));
        return GatewayResponse::json(answer);
    });
}
