/*
 * Turns the entries of a range into departments and a joined name text, looking each department up
 * in the local database. read fills the struct in one pass, and text and type derive what to show
 * and send from it. Both let names win over the whole-company flag.
 */
#include "AttendManageRange.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Database/datastorage/db/QVRDBMapper.h"

AttendManageRange AttendManageRange::read(const QVariantList &items, const QString &coId)
{
    AttendManageRange range;
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    for (const QVariant &value : items) {
        const QVariantMap item = value.toMap();
        if (item.value(QStringLiteral("type")).toInt() == 3) {
            range.wholeCompany = true;
            // Departments read before this item stay, so a department followed by a type 3 item
            // still gives type "2".
            break;
        }
        const qint64 did = item.value(QStringLiteral("did")).toLongLong();
        std::shared_ptr<DepartmentData> department =
            db ? db->searchSingle<DepartmentData>(QVRDBWhere(QStringLiteral("userMid=? and coId=? and departmentId=?"),
                                                             {hub->mid(), coId, QString::number(did)}))
               : nullptr;
        QString name;
        if (department) {
            name = department->departmentName;
        } else if (did == 0 && item.contains(QStringLiteral("did"))) {
            department = std::make_shared<DepartmentData>();
            department->setCoId(coId);
            department->departmentName = QStringLiteral("未分配部门");
            name = QStringLiteral("未分配部门员工");
        }
        if (!department)
            continue;
        range.departments.append(department);
        // The conditional is evaluated before the append: the first name goes in bare, later ones
        // with a comma in front, as in "A,B".
        range.names += range.names.isEmpty() ? name : QLatin1Char(',') + name;
    }
    return range;
}

QString AttendManageRange::text() const
{
    if (!names.isEmpty())
        return names;
    return wholeCompany ? QStringLiteral("全体员工") : QString();
}

QString AttendManageRange::type() const
{
    if (!names.isEmpty())
        return QStringLiteral("2");
    return wholeCompany ? QStringLiteral("3") : QString();
}
