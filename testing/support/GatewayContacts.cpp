#include "GatewayContacts.h"

#include "FakeGateway.h"
#include "GatewayRequest.h"

#include <QJsonArray>
#include <mutex>

struct GatewayContacts::State {
    std::mutex mutex;
    QString coId;
    QList<GeneratedPerson> colleagues;
    QHash<QString, QList<GeneratedPerson>> friends;
    QHash<QString, QJsonObject> byId;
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
        for (const GeneratedPerson &p : s.colleagues)
            s.byId.insert(p.mid, p.toJson(s.coId));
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
