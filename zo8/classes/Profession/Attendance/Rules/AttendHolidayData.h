#pragma once

// A statutory holiday of a year (request 1920): its name, first day
// ("startDate", midnight in milliseconds), the text shown after the name and
// a remark. Stored by year; keyed "year-name".

#include "Core/Model/BaseData.h"

#include <QList>
#include <memory>

class AttendHolidayData : public BaseData {
    Q_GADGET
    QVR_MODEL(AttendHolidayData)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString startDate MEMBER startDate)
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(QString year MEMBER year)
    Q_PROPERTY(QString remark MEMBER remark)
public:
    QString name;
    QString startDate;
    QString date;
    QString year;
    QString remark;

    QString createPrimaryKey() const override;

    // Every stored holiday of the year.
    static QList<std::shared_ptr<AttendHolidayData>> storedOfYear(qint64 year);
    // The year's stored holidays become exactly these, in one transaction,
    // so that a holiday the server no longer lists goes too.
    static bool replaceYear(qint64 year, const QList<std::shared_ptr<AttendHolidayData>> &holidays);
};

using AttendHolidayDataPtr = std::shared_ptr<AttendHolidayData>;
