/*
 * Walks the department tree stored for the login member. One recursive function does the
 * traversal; listing members, counting them and matching a given list differ only in the callbacks
 * passed to it, and the all-selected check and the total are built on those. Path building goes
 * the other way, from a department up through its parents with one query per level. Nothing read
 * is kept between calls, and without a database a walk is left with its starting department alone.
 */
#include "DepartmentData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Core/Model/Contact/CompanyContactData.h"

#include <QSet>

QVR_MODEL_DEFINE(DepartmentData)

PELMO_DATABASE_TABLE(DepartmentData)

namespace {

QVRDBMapper *database()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

QString me()
{
    return PelmoMainModuleProtocol::currentMid();
}

// Children first, then the node's own members; a department met before
// (a loop in the parent links) is not entered again.
void walkTree(const DepartmentData &node, QSet<qint64> &seen, const std::function<void(const DepartmentDataPtr &)> &onChild,
              const std::function<void(const DepartmentData &)> &onMembers, const std::function<QList<DepartmentDataPtr>(const DepartmentData &)> &children)
{
    // Marked before descending, so a child that is this node or one of its ancestors is skipped.
    // For A with children B and C, and D under B, the calls are: members of D, D, members of B, B,
    // members of C, C, members of A.
    seen.insert(node.departmentId);
    for (const DepartmentDataPtr &child : children(node)) {
        if (!child || seen.contains(child->departmentId))
            continue;
        walkTree(*child, seen, onChild, onMembers, children);
        if (onChild)
            onChild(child);
    }
    // Called without a check, unlike onChild, so callers must pass a non-empty function.
    onMembers(node);
}

// For departmentId 0 this yields the top-level departments, whose parentId is 0. At most 1000
// children are read per node.
QList<DepartmentDataPtr> childrenOf(const DepartmentData &node)
{
    QList<DepartmentDataPtr> out;
    if (QVRDBMapper *db = database())
        out = db->search<DepartmentData>(QVRDBWhere(QStringLiteral("userMid=? and coId=? and parentId=? and status=1"),
                                                    {me(), node.coId(), node.departmentId}),
                                         QString(), 0, 1000);
    return out;
}

const QString kMembersWhere = QStringLiteral("departmentId=? and coId=? and userMid=? and status=1");

}  // namespace

DepartmentData::DepartmentData() = default;
DepartmentData::~DepartmentData() = default;

QString DepartmentData::createPrimaryKey() const
{
    // Owner 7 and department 12 give "7+12"; the cast turns a negative id into a large unsigned
    // number.
    return QStringLiteral("%1+%2").arg(userMid()).arg(quint64(departmentId));
}

void DepartmentData::enumerate(const DepartmentCallback &department, const MemberCallback &member) const
{
    QSet<qint64> seen;
    walkTree(*this, seen, department,
             [&member](const DepartmentData &node) {
                 QVRDBMapper *db = database();
                 if (!db || !member)
                     return;
                 for (const auto &colleague : db->search<CompanyContactData>(
                          QVRDBWhere(kMembersWhere, {node.departmentId, node.coId(), me()}), QString(), 0, 10000))
                     member(colleague);
             },
             childrenOf);
}

void DepartmentData::enumerateContactCount(const DepartmentCallback &department, const CountCallback &count) const
{
    QSet<qint64> seen;
    walkTree(*this, seen, department,
             [&count](const DepartmentData &node) {
                 QVRDBMapper *db = database();
                 if (!db || !count)
                     return;
                 count(db->rowCount(QVRRecordClass::of<CompanyContactData>(),
                                    QVRDBWhere(kMembersWhere, {node.departmentId, node.coId(), me()})));
             },
             childrenOf);
}

void DepartmentData::enumerateWithContacts(const QList<std::shared_ptr<CompanyContactData>> &list,
                                           const MemberCallback &member) const
{
    const auto handOver = [&list, &member](const DepartmentData &node) {
        if (!member)
            return;
        for (const auto &colleague : list)
            if (colleague && colleague->departmentIdValue() == node.departmentId)
                member(colleague);
    };
    // Id 0 is not walked: the top-level departments count as its children, so a walk would hand
    // over people from the entire tree.
    if (departmentId == 0) {
        handOver(*this);
        return;
    }
    QSet<qint64> seen;
    walkTree(*this, seen, nullptr, handOver, childrenOf);
}

bool DepartmentData::contactInDepartAllSelect(const QList<std::shared_ptr<CompanyContactData>> &list) const
{
    bool anySelected = false;
    bool anyUnselected = false;
    enumerateWithContacts(list, [&](const std::shared_ptr<CompanyContactData> &colleague) {
        if (colleague->selected)
            anySelected = true;
        else
            anyUnselected = true;
    });
    // With nobody visited both flags stay false, so an empty department does not count as fully
    // selected.
    return anySelected && !anyUnselected;
}

QString DepartmentData::fullDepartPath() const
{
    if (parentId == 0)
        return departmentName;
    // Upwards through the login member's rows; a loop ends the path.
    QStringList names{departmentName};
    QSet<qint64> seen{departmentId};
    qint64 parent = parentId;
    QVRDBMapper *db = database();
    while (db && parent != 0 && !seen.contains(parent)) {
        seen.insert(parent);
        // No status condition here, so an inactive ancestor still contributes its name.
        const auto row = db->searchSingle<DepartmentData>(
            QVRDBWhere(QStringLiteral("userMid=? and departmentId=?"), {me(), parent}));
        // A missing parent leaves an empty first name: Sales under an unknown id becomes "/Sales".
        if (!row) {
            names.prepend(QString());
            break;
        }
        names.prepend(row->departmentName);
        parent = row->parentId;
    }
    return names.join(QLatin1Char('/'));
}

qint64 DepartmentData::calculateContactCount() const
{
    qint64 total = 0;
    enumerateContactCount(nullptr, [&total](qint64 n) { total += n; });
    return total;
}

DepartmentDataPtr DepartmentData::departmentDataWithDpId(const QVariant &id)
{
    // toLongLong gives 0 for a value it cannot convert, so such an id also yields the unassigned
    // department.
    const qint64 value = id.toLongLong();
    if (value == 0) {
        auto unassigned = std::make_shared<DepartmentData>();
        unassigned->departmentName = QStringLiteral("未分配部门");
        return unassigned;
    }
    QVRDBMapper *db = database();
    if (!db)
        return nullptr;
    return db->searchSingle<DepartmentData>(QVRDBWhere(QStringLiteral("userMid=? and departmentId=?"), {me(), value}));
}
