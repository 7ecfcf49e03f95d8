/*
 * Keeps the account state of the fake gateway behind one mutex and answers the account requests
 * from it. A member's record is put together on reading: the seeded or registered member first,
 * then the fields changed since laid over it. install() publishes the world in the shared state,
 * builds the helpers that open sessions and refuse kicked-out members, registers the handlers and
 * passes two of those helpers on to installProfile() and installPasswords(). Helpers that take the
 * lock themselves are called after the caller has released it, and so is the profile listener.
 */
#include "GatewayAccount.h"
#include "GatewayAccountState.h"

#include "FakeGateway.h"
#include "GatewayRequest.h"
#include "GatewayWorld.h"

#include <QCryptographicHash>
#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <algorithm>
#include <mutex>


using namespace GatewayAccountSupport;

GatewayAccount::GatewayAccount(FakeGateway &gateway) : m_gateway(gateway), m_state(std::make_shared<State>()) {}

GatewayAccount::~GatewayAccount() = default;

void GatewayAccount::bindOpenId(const QString &openId, const QString &mid)
{
    std::lock_guard lock(m_state->mutex);
    m_state->openIds.insert(openId, mid);
}

void GatewayAccount::setSmsCode(const QString &code)
{
    std::lock_guard lock(m_state->mutex);
    m_state->smsCode = code;
}

QString GatewayAccount::smsCode() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->smsCode;
}

QJsonObject GatewayAccount::member(const QString &mid) const
{
    return memberIn(*m_state, mid);
}

// Takes the lock itself, so callers must not hold it. Changes alone do not make a member: with
// changes kept for an id that neither the world nor the registrations know, the result is still
// empty.
QJsonObject GatewayAccount::memberIn(State &state, const QString &mid)
{
    std::lock_guard lock(state.mutex);
    QJsonObject found = state.world ? state.world->memberById(mid) : QJsonObject();
    if (found.isEmpty()) {
        // Registrations are keyed by phone number, so finding one by member id takes a scan.
        for (const QJsonObject &m : std::as_const(state.registered)) {
            if (m.value(QStringLiteral("mid")).toString() == mid)
                found = m;
        }
    }
    if (found.isEmpty() || mid.isEmpty())
        return QJsonObject();
    // The changes go on last and win over the seeded or registered value. The stored records stay
    // as they were, which lets saveState() keep the two apart.
    const QJsonObject changes = state.changed.value(mid);
    for (auto it = changes.begin(); it != changes.end(); ++it)
        found.insert(it.key(), it.value());
    return found;
}

void GatewayAccount::changeMember(const QString &mid, const QJsonObject &fields)
{
    changeIn(*m_state, mid, fields);
}

// Merges field by field: after {"mobile": a} and then {"email": b} both are kept, and a second
// "mobile" replaces the first. Fields not named keep their earlier change.
void GatewayAccount::changeIn(State &state, const QString &mid, const QJsonObject &fields)
{
    ProfileListener listener;
    {
        std::lock_guard lock(state.mutex);
        QJsonObject &changes = state.changed[mid];
        for (auto it = fields.begin(); it != fields.end(); ++it)
            changes.insert(it.key(), it.value());
        // Copied under the lock but called after it, so that a listener may call back into
        // member() or changeMember(), which lock again.
        listener = state.profileListener;
    }
    if (listener)
        listener(mid, fields, true);
}

// Replaces the listener set before; an empty function turns the reports off. Set it before
// restoreState() if the restored changes are to be reported.
void GatewayAccount::setProfileListener(ProfileListener listener)
{
    std::lock_guard lock(m_state->mutex);
    m_state->profileListener = std::move(listener);
}

QJsonObject GatewayAccount::saveState() const
{
    std::lock_guard lock(m_state->mutex);
    QJsonObject changed;
    for (auto it = m_state->changed.cbegin(); it != m_state->changed.cend(); ++it)
        changed.insert(it.key(), it.value());
    // The phone keys are not written. restoreState() gets them back from each record's "mNo", so a
    // registered record must keep that field as it was at registration.
    QJsonArray registered;
    for (const QJsonObject &member : std::as_const(m_state->registered))
        registered.append(member);
    QJsonObject passwords;
    for (auto it = m_state->passwords.cbegin(); it != m_state->passwords.cend(); ++it)
        passwords.insert(it.key(), it.value());
    return QJsonObject{{QStringLiteral("changed"), changed},
                       {QStringLiteral("registered"), registered},
                       {QStringLiteral("passwords"), passwords},
                       {QStringLiteral("nextMid"), m_state->nextMid}};
}

// Adds to the present state instead of clearing it: a saved entry replaces the one with the same
// key, and the others stay. A key missing from `saved` reads as empty or 0 and changes nothing.
void GatewayAccount::restoreState(const QJsonObject &saved)
{
    ProfileListener listener;
    QHash<QString, QJsonObject> changed;
    {
        std::lock_guard lock(m_state->mutex);
        for (const QJsonValue &value : saved.value(QStringLiteral("registered")).toArray()) {
            const QJsonObject member = value.toObject();
            // Kept under the number it registered with (its "mNo" then).
            const QString phone = member.value(QStringLiteral("mNo")).toString();
            if (!phone.isEmpty() && !member.value(QStringLiteral("mid")).toString().isEmpty())
                m_state->registered.insert(phone, member);
        }
        // Members registered after the restart never take a kept id.
        m_state->nextMid = std::max(m_state->nextMid, saved.value(QStringLiteral("nextMid")).toInt());
        // Here a member's saved changes replace his present ones as a whole, unlike the
        // field-by-field merge in changeIn().
        const QJsonObject kept = saved.value(QStringLiteral("changed")).toObject();
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (it.value().isObject())
                m_state->changed.insert(it.key(), it.value().toObject());
        const QJsonObject passwords = saved.value(QStringLiteral("passwords")).toObject();
        for (auto it = passwords.begin(); it != passwords.end(); ++it)
            if (!it.value().toString().isEmpty())
                m_state->passwords.insert(it.key(), it.value().toString());
        // The copy holds the changes present before the call too, so the listener hears of them
        // again, with `now` false.
        changed = m_state->changed;
        listener = m_state->profileListener;
    }
    if (listener)
        for (auto it = changed.cbegin(); it != changed.cend(); ++it)
            listener(it.key(), it.value(), false);
}

QString GatewayAccount::memberWith(const QString &field, const QString &value, const QString &exceptMid) const
{
    return memberWithIn(*m_state, field, value, exceptMid);
}

// Compares the profile as it is now, so a member who changed his number is found by the new
// "mobile" and no longer by the old one. With several holders the first one wins, seeded members
// before registered ones.
QString GatewayAccount::memberWithIn(State &state, const QString &field, const QString &value, const QString &exceptMid)
{
    // A member lacking the field reads as an empty text, so an empty value would match him.
    if (value.isEmpty())
        return QString();
    // The ids are gathered under the lock and looked up after it, because memberIn() locks for
    // each of them.
    QStringList mids;
    {
        std::lock_guard lock(state.mutex);
        if (state.world) {
            for (const QJsonValue &m : state.world->json().value(QStringLiteral("members")).toArray())
                mids << m.toObject().value(QStringLiteral("mid")).toString();
        }
        for (const QJsonObject &m : std::as_const(state.registered))
            mids << m.value(QStringLiteral("mid")).toString();
    }
    for (const QString &mid : std::as_const(mids)) {
        // Going through a variant lets a JSON number match its text: a field holding 1 is found by
        // "1".
        if (mid != exceptMid && memberIn(state, mid).value(field).toVariant().toString() == value)
            return mid;
    }
    return QString();
}

// Only marks the member; his session key is left alone. The mark shows at his next request through
// a signedIn handler and goes away at the next login.
void GatewayAccount::kickOut(const QString &mid)
{
    std::lock_guard lock(m_state->mutex);
    m_state->kicked.insert(mid);
}

void GatewayAccount::install()
{
    FakeGateway *gw = &m_gateway;
    // The handlers hold the state through this pointer, so it stays alive for them even after the
    // GatewayAccount is gone.
    std::shared_ptr<State> state = m_state;
    auto world = std::make_shared<GatewayWorld>();
    world->loadJson(gw->world());
    {
        // Must come before installPasswords(), which takes the world from the state.
        std::lock_guard lock(state->mutex);
        state->world = world;
    }

    // A session answer whose key signs the member's requests; its record
    // shows his profile as changed since.
    auto started = [gw, state](QJsonObject out, const QString &mid, const QString &key) {
        gw->setSessionKey(mid, key);
        std::lock_guard lock(state->mutex);
        // Without this a member who logged in again would go on getting -19.
        state->kicked.remove(mid);
        QJsonObject record = out.value(QStringLiteral("object")).toObject();
        const QJsonObject changes = state->changed.value(mid);
        for (auto it = changes.begin(); it != changes.end(); ++it)
            record.insert(it.key(), it.value());
        // `record` is a copy, so it has to be put back into the answer.
        out.insert(QStringLiteral("object"), record);
        return out;
    };
    // sessionAnswer() fills mid and key while the arguments of started() are being evaluated, in
    // an order C++ does not fix. It works because started() takes both by reference and reads them
    // only in its body; by value they could be copied while still empty.
    auto session = [world, started](const QJsonObject &member, const GatewayRequest &r) {
        QString mid;
        QString key;
        return started(world->sessionAnswer(member, r, &mid, &key), mid, key);
    };
    auto kicked = [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->kicked.contains(r.value(QStringLiteral("mid")));
    };
    // Wraps a handler of a signed-in request with the kick-out answer.
    auto signedIn = [gw, kicked](int itype, FakeGateway::JsonHandler handler) {
        gw->on(itype, [kicked, handler](const GatewayRequest &r) {
            if (kicked(r))
                return accountRefused(-19, kKickedOutText);
            return handler(r);
        });
    };

    // The lock covers only the open id lookup, since session() ends in started(), which locks
    // again.
    auto social = [session, world, state](const GatewayRequest &r) {
        QString mid;
        {
            std::lock_guard lock(state->mutex);
            mid = state->openIds.value(r.value(QStringLiteral("loginNo")));
        }
        const QJsonObject member = world->memberById(mid);
        if (member.isEmpty())
            return accountRefused(-1, kUnboundText);
        return session(member, r);
    };
    gw->on(203, social);
    gw->on(220, social);

    gw->on(222, [session, world, state](const GatewayRequest &r) {
        const QString phone = r.value(QStringLiteral("phoneNo"));
        QJsonObject member = world->memberByLoginName(phone);
        {
            std::lock_guard lock(state->mutex);
            // The code is checked before the account matters, so a wrong code is refused for known
            // and unknown numbers alike.
            if (r.value(QStringLiteral("checkCode")) != state->smsCode)
                return accountRefused(-1, kWrongCodeText);
            if (member.isEmpty())
                member = state->registered.value(phone);
        }
        // A number without an account: success without a session record.
        if (member.isEmpty())
            return accountOk();
        return session(member, r);
    });

    // A new member for a phone number; empty when the number is taken.
    auto newMember = [world, state](const GatewayRequest &r) {
        const QString phone = r.value(QStringLiteral("phoneNo"));
        // Held from the check to the insert, so two registrations at once can neither both take a
        // number nor get the same id.
        std::lock_guard lock(state->mutex);
        if (phone.isEmpty() || !world->memberByLoginName(phone).isEmpty() || state->registered.contains(phone))
            return QJsonObject();
        // With nextMid at 500 the member gets "500" and the next one "501". "pwd" keeps the MD5 of
        // the digest sent, the form in which the password login compares it.
        QJsonObject member{{QStringLiteral("mid"), QString::number(state->nextMid++)},
                           {QStringLiteral("mNo"), phone},
                           {QStringLiteral("mobile"), phone},
                           // The number registered with is bound; no e-mail yet.
                           {QStringLiteral("mobileStatus"), 1},
                           {QStringLiteral("emailStatus"), 2},
                           {QStringLiteral("mName"), r.value(QStringLiteral("mName"))},
                           {QStringLiteral("pwd"), md5(r.value(QStringLiteral("pwd")))},
                           {QStringLiteral("coId"), QString()},
                           {QStringLiteral("joinStatus"), 3}};
        // The phone key is what the SMS login and the check for a taken number look up.
        state->registered.insert(phone, member);
        return member;
    };
    // Registering also logs in: the answer is a session for the new member. An empty phone number
    // gets the same refusal as a taken one.
    gw->on(223, [newMember, session](const GatewayRequest &r) {
        const QJsonObject member = newMember(r);
        if (member.isEmpty())
            return accountRefused(-1, kRegisteredText);
        return session(member, r);
    });
    gw->on(108, [newMember, session](const GatewayRequest &r) {
        const QJsonObject member = newMember(r);
        if (member.isEmpty())
            return accountRefused(-1, kRegisteredText);
        return session(member, r);
    });

    signedIn(301, [state](const GatewayRequest &r) {
        const QJsonObject member = memberIn(*state, r.value(QStringLiteral("mid")));
        if (member.isEmpty())
            return accountRefused(-1, QStringLiteral("用户不存在"));
        QJsonObject profile;
        // The login digest, the session key and names starting with an underscore stay out of the
        // answer, as memberIn() returns the whole record.
        for (auto it = member.begin(); it != member.end(); ++it) {
            if (!it.key().startsWith(QLatin1Char('_')) && it.key() != QLatin1String("pwd")
                && it.key() != QLatin1String("sessionKey"))
                profile.insert(it.key(), it.value());
        }
        return accountOk(profile);
    });
    // These two change nothing here, but still go through the kick-out check.
    for (int itype : {205, 1301})
        signedIn(itype, [](const GatewayRequest &) { return accountOk(); });
    // Logout ends the key it was signed with.
    signedIn(313, [gw](const GatewayRequest &r) {
        gw->endSession(r.value(QStringLiteral("mid")));
        return accountOk();
    });
    installProfile(signedIn);
    installPasswords(signedIn, session);
}
