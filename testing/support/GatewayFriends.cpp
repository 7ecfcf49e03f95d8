/*
 * Keeps what each member holds about his friends (status, remark, time of change) beside the
 * friend lists in the contacts, and answers the profile, remark and relation requests. Entries are
 * directed: one member's remark or status leaves the other side's untouched, while ending a
 * friendship changes both. A filter hooked into the contacts merges these entries into the friend
 * rows of a sync and adds rows for ended friendships. install() resets and seeds the tables, so
 * saved state has to be restored after it.
 */
#include "GatewayFriends.h"

#include "FakeGateway.h"
#include "GatewayContacts.h"
#include "GatewayRequest.h"

#include <QHash>
#include <QJsonArray>
#include <QPair>
#include <QSet>
#include <mutex>

// Held by shared pointer because the row filter and two of the request handlers keep their own
// reference. The mutex guards both tables and the listener.
struct GatewayFriends::State {
    struct Relation {
        // The default also answers for friends without an entry: looking up a missing pair yields
        // a fresh Relation, hence status 1 and no remark.
        int status = 1;
        QString summary;
        QString modifyTime;
    };
    std::mutex mutex;
    QHash<QPair<QString, QString>, Relation> relations;  // (owner, friend)
    // Complete rows, ready to be appended to a sync, keyed like the relations by (owner, former
    // friend).
    QHash<QPair<QString, QString>, QJsonObject> ended;   // rows of status 2
    GatewayFriends::EndedListener endedListener;
};

namespace {

// The result fields are written last, so "ret" or "msg" among the given fields would be
// overwritten.
QJsonObject friendsOk(const QJsonObject &fields = {})
{
    QJsonObject out = fields;
    out.insert(QStringLiteral("ret"), 0);
    out.insert(QStringLiteral("msg"), QString());
    return out;
}

QJsonObject friendsRefused(const QString &message)
{
    return QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), message}};
}

}  // namespace

GatewayFriends::GatewayFriends(FakeGateway &gateway, GatewayContacts &contacts)
    : m_gateway(gateway), m_contacts(contacts), m_state(std::make_shared<State>())
{
}

// Takes the filter out of the contacts, which are held by reference and so outlive this object.
GatewayFriends::~GatewayFriends()
{
    m_contacts.setFriendRowFilter(nullptr);
}

void GatewayFriends::setEndedListener(EndedListener listener)
{
    std::lock_guard lock(m_state->mutex);
    m_state->endedListener = std::move(listener);
}

int GatewayFriends::relation(const QString &owner, const QString &mid) const
{
    // The contacts decide first, so a friendship made again reads as current although its ended
    // row is still stored. They are asked before locking: the row filter takes this same
    // non-recursive mutex and would hang if it ran inside a call made under the lock.
    if (m_contacts.isFriend(owner, mid)) {
        std::lock_guard lock(m_state->mutex);
        return m_state->relations.value({owner, mid}).status;
    }
    std::lock_guard lock(m_state->mutex);
    // 2 for a friendship that ended, 0 for two who have no recorded tie.
    return m_state->ended.contains({owner, mid}) ? 2 : 0;
}

QString GatewayFriends::remark(const QString &owner, const QString &mid) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->relations.value({owner, mid}).summary;
}

QJsonObject GatewayFriends::saveState() const
{
    std::lock_guard lock(m_state->mutex);
    // JSON objects have only text keys, so each pair is flattened into an array entry.
    QJsonArray relations;
    for (auto it = m_state->relations.cbegin(); it != m_state->relations.cend(); ++it)
        relations.append(QJsonObject{{QStringLiteral("owner"), it.key().first},
                                     {QStringLiteral("fmid"), it.key().second},
                                     {QStringLiteral("status"), it->status},
                                     {QStringLiteral("summary"), it->summary},
                                     {QStringLiteral("modifyTime"), it->modifyTime}});
    QJsonArray ended;
    // The friend's id is not written separately; restoring reads it from the row's "fmid".
    for (auto it = m_state->ended.cbegin(); it != m_state->ended.cend(); ++it)
        ended.append(QJsonObject{{QStringLiteral("owner"), it.key().first}, {QStringLiteral("row"), it.value()}});
    return QJsonObject{{QStringLiteral("relations"), relations}, {QStringLiteral("ended"), ended}};
}

void GatewayFriends::restoreState(const QJsonObject &saved)
{
    std::lock_guard lock(m_state->mutex);
    // A saved list, even an empty one, replaces the seeded relations; without one the seeded ones
    // stay.
    if (saved.value(QStringLiteral("relations")).isArray()) {
        m_state->relations.clear();
        for (const QJsonValue &value : saved.value(QStringLiteral("relations")).toArray()) {
            const QJsonObject kept = value.toObject();
            State::Relation relation;
            relation.status = kept.value(QStringLiteral("status")).toInt(1);
            relation.summary = kept.value(QStringLiteral("summary")).toString();
            relation.modifyTime = kept.value(QStringLiteral("modifyTime")).toString();
            m_state->relations.insert({kept.value(QStringLiteral("owner")).toString(), kept.value(QStringLiteral("fmid")).toString()},
                                      relation);
        }
    }
    // Ended rows are added to those present, and a saved row replaces one of the same pair.
    for (const QJsonValue &value : saved.value(QStringLiteral("ended")).toArray()) {
        const QJsonObject kept = value.toObject();
        const QJsonObject row = kept.value(QStringLiteral("row")).toObject();
        m_state->ended.insert({kept.value(QStringLiteral("owner")).toString(), row.value(QStringLiteral("fmid")).toString()}, row);
    }
}

void GatewayFriends::install()
{
    const QJsonObject section = m_gateway.world().value(QStringLiteral("friends")).toObject();
    for (const QJsonValue &stranger : section.value(QStringLiteral("strangers")).toArray())
        m_contacts.addPerson(stranger.toObject());
    {
        // Installing again starts from empty tables; the listener is kept.
        std::lock_guard lock(m_state->mutex);
        m_state->relations.clear();
        m_state->ended.clear();
    }
    for (const QJsonValue &value : section.value(QStringLiteral("relations")).toArray()) {
        const QJsonObject seeded = value.toObject();
        const QString owner = seeded.value(QStringLiteral("owner")).toString();
        const auto friends = m_contacts.friendsOf(owner);
        // The seed names a friend by position in the owner's list: with three friends 0 to 2 are
        // valid, while 3 or a missing index skips the entry.
        const int index = seeded.value(QStringLiteral("friendIndex")).toInt(-1);
        if (index < 0 || index >= friends.size())
            continue;
        State::Relation relation;
        relation.status = seeded.value(QStringLiteral("status")).toInt(1);
        relation.summary = seeded.value(QStringLiteral("summary")).toString();
        std::lock_guard lock(m_state->mutex);
        m_state->relations.insert({owner, friends.at(index).mid}, relation);
    }

    const std::shared_ptr<State> state = m_state;
    // The syncs carry each relation on the friend's row, and ended ones.
    m_contacts.setFriendRowFilter([state](const QString &owner, const QJsonArray &rows) {
        std::lock_guard lock(state->mutex);
        QJsonArray out;
        for (const QJsonValue &value : rows) {
            QJsonObject row = value.toObject();
            const QString mid = row.value(QStringLiteral("fmid")).toString();
            const auto it = state->relations.constFind({owner, mid});
            // A friend without an entry keeps his row exactly as the contacts built it.
            if (it != state->relations.constEnd()) {
                row.insert(QStringLiteral("status"), it->status);
                // Once an entry exists its remark rules: an empty one removes any "summary" the
                // row came with.
                if (!it->summary.isEmpty())
                    row.insert(QStringLiteral("summary"), it->summary);
                else
                    row.remove(QStringLiteral("summary"));
                // Seeded relations have no time, so the row's own "modifyTime" stays until the
                // first change.
                if (!it->modifyTime.isEmpty())
                    row.insert(QStringLiteral("modifyTime"), it->modifyTime);
            }
            out.append(row);
        }
        // A friendship made again after its end shows once, as it is now:
        // the old ended row would undo it on the device.
        QSet<QString> current;
        for (const QJsonValue &value : std::as_const(out))
            current.insert(value.toObject().value(QStringLiteral("fmid")).toString());
        // The table holds the ended rows of all members, hence the owner check. A row hidden by a
        // renewed friendship is skipped, not deleted.
        for (auto it = state->ended.constBegin(); it != state->ended.constEnd(); ++it)
            if (it.key().first == owner && !current.contains(it.key().second))
                out.append(it.value());
        return out;
    });

    m_gateway.on(kProfile, [this](const GatewayRequest &r) {
        const QString owner = r.value(QStringLiteral("mid"));
        const QString fmid = r.value(QStringLiteral("fmid"));
        QJsonObject person = m_contacts.member(fmid);
        if (fmid.isEmpty() || person.isEmpty())
            return friendsRefused(QStringLiteral("该用户不存在"));
        person.remove(QStringLiteral("coId"));
        person.insert(QStringLiteral("fmid"), fmid);
        // The status is the asker's view of this person, so the same profile can differ from one
        // asker to another.
        person.insert(QStringLiteral("status"), relation(owner, fmid));
        const QString summary = remark(owner, fmid);
        if (!summary.isEmpty() && m_contacts.isFriend(owner, fmid))
            person.insert(QStringLiteral("summary"), summary);
        // Null means there is no label list to send; an empty but non-null one is still sent.
        if (const QString labels = m_contacts.labelListOf(owner, fmid); !labels.isNull())
            person.insert(QStringLiteral("labelList"), labels);
        return friendsOk({{QStringLiteral("object"), person}});
    });

    m_gateway.on(kRemark, [this, state](const GatewayRequest &r) {
        const QString owner = r.value(QStringLiteral("mid"));
        const QString fmid = r.value(QStringLiteral("fmid"));
        if (!m_contacts.isFriend(owner, fmid))
            return friendsRefused(QStringLiteral("对方不是你的好友"));
        // Fetched before the lock, keeping calls into the contacts outside it.
        const QString time = m_contacts.nextTime();
        std::lock_guard lock(state->mutex);
        // Creates the entry if this is the first change, with status 1 from the default.
        State::Relation &relation = state->relations[{owner, fmid}];
        // No "summary" at all clears the remark.
        relation.summary = r.value(QStringLiteral("summary"));
        relation.modifyTime = time;
        return friendsOk();
    });

    m_gateway.on(kRelation, [this, state](const GatewayRequest &r) {
        const QString owner = r.value(QStringLiteral("mid"));
        const QString fmid = r.value(QStringLiteral("fmid"));
        // A missing or non-numeric status becomes 0 and is refused below.
        const int status = r.value(QStringLiteral("status")).toInt();
        if (status != 1 && status != 2 && status != 3)
            return friendsRefused(QStringLiteral("参数错误"));
        if (!m_contacts.isFriend(owner, fmid))
            return friendsRefused(QStringLiteral("对方不是你的好友"));
        const QString time = m_contacts.nextTime();
        if (status == 2) {
            m_contacts.removeFriendship(owner, fmid);
            EndedListener told;
            {
                std::lock_guard lock(state->mutex);
                // Both directions get a row with the same time, so each member's next sync reports
                // the end. Dropping the entries also drops both remarks: a friendship made again
                // starts with status 1 and no remark.
                for (const auto &[a, b] : {std::pair{owner, fmid}, std::pair{fmid, owner}}) {
                    state->relations.remove({a, b});
                    state->ended.insert({a, b}, QJsonObject{{QStringLiteral("fmid"), b},
                                                            {QStringLiteral("mid"), b},
                                                            {QStringLiteral("status"), 2},
                                                            {QStringLiteral("modifyTime"), time}});
                }
                // Copied under the lock but called after its release, so the listener may itself
                // call relation() or remark(), which lock the same mutex.
                told = state->endedListener;
            }
            if (told)
                told(owner, fmid);
            return friendsOk();
        }
        // Status 1 or 3 changes only the asker's direction and leaves his remark as it was.
        std::lock_guard lock(state->mutex);
        State::Relation &relation = state->relations[{owner, fmid}];
        relation.status = status;
        relation.modifyTime = time;
        return friendsOk();
    });
}
