/*
 * Stores the labels members put on friends or colleagues and answers the requests that list,
 * create, change and delete them. Each label belongs to one owner and is of one kind: an empty
 * company id makes it a friend label, any other a label for that company's colleagues. Handlers
 * ask the contacts with the label mutex free and lock just to read or change the map, because the
 * look-up given to the contacts takes the same mutex. install() fills the map from the world and
 * needs the contacts' generated people in place.
 */
#include "GatewayLabels.h"

#include "FakeGateway.h"
#include "GatewayContacts.h"
#include "GatewayRequest.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <mutex>
#include <optional>

// The mutex covers the map and nextId and is not recursive: the public methods lock it themselves,
// so code holding it has to use objectLocked() rather than label() or labelsOf().
struct GatewayLabels::State {
    struct Label {
        QString owner;
        QString title;
        QString coId;  // empty: a friend label
        QStringList members;
    };
    std::mutex mutex;
    QMap<qint64, Label> labels;  // by id, so pages follow the id order
    qint64 nextId = kFirstId;

    // `friends`, when given, are the owner's friends now: a friend label
    // counts only them, as its people list shows only them.
    QJsonObject objectLocked(qint64 lid, const Label &label, const QSet<QString> *friends = nullptr) const
    {
        // With A, B and C stored and A and C still friends, the count is 2 when `friends` is given
        // and 3 when not. The stored list itself is not trimmed.
        qsizetype count = label.members.size();
        if (friends && label.coId.isEmpty())
            count = std::count_if(label.members.cbegin(), label.members.cend(),
                                  [friends](const QString &mid) { return friends->contains(mid); });
        QJsonObject o{{QStringLiteral("lid"), lid},
                      {QStringLiteral("title"), label.title},
                      {QStringLiteral("fCount"), count},
                      {QStringLiteral("type"), label.coId.isEmpty() ? 0 : 1},
                      {QStringLiteral("userMid"), label.owner}};
        if (!label.coId.isEmpty())
            o.insert(QStringLiteral("coId"), label.coId);
        return o;
    }
};

namespace {

QJsonObject labelsOk(const QJsonObject &fields = {})
{
    QJsonObject out = fields;
    out.insert(QStringLiteral("ret"), 0);
    out.insert(QStringLiteral("msg"), QString());
    return out;
}

QJsonObject labelsRefused(const QString &message)
{
    return QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), message}};
}

QStringList idsOf(const QString &text)
{
    // Keeps the first place of a repeated id and skips empty parts: "7, 8,,7" gives 7 and 8.
    // Otherwise a person sent twice would count twice in fCount.
    QStringList out;
    for (const QString &id : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!out.contains(id.trimmed()))
            out.append(id.trimmed());
    return out;
}

const QString kNameTaken = QStringLiteral("已有同名的标签");

// The company of a request: "mCoId" when it names one.
QString companyOf(const GatewayRequest &r)
{
    // A missing id, "0" and text that is not a number all give an empty string, which means a
    // friend label when creating and no filter when listing.
    const QString coId = r.value(QStringLiteral("mCoId"));
    return coId.toLongLong() != 0 ? coId : QString();
}

}  // namespace

GatewayLabels::GatewayLabels(FakeGateway &gateway, GatewayContacts &contacts)
    : m_gateway(gateway), m_contacts(contacts), m_state(std::make_shared<State>())
{
}

GatewayLabels::~GatewayLabels()
{
    // The look-up set in install() captures `this`, so it is cleared before the object goes; the
    // contacts must still exist at that point.
    m_contacts.setLabelLookup(nullptr);
}

QJsonArray GatewayLabels::labelsOf(const QString &owner, const QString &mid) const
{
    QJsonArray out;
    std::lock_guard lock(m_state->mutex);
    for (auto it = m_state->labels.constBegin(); it != m_state->labels.constEnd(); ++it)
        if (it->owner == owner && it->members.contains(mid))
            out.append(m_state->objectLocked(it.key(), *it));
    return out;
}

// A label of another owner gives the same empty object as an unknown id, and the handlers use that
// as their ownership check.
QJsonObject GatewayLabels::label(const QString &owner, qint64 lid) const
{
    std::lock_guard lock(m_state->mutex);
    const auto it = m_state->labels.constFind(lid);
    if (it == m_state->labels.constEnd() || it->owner != owner)
        return {};
    return m_state->objectLocked(lid, *it);
}

QStringList GatewayLabels::members(const QString &owner, qint64 lid) const
{
    std::lock_guard lock(m_state->mutex);
    const auto it = m_state->labels.constFind(lid);
    return it != m_state->labels.constEnd() && it->owner == owner ? it->members : QStringList();
}

// Stores without any check: the create handler validates beforehand, and install() passes its
// seeds directly. The first label gets kFirstId, as nextId is read before it is raised.
qint64 GatewayLabels::addLabel(const QString &owner, const QString &title, const QString &coId, const QStringList &members)
{
    std::lock_guard lock(m_state->mutex);
    const qint64 lid = m_state->nextId++;
    m_state->labels.insert(lid, State::Label{owner, title, coId, members});
    return lid;
}

QJsonObject GatewayLabels::saveState() const
{
    std::lock_guard lock(m_state->mutex);
    QJsonArray labels;
    for (auto it = m_state->labels.constBegin(); it != m_state->labels.constEnd(); ++it)
        labels.append(QJsonObject{{QStringLiteral("lid"), it.key()},
                                  {QStringLiteral("owner"), it->owner},
                                  {QStringLiteral("title"), it->title},
                                  {QStringLiteral("coId"), it->coId},
                                  {QStringLiteral("members"), QJsonArray::fromStringList(it->members)}});
    return QJsonObject{{QStringLiteral("labels"), labels}, {QStringLiteral("nextId"), m_state->nextId}};
}

void GatewayLabels::restoreState(const QJsonObject &saved)
{
    // A state without the key leaves the present labels in place, whereas an empty array clears
    // them.
    if (!saved.contains(QStringLiteral("labels")))
        return;
    std::lock_guard lock(m_state->mutex);
    m_state->labels.clear();
    for (const QJsonValue &value : saved.value(QStringLiteral("labels")).toArray()) {
        const QJsonObject o = value.toObject();
        QStringList members;
        for (const QJsonValue &mid : o.value(QStringLiteral("members")).toArray())
            members.append(mid.toString());
        m_state->labels.insert(o.value(QStringLiteral("lid")).toInteger(),
                               State::Label{o.value(QStringLiteral("owner")).toString(),
                                            o.value(QStringLiteral("title")).toString(),
                                            o.value(QStringLiteral("coId")).toString(), members});
    }
    // The next id is kept above every restored one: a saved nextId of 5 with a greatest label id
    // of 9 gives 10. lastKey() needs a non-empty map, hence the check.
    qint64 next = saved.value(QStringLiteral("nextId")).toInteger(kFirstId);
    if (!m_state->labels.isEmpty())
        next = std::max(next, m_state->labels.lastKey() + 1);
    m_state->nextId = next;
}

// Returns the reason for the first person who does not fit the label's kind, or an empty string
// when all do. An empty list is accepted, so a label may have no members.
QString GatewayLabels::refusal(const QString &owner, const QString &coId, const QStringList &members) const
{
    // Asked without holding the label lock: the contacts answer on their own.
    for (const QString &mid : members) {
        if (coId.isEmpty() && !m_contacts.isFriend(owner, mid))
            return QStringLiteral("对方不是你的好友");
        if (!coId.isEmpty() && m_contacts.activeColleague(coId, mid).isEmpty())
            return QStringLiteral("该成员不在此公司");
    }
    return QString();
}

void GatewayLabels::install()
{
    {
        // Locked in a block of its own, because addLabel() below takes the mutex again. Starting
        // from an empty map and kFirstId gives the same seeds the same ids on each install.
        std::lock_guard lock(m_state->mutex);
        m_state->labels.clear();
        m_state->nextId = kFirstId;
    }
    const QJsonObject section = m_gateway.world().value(QStringLiteral("labels")).toObject();
    const QList<GeneratedPerson> generated = m_contacts.colleagues();
    for (const QJsonValue &value : section.value(QStringLiteral("items")).toArray()) {
        const QJsonObject seeded = value.toObject();
        const QString owner = seeded.value(QStringLiteral("owner")).toString();
        const QString coId = seeded.value(QStringLiteral("coId")).toString();
        QStringList members;
        const auto friends = m_contacts.friendsOf(owner);
        // An index is a position in the owner's friend list; a value that is not a number becomes
        // -1 and is skipped, as is one past the end.
        for (const QJsonValue &index : seeded.value(QStringLiteral("friendIndexes")).toArray())
            if (index.toInt(-1) >= 0 && index.toInt() < friends.size())
                members.append(friends.at(index.toInt()).mid);
        for (const QJsonValue &mid : seeded.value(QStringLiteral("members")).toArray())
            members.append(mid.toString());
        const int count = seeded.value(QStringLiteral("generatedColleagues")).toInt();
        for (int i = 0; i < count && i < generated.size(); ++i)
            members.append(generated.at(i).mid);
        members.removeAll(owner);
        addLabel(owner, seeded.value(QStringLiteral("title")).toString(), coId, members);
    }
    // From here on the contacts can call back into this class, which locks the mutex; asking them
    // while holding it could deadlock.
    m_contacts.setLabelLookup([this](const QString &owner, const QString &mid) { return labelsOf(owner, mid); });

    const std::shared_ptr<State> state = m_state;
    m_gateway.on(kLabels, [this, state](const GatewayRequest &r) {
        const QString owner = r.value(QStringLiteral("mid"));
        const QString coId = companyOf(r);
        // Collected before the lock is taken. Rows of status 2 are ended friendships and do not
        // count; a row without a status is taken as 1, a friend.
        QSet<QString> friends;
        for (const QJsonValue &row : m_contacts.friendRows(owner))
            if (row.toObject().value(QStringLiteral("status")).toInt(1) != 2)
                friends.insert(row.toObject().value(QStringLiteral("fmid")).toString());
        // The cursor is the last id already received, so 0 or a missing value starts at the first
        // label. With matching ids 5, 6 and 9, nextId 5 and size 1 list 6 and give a total of 3. A
        // missing size counts as 1.
        const qint64 after = r.value(QStringLiteral("nextId")).toLongLong();
        const int size = std::max(1, r.value(QStringLiteral("size")).toInt());
        QJsonArray list;
        qsizetype total = 0;
        std::lock_guard lock(state->mutex);
        for (auto it = state->labels.constBegin(); it != state->labels.constEnd(); ++it) {
            if (it->owner != owner || (!coId.isEmpty() && it->coId != coId))
                continue;
            ++total;
            if (it.key() > after && list.size() < size)
                list.append(state->objectLocked(it.key(), *it, &friends));
        }
        return labelsOk({{QStringLiteral("list"), list}, {QStringLiteral("total"), total}});
    });

    m_gateway.on(kLabelPeople, [this](const GatewayRequest &r) {
        const QString owner = r.value(QStringLiteral("mid"));
        const qint64 lid = r.value(QStringLiteral("labelId")).toLongLong();
        const QJsonObject found = label(owner, lid);
        if (found.isEmpty())
            return labelsRefused(QStringLiteral("标签不存在"));
        const QString coId = found.value(QStringLiteral("coId")).toString();
        QJsonArray people;
        QJsonArray friends;
        if (coId.isEmpty())
            friends = m_contacts.friendRows(owner);
        // People come in the label's stored order, with rows fetched fresh from the contacts.
        // Someone without a row now is left out but stays in the stored list.
        for (const QString &mid : members(owner, lid)) {
            if (!coId.isEmpty()) {
                const QJsonObject row = m_contacts.activeColleague(coId, mid);
                if (!row.isEmpty())
                    people.append(row);
                continue;
            }
            for (const QJsonValue &row : std::as_const(friends))
                if (row.toObject().value(QStringLiteral("fmid")).toString() == mid)
                    people.append(row);
        }
        return labelsOk({{QStringLiteral("list"), people}, {QStringLiteral("total"), people.size()}});
    });

    const auto checkedName = [](const GatewayRequest &r) -> std::optional<QString> {
        const QString name = r.value(QStringLiteral("labelName")).trimmed();
        if (name.isEmpty() || name.size() > kNameLimit)
            return std::nullopt;
        return name;
    };

    // A member's labels of one kind (his friends', one company's) have
    // distinct names.
    const auto nameTaken = [state](const QString &owner, const QString &coId, const QString &name, qint64 except) {
        // `except` is the label being changed, so keeping its own name is no clash. The comparison
        // is exact, so "Team" and "team" can coexist. The lock ends with the call, which lets the
        // handlers go on to refusal() without it.
        std::lock_guard lock(state->mutex);
        for (auto it = state->labels.constBegin(); it != state->labels.constEnd(); ++it)
            if (it.key() != except && it->owner == owner && it->coId == coId && it->title == name)
                return true;
        return false;
    };

    m_gateway.on(kCreate, [this, checkedName, nameTaken](const GatewayRequest &r) {
        const QString owner = r.value(QStringLiteral("mid"));
        const QString coId = companyOf(r);
        const auto name = checkedName(r);
        if (!name)
            return labelsRefused(QStringLiteral("标签名字不能为空且不超过%1个字").arg(kNameLimit));
        if (nameTaken(owner, coId, *name, 0))
            return labelsRefused(kNameTaken);
        const QStringList people = idsOf(r.value(QStringLiteral("lFriends")));
        if (const QString refused = refusal(owner, coId, people); !refused.isEmpty())
            return labelsRefused(refused);
        const qint64 lid = addLabel(owner, *name, coId, people);
        return labelsOk({{QStringLiteral("object"), label(owner, lid)}});
    });

    m_gateway.on(kChange, [this, state, checkedName, nameTaken](const GatewayRequest &r) {
        const QString owner = r.value(QStringLiteral("mid"));
        const qint64 lid = r.value(QStringLiteral("labelId")).toLongLong();
        const QJsonObject found = label(owner, lid);
        if (found.isEmpty())
            return labelsRefused(QStringLiteral("标签不存在"));
        const auto name = checkedName(r);
        if (!name)
            return labelsRefused(QStringLiteral("标签名字不能为空且不超过%1个字").arg(kNameLimit));
        // The kind comes from the stored label, not from the request's "mCoId", so a change cannot
        // turn a friend label into a company one.
        if (nameTaken(owner, found.value(QStringLiteral("coId")).toString(), *name, lid))
            return labelsRefused(kNameTaken);
        const QStringList people = idsOf(r.value(QStringLiteral("lFriends")));
        if (const QString refused = refusal(owner, found.value(QStringLiteral("coId")).toString(), people);
            !refused.isEmpty())
            return labelsRefused(refused);
        {
            // The label may have been deleted while the checks ran unlocked, so it is looked up
            // again. The block closes before label() below locks the mutex once more.
            std::lock_guard lock(state->mutex);
            const auto it = state->labels.find(lid);
            if (it == state->labels.end())
                return labelsRefused(QStringLiteral("标签不存在"));
            it->title = *name;
            // The list is replaced as a whole: whoever is not in "lFriends" leaves, and an empty
            // value empties the label.
            it->members = people;
        }
        return labelsOk({{QStringLiteral("object"), label(owner, lid)}});
    });

    m_gateway.on(kDelete, [this, state](const GatewayRequest &r) {
        const QString owner = r.value(QStringLiteral("mid"));
        const qint64 lid = r.value(QStringLiteral("labelId")).toLongLong();
        if (label(owner, lid).isEmpty())
            return labelsRefused(QStringLiteral("标签不存在"));
        std::lock_guard lock(state->mutex);
        state->labels.remove(lid);
        return labelsOk();
    });

    // A person's labels: he joins the listed ones and leaves the caller's
    // others.
    m_gateway.on(kPersonLabels, [this, state](const GatewayRequest &r) {
        const QString owner = r.value(QStringLiteral("mid"));
        const QString fmid = r.value(QStringLiteral("fmid"));
        if (fmid.isEmpty())
            return labelsRefused(QStringLiteral("参数错误"));
        if (m_contacts.member(fmid).isEmpty())
            return labelsRefused(QStringLiteral("该成员不存在"));
        if (!m_contacts.isFriend(owner, fmid) && !m_contacts.isColleague(owner, fmid))
            return labelsRefused(QStringLiteral("对方不是你的好友或同事"));
        // All ids are checked before any label is touched, so one unknown or unsuitable label
        // leaves everything as it was.
        QSet<qint64> chosen;
        for (const QString &id : idsOf(r.value(QStringLiteral("labels")))) {
            const QJsonObject found = label(owner, id.toLongLong());
            if (found.isEmpty())
                return labelsRefused(QStringLiteral("标签不存在"));
            if (const QString refused = refusal(owner, found.value(QStringLiteral("coId")).toString(), {fmid});
                !refused.isEmpty())
                return labelsRefused(refused);
            chosen.insert(id.toLongLong());
        }
        std::lock_guard lock(state->mutex);
        for (auto it = state->labels.begin(); it != state->labels.end(); ++it) {
            if (it->owner != owner)
                continue;
            // Removing first keeps him from being listed twice. With A in labels 5 and 6 and "6"
            // requested, 5 loses him and 6 keeps him, moved to the end. An empty "labels" takes
            // him out of all the owner's labels, of both kinds.
            it->members.removeAll(fmid);
            if (chosen.contains(it.key()))
                it->members.append(fmid);
        }
        return labelsOk();
    });
}
