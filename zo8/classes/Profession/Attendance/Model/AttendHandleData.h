#pragma once

// The handling of one attendance exception through an approval, as an entry
// of a day's "appList". aId equals the approval id of the punch it handles.

#include "Core/Model/BaseData.h"

class AttendHandleData : public BaseData {
    Q_GADGET
    QVR_MODEL(AttendHandleData)
    Q_PROPERTY(QString aStatus MEMBER aStatus)
    Q_PROPERTY(QString duration MEMBER duration)
    Q_PROPERTY(QString reason MEMBER reason)
    Q_PROPERTY(QString lastMid MEMBER lastMid)
    Q_PROPERTY(QString aId MEMBER aId)
public:
    // aStatus: "1" in progress, "3" approved, "4" rejected.
    static constexpr int kApproved = 3;

    QString aStatus;
    QString duration;  // hours of a leave
    QString reason;    // "1" out of office, "2" trip, "3" leave, "4" other
    QString lastMid;
    QString aId;
};
