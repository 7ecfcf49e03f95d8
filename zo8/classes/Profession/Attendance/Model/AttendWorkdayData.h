#pragma once

// One work day of a rule: a weekday of its weekly list ("date" 1 Monday to
// 7 Sunday) or a custom date ("rDate", "type" 1 work day, 2 rest day), with
// one or two pairs of "HH:mm" times; an hour of 24 to 47 is the next day.
// Also a computed day of the reminders ("timeStamp", "type" 0). No table of
// its own: it lives in a rule's lists.

#include "Core/Model/BaseData.h"

#include <memory>

class AttendWorkdayData : public BaseData {
    Q_GADGET
    QVR_MODEL(AttendWorkdayData)
    Q_PROPERTY(qint64 date MEMBER date)
    Q_PROPERTY(qint64 customTime MEMBER customTime)
    Q_PROPERTY(qint64 attendType MEMBER attendType)
    Q_PROPERTY(QString onDTime MEMBER onDTime)
    Q_PROPERTY(QString offDTimeNoon MEMBER offDTimeNoon)
    Q_PROPERTY(QString onDTimeNoon MEMBER onDTimeNoon)
    Q_PROPERTY(QString offDTime MEMBER offDTime)
    Q_PROPERTY(QString rId MEMBER rId)
    Q_PROPERTY(QString dId MEMBER dId)
    Q_PROPERTY(qint64 workdayId MEMBER workdayId)
    Q_PROPERTY(qint64 type MEMBER type)
    Q_PROPERTY(QString rDate MEMBER rDate)
    Q_PROPERTY(QString timeStamp MEMBER timeStamp)
public:
    qint64 date = 0;
    // 1 the weekday has its own times, 2 it follows the rule's
    qint64 customTime = 0;
    // 1 one pair a day, 2 two pairs with a noon break
    qint64 attendType = 0;
    QString onDTime;
    QString offDTimeNoon;
    QString onDTimeNoon;
    QString offDTime;
    QString rId;
    QString dId;
    qint64 workdayId = 0;
    qint64 type = 0;
    // "yyyy-MM-dd"
    QString rDate;
    // the day's local midnight in milliseconds
    QString timeStamp;

    // The server names the four times "onTime", "offTime", "onTimeNoon" and
    // "offTimeNoon"; those keys win over the property names.
    static std::shared_ptr<AttendWorkdayData> fromDictionary(const QVariantMap &dictionary);
    // A list entry: a record or its dictionary; null for anything else.
    static std::shared_ptr<AttendWorkdayData> fromEntry(const QVariant &entry);
    // The property names, "workdayId" left out while it is 0.
    QVariantMap toWorkdayDictionary() const;
    std::shared_ptr<AttendWorkdayData> copy() const;

    // Hour (0-47) and minute of an "HH:mm" text; nullopt-like -1 for a text
    // that is not of that form.
    static int hourOf(const QString &time);
    static int minuteOf(const QString &time);
    // Whether `earlier` comes before `later` within one day and the next:
    // both set, at most 23 hour numbers apart, strictly earlier.
    static bool timeAvailable(const QString &earlier, const QString &later);
    // All times of the day's pattern set and rising strictly.
    bool timesAvailable() const;
};

using AttendWorkdayDataPtr = std::shared_ptr<AttendWorkdayData>;
