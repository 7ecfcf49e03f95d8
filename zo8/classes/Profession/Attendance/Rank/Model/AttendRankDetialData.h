#pragma once

// The login member's own standing in one day's clock-in ranking (1918):
// his place, the day's champion, his on-duty clock-in time and its status.
// In memory only.

#include "Core/Model/BaseData.h"

#include <QString>

class AttendRankDetialData : public BaseData {
    Q_GADGET
    QVR_MODEL(AttendRankDetialData)
    Q_PROPERTY(QString rank MEMBER rank)
    Q_PROPERTY(QString firstMemberId MEMBER firstMemberId)
    Q_PROPERTY(QString gmtOnDuty MEMBER gmtOnDuty)
    Q_PROPERTY(qint64 statusOn MEMBER statusOn)
public:
    QString rank;
    QString firstMemberId;
    QString gmtOnDuty;
    qint64 statusOn = 0;
};
