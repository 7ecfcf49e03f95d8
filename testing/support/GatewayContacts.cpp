#include "GatewayContacts.h"

#include "FakeGateway.h"
#include "GatewayRequest.h"
#include "GatewayResponse.h"

#include <QTime>
#include <algorithm>

#include <QJsonArray>
#include <mutex>

struct GatewayContacts::State {
    std::mutex mutex;
    QString coId;
    QList<GeneratedPerson> colleagues;
    // The login member's further companies: company id -> colleagues.
    QHash<QString, QList<GeneratedPerson>> otherCompanies;
    QHash<QString, QList<GeneratedPerson>> friends;
    QHash<QString, QJsonObject> byId;
    // Colleagues changed through the control route, with their new time.
    QHash<QString, QJsonObject> changed;
    // Friendships made while running: owner -> friend id -> friend row.
    QHash<QString, QHash<QString, QJsonObject>> madeFriends;
    int clock = 0;

    QString nextTimeLocked()
    {
        return QStringLiteral("2026-06-01 %1").arg(QTime(0, 0).addSecs(++clock).toString(QStringLiteral("hh:mm:ss")));
    }
};

namespace {

// The fields of a seeded member that others may see (never the password
// digest or the session key).
QJsonObject publicProfile(const QJsonObject &member)
{
    QJsonObject out;
    for (const char *key : {"mid", "mNo", "mName", "mobile", "email", "mLogo", "mSign", "pinyin", "name_acronym"}) {
        const QString name = QString::fromLatin1(key);
        if (member.contains(name))
            out.insert(name, member.value(name));
    }
    return out;
}

const QString kBaseTime = QStringLiteral("2026-01-01 00:00:00");

// One page of `list` ("page" from 1, "size" rows), with the full count.
QJsonObject page(const GatewayRequest &request, const QJsonArray &list)
{
    const int size = std::max(1, request.value(QStringLiteral("size")).toInt());
    const int number = std::max(1, request.value(QStringLiteral("page")).toInt());
    QJsonArray out;
    for (qsizetype i = qsizetype(number - 1) * size; i < list.size() && i < qsizetype(number) * size; ++i)
        out.append(list.at(i));
    return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("msg"), QString()}, {QStringLiteral("list"), out},
                       {QStringLiteral("total"), list.size()}};
}

QJsonObject stamped(QJsonObject object)
{
    if (!object.contains(QStringLiteral("modifyTime")))
        object.insert(QStringLiteral("modifyTime"), kBaseTime);
    return object;
}

// Rows changed after the time asked for (times compare as text).
QJsonArray changedSince(const QJsonArray &list, const QString &time)
{
    QJsonArray out;
    for (const QJsonValue &value : list)
        if (value.toObject().value(QStringLiteral("modifyTime")).toString() > time)
            out.append(value);
    return out;
}

}  // namespace

GatewayContacts::GatewayContacts(FakeGateway &gateway)
    : m_gateway(gateway)
    , m_state(std::make_shared<State>())
{
}

GatewayContacts::~GatewayContacts() = default;

void GatewayContacts::install()
{
    const QJsonObject generate = m_gateway.world().value(QStringLiteral("generate")).toObject();
    install(quint64(generate.value(QStringLiteral("seed")).toInteger(28)),
            generate.value(QStringLiteral("companyMembers")).toInt(0),
            generate.value(QStringLiteral("friendsPerMember")).toInt(0));
}

void GatewayContacts::install(quint64 seed, int companyMembers, int friendsPerMember)
{
    const QJsonObject world = m_gateway.world();
    {
        std::lock_guard lock(m_state->mutex);
        State &s = *m_state;
        s.coId = world.value(QStringLiteral("company")).toObject().value(QStringLiteral("coId")).toString();
        s.colleagues = WorldGenerator(seed).people(companyMembers);
        s.friends.clear();
        s.byId.clear();
        s.changed.clear();
        s.madeFriends.clear();
        for (const GeneratedPerson &p : s.colleagues)
            s.byId.insert(p.mid, p.toJson(s.coId));
        s.otherCompanies.clear();
        for (const QJsonValue &value : world.value(QStringLiteral("otherCompanies")).toArray()) {
            const QJsonObject company = value.toObject();
            const QString coId = company.value(QStringLiteral("coId")).toString();
            const auto people = WorldGenerator(quint64(company.value(QStringLiteral("seed")).toInteger(seed + 500)))
                                    .people(company.value(QStringLiteral("colleagues")).toInt(0), false);
            s.otherCompanies.insert(coId, people);
            for (const GeneratedPerson &p : people)
                s.byId.insert(p.mid, p.toJson(coId));
        }
        const QJsonArray members = world.value(QStringLiteral("members")).toArray();
        for (qsizetype i = 0; i < members.size(); ++i) {
            const QJsonObject member = members.at(i).toObject();
            const QString mid = member.value(QStringLiteral("mid")).toString();
            s.byId.insert(mid, publicProfile(member));
            // Each member's friends come from a seed of their own.
            const auto friends = WorldGenerator(seed + 1000 + quint64(i)).people(friendsPerMember, false);
            s.friends.insert(mid, friends);
            for (const GeneratedPerson &p : friends)
                s.byId.insert(p.mid, p.toJson());
        }
    }
    std::weak_ptr<State> weak = m_state;
    m_gateway.on(kMemberLookup, [weak](const GatewayRequest &request) {
        QJsonArray list;
        if (const auto state = weak.lock()) {
            std::lock_guard lock(state->mutex);
            for (const QString &mid : request.value(QStringLiteral("mids")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const auto it = state->byId.constFind(mid);
                if (it != state->byId.constEnd())
                    list.append(*it);
            }
        }
        return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("msg"), QString()}, {QStringLiteral("list"), list},
                           {QStringLiteral("total"), list.size()}};
    });
    installSync();
}

void GatewayContacts::installSync()
{
    std::weak_ptr<State> weak = m_state;
    const auto colleagues = [weak](const GatewayRequest &request) {
        QJsonArray list;
        const auto state = weak.lock();
        if (!state)
            return list;
        std::lock_guard lock(state->mutex);
        const QString coId = request.value(QStringLiteral("mCoId"));
        if (coId != state->coId) {
            for (const GeneratedPerson &p : state->otherCompanies.value(coId))
                list.append(stamped(p.toJson(coId)));
            return list;
        }
        for (const GeneratedPerson &p : state->colleagues)
            list.append(state->changed.value(p.mid, stamped(p.toJson(state->coId))));
        return list;
    };
    const auto friends = [weak](const GatewayRequest &request) {
        QJsonArray list;
        if (const auto state = weak.lock()) {
            std::lock_guard lock(state->mutex);
            for (const GeneratedPerson &p : state->friends.value(request.value(QStringLiteral("mid")))) {
                QJsonObject o = stamped(p.toJson());
                o.insert(QStringLiteral("fmid"), p.mid);
                list.append(o);
            }
            for (const QJsonObject &o : state->madeFriends.value(request.value(QStringLiteral("mid"))))
                list.append(o);
        }
        return list;
    };
    const auto departments = [weak](const GatewayRequest &request) {
        QJsonArray list;
        const auto state = weak.lock();
        if (!state)
            return list;
        const QString coId = request.value(QStringLiteral("mCoId"));
        if (coId != state->coId && !state->otherCompanies.contains(coId))
            return list;
        for (const GeneratedDepartment &d : WorldGenerator::departments())
            list.append(QJsonObject{{QStringLiteral("departmentId"), d.departmentId},
                                    {QStringLiteral("parentId"), 0},
                                    {QStringLiteral("departmentName"), d.name},
                                    {QStringLiteral("status"), 1},
                                    {QStringLiteral("coId"), coId},
                                    {QStringLiteral("modifyTime"), kBaseTime}});
        return list;
    };
    const auto since = [](const GatewayRequest &r) { return r.value(QStringLiteral("modifyTime")); };
    m_gateway.on(kCompanyLoad, [colleagues](const GatewayRequest &r) { return page(r, colleagues(r)); });
    m_gateway.on(kCompanyUpdate,
                 [colleagues, since](const GatewayRequest &r) { return page(r, changedSince(colleagues(r), since(r))); });
    m_gateway.on(kDepartmentLoad, [departments](const GatewayRequest &r) { return page(r, departments(r)); });
    m_gateway.on(kDepartmentUpdate,
                 [departments, since](const GatewayRequest &r) { return page(r, changedSince(departments(r), since(r))); });
    m_gateway.on(kFriendLoad, [friends](const GatewayRequest &r) { return page(r, friends(r)); });
    m_gateway.on(kFriendUpdate,
                 [friends, since](const GatewayRequest &r) { return page(r, changedSince(friends(r), since(r))); });
    // Labels are made on the device; the world holds none.
    for (int code : {kLabelPeople, kLabels})
        m_gateway.on(code, [](const GatewayRequest &r) { return page(r, QJsonArray()); });

    // Control: renames a colleague ("mid", "mName") and advances his time.
    m_gateway.onLocal(QStringLiteral("contact_change"), [this](const GatewayRequest &r) {
        const bool ok = changeColleague(r.value(QStringLiteral("mid")), r.value(QStringLiteral("mName")),
                                        r.value(QStringLiteral("status")).toInt());
        return GatewayResponse::json(QJsonObject{{QStringLiteral("ret"), ok ? 0 : -1}}, ok ? 200 : 404);
    });
}

bool GatewayContacts::changeColleague(const QString &mid, const QString &name, int status)
{
    std::lock_guard lock(m_state->mutex);
    State &s = *m_state;
    for (const GeneratedPerson &p : s.colleagues) {
        if (p.mid != mid)
            continue;
        QJsonObject o = s.changed.value(mid, p.toJson(s.coId));
        if (!name.isEmpty())
            o.insert(QStringLiteral("mName"), name);
        if (status != 0)
            o.insert(QStringLiteral("status"), status);
        o.insert(QStringLiteral("modifyTime"), s.nextTimeLocked());
        s.changed.insert(mid, o);
        s.byId.insert(mid, o);
        return true;
    }
    return false;
}

QString GatewayContacts::companyId() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->coId;
}

QList<GeneratedPerson> GatewayContacts::colleagues() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->colleagues;
}

QList<GeneratedPerson> GatewayContacts::friendsOf(const QString &mid) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->friends.value(mid);
}

QJsonObject GatewayContacts::member(const QString &mid) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->byId.value(mid);
}

bool GatewayContacts::addFriendship(const QString &a, const QString &b)
{
    std::lock_guard lock(m_state->mutex);
    State &s = *m_state;
    if (a == b || !s.byId.contains(a) || !s.byId.contains(b))
        return false;
    for (const auto &[owner, other] : {std::pair{a, b}, std::pair{b, a}}) {
        QJsonObject row = s.byId.value(other);
        row.remove(QStringLiteral("coId"));
        row.insert(QStringLiteral("fmid"), other);
        row.insert(QStringLiteral("status"), 1);
        row.insert(QStringLiteral("modifyTime"), s.nextTimeLocked());
        s.madeFriends[owner].insert(other, row);
    }
    return true;
}

bool GatewayContacts::isFriend(const QString &owner, const QString &mid) const
{
    std::lock_guard lock(m_state->mutex);
    if (m_state->madeFriends.value(owner).contains(mid))
        return true;
    for (const GeneratedPerson &p : m_state->friends.value(owner))
        if (p.mid == mid)
            return true;
    return false;
}

QString GatewayContacts::memberWithMobile(const QString &mobile) const
{
    std::lock_guard lock(m_state->mutex);
    if (mobile.isEmpty())
        return QString();
    for (auto it = m_state->byId.constBegin(); it != m_state->byId.constEnd(); ++it)
        if (it->value(QStringLiteral("mobile")).toString() == mobile)
            return it.key();
    return QString();
}
