#pragma once

// One member of an exemption list of a company: excluded from attendance,
// or freed from reporting his position ("autoMid" names that entry). Kept
// only in the list screen; never stored.

#include "Core/Model/BaseData.h"

class AttendNotAttendData : public BaseData {
    Q_GADGET
    QVR_MODEL(AttendNotAttendData)
    Q_PROPERTY(QString createMid MEMBER createMid)
    Q_PROPERTY(QVariant departmentName MEMBER departmentName)
    Q_PROPERTY(QString autoMid MEMBER autoMid)
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(QString rId MEMBER rId)
public:
    QString createMid;
    // Invalid when the answer had none ("未分配部门"), an empty text when it
    // was empty: a variant keeps the two apart.
    QVariant departmentName;
    QString autoMid;
    QString type;
    QString rId;
};
