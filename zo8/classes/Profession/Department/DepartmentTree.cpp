/*
 * Turns the stored department records and a company's colleague list into a tree of nodes, and
 * keeps the flat list of table rows in step with it. load reads the active departments and passes
 * them to build, which indexes both lists, hangs sub-departments and members under their parents
 * and counts the members. Member nodes and the colleague list of the previous build are taken over
 * where the colleagues are the same objects. The isExpanded mark ties tree and rows together: rows
 * derives the list from it, and toggle changes mark and list at once.
 */
#include "DepartmentTree.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRRecordClass.h"
#include "Database/datastorage/db/QVRResultSet.h"

#include <QHash>
#include <span>
#include <vector>
#include <atomic>
#include <functional>

namespace {

std::atomic<int> g_queries{0};

const QString kUnassigned = QStringLiteral("未分配部门");

// Clears what an earlier build or the user left on the record, so that it can be filled again. The
// selected mark and the parent are not touched here and are left to the caller.
void prepare(const DepartmentTree::Node &node, int level)
{
    node->isExpanded = false;
    node->level = level;
    node->type = DepartmentTree::kTypeDepartment;
    node->nodeData = QVariant();
    node->sonNodes.clear();
    node->count = 0;
}

// A member node for the colleague at `position`: the previous build's
// (taken out of it, not copied) when it stands for the same colleague, else
// a new one; set as new.
DepartmentTree::Node memberNode(const QList<DepartmentTree::Colleague> &colleagues, qsizetype position, int level,
                                const DepartmentTree::Node &department, QList<DepartmentTree::Node> &previous)
{
    const DepartmentTree::Colleague &colleague = colleagues.at(position);
    // Moving the node out leaves a null at that position. build asks for a position at most once,
    // because a colleague falls into one bucket, so no node is handed out twice.
    DepartmentTree::Node node = position < previous.size() ? std::move(previous[position]) : nullptr;
    // Compares the record's address inside the variant without copying the shared pointer out. The
    // same person in a newly read record counts as different, so the node does not hold on to the
    // old record.
    const bool holdsColleague =
        node && node->nodeData.metaType() == QMetaType::fromType<DepartmentTree::Colleague>()
        && static_cast<const DepartmentTree::Colleague *>(node->nodeData.constData())->get() == colleague.get();
    if (!holdsColleague) {
        node = std::make_shared<DepartmentData>();
        node->nodeData = QVariant::fromValue(colleague);
    }
    node->isExpanded = false;
    node->selected = false;
    node->count = 0;
    node->level = level;
    node->type = DepartmentTree::kTypeMember;
    node->parentDepartmentData = department;
    return node;
}

}  // namespace

QList<DepartmentTree::Node> DepartmentTree::readDepartments(const QString &coId, const QString &userMid)
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    if (!db || coId.isEmpty())
        return {};
    // Counts the reads that get as far as the database; calls without one or without a company
    // have returned above.
    ++g_queries;
    // The stored columns straight into the records: a tree of hundreds of
    // departments is read at every load.
    QList<Node> out;
    const QString table = QVRRecordClass::of<DepartmentData>().tableName();
    const QVariantList values{userMid.isEmpty() ? PelmoMainModuleProtocol::currentMid() : userMid, coId};
    db->readExecuteDB(
        [&](QVRDatabase *database) {
            if (!database)
                return;
            // The values below are read by position, so this column list and the indexes 0 to 12
            // have to change together.
            const auto rs = database->executeQuery(
                QStringLiteral("select rowid, departmentId, parentId, departmentName, orderNum, status, coId, userMid, "
                               "mid, modifyTime, code, firstChar, primaryKey from %1 "
                               "where userMid=? and coId=? and status=1 order by %2")
                    .arg(table, kOrderBy),
                values);
            // UTF-8 as stored; most of these columns are empty.
            const auto text = [&rs](int column) {
                const QByteArrayView utf8 = rs->utf8TextForColumnIndex(column);
                return utf8.isEmpty() ? QString() : QString::fromUtf8(utf8);
            };
            // The owner and company columns hold what the query asked for:
            // every row shares those texts instead of a copy of its own.
            const QString owner = values.at(0).toString();
            const QByteArray ownerUtf8 = owner.toUtf8(), coIdUtf8 = coId.toUtf8();
            const auto shared = [&rs, &text](int column, const QString &asked, const QByteArray &askedUtf8) {
                return rs->utf8TextForColumnIndex(column) == QByteArrayView(askedUtf8) ? asked : text(column);
            };
            // Without a result set the loop is skipped and the list stays empty.
            while (rs && rs->next()) {
                auto d = std::make_shared<DepartmentData>();
                d->setRowid(int(rs->longLongIntForColumnIndex(0)));
                d->departmentId = rs->longLongIntForColumnIndex(1);
                d->parentId = rs->longLongIntForColumnIndex(2);
                d->departmentName = text(3);
                d->orderNum = rs->longLongIntForColumnIndex(4);
                d->status = rs->intForColumnIndex(5);
                d->setCoId(shared(6, coId, coIdUtf8));
                d->setUserMid(shared(7, owner, ownerUtf8));
                d->mid = text(8);
                d->modifyTime = text(9);
                d->code = text(10);
                d->firstChar = text(11);
                d->setPrimaryKey(text(12));
                out.append(d);
            }
        },
        table);
    return out;
}

DepartmentTree::Built DepartmentTree::build(const QString &coId, const QList<Node> &stored,
                                            const QList<Colleague> &colleagues, const QSet<qint64> &chosen,
                                            Built previous)
{
    Built out;
    if (coId.isEmpty())
        return out;
    // One index of each: departments by parent (the stored order kept), the
    // list's colleagues by department.
    QHash<qint64, QList<Node>> byParent;
    // Each stored department's bucket of members (0 holds those without one).
    QHash<qint64, qsizetype> bucketOf;
    bucketOf.reserve(stored.size());
    for (const Node &d : stored) {
        // Id 0 is kept for colleagues without a department, and a repeated id keeps its first
        // record. The others get buckets from 1 up in stored order.
        if (!d || d->departmentId == 0 || bucketOf.contains(d->departmentId))
            continue;
        bucketOf.insert(d->departmentId, bucketOf.size() + 1);
        QList<Node> &siblings = byParent[d->parentId];
        if (siblings.size() < kLimit)
            siblings.append(d);
    }
    const auto bucket = [&bucketOf](qint64 departmentId) {
        // -1 marks an id that is not among the stored departments; a colleague with such an id
        // enters no bucket.
        return departmentId == 0 ? 0 : bucketOf.value(departmentId, -1);
    };
    // Positions in the list, not records: no reference counting per entry.
    // Counted into their buckets in two passes (the list's order kept inside
    // each): sorting thousands of colleagues cost more than the rest of the
    // indexing.
    std::vector<qsizetype> memberBucket(size_t(colleagues.size()), -1);
    // Bucket b's members at [start[b], start[b + 1]).
    std::vector<qsizetype> start(size_t(bucketOf.size()) + 2, 0);
    // Counts go one slot higher than their bucket, so that the sums below give starts. With
    // departments 7 and 9 in buckets 1 and 2 and colleagues in departments 9, 0, 7, 9, start
    // becomes 0, 1, 1, 2 and then 0, 1, 2, 4.
    for (qsizetype i = 0; i < colleagues.size(); ++i)
        if (const Colleague &c = colleagues.at(i))
            if (const qsizetype b = bucket(c->departmentId); b >= 0) {
                memberBucket[size_t(i)] = b;
                ++start[size_t(b) + 1];
            }
    for (size_t b = 1; b < start.size(); ++b)
        start[b] += start[b - 1];
    std::vector<qsizetype> byDepartment(size_t(start.back()));
    {
        // A copy of the starts moves forward while writing, since membersOf still needs start
        // unchanged. The example above gives 1, 2, 0, 3: position 1 has no department, 2 is in
        // department 7, and 0 and 3 are in department 9.
        std::vector<qsizetype> next(start.begin(), start.end() - 1);
        for (qsizetype i = 0; i < colleagues.size(); ++i)
            if (const qsizetype b = memberBucket[size_t(i)]; b >= 0)
                byDepartment[size_t(next[size_t(b)]++)] = i;
    }
    const auto membersOf = [&](qint64 departmentId) {
        const qsizetype b = bucket(departmentId);
        if (b < 0)
            return std::span<const qsizetype>();
        return std::span<const qsizetype>(byDepartment.data() + start[size_t(b)],
                                          size_t(start[size_t(b) + 1] - start[size_t(b)]));
    };
    // The placed colleagues by position, in the walk's order.
    std::vector<qsizetype> placed;
    placed.reserve(size_t(colleagues.size()));
    out.memberNodes.resize(colleagues.size());

    // Ids already attached to the tree. Among other things this holds back a second stored record
    // of an id that has its place already.
    QSet<qint64> seen;
    // The departments from the top down to the one being filled: a member
    // counts in each of them.
    std::vector<DepartmentData *> chain;
    const auto addMembers = [&](const Node &d, int level) {
        const auto members = membersOf(d->departmentId);
        d->sonNodes.reserve(d->sonNodes.size() + qsizetype(members.size()));
        for (const qsizetype i : members) {
            placed.push_back(i);
            // If A holds one member and its sub-department B holds two, B ends with a count of 2
            // and A with 3.
            for (DepartmentData *up : chain)
                ++up->count;
            Node node = memberNode(colleagues, i, level, d, previous.memberNodes);
            out.memberNodes[i] = node;
            d->sonNodes.append(std::move(node));
        }
    };
    const std::function<void(const Node &, int)> addDepartment = [&](const Node &d, int level) {
        seen.insert(d->departmentId);
        // Plain pointers are enough, because stored keeps the records alive until build returns.
        chain.push_back(d.get());
        for (const Node &child : byParent.value(d->departmentId)) {
            if (seen.contains(child->departmentId))
                continue;
            prepare(child, level + 1);
            child->selected = chosen.contains(child->departmentId);
            child->parentDepartmentData = d;
            d->sonNodes.append(child);
            addDepartment(child, level + 1);
        }
        // Members follow the sub-departments in sonNodes and carry the department's own level,
        // while a sub-department gets one more. The pop has to come after this call, or the
        // department would miss its own members in its count.
        addMembers(d, level);
        chain.pop_back();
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
        if (d && d->parentId != 0 && !bucketOf.contains(d->parentId) && !seen.contains(d->departmentId))
            addTop(d);

    // The last list again when it holds the same colleagues in this order.
    const QList<Colleague> &before = previous.contactsInDepartment;
    bool same = before.size() == qsizetype(placed.size());
    // Records are compared by address and in order; the first difference ends the comparison and
    // the list is filled anew.
    for (size_t k = 0; same && k < placed.size(); ++k)
        same = before.at(qsizetype(k)).get() == colleagues.at(placed[k]).get();
    if (same) {
        out.contactsInDepartment = std::move(previous.contactsInDepartment);
    } else {
        out.contactsInDepartment.reserve(qsizetype(placed.size()));
        for (const qsizetype i : placed)
            out.contactsInDepartment.append(colleagues.at(i));
    }

    if (out.contactsInDepartment.size() < colleagues.size()) {
        auto unassigned = std::make_shared<DepartmentData>();
        unassigned->setCoId(coId);
        unassigned->departmentId = 0;
        unassigned->departmentName = kUnassigned;
        prepare(unassigned, 1);
        for (const qsizetype i : membersOf(0)) {
            // Colleagues of status 3 get no row here and are left out of the count, so the count
            // matches the rows below it.
            if (colleagues.at(i)->status == 3)
                continue;
            Node node = memberNode(colleagues, i, 1, nullptr, previous.memberNodes);
            out.memberNodes[i] = node;
            unassigned->sonNodes.append(std::move(node));
            ++unassigned->count;
        }
        out.departments.append(unassigned);
    }
    return out;
}

DepartmentTree::Built DepartmentTree::load(const QString &coId, const QList<Colleague> &colleagues,
                                           const QSet<qint64> &chosen, Built previous)
{
    if (coId.isEmpty())
        return {};
    // previous is moved on, so this call adds no second owner to its lists and build can take
    // nodes out without a copy on its account.
    return build(coId, readDepartments(coId), colleagues, chosen, std::move(previous));
}

QList<DepartmentTree::Node> DepartmentTree::rows(const QList<Node> &departments)
{
    QList<Node> out;
    for (const Node &top : departments) {
        out.append(top);
        // build leaves the marks closed, so right after it the result is the top departments
        // alone.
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
    // The next row to go is at row + 1 each time, because a removal pulls the later ones up. With
    // rows A, B, b, m and B open under A, closing row 0 removes B, then b through the inner call,
    // then m.
    for (const Node &child : std::as_const(node->sonNodes)) {
        if (row + 1 >= rows.size())
            return;
        rows.removeAt(row + 1);
        if (child->isExpanded) {
            // Cleared so that the child comes back closed when its parent is opened again; the
            // mark of the node first passed in is toggle's to change.
            child->isExpanded = false;
            close(rows, child, row);
        }
    }
}

bool DepartmentTree::toggle(QList<Node> &rows, int row)
{
    if (row < 0 || row >= rows.size())
        return false;
    // A copy of the pointer, not a reference: the inserts and removals below may move the list's
    // entries.
    const Node node = rows.at(row);
    node->isExpanded = !node->isExpanded;
    if (node->isExpanded) {
        // Toggling row 2 with three sons puts them at rows 3, 4 and 5. Rows below the sons are not
        // inserted, which relies on the sons being closed, as build and close leave them.
        for (int k = 0; k < node->sonNodes.size(); ++k)
            rows.insert(row + 1 + k, node->sonNodes.at(k));
    } else {
        close(rows, node, row);
    }
    return true;
}

DepartmentTree::Colleague DepartmentTree::colleagueOf(const DepartmentData &node)
{
    // A department node holds an empty variant, so the result is null for it and callers have to
    // check.
    return node.nodeData.value<Colleague>();
}

void DepartmentTree::markSubtree(const DepartmentData &node, bool selected)
{
    // Reaches the whole depth, whether rows are open or not; the mark of the node passed in stays
    // as it is and is the caller's to set.
    for (const Node &child : node.sonNodes) {
        child->selected = selected;
        markSubtree(*child, selected);
    }
}

int DepartmentTree::queryCount()
{
    return g_queries.load();
}
