#pragma once

// One attendance rule of a company: its name and people, the work days and
// special dates, one or two shifts a day, the clock-in places with the
// allowed distance, the lateness and early-leave allowances and whether
// statutory holidays are observed. Also the cached rule of one day, keyed
// by member, company and day.

#include "Core/Model/BaseData.h"
#include "Core/Model/Place/PelmoAddressModel.h"

#include <QVariantList>
#include <memory>

class AttendanceRuleData : public BaseData {
    Q_GADGET
    QVR_MODEL(AttendanceRuleData)
    Q_PROPERTY(QString rId MEMBER rId)
    Q_PROPERTY(QString lid MEMBER lid)
    Q_PROPERTY(QString rName MEMBER rName)
    Q_PROPERTY(QString scopeDescription MEMBER scopeDescription)
    Q_PROPERTY(bool isAllAttendanceMans MEMBER isAllAttendanceMans)
    Q_PROPERTY(QVariantList manList MEMBER manList)
    Q_PROPERTY(QVariantList attendanceDepartments MEMBER attendanceDepartments)
    Q_PROPERTY(QString workdayDescription MEMBER workdayDescription)
    Q_PROPERTY(QVariantList dates MEMBER dates)
    Q_PROPERTY(QVariantList dateList MEMBER dateList)
    Q_PROPERTY(QString onTime MEMBER onTime)
    Q_PROPERTY(qint64 shangbanHour MEMBER shangbanHour)
    Q_PROPERTY(qint64 shangbanSecond MEMBER shangbanSecond)
    Q_PROPERTY(QString offTimeNoon MEMBER offTimeNoon)
    Q_PROPERTY(qint64 xiabanHour MEMBER xiabanHour)
    Q_PROPERTY(qint64 xiabanSecond MEMBER xiabanSecond)
    Q_PROPERTY(QString onTimeNoon MEMBER onTimeNoon)
    Q_PROPERTY(qint64 shangbanHour2 MEMBER shangbanHour2)
    Q_PROPERTY(qint64 shangbanSecond2 MEMBER shangbanSecond2)
    Q_PROPERTY(QString offTime MEMBER offTime)
    Q_PROPERTY(qint64 xiabanHour2 MEMBER xiabanHour2)
    Q_PROPERTY(qint64 xiabanSecond2 MEMBER xiabanSecond2)
    Q_PROPERTY(PelmoAddressModelPtr address MEMBER address)
    Q_PROPERTY(QString adName MEMBER adName)
    Q_PROPERTY(QString addr MEMBER addr)
    Q_PROPERTY(QString pointx MEMBER pointx)
    Q_PROPERTY(QString pointy MEMBER pointy)
    Q_PROPERTY(QString wuchaDesc MEMBER wuchaDesc)
    Q_PROPERTY(QString deviation MEMBER deviation)
    Q_PROPERTY(qint64 late MEMBER late)
    Q_PROPERTY(qint64 lateTime MEMBER lateTime)
    Q_PROPERTY(qint64 early MEMBER early)
    Q_PROPERTY(qint64 earlyTime MEMBER earlyTime)
    Q_PROPERTY(QString locusId MEMBER locusId)
    Q_PROPERTY(qint64 lTime MEMBER lTime)
    Q_PROPERTY(qint64 eTime MEMBER eTime)
    Q_PROPERTY(QString createMid MEMBER createMid)
    Q_PROPERTY(QString modifyMid MEMBER modifyMid)
    Q_PROPERTY(QString attendType MEMBER attendType)
    Q_PROPERTY(QVariantList locusList MEMBER locusList)
    Q_PROPERTY(qint64 holidays MEMBER holidays)
    Q_PROPERTY(QVariantList workdayList MEMBER workdayList)
    Q_PROPERTY(QString timeStamp MEMBER timeStamp)
public:
    static constexpr qint64 kAllowanceOn = 2;

    QString rId;
    QString lid;
    QString rName;
    QString scopeDescription;
    bool isAllAttendanceMans = false;
    // targets as received ("type" 1 with "mid", 3 all staff, else "departmentId"),
    // or person records in the editor (a text as last entry: all staff)
    QVariantList manList;
    QVariantList attendanceDepartments;
    QString workdayDescription;
    // weekly work days, 1 Monday to 7 Sunday
    QVariantList dates;
    // weekly work days as work-day entries
    QVariantList dateList;
    // "HH:mm"; an hour of 24 to 47 is the next day
    QString onTime;
    qint64 shangbanHour = 0;
    qint64 shangbanSecond = 0;
    QString offTimeNoon;
    qint64 xiabanHour = 0;
    qint64 xiabanSecond = 0;
    QString onTimeNoon;
    qint64 shangbanHour2 = 0;
    qint64 shangbanSecond2 = 0;
    QString offTime;
    qint64 xiabanHour2 = 0;
    qint64 xiabanSecond2 = 0;
    PelmoAddressModelPtr address;
    QString adName;
    QString addr;
    QString pointx;
    QString pointy;
    QString wuchaDesc;
    QString deviation;
    // allowances: 2 on, 1 off; lTime and eTime are their minutes
    qint64 late = 0;
    qint64 lateTime = 0;
    qint64 early = 0;
    qint64 earlyTime = 0;
    QString locusId;
    qint64 lTime = 0;
    qint64 eTime = 0;
    QString createMid;
    QString modifyMid;
    QString attendType;
    // the clock-in places, place dictionaries with "pointx" (latitude) and "pointy"
    QVariantList locusList;
    // 1 statutory holidays are days off, 2 not
    qint64 holidays = 0;
    // special dates as work-day entries
    QVariantList workdayList;
    // for a cached copy: the day's local midnight in milliseconds
    QString timeStamp;

    // "userMid-coId-timeStamp".
    QString createPrimaryKey() const override;

    // A copy for editing: every field but the creator, the last editor, the
    // day stamp and the base fields, with lists of its own (entries that are
    // records are copied too), so that editing the copy never changes this.
    std::shared_ptr<AttendanceRuleData> copy() const;
    // Whether the two differ in nothing the rule editor can change: the
    // name, the people, the work days and special dates, the shift kind and
    // its four times, the places and the distance, the allowances with their
    // minutes and the holiday switch. An unset text equals an empty one.
    bool isEqual(const AttendanceRuleData &other) const;

    // A rule from an answer's object, remembering whether the answer held a
    // place list at all (an absent list and an empty one are told apart).
    static std::shared_ptr<AttendanceRuleData> fromDictionary(const QVariantMap &object);
    // Whether the rule has a place list: one was given, or it has entries.
    bool hasLocusList() const { return m_locusListSet || !locusList.isEmpty(); }
    void setLocusListPresent(bool present) { m_locusListSet = present; }

private:
    bool m_locusListSet = false;
};

using AttendanceRuleDataPtr = std::shared_ptr<AttendanceRuleData>;
