/*
 * Keeps the fake gateway's companies and their members in memory and answers the requests that
 * list, find, create, join, edit, hand over, leave and dissolve them. install() loads the world's
 * companies, registers the handlers and wraps those already present for switching, login and
 * upload, so these must be registered before it. All handlers share one State behind one mutex.
 * Calls that lead into the contacts, the messages or the application store are made after the
 * mutex is released, because the callbacks given to them lock it again. An application runs from
 * recordApplication() to decideApplication(), whichever channel brings the decision.
 */
#include "GatewayCompanies.h"

#include "GatewayJoinApplications.h"

#include "FakeGateway.h"
#include "GatewayContactMessages.h"
#include "GatewayContacts.h"
#include "GatewayRegions.h"
#include "GatewayRequest.h"
#include "GatewayResponse.h"

#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <mutex>

namespace {

// "ret" and "msg" are inserted last, so they replace fields of the same name passed in.
QJsonObject companiesOk(const QJsonObject &fields = {})
{
    QJsonObject out = fields;
    out.insert(QStringLiteral("ret"), 0);
    out.insert(QStringLiteral("msg"), QString());
    return out;
}

QJsonObject companiesRefused(const QString &msg)
{
    return QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), msg}};
}

// Status 1 and 3 both count as membership. Status 2 is a pending application, and record() reports
// 0 for someone with no entry at all, so a member entry alone proves nothing without this test.
bool companiesJoined(int status)
{
    return status == 1 || status == 3;
}

// The name rule the client applies before it asks.
bool companiesValidName(const QString &name)
{
    // Compiled once and matched against the whole name, 2 to 20 characters. The class admits
    // whitespace at any place, so the create handler separately refuses a name that begins or ends
    // with it.
    static const QRegularExpression pattern(QString::fromUtf8(
        R"(\A[\x{4e00}-\x{9fa5}a-zA-Z_0-9，,。.:; 、_\-“”\s《》()\（\）\[\]\{\}\*\#\&~!@#\$%\^`·￥《》<>|/]{2,20}\z)"));
    return pattern.match(name).hasMatch();
}

}  // namespace

// The helpers here do not lock; the caller holds the mutex. The pointers they return lead into the
// lists, so they hold only until the lock is released or the list changes.
struct GatewayCompanies::State {
    // Aggregate order matters: the code builds members as {mid, roleId, status, reason}. The
    // defaults describe an ordinary joined member. An applicant has status 2 and becomes 3 when
    // accepted.
    struct Member {
        QString mid;
        int roleId = 1;
        int status = 1;
        QString reason;
    };
    struct Company {
        QJsonObject fields;  // coId, coName, coNo, coLogo, fullName, cityId, cityName, mNoCount
        QList<Member> members;
        qint64 created = 0;  // ms; 0 for the world's
    };
    // Not recursive: company(), membership(), figures(), companiesOf() and joinedRole() lock it
    // themselves and must not be called while it is held.
    mutable std::mutex mutex;
    ApplicationSink applicationSink;
    QList<Company> companies;  // the world's order, new ones at the end
    // Holds an entry only for members who have switched successfully; sessionCompany() corrects it
    // when the company is no longer his.
    QHash<QString, QString> current;  // mid -> the company his last switch (205) chose
    // The next id to hand out. restoreState() can raise it but never lower it.
    qint64 nextId = 29001;

    Company *find(const QString &coId)
    {
        for (Company &c : companies)
            if (c.fields.value(QStringLiteral("coId")).toString() == coId)
                return &c;
        return nullptr;
    }
    // Accepts a null company, so the result of find() can be passed straight in. It also finds
    // applicants, so callers test the status as well.
    static Member *memberOf(Company *c, const QString &mid)
    {
        if (!c)
            return nullptr;
        for (Member &m : c->members)
            if (m.mid == mid)
                return &m;
        return nullptr;
    }
    // The answer form of a company: its stored fields plus the asking member's own standing, or 0
    // for both when he has no entry. Whatever is put in "fields" therefore reaches the client.
    static QJsonObject record(const Company &c, const Member *m)
    {
        QJsonObject out = c.fields;
        out.insert(QStringLiteral("status"), m ? m->status : 0);
        out.insert(QStringLiteral("roleId"), m ? m->roleId : 0);
        return out;
    }
    // The joined members who hold role 3 or 4. Unlike memberOf() it needs a company that was
    // found.
    QStringList administrators(Company *c) const
    {
        QStringList out;
        for (const Member &m : c->members)
            if (companiesJoined(m.status) && (m.roleId == 3 || m.roleId == 4))
                out << m.mid;
        return out;
    }
};

// Contacts and messages may both be null; each use tests for that. No request is answered from
// here until install() has run.
GatewayCompanies::GatewayCompanies(FakeGateway &gateway, GatewayContacts *contacts, GatewayContactMessages *messages)
    : m_gateway(gateway), m_contacts(contacts), m_messages(messages), m_state(std::make_shared<State>())
{
}

GatewayCompanies::~GatewayCompanies() = default;

// Includes companies where he has only applied; the status in each record (2 for those) tells them
// apart.
QJsonArray GatewayCompanies::companiesOf(const QString &mid) const
{
    std::lock_guard lock(m_state->mutex);
    QJsonArray list;
    for (State::Company &c : m_state->companies)
        if (const State::Member *m = State::memberOf(&c, mid))
            list.append(State::record(c, m));
    return list;
}

// No value means an unknown company, which differs from a known one without joined members.
// Applicants are not counted.
std::optional<GatewayCompanies::Figures> GatewayCompanies::figures(const QString &coId) const
{
    std::lock_guard lock(m_state->mutex);
    const State::Company *c = m_state->find(coId);
    if (!c)
        return std::nullopt;
    Figures out;
    out.created = c->created;
    for (const State::Member &m : c->members)
        if (companiesJoined(m.status))
            out.members << m.mid;
    return out;
}

// Empty when he has no entry. An applicant gets status 2 together with a role, so the role must
// not be read without the status.
QJsonObject GatewayCompanies::membership(const QString &mid, const QString &coId) const
{
    std::lock_guard lock(m_state->mutex);
    const State::Member *m = State::memberOf(m_state->find(coId), mid);
    if (!m)
        return {};
    return {{QStringLiteral("status"), m->status}, {QStringLiteral("roleId"), m->roleId}};
}

QJsonObject GatewayCompanies::company(const QString &coId) const
{
    std::lock_guard lock(m_state->mutex);
    const State::Company *c = m_state->find(coId);
    return c ? c->fields : QJsonObject();
}

// The contacts' record wins; the world's member list is the fallback, cut down to the six keys
// below. Empty when neither knows him. It calls the contacts, so the mutex must not be held.
QJsonObject GatewayCompanies::memberRecord(const QString &mid) const
{
    if (m_contacts) {
        const QJsonObject member = m_contacts->member(mid);
        if (!member.isEmpty())
            return member;
    }
    for (const QJsonValue &value : m_gateway.world().value(QStringLiteral("members")).toArray()) {
        const QJsonObject member = value.toObject();
        if (member.value(QStringLiteral("mid")).toString() == mid) {
            QJsonObject out;
            for (const char *key : {"mid", "mNo", "mName", "mobile", "mLogo", "email"})
                out.insert(QLatin1String(key), member.value(QLatin1String(key)));
            return out;
        }
    }
    return {};
}

// Does nothing without a message channel or when sender and receiver are the same, so callers need
// not filter either case.
void GatewayCompanies::tell(int btype, const QString &from, const QString &to, const QString &coId,
                            const QString &reason)
{
    if (!m_messages || from == to)
        return;
    QJsonObject entry{{QStringLiteral("btype"), btype},
                      {QStringLiteral("from"), from},
                      {QStringLiteral("to"), to},
                      {QStringLiteral("coId"), coId}};
    if (!reason.isEmpty())
        entry.insert(QStringLiteral("reason"), reason);
    m_messages->send(entry);
}

// Marks the member as applying and informs whoever decides. The caller must already have ruled out
// a joined member, because an existing entry is set back to status 2.
void GatewayCompanies::recordApplication(const QString &mid, const QString &coId, const QString &reason)
{
    QStringList administrators;
    ApplicationSink sink;
    {
        std::lock_guard lock(m_state->mutex);
        State::Company *c = m_state->find(coId);
        if (!c)
            return;
        // Applying twice reuses the entry and only renews the reason, so a member appears once per
        // company.
        if (State::Member *m = State::memberOf(c, mid)) {
            m->status = 2;
            m->reason = reason;
        } else {
            c->members.append({mid, 1, 2, reason});
        }
        // Both are copied under the lock and used after it. The sink hands the application to the
        // store, whose role lookup locks this same mutex.
        administrators = m_state->administrators(c);
        sink = m_state->applicationSink;
    }
    // A sink replaces the 361 messages; with one set, the administrators are not told from here.
    if (sink) {
        sink(mid, coId, reason);
        return;
    }
    for (const QString &admin : administrators)
        tell(361, mid, admin, coId, reason);
}

void GatewayCompanies::setApplicationSink(ApplicationSink sink)
{
    std::lock_guard lock(m_state->mutex);
    m_state->applicationSink = std::move(sink);
}

// Routes applications into the store and lets the store ask roles and report decisions here. The
// store is kept by reference and its callbacks keep this object, so both must live as long as
// either can still be called. The contacts are read only once, for their company id.
void GatewayCompanies::useApplications(GatewayJoinApplications &store, const GatewayContacts &contacts)
{
    setApplicationSink([&store](const QString &mid, const QString &coId, const QString &reason) {
        store.apply(QJsonObject{{QStringLiteral("coId"), coId},
                                {QStringLiteral("mid"), mid},
                                {QStringLiteral("joinReason"), reason}});
    });
    const QString worldCompany = contacts.companyId();
    // Answers -1 for the world's company and for unknown ones, which are not this directory's to
    // judge, 0 for a known company he has not joined, else his role. An applicant with status 2
    // gets 0; a founder with status 1 and role 3 gets 3.
    store.setRoleLookup([this, worldCompany](const QString &mid, const QString &coId) {
        if (coId == worldCompany || company(coId).isEmpty())
            return -1;
        const QJsonObject standing = membership(mid, coId);
        const int status = standing.value(QStringLiteral("status")).toInt();
        return status == 1 || status == 3 ? standing.value(QStringLiteral("roleId")).toInt() : 0;
    });
    // Ids go through QVariant so that both a JSON number and a JSON string become text.
    store.setDecided([this](const QJsonObject &application, bool agreed) {
        decideApplication(application.value(QStringLiteral("mid")).toVariant().toString(),
                          application.value(QStringLiteral("coId")).toVariant().toString(), agreed ? 1 : 2);
    });
}

// Status 1 accepts, any other value refuses. Both the store and the contact messages end here.
void GatewayCompanies::decideApplication(const QString &mid, const QString &coId, int status)
{
    {
        std::lock_guard lock(m_state->mutex);
        State::Company *c = m_state->find(coId);
        State::Member *m = State::memberOf(c, mid);
        // Only a pending application can be decided, so a repeated decision, or one after a
        // withdrawal, changes nothing. A member was found only if the company was, so "c" needs no
        // test of its own below.
        if (!m || m->status != 2)
            return;
        if (status != 1) {
            // A refusal removes the entry, which leaves him free to apply again; no stamp is
            // needed since he never counted as a member.
            c->members.removeIf([&mid](const State::Member &x) { return x.mid == mid; });
            return;
        }
        m->status = 3;
        m->roleId = 1;
    }
    // Outside the lock: the contacts ask the directory back. Without the new
    // time a colleague list synced before would never take him in.
    if (m_contacts)
        m_contacts->stampMembership(coId, mid, true);
}

// Writes the form that restoreState() reads. Pending applications are included with their reasons;
// the application sink is not and must be set again.
QJsonObject GatewayCompanies::saveState() const
{
    std::lock_guard lock(m_state->mutex);
    // The world's form: each company's fields and its "members".
    QJsonArray list;
    for (const State::Company &c : m_state->companies) {
        QJsonObject o = c.fields;
        QJsonArray members;
        for (const State::Member &m : c.members)
            members.append(QJsonObject{{QStringLiteral("mid"), m.mid},
                                       {QStringLiteral("roleId"), m.roleId},
                                       {QStringLiteral("status"), m.status},
                                       {QStringLiteral("reason"), m.reason}});
        o.insert(QStringLiteral("members"), members);
        // 64-bit values are saved as text because a JSON number is a double. World companies have
        // 0 here and get no key, which reads back as 0.
        if (c.created > 0)
            o.insert(QStringLiteral("created"), QString::number(c.created));
        list.append(o);
    }
    QJsonObject current;
    for (auto it = m_state->current.cbegin(); it != m_state->current.cend(); ++it)
        current.insert(it.key(), it.value());
    return {{QStringLiteral("list"), list},
            {QStringLiteral("nextId"), QString::number(m_state->nextId)},
            {QStringLiteral("current"), current}};
}

// Replaces the companies instead of merging, so a dissolved one does not return. State without
// "list" leaves everything as it was. install() loads the world through here too, so a saved state
// has to be restored after install() or the world's list would take its place.
void GatewayCompanies::restoreState(const QJsonObject &state)
{
    if (!state.contains(QStringLiteral("list")))
        return;
    std::lock_guard lock(m_state->mutex);
    m_state->companies.clear();
    for (const QJsonValue &value : state.value(QStringLiteral("list")).toArray()) {
        QJsonObject fields = value.toObject();
        State::Company c;
        // take() removes the members, as it does "created" below, so that neither stays in the
        // fields sent to clients.
        for (const QJsonValue &m : fields.take(QStringLiteral("members")).toArray()) {
            const QJsonObject o = m.toObject();
            // A member given with only a "mid" becomes an ordinary joined one, role 1 and status
            // 1.
            c.members.append({o.value(QStringLiteral("mid")).toString(), o.value(QStringLiteral("roleId")).toInt(1),
                              o.value(QStringLiteral("status")).toInt(1), o.value(QStringLiteral("reason")).toString()});
        }
        c.created = fields.take(QStringLiteral("created")).toString().toLongLong();
        c.fields = fields;
        m_state->companies.append(c);
    }
    // Keeps ids from being handed out twice. A world without "nextId" reads as 0 and leaves 29001;
    // a saved "29005" moves the counter to 29005.
    m_state->nextId = std::max<qint64>(m_state->nextId, state.value(QStringLiteral("nextId")).toString().toLongLong());
    m_state->current.clear();
    const QJsonObject current = state.value(QStringLiteral("current")).toObject();
    for (auto it = current.begin(); it != current.end(); ++it)
        if (!it.value().toString().isEmpty())
            m_state->current.insert(it.key(), it.value().toString());
}

// His role in the company, or 0 when he has not joined it. It locks and may call the contacts, so
// it must be called without the mutex.
int GatewayCompanies::joinedRole(const QString &mid, const QString &coId) const
{
    // A dissolved company may linger in the colleague rows.
    if (company(coId).isEmpty())
        return 0;
    // The contacts hold the world's company; the rest they ask back here.
    if (m_contacts)
        return m_contacts->roleIn(mid, coId);
    const QJsonObject standing = membership(mid, coId);
    return companiesJoined(standing.value(QStringLiteral("status")).toInt()) ? standing.value(QStringLiteral("roleId")).toInt()
                                                                             : 0;
}

// The company fields to put into a login answer. Empty when he never switched or is in no company
// any more, and then the answer keeps what it had. If he switched to 29001, left it and is still
// in 29002, he gets 29002, which is recorded as his new choice.
QJsonObject GatewayCompanies::sessionCompany(const QString &mid)
{
    QString recorded;
    QStringList others;
    {
        std::lock_guard lock(m_state->mutex);
        recorded = m_state->current.value(mid);
        if (recorded.isEmpty())
            return {};
        // Collected in the list's order, so the earliest company that still gives him a role
        // becomes the replacement.
        for (State::Company &c : m_state->companies)
            if (const State::Member *m = State::memberOf(&c, mid); m && companiesJoined(m->status))
                others << c.fields.value(QStringLiteral("coId")).toString();
    }
    // Roles are asked outside the lock: the contacts ask this directory back.
    QString chosen;
    int role = joinedRole(mid, recorded);
    if (role > 0) {
        chosen = recorded;
    } else {
        // He left it or was removed: another of his companies, else the
        // world's default.
        for (const QString &coId : std::as_const(others)) {
            // The recorded company has just been asked and gave no role, so it is not asked again.
            role = coId == recorded ? 0 : joinedRole(mid, coId);
            if (role > 0) {
                chosen = coId;
                break;
            }
        }
    }
    std::lock_guard lock(m_state->mutex);
    if (chosen.isEmpty()) {
        // Forgetting the choice makes later logins return at the first test until he switches
        // again.
        m_state->current.remove(mid);
        return {};
    }
    m_state->current.insert(mid, chosen);
    // Looked up anew because the company may have been dissolved while the mutex was released.
    const State::Company *c = m_state->find(chosen);
    if (!c)
        return {};
    QJsonObject out;
    for (const char *key : {"coId", "coName", "coLogo", "coNo"})
        out.insert(QLatin1String(key), c->fields.value(QLatin1String(key)));
    out.insert(QStringLiteral("roleId"), role);
    // Reported as 1 whether his stored status is 1 or 3.
    out.insert(QStringLiteral("joinStatus"), 1);
    return out;
}

void GatewayCompanies::install()
{
    restoreState(m_gateway.world().value(QStringLiteral("companies")).toObject());
    // Handlers that need only the data hold this shared copy. Those that call methods also capture
    // "this", so the object must outlive their use.
    const std::shared_ptr<State> state = m_state;
    // The asking member comes from "mid" and his company from "mCoId"; the administrator and the
    // create-or-apply requests name theirs in "coId" instead.
    auto caller = [](const GatewayRequest &r) { return r.value(QStringLiteral("mid")); };
    auto requestCompany = [](const GatewayRequest &r) { return r.value(QStringLiteral("mCoId")); };

    m_gateway.on(kMyCompanies, [this, caller](const GatewayRequest &r) {
        return companiesOk({{QStringLiteral("list"), companiesOf(caller(r))}});
    });
    m_gateway.on(kByNumber, [state, caller](const GatewayRequest &r) {
        const QString number = r.value(QStringLiteral("coNo"));
        std::lock_guard lock(state->mutex);
        QJsonArray list;
        // Without the test for an empty number, an empty search would match every company that has
        // none. No match is still a success, with an empty list.
        for (State::Company &c : state->companies)
            if (!number.isEmpty() && c.fields.value(QStringLiteral("coNo")).toString() == number)
                list.append(State::record(c, State::memberOf(&c, caller(r))));
        return companiesOk({{QStringLiteral("list"), list}});
    });
    m_gateway.on(kAdministrator, [this, state](const GatewayRequest &r) {
        QString admin;
        {
            std::lock_guard lock(state->mutex);
            State::Company *c = state->find(r.value(QStringLiteral("coId")));
            if (!c)
                return companiesRefused(QStringLiteral("企业不存在"));
            // Only role 3 counts here; role 4 may edit the company but is not named as its
            // administrator.
            for (const State::Member &m : c->members)
                if (companiesJoined(m.status) && m.roleId == 3)
                    admin = m.mid;
        }
        // Asked after the lock has ended, because memberRecord() goes to the contacts.
        const QJsonObject record = memberRecord(admin);
        if (record.isEmpty())
            return companiesRefused(QStringLiteral("没有找到管理员"));
        return companiesOk({{QStringLiteral("object"), record}});
    });
    m_gateway.on(kCompany, [state, caller, requestCompany](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        State::Company *c = state->find(requestCompany(r));
        if (!c)
            return companiesRefused(QStringLiteral("企业不存在"));
        // Answered to non-members too, who see status 0 and role 0.
        return companiesOk({{QStringLiteral("object"), State::record(*c, State::memberOf(c, caller(r)))}});
    });
    // One request with two meanings: a "coId" applies to that company, and without one a new
    // company is created from "coName".
    m_gateway.on(kCreateOrApply, [this, state, caller](const GatewayRequest &r) {
        const QString mid = caller(r);
        const QString coId = r.value(QStringLiteral("coId"));
        if (!coId.isEmpty()) {
            {
                std::lock_guard lock(state->mutex);
                State::Company *c = state->find(coId);
                if (!c)
                    return companiesRefused(QStringLiteral("企业不存在"));
                const State::Member *m = State::memberOf(c, mid);
                // A pending applicant passes and renews his application; only a joined member is
                // turned away.
                if (m && companiesJoined(m->status))
                    return companiesRefused(QStringLiteral("你已是该企业成员"));
            }
            // recordApplication() locks for itself, so the block above has to end first.
            recordApplication(mid, coId, r.value(QStringLiteral("joinReason")));
            return companiesOk();
        }
        const QString name = r.value(QStringLiteral("coName"));
        if (name != name.trimmed() || !companiesValidName(name))
            return companiesRefused(QStringLiteral("企业名称格式不正确"));
        std::lock_guard lock(state->mutex);
        // The number shown to users is the id with an 8 in front: the first company created gets
        // id 29001 and number 829001.
        const QString id = QString::number(state->nextId++);
        State::Company c;
        c.fields = {{QStringLiteral("coId"), id},
                    {QStringLiteral("coName"), name},
                    {QStringLiteral("coNo"), QStringLiteral("8%1").arg(id)},
                    {QStringLiteral("coLogo"), QString()},
                    {QStringLiteral("fullName"), name},
                    {QStringLiteral("cityId"), QString()},
                    {QStringLiteral("cityName"), QString()},
                    {QStringLiteral("mNoCount"), QStringLiteral("0")}};
        // The founder gets role 3 and status 1, so he is joined at once without an application.
        c.members.append({mid, 3, 1, QString()});
        c.created = QDateTime::currentMSecsSinceEpoch();
        state->companies.append(c);
        return companiesOk({{QStringLiteral("object"), State::record(c, &c.members.first())}});
    });
    m_gateway.on(kCancelApplication, [state, caller, requestCompany](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        State::Company *c = state->find(requestCompany(r));
        const State::Member *m = State::memberOf(c, caller(r));
        // Only a pending application can be withdrawn; a joined member leaves through the quit
        // request.
        if (!m || m->status != 2)
            return companiesRefused(QStringLiteral("没有待审核的申请"));
        const QString mid = caller(r);
        c->members.removeIf([&mid](const State::Member &x) { return x.mid == mid; });
        return companiesOk();
    });
    // Fetched before onRaw() puts the new handler in its place, so that the old one can still be
    // called.
    const FakeGateway::RawHandler previousSwitch = m_gateway.rawHandler(kSwitch);
    m_gateway.onRaw(kSwitch, [this, state, caller, requestCompany, previousSwitch](const GatewayRequest &r) {
        const QString mid = caller(r);
        const QString coId = requestCompany(r);
        // Asked before locking, because joinedRole() locks itself and may go to the contacts.
        const bool joined = joinedRole(mid, coId) > 0;
        if (!joined) {
            std::lock_guard lock(state->mutex);
            // The client makes a company it just applied to current; that is
            // answered, but his next login stays with a company he is in.
            const State::Member *m = State::memberOf(state->find(coId), mid);
            if (!m || m->status != 2)
                return GatewayResponse::json(companiesRefused(QStringLiteral("你不是该企业成员")));
        }
        GatewayResponse answer = previousSwitch ? previousSwitch(r) : GatewayResponse::json(companiesOk());
        // The choice is recorded only when the wrapped handler succeeded. A body without a
        // readable "ret" counts as -1 and records nothing.
        if (joined && QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("ret")).toInt(-1) == 0) {
            std::lock_guard lock(state->mutex);
            state->current.insert(mid, coId);
        }
        return answer;
    });
    // Every login answer names the company he last switched to.
    for (const int login : kLogins) {
        const FakeGateway::RawHandler previous = m_gateway.rawHandler(login);
        // A login type with no handler at this moment stays unanswered here, even if one is
        // registered later.
        if (!previous)
            continue;
        m_gateway.onRaw(login, [this, previous](const GatewayRequest &r) {
            GatewayResponse answer = previous(r);
            QJsonObject out = QJsonDocument::fromJson(answer.body).object();
            QJsonObject record = out.value(QStringLiteral("object")).toObject();
            const QString mid = record.value(QStringLiteral("mid")).toVariant().toString();
            // A failed login, or one that names no member, passes through unchanged.
            if (out.value(QStringLiteral("ret")).toInt(-1) != 0 || mid.isEmpty())
                return answer;
            const QJsonObject company = sessionCompany(mid);
            if (company.isEmpty())
                return answer;
            // Only the company's keys are overwritten; the rest of the member record stays as the
            // earlier handler wrote it.
            for (auto it = company.begin(); it != company.end(); ++it)
                record.insert(it.key(), it.value());
            out.insert(QStringLiteral("object"), record);
            answer.body = QJsonDocument(out).toJson(QJsonDocument::Compact);
            return answer;
        });
    }
    m_gateway.on(kSave, [state, caller, requestCompany](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        State::Company *c = state->find(requestCompany(r));
        const State::Member *m = State::memberOf(c, caller(r));
        // Only joined members with role 3 or 4 may edit the company.
        if (!m || !companiesJoined(m->status) || (m->roleId != 3 && m->roleId != 4))
            return companiesRefused(QStringLiteral("没有权限"));
        // Only the city's id travels; the name a restart shows is the server's.
        const QString city = gatewayCityText(r.value(QStringLiteral("cityId")).toInt());
        // Tested before the first write, so a refused save changes nothing. A request that does
        // not send "cityId" is not refused.
        if (r.pairs.contains(QStringLiteral("cityId")) && city.isEmpty())
            return companiesRefused(QStringLiteral("城市不存在"));
        if (!city.isEmpty())
            c->fields.insert(QStringLiteral("cityName"), city);
        for (const char *key : {"coName", "coNo", "cityId", "coLogo", "fullName"}) {
            const QString name = QLatin1String(key);
            // Keys that were not sent keep their value, while a key sent empty clears it.
            if (!r.pairs.contains(name))
                continue;
            const QString value = r.value(name);
            // A single space as "fullName" stands for no full name and is stored as empty text.
            c->fields.insert(name, name == QLatin1String("fullName") && value == QLatin1String(" ") ? QString() : value);
        }
        return companiesOk();
    });
    const FakeGateway::RawHandler previousUpload = m_gateway.uploadHandler();
    m_gateway.onUploadRaw([state, caller, requestCompany, previousUpload](const GatewayRequest &r) {
        // Only logo uploads need role 3 or 4; other types go straight on. The lock ends with this
        // block, before the earlier handler runs.
        if (r.value(QStringLiteral("itype")) == QString::number(kLogo)) {
            std::lock_guard lock(state->mutex);
            const State::Member *m = State::memberOf(state->find(requestCompany(r)), caller(r));
            if (!m || !companiesJoined(m->status) || (m->roleId != 3 && m->roleId != 4))
                return GatewayResponse::json(companiesRefused(QStringLiteral("没有权限")));
        }
        return previousUpload(r);
    });
    m_gateway.on(kTransfer, [state, caller, requestCompany](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        State::Company *c = state->find(requestCompany(r));
        State::Member *me = State::memberOf(c, caller(r));
        if (!me || !companiesJoined(me->status) || me->roleId != 3)
            return companiesRefused(QStringLiteral("没有权限"));
        State::Member *next = State::memberOf(c, r.value(QStringLiteral("memberId")));
        // An unknown member, an applicant and the holder himself are refused. Without the last
        // test, a hand-over to oneself would end with role 1 and leave nobody with role 3.
        if (!next || next == me || !companiesJoined(next->status))
            return companiesRefused(QStringLiteral("该成员不在企业中"));
        next->roleId = 3;
        me->roleId = 1;
        return companiesOk();
    });
    // Removes him under the lock and stamps the change afterwards, since the contacts ask the
    // directory back.
    m_gateway.on(kQuit, [this, state, caller, requestCompany](const GatewayRequest &r) {
        const QString mid = caller(r);
        const QString coId = requestCompany(r);
        {
            std::lock_guard lock(state->mutex);
            State::Company *c = state->find(coId);
            const State::Member *m = State::memberOf(c, mid);
            if (!m || !companiesJoined(m->status))
                return companiesRefused(QStringLiteral("你不是该企业成员"));
            c->members.removeIf([&mid](const State::Member &x) { return x.mid == mid; });
        }
        // The others' incremental syncs take him out.
        if (m_contacts)
            m_contacts->stampMembership(coId, mid, false);
        return companiesOk();
    });
    m_gateway.on(kDissolve, [this, state, caller, requestCompany](const GatewayRequest &r) {
        const QString mid = caller(r);
        const QString coId = requestCompany(r);
        QStringList others;
        {
            std::lock_guard lock(state->mutex);
            State::Company *c = state->find(coId);
            const State::Member *m = State::memberOf(c, mid);
            if (!m || !companiesJoined(m->status) || m->roleId != 3)
                return companiesRefused(QStringLiteral("没有权限"));
            // Collected before the company goes, because "c" and "m" are no longer valid after the
            // removal. Applicants are not told.
            for (const State::Member &x : c->members)
                if (x.mid != mid && companiesJoined(x.status))
                    others << x.mid;
            // Recorded choices that name this company stay behind; joinedRole() gives 0 for an
            // unknown company, so the next login moves on to another.
            state->companies.removeIf(
                [&coId](const State::Company &x) { return x.fields.value(QStringLiteral("coId")).toString() == coId; });
        }
        for (const QString &other : others)
            tell(802, mid, other, coId);
        return companiesOk();
    });
    if (m_contacts) {
        // The companies the contacts do not generate are answered from here,
        // so that their members and roles are one with their departments'.
        GatewayContacts::CompanyDirectory directory;
        // No value tells the contacts that the company is unknown here, unlike an empty table.
        // Applicants are left out.
        directory.members = [state](const QString &coId) -> std::optional<QHash<QString, int>> {
            std::lock_guard lock(state->mutex);
            State::Company *c = state->find(coId);
            if (!c)
                return std::nullopt;
            QHash<QString, int> out;
            for (const State::Member &m : c->members)
                if (companiesJoined(m.status))
                    out.insert(m.mid, m.roleId);
            return out;
        };
        // Role 0 removes the member, any other value replaces his role. False means nothing
        // changed because he has not joined, so an applicant cannot be given a role this way.
        directory.setRole = [state](const QString &coId, const QString &mid, int role) {
            std::lock_guard lock(state->mutex);
            State::Company *c = state->find(coId);
            State::Member *m = State::memberOf(c, mid);
            if (!m || !companiesJoined(m->status))
                return false;
            if (role == 0)
                c->members.removeIf([&mid](const State::Member &x) { return x.mid == mid; });
            else
                m->roleId = role;
            return true;
        };
        m_contacts->setCompanyDirectory(std::move(directory));
    }
    // Decisions made through the contact messages take the same path as the store's; whichever
    // comes second finds nothing pending.
    if (m_messages)
        m_messages->setApplicationDecided(
            [this](const QString &mid, const QString &coId, int status) { decideApplication(mid, coId, status); });
}
