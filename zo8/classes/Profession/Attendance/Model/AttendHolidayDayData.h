#pragma once

// One day of the statutory holiday calendar of a year (request 1919):
// "date" the day's local midnight in milliseconds, "type" 1 a working day
// moved onto a weekend, anything else a day off.

#include "Core/Model/BaseData.h"

class AttendHolidayDayData : public BaseData {
    Q_GADGET
    QVR_MODEL(AttendHolidayDayData)
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(qint64 type MEMBER type)
    Q_PROPERTY(qint64 year MEMBER year)
public:
    QString date;
    qint64 type = 0;
    qint64 year = 0;

    // "year-date".
    QString createPrimaryKey() const override;
};
