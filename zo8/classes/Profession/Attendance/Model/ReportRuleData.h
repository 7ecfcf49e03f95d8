#pragma once

// A company's position-report rule as it applies to the login member: the
// company's switch ("aOpen" "1" on), whether he takes part ("part" "1") and
// when positions are taken ("aTimeType" "1" all day, "2" during the rule's
// work hours). One row per member and company; a missing row means off.

#include "Core/Model/BaseData.h"

class ReportRuleData : public BaseData {
    Q_GADGET
    QVR_MODEL(ReportRuleData)
    Q_PROPERTY(QString aOpen MEMBER aOpen)
    Q_PROPERTY(QString part MEMBER part)
    Q_PROPERTY(QString aTimeType MEMBER aTimeType)
public:
    QString aOpen;
    QString part;
    QString aTimeType;

    // "userMid+temp+coId".
    QString createPrimaryKey() const override;
};
