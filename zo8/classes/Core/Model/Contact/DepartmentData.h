#pragma once

// A department of a company as the login member stored it (key
// owner+department id), and the walks over the stored tree: members of a
// department and of its sub-departments, their count, the full path.
// Walks read only the login member's rows, skip inactive departments and
// never visit a department twice (a loop in the parent links ends there).

#include "Core/Model/BaseData.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class CompanyContactData;
class DepartmentData;

using DepartmentDataPtr = std::shared_ptr<DepartmentData>;

class DepartmentData : public BaseData {
    Q_GADGET
    QVR_MODEL(DepartmentData)
    Q_PROPERTY(qint64 orderNum MEMBER orderNum)
    Q_PROPERTY(qint64 departmentId MEMBER departmentId)
    Q_PROPERTY(qint64 parentId MEMBER parentId)
    Q_PROPERTY(QString departmentName MEMBER departmentName)
    Q_PROPERTY(QString firstChar MEMBER firstChar)
    Q_PROPERTY(QString modifyTime MEMBER modifyTime)
    Q_PROPERTY(int status MEMBER status)
    Q_PROPERTY(QString code MEMBER code)
public:
    using DepartmentCallback = std::function<void(const DepartmentDataPtr &)>;
    using MemberCallback = std::function<void(const std::shared_ptr<CompanyContactData> &)>;
    using CountCallback = std::function<void(qint64)>;

    DepartmentData();
    ~DepartmentData() override;

    qint64 orderNum = 0;
    qint64 departmentId = 0;  // 0: no department
    qint64 parentId = 0;      // 0: at the top
    QString departmentName;
    QString firstChar;
    QString modifyTime;
    int status = 0;  // 1 active; other rows stay stored but walks skip them
    QString code;

    // Picker and tree-screen state; in memory only.
    QList<std::shared_ptr<CompanyContactData>> contacts;
    bool selected = false;
    qint64 type = 0;
    int level = 0;
    bool isExpanded = false;
    QVariant nodeData;
    QList<DepartmentDataPtr> sonNodes;
    std::weak_ptr<DepartmentData> parentDepartmentData;
    int count = 0;

    QString createPrimaryKey() const override;

    // Deepest departments first; this department is never handed over.
    void enumerate(const DepartmentCallback &department, const MemberCallback &member) const;
    void enumerateContactCount(const DepartmentCallback &department, const CountCallback &count) const;
    // The same walk over `contacts` instead of the table.
    void enumerateWithContacts(const QList<std::shared_ptr<CompanyContactData>> &contacts,
                               const MemberCallback &member) const;
    // Some visited colleague selected and none unselected.
    bool contactInDepartAllSelect(const QList<std::shared_ptr<CompanyContactData>> &contacts) const;
    QString fullDepartPath() const;
    qint64 calculateContactCount() const;

    // Id 0: the unassigned pseudo department (never read from the table).
    static DepartmentDataPtr departmentDataWithDpId(const QVariant &departmentId);
};
