#include "DepartmentTree.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Database/datastorage/db/QVRDBMapper.h"

#include <QHash>
#include <atomic>
#include <functional>

namespace {

std::atomic<int> g_queries{0};

const QString kUnassigned = QStringLiteral("未分配部门");

void prepare(const DepartmentTree::Node &node, int level)
{
    node->isExpanded = false;
    node->level = level;
    node->type = DepartmentTree::kTypeDepartment;
    node->nodeData = QVariant();
    node->sonNodes.clear();
    node->count = 0;
}

DepartmentTree::Node memberNode(const DepartmentTree::Colleague &colleague, int level,
                                const DepartmentTree::Node &department)
{
    auto node = std::make_shared<DepartmentData>();
    node->isExpanded = false;
    node->level = level;
    node->type = DepartmentTree::kTypeMember;
    node->nodeData = QVariant::fromValue(colleague);
    node->parentDepartmentData = department;
    return node;
}

}  // namespace

QList<DepartmentTree::Node> DepartmentTree::readDepartments(const QString &coId)
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    if (!db || coId.isEmpty())
        return {};
    ++g_queries;
    return db->search<DepartmentData>(QVRDBWhere(QStringLiteral("userMid=? and coId=? and status=1"),
                                                 {PelmoMainModuleProtocol::currentMid(), coId}),
                                      kOrderBy);
}

DepartmentTree::Built DepartmentTree::build(const QString &coId, const QList<Node> &stored,
                                            const QList<Colleague> &colleagues, const QSet<qint64> &chosen)
{
    Built out;
    if (coId.isEmpty())
        return out;
    // One index of each: departments by parent (the stored order kept), the
    // list's colleagues by department.
    QHash<qint64, QList<Node>> byParent;
    QSet<qint64> ids;
    for (const Node &d : stored) {
        if (!d || d->departmentId == 0 || ids.contains(d->departmentId))
            continue;
        ids.insert(d->departmentId);
        QList<Node> &siblings = byParent[d->parentId];
        if (siblings.size() < kLimit)
            siblings.append(d);
    }
    // Positions in the list, not records: no reference counting per entry.
    QHash<qint64, QList<qsizetype>> byDepartment;
    for (qsizetype i = 0; i < colleagues.size(); ++i)
        if (const Colleague &c = colleagues.at(i))
            byDepartment[c->departmentId].append(i);
    out.contactsInDepartment.reserve(colleagues.size());

    QSet<qint64> seen;
    const std::function<void(const Node &, int)> addMembers = [&](const Node &d, int level) {
        const QList<qsizetype> members = byDepartment.value(d->departmentId);
        d->sonNodes.reserve(d->sonNodes.size() + members.size());
        for (qsizetype i : members) {
            const Colleague &c = colleagues.at(i);
            out.contactsInDepartment.append(c);
            for (Node up = d; up; up = up->parentDepartmentData.lock())
                ++up->count;
            d->sonNodes.append(memberNode(c, level, d));
        }
    };
    const std::function<void(const Node &, int)> addDepartment = [&](const Node &d, int level) {
        seen.insert(d->departmentId);
        for (const Node &child : byParent.value(d->departmentId)) {
            if (seen.contains(child->departmentId))
                continue;
            prepare(child, level + 1);
            child->selected = chosen.contains(child->departmentId);
            child->parentDepartmentData = d;
            d->sonNodes.append(child);
            addDepartment(child, level + 1);
        }
        addMembers(d, level);
    };
    const auto addTop = [&](const Node &top) {
        prepare(top, 1);
        // Top-level marks are the screen's to set (multiple choice only).
        top->selected = false;
        top->parentDepartmentData.reset();
        out.departments.append(top);
        addDepartment(top, 1);
    };
    int tops = 0;
    for (const Node &top : byParent.value(0))
        if (tops++ < kLimit && !seen.contains(top->departmentId))
            addTop(top);
    // A department whose parent is not stored and active: at the top, after
    // the others, so its members are not lost.
    for (const Node &d : stored)
        if (d && d->parentId != 0 && !ids.contains(d->parentId) && !seen.contains(d->departmentId))
            addTop(d);

    if (out.contactsInDepartment.size() < colleagues.size()) {
        auto unassigned = std::make_shared<DepartmentData>();
        unassigned->setCoId(coId);
        unassigned->departmentId = 0;
        unassigned->departmentName = kUnassigned;
        prepare(unassigned, 1);
        for (qsizetype i : byDepartment.value(0)) {
            const Colleague &c = colleagues.at(i);
            if (c->status == 3)
                continue;
            auto node = memberNode(c, 1, nullptr);
            unassigned->sonNodes.append(node);
            ++unassigned->count;
        }
        out.departments.append(unassigned);
    }
    return out;
}

DepartmentTree::Built DepartmentTree::load(const QString &coId, const QList<Colleague> &colleagues,
                                           const QSet<qint64> &chosen)
{
    if (coId.isEmpty())
        return {};
    return build(coId, readDepartments(coId), colleagues, chosen);
}

QList<DepartmentTree::Node> DepartmentTree::rows(const QList<Node> &departments)
{
    QList<Node> out;
    for (const Node &top : departments) {
        out.append(top);
        if (!top->isExpanded)
            continue;
        for (const Node &child : std::as_const(top->sonNodes)) {
            out.append(child);
            if (child->isExpanded)
                out += child->sonNodes;
        }
    }
    return out;
}

void DepartmentTree::close(QList<Node> &rows, const Node &node, int row)
{
    for (const Node &child : std::as_const(node->sonNodes)) {
        if (row + 1 >= rows.size())
            return;
        rows.removeAt(row + 1);
        if (child->isExpanded) {
            child->isExpanded = false;
            close(rows, child, row);
        }
    }
}

bool DepartmentTree::toggle(QList<Node> &rows, int row)
{
    if (row < 0 || row >= rows.size())
        return false;
    const Node node = rows.at(row);
    node->isExpanded = !node->isExpanded;
    if (node->isExpanded) {
        for (int k = 0; k < node->sonNodes.size(); ++k)
            rows.insert(row + 1 + k, node->sonNodes.at(k));
    } else {
        close(rows, node, row);
    }
    return true;
}

DepartmentTree::Colleague DepartmentTree::colleagueOf(const DepartmentData &node)
{
    return node.nodeData.value<Colleague>();
}

void DepartmentTree::markSubtree(const DepartmentData &node, bool selected)
{
    for (const Node &child : node.sonNodes) {
        child->selected = selected;
        markSubtree(*child, selected);
    }
}

int DepartmentTree::queryCount()
{
    return g_queries.load();
}
