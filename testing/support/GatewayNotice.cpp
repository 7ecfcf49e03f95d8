/*
 * Keeps the company notices of the fake gateway: it seeds them from the world, answers requests
 * 401, 402 and 404 to 410 about them, and sends each new one to its receivers as a message. The
 * handlers share one State behind one mutex; State's own methods take no lock and expect the
 * caller to hold it. A publication is checked, stored by newNotice() and turned into outgoing
 * messages under that lock, and changeAndQueue() queues them once the lock is free. Who may see,
 * read or be counted for a notice comes from inScope(). install() needs the world loaded and the
 * message feature installed, and restoreState() comes after it.
 */
#include "GatewayNotice.h"

#include "GatewayContacts.h"

#include "GatewayNames.h"

#include "FakeGateway.h"
#include "GatewayMessages.h"
#include "GatewayOutbox.h"
#include "GatewayWorld.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <mutex>

namespace {

// Brings ids to one text form, so that 10001 and "10001" compare equal. Numbers go through qint64,
// which drops a fraction and keeps exponents out; a missing value gives an empty string.
QString companyNoticeText(const QJsonValue &value)
{
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return value.toVariant().toString();
}

// Answers 0 for text that is malformed, zero or negative, so callers can test the result as "no
// id". Blanks around the number are accepted: " 12 " gives 12.
qint64 companyNoticeIdOf(const QString &text)
{
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    return ok && id > 0 ? id : 0;
}

// The negative "ret" is what the count request and the local control test to recognise a refusal.
QJsonObject companyNoticeFailure(const QString &msg)
{
    return QJsonObject{{"ret", -1}, {"msg", msg}};
}

// Wraps plain ids in objects: [3, "4"] with key "dpId" becomes [{"dpId":"3"},{"dpId":"4"}].
// Anything but an array gives an empty list, and two empty lists mean the whole company.
QJsonArray noticeScopeOf(const QJsonValue &ids, const char *key)
{
    QJsonArray out;
    for (const QJsonValue &v : ids.toArray())
        out.append(QJsonObject{{QLatin1String(key), companyNoticeText(v)}});
    return out;
}

}  // namespace

struct GatewayNotice::State {
    // Guards all fields below. It is not recursive, so neither a State method nor a lookup called
    // from one may lock it again.
    std::mutex mutex;
    QString worldCoId;
    GatewayNames names;
    // Members without an entry count as role 1; publishing, deleting and the reading statistics
    // need 2 or more.
    QHash<QString, int> roles;
    QHash<QString, QString> departments;  // seeded member -> department id
    QSet<QString> seeded;
    QSet<QString> colleagues;
    QHash<QString, QJsonObject> files;    // world file key -> attachment
    // Sorted by id, and ids only grow, so walking it backwards lists the newest notice first.
    QMap<qint64, QJsonObject> notices;
    QHash<qint64, QSet<QString>> readers;  // who reported each notice read
    QList<QJsonObject> categories;
    // Filled by the upload handler; the uploader is kept so that a member cannot attach another's
    // fresh upload by its id.
    QHash<QString, QPair<QString, QJsonObject>> uploads;  // file id -> uploader, file
    // Both lookups are optional and run with the mutex held, so they must not call back into
    // GatewayNotice.
    GatewayNotice::DepartmentLookup departmentIds;
    GatewayNotice::MemberDepartments memberDepartments;
    using Outbox = QList<QPair<QString, QJsonObject>>;
    qint64 nextId = kFirstId;

    // A copied notice names the files of the notice it copies.
    QJsonObject attachedFile(const QString &fileId, const QString &coId) const
    {
        // Looks only at notices of the same company; the first match in id order wins. An empty
        // object means no notice holds the file.
        for (const QJsonObject &notice : notices) {
            if (companyNoticeText(notice.value("coId")) != coId)
                continue;
            for (const QJsonValue &v : notice.value("files").toArray()) {
                if (companyNoticeText(v.toObject().value("id")) == fileId)
                    return v.toObject();
            }
        }
        return {};
    }

    // Without a lookup only departments that some seeded member belongs to are known, and only in
    // the world's company.
    bool isDepartment(const QString &coId, const QString &dpId) const
    {
        if (departmentIds)
            return departmentIds(coId).contains(dpId);
        return coId == worldCoId && QStringList(departments.values()).contains(dpId);
    }

    // Request 404: a notice from the form, its attachments ids of files the
    // member uploaded. Refusals name the first fault.
    QJsonObject publishFormLocked(const GatewayRequest &r, Outbox &out)
    {
        // Every check comes before newNotice(), so a refused form stores nothing and uses up no
        // id.
        const QString from = r.value("mid");
        const QString coId = r.value("mCoId").isEmpty() ? worldCoId : r.value("mCoId");
        if (!inCompany(from, coId))
            return companyNoticeFailure(QStringLiteral("不是本企业的成员"));
        if (roleOf(from, coId) < 2)
            return companyNoticeFailure(QStringLiteral("没有权限发布公告"));
        if (r.value("title").trimmed().isEmpty())
            return companyNoticeFailure(QStringLiteral("公告标题不能为空"));
        if (r.value("content").trimmed().isEmpty())
            return companyNoticeFailure(QStringLiteral("公告内容不能为空"));
        // Empty parts are dropped: "10001,,10002," names two members. When both this list and the
        // department list end up empty, the notice goes to the whole company.
        const QStringList mids = r.value("scMids").split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &mid : mids) {
            if (!inCompany(mid, coId))
                return companyNoticeFailure(QStringLiteral("发送范围中有非本企业的成员"));
        }
        const QStringList dpIds = r.value("scDpIds").split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &dpId : dpIds) {
            if (!isDepartment(coId, dpId))
                return companyNoticeFailure(QStringLiteral("发送范围中有非本企业的部门"));
        }
        const QStringList fileIds = r.value("fiId").split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (fileIds.size() > 9)
            return companyNoticeFailure(QStringLiteral("附件最多9个"));
        QJsonArray attached;
        for (const QString &key : fileIds) {
            const auto up = uploads.constFind(key);
            // An id that is unknown, or was uploaded by someone else, is still accepted when a
            // notice of this company already carries the file; that is how a copied notice keeps
            // its attachments.
            const QJsonObject file = up != uploads.cend() && up->first == from ? up->second : attachedFile(key, coId);
            if (file.isEmpty())
                return companyNoticeFailure(QStringLiteral("附件不存在"));
            attached.append(file);
        }
        QString clId = r.value("clId");
        if (!clId.isEmpty() && std::none_of(categories.cbegin(), categories.cend(), [&](const QJsonObject &c) {
                return companyNoticeText(c.value("clId")) == clId;
            }))
            return companyNoticeFailure(QStringLiteral("公告分类不存在"));
        QJsonObject event{{"title", r.value("title")},
                          {"content", r.value("content")},
                          {"summary", r.value("content").left(60)},
                          {"scMans", QJsonArray::fromStringList(mids)},
                          {"scDps", QJsonArray::fromStringList(dpIds)},
                          {"fileObjects", attached}};
        // The key is left out when the form names no category, because newNotice() picks the first
        // category only if "clId" is absent.
        if (!clId.isEmpty())
            event.insert("clId", clId);
        const QJsonObject notice = newNotice(event, from, QDateTime::currentMSecsSinceEpoch());
        // The publisher belongs to the receivers, since he is always in scope, but he gets no
        // message about his own notice.
        for (const QString &mid : receivers(notice)) {
            if (mid != from)
                out.append({mid, message(notice)});
        }
        return QJsonObject{{"ret", 0}, {"object", notice}};
    }

    // Only the world's company exists here, so any other company id has no members at all.
    bool inCompany(const QString &mid, const QString &coId) const
    {
        return coId == worldCoId && (seeded.contains(mid) || colleagues.contains(mid));
    }
    int roleOf(const QString &mid, const QString &coId) const { return coId == worldCoId ? roles.value(mid, 1) : 1; }

    // The colleagues' department chains, asked once per reading.
    QHash<QString, QStringList> departmentChains() const
    {
        return memberDepartments ? memberDepartments() : QHash<QString, QStringList>();
    }

    // Decides visibility by named member, then department, then publisher. It does not check
    // membership: with an empty scope it is true for any id, so callers that take a member from a
    // request ask inCompany() first.
    bool inScope(const QString &mid, const QJsonObject &notice,
                 const QHash<QString, QStringList> &chains = QHash<QString, QStringList>()) const
    {
        const QJsonArray dps = notice.value("scDps").toArray();
        const QJsonArray mans = notice.value("scMans").toArray();
        if (dps.isEmpty() && mans.isEmpty())
            return true;
        for (const QJsonValue &m : mans) {
            if (companyNoticeText(m.toObject().value("mid")) == mid)
                return true;
        }
        // A caller testing many members passes the chains in; one testing a single member leaves
        // them out and the lookup is asked here.
        QStringList within = chains.isEmpty() && memberDepartments ? memberDepartments().value(mid) : chains.value(mid);
        // The seeded department stands in only when the lookup has nothing for the member. It is a
        // single id, so parent departments do not match through it.
        if (within.isEmpty() && !departments.value(mid).isEmpty())
            within.append(departments.value(mid));
        // The chain holds the member's department and those above it. With the chain 7, 3 a notice
        // sent to department 3 reaches him, one sent to department 8 does not.
        for (const QJsonValue &d : dps) {
            if (within.contains(companyNoticeText(d.toObject().value("dpId"))))
                return true;
        }
        // The publisher can list and open his own notice even when its scope leaves him out.
        return companyNoticeText(notice.value("cId")) == mid;
    }

    // Everyone the notice reaches: its scope, or the whole company.
    QStringList receivers(const QJsonObject &notice) const
    {
        QStringList out;
        QStringList everyone(seeded.cbegin(), seeded.cend());
        // A member may be both seeded and a colleague; without removing duplicates he would be
        // messaged and counted twice.
        everyone += QStringList(colleagues.cbegin(), colleagues.cend());
        everyone.removeDuplicates();
        const QHash<QString, QStringList> chains = departmentChains();
        for (const QString &mid : std::as_const(everyone)) {
            if (inScope(mid, notice, chains))
                out.append(mid);
        }
        return out;
    }

    // The members the notice is meant for: its scope without the publisher.
    QStringList audience(const QJsonObject &notice) const
    {
        // Request 408 counts over this list, so the publisher is in neither the read nor the
        // unread number.
        QStringList out = receivers(notice);
        out.removeAll(companyNoticeText(notice.value("cId")));
        return out;
    }

    // One notice as the member asks for it: "read" 1 while he still has to
    // report it, 0 afterwards (and for anyone outside its audience).
    QJsonObject answerFor(const QJsonObject &notice, const QString &mid) const
    {
        // Works on a copy: the stored notice keeps its "read" of 0, and the value for the asking
        // member is worked out anew each time.
        QJsonObject out = notice;
        const qint64 id = companyNoticeIdOf(companyNoticeText(notice.value("id")));
        out.insert("read", audience(notice).contains(mid) && !readers.value(id).contains(mid) ? 1 : 0);
        return out;
    }

    // One page of the members who have (`read` true) or have not yet reported the notice. Request
    // 408 also calls it, just for its checks.
    QJsonObject membersLocked(const GatewayRequest &r, bool read) const
    {
        const qint64 id = companyNoticeIdOf(r.value("noId"));
        if (!id || !notices.contains(id))
            return companyNoticeFailure(QStringLiteral("公告不存在或已被删除"));
        const QJsonObject notice = notices.value(id);
        const QString coId = companyNoticeText(notice.value("coId"));
        if (!inCompany(r.value("mid"), coId) || roleOf(r.value("mid"), coId) < 2)
            return companyNoticeFailure(QStringLiteral("没有权限查看公告统计"));
        bool pageOk = true;
        bool sizeOk = true;
        // An absent page or size takes the default, 1 or 14, while text that is no number clears
        // the flag and is refused below.
        const int page = r.value("page").isEmpty() ? 1 : r.value("page").toInt(&pageOk);
        const int size = r.value("size").isEmpty() ? 14 : r.value("size").toInt(&sizeOk);
        if (!pageOk || !sizeOk || page < 1 || size < 1 || size > 100)
            return companyNoticeFailure(QStringLiteral("page or size is malformed"));
        QStringList chosen;
        for (const QString &mid : audience(notice)) {
            if (readers.value(id).contains(mid) == read)
                chosen.append(mid);
        }
        // The audience comes from hash sets in no fixed order; sorting keeps a member from showing
        // up on two pages or on none. The order is by text, so "10" comes before "9".
        std::sort(chosen.begin(), chosen.end());
        QJsonArray list;
        // The page number is widened before the multiplication, so a huge page cannot overflow
        // int. Page 2 of size 14 starts at index 14; a page past the end gives an empty list, not
        // a refusal.
        for (qsizetype i = qsizetype(page - 1) * size; i < chosen.size() && list.size() < size; ++i)
            list.append(QJsonObject{{"mid", chosen.at(i)}, {"coId", coId}, {"mbName", names.value(chosen.at(i))},
                                    {"readDate", read ? companyNoticeText(notice.value("gmtCreate")) : QString()}});
        return QJsonObject{{"ret", 0}, {"list", list}};
    }

    // Stores a notice without checking anything and without sending messages; the publish methods
    // check first, and install() uses it directly for the seeded ones.
    QJsonObject newNotice(const QJsonObject &event, const QString &from, qint64 when)
    {
        const qint64 id = nextId++;
        QJsonObject notice{{"id", QString::number(id)},
                           {"coId", worldCoId},
                           {"cId", from},
                           {"mid", from},
                           {"title", event.value("title").toString()},
                           {"content", event.value("content").toString()},
                           {"summary", event.value("summary").toString(event.value("content").toString().left(60))},
                           {"gmtCreate", QString::number(when)},
                           {"clId", event.contains("clId") ? companyNoticeText(event.value("clId"))
                                                           : companyNoticeText(categories.value(0).value("clId"))},
                           {"read", 0}};
        const QJsonObject scope = event.value("scope").toObject();
        // A scope given at the top level wins over one inside "scope", even when it is an empty
        // list.
        notice.insert("scDps", noticeScopeOf(event.contains("scDps") ? event.value("scDps") : scope.value("scDps"), "dpId"));
        notice.insert("scMans", noticeScopeOf(event.contains("scMans") ? event.value("scMans") : scope.value("scMans"), "mid"));
        // Uploaded files first; the first picture is the notice's picture.
        QJsonArray attached = event.value("fileObjects").toArray();
        for (const QJsonValue &v : std::as_const(attached)) {
            const QJsonObject file = v.toObject();
            if (!notice.contains("imgUrl") && file.value("mime").toString().startsWith(QLatin1String("image/")))
                notice.insert("imgUrl", file.value("url"));
        }
        // These are keys of world files; a key the world does not have is skipped. World files
        // mark a picture by type "1", where uploaded ones are told by their mime type.
        for (const QJsonValue &key : event.value("files").toArray()) {
            const QJsonObject file = files.value(key.toString());
            if (file.isEmpty())
                continue;
            attached.append(file);
            if (!notice.contains("imgUrl") && file.value("type").toString() == QLatin1String("1"))
                notice.insert("imgUrl", file.value("url"));
        }
        notice.insert("files", attached);
        notices.insert(id, notice);
        // Lets an event start with members who have already read it.
        for (const QJsonValue &mid : event.value("readBy").toArray())
            readers[id].insert(companyNoticeText(mid));
        return notice;
    }

    // Has the fields GatewayMessages::queue() takes; "belongId" carries the notice's category.
    QJsonObject message(const QJsonObject &notice) const
    {
        return QJsonObject{{"btype", 404},
                           {"content", notice},
                           {"warn_type", 1},
                           {"voiceType", 1},
                           {"warn_content", QStringLiteral("公告：%1").arg(notice.value("title").toString())},
                           {"msgType", 12},
                           {"coId", companyNoticeText(notice.value("coId"))},
                           {"belongId", companyNoticeText(notice.value("clId"))}};
    }

    // `only` narrows who gets a message, not who may see the notice: its stored scope stays as the
    // event gives it. A member named there is messaged even if he is the publisher.
    QJsonObject publishLocked(const QJsonObject &event, Outbox &out, const QStringList &only = {})
    {
        const QString from = companyNoticeText(event.value("from"));
        if (from.isEmpty() || !inCompany(from, worldCoId))
            return companyNoticeFailure(QStringLiteral("不是本企业的成员"));
        if (roleOf(from, worldCoId) < 2)
            return companyNoticeFailure(QStringLiteral("没有权限发布公告"));
        if (event.value("title").toString().isEmpty())
            return companyNoticeFailure(QStringLiteral("公告标题不能为空"));
        const QJsonObject notice = newNotice(event, from, QDateTime::currentMSecsSinceEpoch());
        for (const QString &mid : only.isEmpty() ? receivers(notice) : only) {
            if (only.isEmpty() && mid == from)
                continue;
            out.append({mid, message(notice)});
        }
        return QJsonObject{{"ret", 0}, {"id", notice.value("id")}};
    }

    QJsonObject listLocked(const GatewayRequest &r) const
    {
        const QString asker = r.value("mid");
        const QString company = r.value("mCoId").isEmpty() ? worldCoId : r.value("mCoId");
        if (!inCompany(asker, company))
            return companyNoticeFailure(QStringLiteral("不是本企业的成员"));
        const QString next = r.value("nextId");
        // "nextId" is an exclusive upper bound. With ids 1 to 5 and size 2 the first page holds 5
        // and 4, and nextId 4 then gives 3 and 2.
        const qint64 before = next.isEmpty() ? 0 : companyNoticeIdOf(next);
        if (!next.isEmpty() && !before)
            return companyNoticeFailure(QStringLiteral("nextId is malformed"));
        const QString clId = r.value("clId");
        // A missing, unreadable or non-positive size becomes 14, and one above 100 becomes 100.
        const int size = std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : 14, 1, 100);
        QJsonArray list;
        // The end iterator points at nothing, so the step back comes first. Skipped notices do not
        // count towards the size, so a filtered page is still filled as far as matches remain.
        for (auto it = notices.cend(); it != notices.cbegin() && list.size() < size;) {
            --it;
            if ((before && it.key() >= before) || (!clId.isEmpty() && companyNoticeText(it->value("clId")) != clId)
                || !inScope(asker, *it))
                continue;
            list.append(answerFor(*it, asker));
        }
        return QJsonObject{{"ret", 0}, {"list", list}};
    }
};

GatewayNotice::GatewayNotice(FakeGateway &gateway, GatewayMessages &messages)
    : m_gateway(gateway), m_messages(messages), m_state(std::make_shared<State>())
{
    // Binding before install() fills the names makes each later reading follow an accepted rename.
    m_state->names.bind(&gateway);
}

GatewayNotice::~GatewayNotice() = default;

void GatewayNotice::setMemberDepartments(MemberDepartments lookup)
{
    std::lock_guard lock(m_state->mutex);
    m_state->memberDepartments = std::move(lookup);
}

// Keeps a pointer to `contacts`, which must outlive the installed lookup. The company id is read
// now, so the world has to be loaded before this call.
void GatewayNotice::useContacts(const GatewayContacts &contacts)
{
    const GatewayContacts *people = &contacts;
    const QString coId = companyNoticeText(m_gateway.world().value("company").toObject().value("coId"));
    setMemberDepartments([people, coId] {
        QHash<QString, QString> parentOf;
        for (const QJsonObject &row : people->departments(coId))
            parentOf.insert(companyNoticeText(row.value("departmentId")), companyNoticeText(row.value("parentId")));
        QHash<QString, QStringList> out;
        // If a colleague has several rows, the last one decides his chain.
        for (const QJsonObject &row : people->colleagueRows()) {
            QStringList chain;
            // Climbs from the member's department to the top: 7 under 3 and 3 under 0 gives 7, 3.
            // An unknown parent ends the climb, and the test for an id already in the chain stops
            // parents that form a circle.
            for (QString id = companyNoticeText(row.value("departmentId"));
                 !id.isEmpty() && id != QLatin1String("0") && !chain.contains(id); id = parentOf.value(id))
                chain.append(id);
            out.insert(companyNoticeText(row.value("mid")), chain);
        }
        return out;
    });
}

// Once set, the lookup alone decides which departments a form may name; the seeded ones are no
// longer asked.
void GatewayNotice::setDepartmentLookup(DepartmentLookup lookup)
{
    std::lock_guard lock(m_state->mutex);
    m_state->departmentIds = std::move(lookup);
}

QJsonObject GatewayNotice::publish(const QJsonObject &event)
{
    // changeAndQueue() takes the mutex itself, so locking it here as well would deadlock.
    return m_messages.changeAndQueue(m_state->mutex, [&](State::Outbox &out) {
        return m_state->publishLocked(event, out);
    });
}

// An unknown or malformed id gives an empty object.
QJsonObject GatewayNotice::notice(const QString &id) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->notices.value(companyNoticeIdOf(id));
}

QStringList GatewayNotice::noticeIds() const
{
    std::lock_guard lock(m_state->mutex);
    QStringList out;
    for (const qint64 id : m_state->notices.keys())
        out.append(QString::number(id));
    return out;
}

// Most handlers hold a copy of the shared state; those for request 404 and the local control hold
// `this`, so the object must live as long as the gateway can call them.
void GatewayNotice::install()
{
    const auto state = m_state;
    const QJsonObject world = m_gateway.world();
    const QJsonObject section = world.value("notices").toObject();
    QList<QJsonObject> timeline;
    {
        std::lock_guard lock(state->mutex);
        state->worldCoId = companyNoticeText(world.value("company").toObject().value("coId"));
        for (const QJsonValue &v : world.value("members").toArray()) {
            const QJsonObject m = v.toObject();
            const QString mid = companyNoticeText(m.value("mid"));
            state->names.insert(mid, m.value("mName").toString());
            state->roles.insert(mid, m.value("roleId").toInt(1));
            state->departments.insert(mid, companyNoticeText(m.value("departmentId")));
            state->seeded.insert(mid);
        }
        const QHash<QString, QString> people = GatewayWorld::companyPeople(world);
        for (auto it = people.cbegin(); it != people.cend(); ++it) {
            state->colleagues.insert(it.key());
            // A name from the members section wins over the one from the company's people.
            if (!state->names.contains(it.key()))
                state->names.insert(it.key(), it.value());
        }
        for (const QJsonValue &v : world.value("files").toArray()) {
            const QJsonObject f = v.toObject();
            const QString key = f.value("key").toString();
            const QString mime = f.value("mime").toString();
            // The key serves as both id and url, and the shown name is its last path part.
            state->files.insert(key, QJsonObject{{"id", key}, {"url", key}, {"name", QFileInfo(key).fileName()},
                                                 {"mime", mime},
                                                 {"type", mime.startsWith(QLatin1String("image/")) ? "1" : "4"}});
        }
        qint64 clId = kFirstClId;
        for (const QJsonValue &v : section.value("categories").toArray()) {
            QJsonObject category = v.toObject();
            // Category ids are numbered from kFirstClId in the order of the world, replacing any
            // id given there.
            category.insert("clId", QString::number(clId++));
            category.insert("coId", state->worldCoId);
            state->categories.append(category);
        }
        const QJsonArray templates = section.value("templates").toArray();
        // A count above the number of templates uses them again in turn. With 3 templates and a
        // count of 7, the fourth notice repeats the first template with the suffix for issue 2.
        const int count = templates.isEmpty() ? 0 : section.value("count").toInt(int(templates.size()));
        const qint64 span = qint64(section.value("days").toInt(60)) * 24 * 3600 * 1000;
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (int i = 0; i < count; ++i) {
            QJsonObject event = templates.at(i % templates.size()).toObject();
            const int round = i / int(templates.size());
            if (round > 0)
                event.insert("title", QStringLiteral("%1（第%2期）").arg(event.value("title").toString()).arg(round + 1));
            // A template without "clIndex" takes the categories in turn. The qMax() avoids a
            // division by zero when the world has none.
            const int category = event.value("clIndex").toInt(i) % qMax(1, int(state->categories.size()));
            event.insert("clId", state->categories.value(category).value("clId"));
            // Spreads the notices evenly inside the span, oldest first, so that id order matches
            // time order. Two notices over 60 days are dated 40 and 20 days ago.
            state->newNotice(event, companyNoticeText(event.value("from")), now - span + span * (i + 1) / (count + 1));
        }
        for (const QJsonValue &v : section.value("timeline").toArray())
            timeline.append(v.toObject());
    }
    // Called after the mutex is free: the event callback below runs under the inbox lock and then
    // takes this mutex, so entering GatewayMessages while holding it could deadlock.
    m_messages.addTimeline(timeline);

    // Notice timeline events publish when due and reach their member; the
    // others go on to the filters set before.
    m_messages.followTimelineEvents(QStringLiteral("noticeEvent"), [state](const QJsonObject &event, const QString &to) {
        State::Outbox out;
        std::lock_guard lock(state->mutex);
        // The messages are returned rather than queued, because queueing from under the inbox lock
        // would call back into it. A refused event leaves the list empty.
        state->publishLocked(event, out, {to});
        return out;
    });

    m_gateway.on(401, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->listLocked(r);
    });
    m_gateway.on(402, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const qint64 id = companyNoticeIdOf(r.value("noId"));
        if (!id || !state->notices.contains(id))
            return companyNoticeFailure(QStringLiteral("公告不存在或已被删除"));
        const QJsonObject notice = state->notices.value(id);
        if (!state->inCompany(r.value("mid"), companyNoticeText(notice.value("coId"))))
            return companyNoticeFailure(QStringLiteral("不是本企业的成员"));
        // Membership was checked just before, since a notice to the whole company is in scope for
        // anyone.
        if (!state->inScope(r.value("mid"), notice))
            return companyNoticeFailure(QStringLiteral("不在公告的发送范围内"));
        return QJsonObject{{"ret", 0}, {"object", state->answerFor(notice, r.value("mid"))}};
    });
    m_gateway.on(407, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const QStringList ids = r.value("noIds").split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (ids.isEmpty())
            return companyNoticeFailure(QStringLiteral("noIds is malformed"));
        // Ids are checked in a first pass and marked in a second, so one bad id refuses the
        // request without marking the others.
        QList<qint64> marked;
        for (const QString &text : ids) {
            const qint64 id = companyNoticeIdOf(text);
            if (!id || !state->notices.contains(id))
                return companyNoticeFailure(QStringLiteral("公告不存在或已被删除"));
            const QJsonObject &notice = state->notices[id];
            if (!state->inCompany(r.value("mid"), companyNoticeText(notice.value("coId")))
                || !state->inScope(r.value("mid"), notice))
                return companyNoticeFailure(QStringLiteral("不在公告的发送范围内"));
            marked.append(id);
        }
        for (const qint64 id : std::as_const(marked)) {
            // The publisher may report his own notice without an error, but he is not recorded as
            // a reader.
            if (state->audience(state->notices.value(id)).contains(r.value("mid")))
                state->readers[id].insert(r.value("mid"));
        }
        return QJsonObject{{"ret", 0}};
    });
    m_gateway.on(408, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        // Borrows the permission and id checks. Its list is only one page, so the numbers are
        // counted separately over the audience.
        const QJsonObject read = state->membersLocked(r, true);
        if (read.value("ret").toInt() < 0)
            return read;
        const qint64 id = companyNoticeIdOf(r.value("noId"));
        const QStringList audience = state->audience(state->notices.value(id));
        qsizetype readed = 0;
        // Counting within the audience leaves out recorded readers who do not belong to it, so
        // both numbers add up to its size.
        for (const QString &mid : audience)
            readed += state->readers.value(id).contains(mid) ? 1 : 0;
        return QJsonObject{{"ret", 0},
                           {"object", QJsonObject{{"readed", int(readed)}, {"unRead", int(audience.size() - readed)}}}};
    });
    m_gateway.on(409, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->membersLocked(r, true);
    });
    m_gateway.on(410, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->membersLocked(r, false);
    });
    m_gateway.on(404, [this](const GatewayRequest &r) { return publishForm(r); });
    // Who uploaded which file, so that a notice names only its own uploads.
    const FakeGateway::RawHandler previousUpload = m_gateway.uploadHandler();
    m_gateway.onUploadRaw([state, previousUpload](const GatewayRequest &r) {
        GatewayResponse answer = previousUpload(r);
        const QJsonObject file = QJsonDocument::fromJson(answer.body).object().value("object").toObject();
        const QString key = companyNoticeText(file.value("id"));
        // An answer without a file id, as from a failed upload, records nothing. The lock is taken
        // only now, so the upload itself runs without it.
        if (!key.isEmpty()) {
            std::lock_guard lock(state->mutex);
            state->uploads.insert(key, {r.value("mid"), file});
        }
        return answer;
    });
    m_gateway.on(405, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const qint64 id = companyNoticeIdOf(r.value("noId"));
        if (!id || !state->notices.contains(id))
            return companyNoticeFailure(QStringLiteral("公告不存在或已被删除"));
        const QString coId = companyNoticeText(state->notices.value(id).value("coId"));
        // Any member of the company with role 2 or more may delete a notice, not just its
        // publisher.
        if (!state->inCompany(r.value("mid"), coId) || state->roleOf(r.value("mid"), coId) < 2)
            return companyNoticeFailure(QStringLiteral("没有权限删除该公告"));
        // The readers go with the notice. nextId stays as it is, so the id is not given out again.
        state->notices.remove(id);
        state->readers.remove(id);
        return QJsonObject{{"ret", 0}};
    });
    m_gateway.on(406, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const QString company = r.value("mCoId").isEmpty() ? state->worldCoId : r.value("mCoId");
        if (!state->inCompany(r.value("mid"), company))
            return companyNoticeFailure(QStringLiteral("不是本企业的成员"));
        // Same rule as in the notice list, but with a default of 10.
        const int size = std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : 10, 1, 100);
        QJsonArray list;
        for (const QJsonObject &category : std::as_const(state->categories)) {
            if (list.size() < size)
                list.append(category);
        }
        return QJsonObject{{"ret", 0}, {"list", list}};
    });
    m_gateway.onLocal(QStringLiteral("notice"), [this](const GatewayRequest &r) {
        QJsonObject body = QJsonDocument::fromJson(r.body).object();
        // A body that is not a JSON object, or is an empty one, falls back to the form values.
        if (body.isEmpty()) {
            for (auto it = r.pairs.begin(); it != r.pairs.end(); ++it)
                body.insert(it.key(), it.value());
        }
        const QJsonObject answer = publish(body);
        // A refusal keeps its JSON answer but comes with status 400, so a script can tell by the
        // status alone.
        return GatewayResponse::json(answer, answer.value("ret").toInt() < 0 ? 400 : 200);
    });
}

// Names, roles and world files are left out, since install() reads them from the world again.
QJsonObject GatewayNotice::saveState() const
{
    std::lock_guard lock(m_state->mutex);
    QJsonArray notices;
    for (const QJsonObject &notice : std::as_const(m_state->notices))
        notices.append(notice);
    QJsonArray categories;
    for (const QJsonObject &category : std::as_const(m_state->categories))
        categories.append(category);
    QJsonObject readers;
    for (auto it = m_state->readers.cbegin(); it != m_state->readers.cend(); ++it) {
        QStringList mids(it->cbegin(), it->cend());
        // Hash sets have no fixed order; sorting makes equal states save as equal text.
        mids.sort();
        readers.insert(QString::number(it.key()), QJsonArray::fromStringList(mids));
    }
    return QJsonObject{{"notices", notices},
                       {"categories", categories},
                       {"readers", readers},
                       {"nextId", QString::number(m_state->nextId)}};
}

// Replaces what install() seeded, so it has to come after it; the other way round the seeded
// notices would be added to the restored ones.
void GatewayNotice::restoreState(const QJsonObject &saved)
{
    std::lock_guard lock(m_state->mutex);
    // A state without notices changes nothing, and the seeded ones stay.
    if (!saved.contains("notices"))
        return;
    m_state->notices.clear();
    for (const QJsonValue &v : saved.value("notices").toArray()) {
        const QJsonObject notice = v.toObject();
        // An entry without a usable id is dropped, which keeps 0 free to mean "no id".
        if (const qint64 id = companyNoticeIdOf(companyNoticeText(notice.value("id"))))
            m_state->notices.insert(id, notice);
    }
    // Categories missing from the saved state leave the installed ones in place.
    if (saved.contains("categories")) {
        m_state->categories.clear();
        for (const QJsonValue &v : saved.value("categories").toArray())
            m_state->categories.append(v.toObject());
    }
    m_state->readers.clear();
    const QJsonObject readers = saved.value("readers").toObject();
    for (auto it = readers.constBegin(); it != readers.constEnd(); ++it) {
        for (const QJsonValue &mid : it.value().toArray())
            m_state->readers[companyNoticeIdOf(it.key())].insert(mid.toString());
    }
    // Takes the saved counter rather than the highest id left, so the id of a deleted last notice
    // is not used again. It never falls below kFirstId.
    m_state->nextId = qMax(companyNoticeIdOf(saved.value("nextId").toString()), kFirstId);
}

// The one path for request 404, whether it comes directly or through the outbox, so both follow
// the same checks and send the same messages.
QJsonObject GatewayNotice::publishForm(const GatewayRequest &r)
{
    return m_messages.changeAndQueue(m_state->mutex, [&](State::Outbox &out) {
        return m_state->publishFormLocked(r, out);
    });
}

// The outbox keeps `this`, so the object must outlive its use there.
void GatewayNotice::useOutbox(GatewayOutbox &outbox)
{
    outbox.setAnswer(404, [this](const GatewayRequest &r) { return publishForm(r); });
}
