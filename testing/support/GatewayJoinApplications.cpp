/*
 * Keeps the applications to join companies in one mutex-guarded list and serves the requests, the
 * control route and the 361 recorder that read or change it. Seeds, recorded messages and control
 * posts go through apply(), which normalises and stores an application; decide() and withdraw()
 * then move it out of Applying. State changes happen under the lock, while role look-ups and
 * notifications run outside it, because roleOf() takes the same non-recursive mutex. install()
 * reads its seeds from the world, so that has to be loaded first.
 */
#include "GatewayJoinApplications.h"

#include "FakeGateway.h"
#include "GatewayContactMessages.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "GatewayRequest.h"
#include "GatewayResponse.h"

#include <QHash>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>
#include <mutex>

// The mutex covers every field below it. The two callbacks are copied out under the lock and
// called after its release, so they may call back into this class.
struct GatewayJoinApplications::State {
    mutable std::mutex mutex;
    QList<QJsonObject> applications;  // oldest first
    QHash<QString, QStringList> invited;  // company -> addresses
    int serial = 0;
    RoleLookup roleLookup;
    Decided decided;

    // Expects the caller to hold the mutex. The position is valid until the lock is released,
    // since apply() removes and re-appends entries; -1 means the id is unknown.
    int indexOf(const QString &id) const
    {
        for (int i = 0; i < applications.size(); ++i)
            if (applications.at(i).value(QStringLiteral("id")).toString() == id)
                return i;
        return -1;
    }
};

namespace {

QJsonObject joinOk(const QJsonObject &extra = {})
{
    QJsonObject out{{QStringLiteral("ret"), 0}, {QStringLiteral("msg"), QString()}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

QJsonObject joinRefused(int ret, const QString &msg)
{
    return QJsonObject{{QStringLiteral("ret"), ret}, {QStringLiteral("msg"), msg}};
}

// Goes through QVariant so that ids and states can be numbers or strings in the JSON: 10001 and
// "10001" both give "10001". A missing key gives an empty string, which callers treat as not
// given.
QString joinText(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toVariant().toString();
}

bool isMailAddress(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}$"));
    return pattern.match(text).hasMatch();
}

}  // namespace

GatewayJoinApplications::GatewayJoinApplications(FakeGateway &gateway, GatewayContacts &contacts,
                                                 GatewayMessages &messages, GatewayContactMessages &contactMessages)
    : m_gateway(gateway), m_contacts(contacts), m_messages(messages), m_contactMessages(contactMessages),
      m_state(std::make_shared<State>())
{
}

GatewayJoinApplications::~GatewayJoinApplications()
{
    // The recorder set in install() captures `this`; clearing it keeps the contact messages from
    // calling into a destroyed object, so they must outlive this one.
    m_contactMessages.setApplicationRecorder(nullptr);
}

void GatewayJoinApplications::install()
{
    const QJsonObject section = m_gateway.world().value(QStringLiteral("joinApplications")).toObject();
    // People come before the applications, because apply() looks up a missing name among the
    // contacts and drops an application that ends up without one.
    for (const QJsonValue &person : section.value(QStringLiteral("people")).toArray())
        m_contacts.addPerson(person.toObject());
    for (const QJsonValue &seed : section.value(QStringLiteral("applications")).toArray())
        apply(seed.toObject(), false);

    // A 361 message gets an application of ours, whatever id it came with.
    m_contactMessages.setApplicationRecorder([this](const QJsonObject &content) {
        // Without id and status, apply() renews the person's pending application or hands out a
        // new id, in state Applying. The stored object, with the id decide() knows, is returned in
        // place of the content; when nothing was stored, the content passes through unchanged.
        QJsonObject application = content;
        application.remove(QStringLiteral("id"));
        application.remove(QStringLiteral("status"));
        const QJsonObject stored = apply(application, false);
        return stored.isEmpty() ? content : stored;
    });

    m_gateway.on(kList, [this](const GatewayRequest &r) {
        const QString coId = r.value(QStringLiteral("mCoId"));
        const int role = roleOf(r.value(QStringLiteral("mid")), coId);
        if (role <= 0)
            return joinRefused(-1, QStringLiteral("你不是该企业的成员"));
        const QJsonArray list = role >= 2 ? applications(coId) : QJsonArray();
        return joinOk({{QStringLiteral("list"), list}, {QStringLiteral("total"), list.size()}});
    });
    m_gateway.on(kDecide, [this](const GatewayRequest &r) {
        const QString optype = r.value(QStringLiteral("optype"));
        if (optype != QLatin1String("1") && optype != QLatin1String("2"))
            return joinRefused(-1, QStringLiteral("操作类型不正确"));
        return decide(r.value(QStringLiteral("mid")), r.value(QStringLiteral("id")), optype == QLatin1String("1"),
                      r.value(QStringLiteral("refuseReason")));
    });
    m_gateway.on(kInviteMail, [this](const GatewayRequest &r) {
        const QString coId = r.value(QStringLiteral("mCoId"));
        if (roleOf(r.value(QStringLiteral("mid")), coId) <= 0)
            return joinRefused(-1, QStringLiteral("你不是该企业的成员"));
        const QStringList addresses = r.value(QStringLiteral("inList")).split(QLatin1Char(','));
        for (const QString &address : addresses)
            if (!isMailAddress(address))
                return joinRefused(-1, QStringLiteral("邮箱格式不正确"));
        // Reached after all addresses passed, so a refused list records nothing. The lock starts
        // this late because roleOf() above takes the same mutex. Inviting an address twice lists
        // it twice.
        std::lock_guard lock(m_state->mutex);
        m_state->invited[coId] += addresses;
        return joinOk();
    });
    m_gateway.on(kInviteAddress, [this](const GatewayRequest &r) {
        const QString coId = r.value(QStringLiteral("mCoId"));
        if (roleOf(r.value(QStringLiteral("mid")), coId) <= 0)
            return joinRefused(-1, QStringLiteral("你不是该企业的成员"));
        const QString url = m_gateway.baseUrl() + QStringLiteral("web/invite.html?coId=")
                            + QString::fromLatin1(QUrl::toPercentEncoding(coId));
        return joinOk({{QStringLiteral("object"), QJsonObject{{QStringLiteral("inviteUrl"), url}}}});
    });

    m_gateway.onLocal(QStringLiteral("join_application"), [this](const GatewayRequest &r) {
        QJsonObject entry = QJsonDocument::fromJson(r.body).object();
        if (entry.isEmpty())
            for (auto it = r.pairs.begin(); it != r.pairs.end(); ++it)
                entry.insert(it.key(), it.value());
        if (entry.value(QStringLiteral("withdraw")).toVariant().toBool()) {
            const bool ok = withdraw(joinText(entry, "id"));
            return GatewayResponse::json(QJsonObject{{QStringLiteral("ret"), ok ? 0 : -1}}, ok ? 200 : 404);
        }
        // A posted application is always a pending one: with id and status dropped, a caller
        // cannot overwrite a stored entry by naming its id, nor add one already decided.
        entry.remove(QStringLiteral("id"));
        entry.remove(QStringLiteral("status"));
        const QJsonObject stored = apply(entry);
        if (stored.isEmpty())
            return GatewayResponse::json(joinRefused(-1, QStringLiteral("unknown company or person")), 400);
        return GatewayResponse::json(joinOk({{QStringLiteral("object"), stored}}));
    });
}

void GatewayJoinApplications::setRoleLookup(RoleLookup lookup)
{
    std::lock_guard lock(m_state->mutex);
    m_state->roleLookup = std::move(lookup);
}

void GatewayJoinApplications::setDecided(Decided decided)
{
    std::lock_guard lock(m_state->mutex);
    m_state->decided = std::move(decided);
}

int GatewayJoinApplications::roleOf(const QString &mid, const QString &coId) const
{
    RoleLookup lookup;
    {
        std::lock_guard lock(m_state->mutex);
        lookup = m_state->roleLookup;
    }
    if (lookup) {
        const int role = lookup(mid, coId);
        // 0 is an answer (no active member) and ends the search; a negative value falls through to
        // the contacts and the world.
        if (role >= 0)
            return role;
    }
    if (mid.isEmpty() || coId.isEmpty())
        return 0;
    if (coId == m_contacts.companyId()) {
        for (const QJsonObject &row : m_contacts.colleagueRows())
            if (row.value(QStringLiteral("mid")).toString() == mid)
                return row.value(QStringLiteral("status")).toInt() == 1 ? m_contacts.roleOf(mid) : 0;
        return 0;
    }
    // The world's further companies: the seeded members are plain members.
    for (const QJsonValue &company : m_gateway.world().value(QStringLiteral("otherCompanies")).toArray())
        if (joinText(company.toObject(), "coId") == coId)
            for (const QJsonValue &member : m_gateway.world().value(QStringLiteral("members")).toArray())
                if (joinText(member.toObject(), "mid") == mid)
                    return 1;
    // The loop above gives at most role 1, so deciding an application of a further company takes a
    // role look-up that answers 2 or more.
    return 0;
}

// Walks the world's members, not the colleague list, so people who joined at run time are not
// included unless the world seeds them. roleOf() locks the mutex per member, so the caller must
// not hold it.
QStringList GatewayJoinApplications::seededMembers(const QString &coId, int minRole) const
{
    QStringList out;
    for (const QJsonValue &member : m_gateway.world().value(QStringLiteral("members")).toArray()) {
        const QString mid = joinText(member.toObject(), "mid");
        if (roleOf(mid, coId) >= minRole)
            out << mid;
    }
    return out;
}

void GatewayJoinApplications::tell(const QJsonObject &message, const QStringList &to)
{
    for (const QString &mid : to) {
        QJsonObject one = message;
        one.insert(QStringLiteral("to"), mid);
        m_messages.queue(mid, one);
    }
}

// Builds a fresh object from known keys, so other fields of the input are lost. An empty return
// means nothing was stored. The mutex must be free on entry.
QJsonObject GatewayJoinApplications::apply(const QJsonObject &application, bool tellAdministrators)
{
    const QString coId = joinText(application, "coId");
    const QString mid = joinText(application, "mid");
    if (coId.isEmpty() || mid.isEmpty())
        return {};
    const QJsonObject person = m_contacts.member(mid);
    QJsonObject stored;
    for (const char *key : {"mName", "mobile", "mLogo", "email", "pinyin"}) {
        const QString name = QLatin1String(key);
        const QString value = joinText(application, key);
        stored.insert(name, value.isEmpty() ? person.value(name).toString() : value);
    }
    if (stored.value(QStringLiteral("mName")).toString().isEmpty())
        return {};
    stored.insert(QStringLiteral("mid"), mid);
    stored.insert(QStringLiteral("coId"), coId);
    stored.insert(QStringLiteral("joinReason"), joinText(application, "joinReason"));
    stored.insert(QStringLiteral("refuseReason"), joinText(application, "refuseReason"));
    const int status = application.contains(QStringLiteral("status")) ? joinText(application, "status").toInt() : Applying;
    stored.insert(QStringLiteral("status"), status);
    {
        std::lock_guard lock(m_state->mutex);
        State &s = *m_state;
        QString id = joinText(application, "id");
        // One pending application per person and company: asking again
        // renews it.
        if (id.isEmpty())
            for (const QJsonObject &old : std::as_const(s.applications))
                if (joinText(old, "mid") == mid && joinText(old, "coId") == coId && joinText(old, "status").toInt() == Applying)
                    id = joinText(old, "id");
        // The serial is raised first, so the first id handed out is "ja1". Renewing keeps the old
        // id and uses up no number.
        if (id.isEmpty())
            id = QStringLiteral("ja%1").arg(++s.serial);
        stored.insert(QStringLiteral("id"), id);
        const int at = s.indexOf(id);
        // Removing and appending moves a renewed application to the newest place: with ja1 and ja2
        // pending, renewing ja1 leaves the order ja2, ja1, and applications() lists ja1 first.
        if (at >= 0)
            s.applications.removeAt(at);
        s.applications.append(stored);
    }
    if (tellAdministrators) {
        const QString name = stored.value(QStringLiteral("mName")).toString();
        tell(QJsonObject{{QStringLiteral("btype"), QStringLiteral("361")},
                         {QStringLiteral("content"), stored},
                         {QStringLiteral("coId"), coId},
                         {QStringLiteral("warn_type"), 1},
                         {QStringLiteral("voiceType"), 0},
                         {QStringLiteral("warn_content"), QStringLiteral("%1申请加入企业").arg(name)}},
             seededMembers(coId, 2));
    }
    return stored;
}

QJsonArray GatewayJoinApplications::applications(const QString &coId) const
{
    std::lock_guard lock(m_state->mutex);
    QJsonArray out;
    for (auto it = m_state->applications.crbegin(); it != m_state->applications.crend(); ++it)
        if (joinText(*it, "coId") == coId)
            out.append(*it);
    return out;
}

// Works in two locked steps: it copies the application, checks the caller's role and the state on
// the copy without the lock, then looks the entry up again to store the result. A refusal at any
// point leaves the stored application as it was.
QJsonObject GatewayJoinApplications::decide(const QString &caller, const QString &id, bool agree,
                                            const QString &refuseReason)
{
    QJsonObject application;
    {
        std::lock_guard lock(m_state->mutex);
        const int at = m_state->indexOf(id);
        if (id.isEmpty() || at < 0)
            return joinRefused(-1, QStringLiteral("申请不存在"));
        application = m_state->applications.at(at);
    }
    const QString coId = joinText(application, "coId");
    // The role counts in the application's own company, not in one the request names, and is
    // checked before the state, so others do not learn whether it was decided.
    if (roleOf(caller, coId) < 2)
        return joinRefused(-1, QStringLiteral("需要管理员才能审核"));
    switch (joinText(application, "status").toInt()) {
    case Joined: return joinRefused(-923, QStringLiteral("该用户已加入企业"));
    case Refused: return joinRefused(-924, QStringLiteral("该申请已被拒绝"));
    case Withdrawn: return joinRefused(-925, QStringLiteral("对方已取消申请"));
    default: break;
    }
    application.insert(QStringLiteral("status"), agree ? Joined : Refused);
    if (!agree)
        application.insert(QStringLiteral("refuseReason"), refuseReason);
    Decided decided;
    {
        // Another decision or a withdrawal may have come in while the lock was free, and the entry
        // may have moved, so position and state are both read again. Of two simultaneous decisions
        // the second ends here, and the joining and messages below happen once.
        std::lock_guard lock(m_state->mutex);
        const int at = m_state->indexOf(id);
        if (at < 0 || joinText(m_state->applications.at(at), "status").toInt() != Applying)
            return joinRefused(-1, QStringLiteral("申请已处理"));
        m_state->applications[at] = application;
        decided = m_state->decided;
    }
    // The applicant's standing changes before anyone hears of it.
    if (agree && coId == m_contacts.companyId())
        m_contacts.joinColleague(application);
    if (decided)
        decided(application, agree);
    const QString applicant = joinText(application, "mid");
    const QString name = joinText(application, "mName");
    // The applicant's message states: 1 joined, 2 refused.
    QJsonObject decision = application;
    // The stored entry keeps 3 or 4 while the message carries 1 or 2, so the number is changed on
    // a copy.
    decision.insert(QStringLiteral("status"), agree ? 1 : 2);
    tell(QJsonObject{{QStringLiteral("btype"), QStringLiteral("803")},
                     {QStringLiteral("content"), decision},
                     {QStringLiteral("coId"), coId},
                     {QStringLiteral("warn_type"), 1},
                     {QStringLiteral("voiceType"), 0},
                     {QStringLiteral("warn_content"),
                      agree ? QStringLiteral("%1已加入企业").arg(name) : QStringLiteral("加入企业的申请有了结果")}},
         {applicant});
    if (agree) {
        tell(QJsonObject{{QStringLiteral("btype"), QStringLiteral("802")},
                         {QStringLiteral("content"), QJsonObject{{QStringLiteral("mid"), applicant}, {QStringLiteral("coId"), coId}}},
                         {QStringLiteral("coId"), coId},
                         {QStringLiteral("warn_type"), 0},
                         {QStringLiteral("voiceType"), 0},
                         {QStringLiteral("warn_content"), QStringLiteral("%1已加入企业").arg(name)}},
             seededMembers(coId, 1));
    }
    return joinOk();
}

bool GatewayJoinApplications::withdraw(const QString &id)
{
    // Check and change share one lock, so a decision cannot slip in between; decide() then finds
    // the state no longer Applying.
    std::lock_guard lock(m_state->mutex);
    const int at = m_state->indexOf(id);
    if (at < 0 || joinText(m_state->applications.at(at), "status").toInt() != Applying)
        return false;
    m_state->applications[at].insert(QStringLiteral("status"), Withdrawn);
    return true;
}

QStringList GatewayJoinApplications::invitedAddresses(const QString &coId) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->invited.value(coId);
}

QJsonObject GatewayJoinApplications::saveState() const
{
    std::lock_guard lock(m_state->mutex);
    QJsonArray applications;
    for (const QJsonObject &application : m_state->applications)
        applications.append(application);
    QJsonObject invited;
    for (auto it = m_state->invited.cbegin(); it != m_state->invited.cend(); ++it)
        invited.insert(it.key(), QJsonArray::fromStringList(it.value()));
    // Without the serial, a restart could hand out an id that a saved application already has, and
    // apply() would replace that one.
    return QJsonObject{{QStringLiteral("applications"), applications},
                       {QStringLiteral("invited"), invited},
                       {QStringLiteral("serial"), m_state->serial}};
}

// Replaces the applications and invitations, seeded ones included, with the saved ones; an empty
// object clears both lists.
void GatewayJoinApplications::restoreState(const QJsonObject &saved)
{
    QList<QJsonObject> joined;
    {
        std::lock_guard lock(m_state->mutex);
        State &s = *m_state;
        s.applications.clear();
        for (const QJsonValue &value : saved.value(QStringLiteral("applications")).toArray()) {
            const QJsonObject application = value.toObject();
            if (joinText(application, "id").isEmpty())
                continue;
            s.applications.append(application);
            if (joinText(application, "status").toInt() == Joined)
                joined.append(application);
        }
        s.invited.clear();
        const QJsonObject invited = saved.value(QStringLiteral("invited")).toObject();
        for (auto it = invited.begin(); it != invited.end(); ++it)
            for (const QJsonValue &address : it.value().toArray())
                s.invited[it.key()] << address.toString();
        // The larger number wins, so ids handed out since the start are not repeated: with 3 here
        // and 7 saved, the next is "ja8".
        s.serial = std::max(s.serial, saved.value(QStringLiteral("serial")).toInt());
    }
    // Colleagues who joined while running come back with their company.
    for (const QJsonObject &application : joined)
        if (joinText(application, "coId") == m_contacts.companyId()) {
            m_contacts.addPerson(application);
            m_contacts.joinColleague(application);
        }
}
