#include "GatewayDepartments.h"

#include "FakeGateway.h"
#include "GatewayContactMessages.h"
#include "GatewayContacts.h"
#include "GatewayRequest.h"
#include "WorldGenerator.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>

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

void GatewayDepartments::install()
{
    const QJsonObject section = m_gateway.world().value(QStringLiteral("departments")).toObject();
    if (!section.isEmpty())
        generate(section);
    m_gateway.on(kDelete, [this](const GatewayRequest &r) {
        return deleteDepartment(r.value(QStringLiteral("mid")), r.value(QStringLiteral("mCoId")),
                                r.value(QStringLiteral("departmentId")));
    });
}

void GatewayDepartments::generate(const QJsonObject &section)
{
    const QString coId = m_contacts.companyId();
    const qint64 large = section.value(QStringLiteral("large")).toInteger();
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
        const auto &place = places.at(turn[p.departmentId]++ % places.size());
        if (place.first != p.departmentId)
            m_contacts.moveColleague(p.mid, place.first, place.second, false);
    }
    const int unassigned = section.value(QStringLiteral("unassigned")).toInt();
    QList<GeneratedPerson> people =
        WorldGenerator(quint64(section.value(QStringLiteral("seed")).toInteger(67))).people(unassigned, false);
    for (qsizetype i = 0; i < people.size(); ++i) {
        people[i].departmentId = 0;
        people[i].departmentName.clear();
        people[i].status = i == 0 ? 3 : 1;
    }
    m_contacts.addColleagues(people);
}

QJsonObject GatewayDepartments::deleteDepartment(const QString &caller, const QString &coId, const QString &departmentId)
{
    bool ok = false;
    const qint64 id = departmentId.toLongLong(&ok);
    if (!ok || id <= 0)
        return refused(QStringLiteral("参数错误"));
    // An active member of this company, department administrator or above.
    bool member = false;
    const bool worldCompany = coId == m_contacts.companyId();
    if (worldCompany)
        for (const QJsonObject &row : m_contacts.colleagueRows())
            if (row.value(QStringLiteral("mid")).toString() == caller && row.value(QStringLiteral("status")).toInt() == 1)
                member = true;
    if (!member || m_contacts.roleOf(caller) < 2)
        return refused(QStringLiteral("没有权限"));
    const QList<QJsonObject> departments = m_contacts.departments(coId);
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
    for (const QJsonObject &row : m_contacts.colleagueRows())
        if (seen.contains(row.value(QStringLiteral("departmentId")).toInteger()))
            m_contacts.moveColleague(row.value(QStringLiteral("mid")).toString(), 0, QString());
    if (m_messages) {
        const QJsonArray members = m_gateway.world().value(QStringLiteral("members")).toArray();
        for (const QJsonValue &value : members) {
            const QJsonObject other = value.toObject();
            const QString mid = other.value(QStringLiteral("mid")).toString();
            if (mid == caller || other.value(QStringLiteral("joinStatus")).toInt() != 1)
                continue;
            m_messages->send(QJsonObject{{QStringLiteral("btype"), 321},
                                         {QStringLiteral("from"), caller},
                                         {QStringLiteral("to"), mid},
                                         {QStringLiteral("coId"), coId},
                                         {QStringLiteral("departmentId"), id}});
        }
    }
    return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("msg"), QString()}};
}
