/*
 * Answers the requests that delete, create and rename departments and that move members between
 * them, and can first grow a generated department tree for the test company. install() does both:
 * it seeds from the world's section, then registers handlers that pass the request's strings to
 * the public methods. Those methods check rights and names first, then change GatewayContacts,
 * which holds the rows, and last queue notices through tell(). From the lookup of the department
 * to the notices they hold m_write, which activeDepartment() and tell() do not take themselves.
 */
#include "GatewayDepartments.h"

#include "FakeGateway.h"
#include "GatewayContactMessages.h"
#include "GatewayContacts.h"
#include "GatewayRequest.h"
#include "WorldGenerator.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace {

QJsonObject refused(const QString &msg)
{
    return QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), msg}};
}

QJsonObject departmentRow(qint64 id, qint64 parent, const QString &name, int order)
{
    return QJsonObject{{QStringLiteral("departmentId"), id},
                       {QStringLiteral("parentId"), parent},
                       {QStringLiteral("departmentName"), name},
                       {QStringLiteral("orderNum"), order},
                       {QStringLiteral("status"), 1}};
}

}  // namespace

GatewayDepartments::GatewayDepartments(FakeGateway &gateway, GatewayContacts &contacts, GatewayContactMessages *messages)
    : m_gateway(gateway), m_contacts(contacts), m_messages(messages)
{
}

// The section is optional: without it the handlers work on the departments GatewayContacts already
// has. The handlers capture a plain this, so this object has to live as long as the gateway may
// call them.
void GatewayDepartments::install()
{
    const QJsonObject section = m_gateway.world().value(QStringLiteral("departments")).toObject();
    if (!section.isEmpty())
        generate(section);
    m_gateway.on(kDelete, [this](const GatewayRequest &r) {
        return deleteDepartment(r.value(QStringLiteral("mid")), r.value(QStringLiteral("mCoId")),
                                r.value(QStringLiteral("departmentId")));
    });
    m_gateway.on(kCreate, [this](const GatewayRequest &r) {
        return createDepartment(r.value(QStringLiteral("mid")), r.value(QStringLiteral("mCoId")),
                                r.value(QStringLiteral("departmentName")), r.value(QStringLiteral("parentId")),
                                r.value(QStringLiteral("mids")));
    });
    m_gateway.on(kRename, [this](const GatewayRequest &r) {
        return renameDepartment(r.value(QStringLiteral("mid")), r.value(QStringLiteral("mCoId")),
                                r.value(QStringLiteral("departmentId")), r.value(QStringLiteral("departmentName")));
    });
    m_gateway.on(kPutMembers, [this](const GatewayRequest &r) {
        return putMembers(r.value(QStringLiteral("mid")), r.value(QStringLiteral("mCoId")),
                          r.value(QStringLiteral("departmentId")), r.value(QStringLiteral("mids")));
    });
    m_gateway.on(kTakeOut, [this](const GatewayRequest &r) {
        return takeOut(r.value(QStringLiteral("mid")), r.value(QStringLiteral("mCoId")), r.value(QStringLiteral("mids")));
    });
}

// tell() treats role 0 as "not in this company", so the minimum of 2 or 3 that the callers pass
// shuts outsiders out as well as plain members.
bool GatewayDepartments::mayAdminister(const QString &caller, const QString &coId, int minRole) const
{
    return m_contacts.roleIn(caller, coId) >= minRole;
}

QJsonObject GatewayDepartments::activeDepartment(const QString &coId, const QString &departmentId) const
{
    // Empty text or text such as "12a" leaves ok false and finds nothing. 0 is turned away too,
    // because in the rows it stands for "no parent" and "no department".
    bool ok = false;
    const qint64 id = departmentId.toLongLong(&ok);
    if (!ok || id <= 0)
        return {};
    for (const QJsonObject &d : m_contacts.departments(coId))
        if (d.value(QStringLiteral("departmentId")).toInteger() == id && d.value(QStringLiteral("status")).toInt() == 1)
            return d;
    return {};
}

// Duplicates are dropped and the order is kept: "5,5,7" gives 5 and 7. Empty mids succeed with an
// empty list, which createDepartment() accepts and moveMembers() refuses. On false, out may
// already hold the names before the unknown one, so callers must drop it.
bool GatewayDepartments::colleaguesOf(const QString &coId, const QString &mids, QStringList &out) const
{
    QSet<QString> active;
    for (const QJsonObject &row : m_contacts.colleagueRowsOf(coId))
        if (row.value(QStringLiteral("status")).toInt() == 1)
            active.insert(row.value(QStringLiteral("mid")).toString());
    for (const QString &mid : mids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!active.contains(mid))
            return false;
        if (!out.contains(mid))
            out.append(mid);
    }
    return true;
}

// The receivers come from the world's "members" list, so generated colleagues get nothing. The
// caller is left out; he learns the result from the answer.
void GatewayDepartments::tell(int type, const QString &caller, const QString &coId, const QJsonObject &extra)
{
    if (!m_messages)
        return;
    for (const QJsonValue &value : m_gateway.world().value(QStringLiteral("members")).toArray()) {
        const QJsonObject other = value.toObject();
        const QString mid = other.value(QStringLiteral("mid")).toString();
        if (mid == caller || m_contacts.roleIn(mid, coId) == 0)
            continue;
        QJsonObject entry{{QStringLiteral("btype"), type},
                          {QStringLiteral("from"), caller},
                          {QStringLiteral("to"), mid},
                          {QStringLiteral("coId"), coId}};
        // insert() replaces an existing key, so a key in extra that matches one of the four above
        // would win.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            entry.insert(it.key(), it.value());
        m_messages->send(entry);
    }
}

namespace {

// What is wrong with a department's name, as the server says it; empty
// when it may be used. The limits are those of every other name.
QString nameRefusal(const QString &trimmed)
{
    if (trimmed.isEmpty())
        return QStringLiteral("请填写部门名称");
    // size() counts UTF-16 units: "一组" is 2 and passes, a single ordinary character is refused.
    if (trimmed.size() < 2 || trimmed.size() > 20)
        return QStringLiteral("部门名称为2-20个字");
    return QString();
}

}  // namespace

// The checks that need no lock come first: name, rights, members. Nothing is written until all of
// them and the parent lookup have passed, so a refusal leaves the tree as it was.
QJsonObject GatewayDepartments::createDepartment(const QString &caller, const QString &coId, const QString &name,
                                                 const QString &parentId, const QString &mids)
{
    const QString trimmed = name.trimmed();
    if (const QString wrong = nameRefusal(trimmed); !wrong.isEmpty())
        return refused(wrong);
    // No parentId means a top-level department, which takes role 3 instead of 2 and is stored with
    // parent 0.
    const bool top = parentId.isEmpty();
    if (!mayAdminister(caller, coId, top ? 3 : 2))
        return refused(QStringLiteral("没有权限"));
    QStringList members;
    if (!colleaguesOf(coId, mids, members))
        return refused(QStringLiteral("成员不存在"));
    // Held from here to the end, so that two creations cannot read the same highest id and both
    // take the next one.
    std::lock_guard lock(m_write);
    qint64 parent = 0;
    if (!top) {
        const QJsonObject found = activeDepartment(coId, parentId);
        if (found.isEmpty())
            return refused(QStringLiteral("部门不存在"));
        parent = found.value(QStringLiteral("departmentId")).toInteger();
    }
    // The new id is one above the largest of the company's base and its existing ids. The loop
    // does not look at status, so a listed department that left use still blocks its id. With base
    // 31000 and ids 31001 and 31005 the new one gets 31006. The order number works alike among
    // siblings: 1 and 2 there give 3, the first child gets 1.
    qint64 id = m_contacts.departmentIdBase(coId);
    int order = 0;
    for (const QJsonObject &d : m_contacts.departments(coId)) {
        id = std::max(id, d.value(QStringLiteral("departmentId")).toInteger());
        if (d.value(QStringLiteral("parentId")).toInteger() == parent)
            order = std::max(order, d.value(QStringLiteral("orderNum")).toInt());
    }
    ++id;
    QJsonObject row = departmentRow(id, parent, trimmed, order + 1);
    m_contacts.putDepartment(coId, row);
    // A colleague's row carries the department's id and name, so both are handed over for each
    // member.
    for (const QString &mid : members)
        m_contacts.moveColleagueIn(coId, mid, id, trimmed);
    tell(321, caller, coId, {{QStringLiteral("departmentId"), id}});
    // A department created without members moves nobody, so 802 is left out.
    if (!members.isEmpty())
        tell(802, caller, coId, {{QStringLiteral("mids"), members.join(QLatin1Char(','))}});
    // departmentRow() has no company field; it is added for the answer, after the row has gone to
    // the contacts.
    row.insert(QStringLiteral("coId"), coId);
    return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("msg"), QString()}, {QStringLiteral("object"), row}};
}

// The row found is changed in its name alone and put back, so parent, order and status stay.
// Members are then "moved" into the department they are already in, which is how their rows get
// the new name.
QJsonObject GatewayDepartments::renameDepartment(const QString &caller, const QString &coId,
                                                 const QString &departmentId, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (const QString wrong = nameRefusal(trimmed); !wrong.isEmpty())
        return refused(wrong);
    if (!mayAdminister(caller, coId, 2))
        return refused(QStringLiteral("没有权限"));
    std::lock_guard lock(m_write);
    QJsonObject d = activeDepartment(coId, departmentId);
    if (d.isEmpty())
        return refused(QStringLiteral("部门不存在"));
    const qint64 id = d.value(QStringLiteral("departmentId")).toInteger();
    d.insert(QStringLiteral("departmentName"), trimmed);
    m_contacts.putDepartment(coId, d);
    // The members' rows carry the department's name too.
    for (const QJsonObject &row : m_contacts.colleagueRowsOf(coId))
        if (row.value(QStringLiteral("departmentId")).toInteger() == id)
            m_contacts.moveColleagueIn(coId, row.value(QStringLiteral("mid")).toString(), id, trimmed);
    tell(321, caller, coId, {{QStringLiteral("departmentId"), id}});
    return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("msg"), QString()}};
}

QJsonObject GatewayDepartments::putMembers(const QString &caller, const QString &coId, const QString &departmentId,
                                           const QString &mids)
{
    return moveMembers(caller, coId, mids, true, departmentId);
}

QJsonObject GatewayDepartments::takeOut(const QString &caller, const QString &coId, const QString &mids)
{
    return moveMembers(caller, coId, mids, false, QString());
}

// Shared by 368 and 369, which differ in into: putMembers() names a department, takeOut() passes
// none.
QJsonObject GatewayDepartments::moveMembers(const QString &caller, const QString &coId, const QString &mids,
                                            bool into, const QString &departmentId)
{
    if (!mayAdminister(caller, coId, 2))
        return refused(QStringLiteral("没有权限"));
    QStringList members;
    // Unlike a creation, a move without members has nothing to do and is refused.
    if (!colleaguesOf(coId, mids, members) || members.isEmpty())
        return refused(QStringLiteral("成员不存在"));
    std::lock_guard lock(m_write);
    // Stays empty when members are taken out. The missing fields then read as id 0 and an empty
    // name, which is the "no department" form, so one loop serves both cases.
    QJsonObject d;
    if (into) {
        d = activeDepartment(coId, departmentId);
        if (d.isEmpty())
            return refused(QStringLiteral("部门不存在"));
    }
    for (const QString &mid : members)
        m_contacts.moveColleagueIn(coId, mid, d.value(QStringLiteral("departmentId")).toInteger(),
                                   d.value(QStringLiteral("departmentName")).toString());
    tell(802, caller, coId, {{QStringLiteral("mids"), members.join(QLatin1Char(','))}});
    return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("msg"), QString()}};
}

// Builds the tree first, then spreads the existing colleagues over it, and adds the unassigned
// ones last, so that they take no part in the spreading.
void GatewayDepartments::generate(const QJsonObject &section)
{
    const QString coId = m_contacts.companyId();
    const qint64 large = section.value(QStringLiteral("large")).toInteger();
    // Ids are handed out in the order of the add() calls, five for each top-level department. From
    // 31001 the first gets 31001 一组, 31002 二组, 31003 一组A, 31004 一组B and 31005 一组A小队; the next one
    // starts at 31006. Reordering the calls changes the ids.
    qint64 next = section.value(QStringLiteral("firstId")).toInteger(31001);
    // Top-level department -> where its generated colleagues go, in turn.
    QHash<qint64, QList<QPair<qint64, QString>>> targets;
    for (const GeneratedDepartment &top : WorldGenerator::departments()) {
        const auto add = [&](qint64 parent, const QString &name, int order) {
            const qint64 id = next++;
            m_contacts.putDepartment(coId, departmentRow(id, parent, name, order), false);
            return qMakePair(id, name);
        };
        const auto first = add(top.departmentId, top.name + QStringLiteral("一组"), 1);
        add(top.departmentId, top.name + QStringLiteral("二组"), 2);
        const auto a = add(first.first, first.second + QStringLiteral("A"), 1);
        add(first.first, first.second + QStringLiteral("B"), 2);
        const auto squad = add(a.first, a.second + QStringLiteral("小队"), 1);
        // Places for the colleagues: the large department has 一组 alone, the others themselves and
        // one branch down to the fourth level. 二组 and 一组B are in neither list and get nobody here.
        if (top.departmentId == large)
            targets.insert(top.departmentId, {first});
        else
            targets.insert(top.departmentId, {qMakePair(top.departmentId, top.name), first, a, squad});
    }
    const QList<GeneratedPerson> generated = m_contacts.colleagues();
    QHash<qint64, int> turn;
    for (const GeneratedPerson &p : generated) {
        const auto places = targets.value(p.departmentId);
        if (places.isEmpty())
            continue;
        // The counter starts at 0 for each department. With four places the first colleague stays
        // at the top, the second goes to 一组, the third to 一组A, the fourth to 小队, and the fifth
        // stays at the top again.
        const auto &place = places.at(turn[p.departmentId]++ % places.size());
        if (place.first != p.departmentId)
            m_contacts.moveColleague(p.mid, place.first, place.second, false);
    }
    const int unassigned = section.value(QStringLiteral("unassigned")).toInt();
    QList<GeneratedPerson> people =
        WorldGenerator(quint64(section.value(QStringLiteral("seed")).toInteger(67))).people(unassigned, false);
    // None of them hidden: the company's header counts a hidden colleague
    // while "未分配部门" leaves him out, so the tree would not add up.
    for (GeneratedPerson &p : people) {
        // Id 0 with no name is the same form that takeOut() and deleteDepartment() leave behind.
        p.departmentId = 0;
        p.departmentName.clear();
        p.status = 1;
    }
    m_contacts.addColleagues(people);
}

// Nothing is removed from the contacts: the department and those below it are put back with status
// 0, and their members are set to no department.
QJsonObject GatewayDepartments::deleteDepartment(const QString &caller, const QString &coId, const QString &departmentId)
{
    bool ok = false;
    const qint64 id = departmentId.toLongLong(&ok);
    if (!ok || id <= 0)
        return refused(QStringLiteral("参数错误"));
    if (!mayAdminister(caller, coId, 2))
        return refused(QStringLiteral("没有权限"));
    std::lock_guard lock(m_write);
    const QList<QJsonObject> departments = m_contacts.departments(coId);
    // Children by parent id, built from departments in use only, so the walk below does not pass
    // through one that already left use.
    QHash<qint64, QList<QJsonObject>> children;
    QJsonObject target;
    for (const QJsonObject &d : departments) {
        if (d.value(QStringLiteral("status")).toInt() != 1)
            continue;
        children[d.value(QStringLiteral("parentId")).toInteger()].append(d);
        if (d.value(QStringLiteral("departmentId")).toInteger() == id)
            target = d;
    }
    if (target.isEmpty())
        return refused(QStringLiteral("部门不存在"));
    // The subtree, each department once (a loop in the links ends there).
    QList<QJsonObject> subtree{target};
    // seen starts with the target itself, so a link leading back to it adds nothing. The list
    // grows while it is walked, hence the index: deleting 一组 first finds A and B, and reaching A
    // then adds 小队.
    QSet<qint64> seen{id};
    for (qsizetype i = 0; i < subtree.size(); ++i)
        for (const QJsonObject &child : children.value(subtree.at(i).value(QStringLiteral("departmentId")).toInteger())) {
            const qint64 childId = child.value(QStringLiteral("departmentId")).toInteger();
            if (!seen.contains(childId)) {
                seen.insert(childId);
                subtree.append(child);
            }
        }
    for (QJsonObject d : subtree) {
        d.insert(QStringLiteral("status"), 0);
        m_contacts.putDepartment(coId, d);
    }
    // seen now holds the ids of the whole subtree, so members at every level of it are caught in
    // one pass.
    for (const QJsonObject &row : m_contacts.colleagueRowsOf(coId))
        if (seen.contains(row.value(QStringLiteral("departmentId")).toInteger()))
            m_contacts.moveColleagueIn(coId, row.value(QStringLiteral("mid")).toString(), 0, QString());
    // One message for the whole subtree, naming the department that was asked for.
    tell(321, caller, coId, {{QStringLiteral("departmentId"), id}});
    return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("msg"), QString()}};
}
