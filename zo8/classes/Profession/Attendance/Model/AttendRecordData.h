#pragma once

// One member's attendance day as the server reports it: the four punches
// (device error, place error, status and time each), the day's date and
// kind, the approval ids filed per punch and the day's handlings. Filled
// key by key from a day dictionary; never stored.

#include "Core/Model/BaseData.h"

#include <QString>
#include <QVariantList>

class AttendRecordData : public BaseData {
    Q_GADGET
    QVR_MODEL(AttendRecordData)
    Q_PROPERTY(qint64 modelErrOn MEMBER modelErrOn)
    Q_PROPERTY(qint64 locusErrOn MEMBER locusErrOn)
    Q_PROPERTY(qint64 statusOn MEMBER statusOn)
    Q_PROPERTY(qint64 gmtOn MEMBER gmtOn)
    Q_PROPERTY(qint64 modelErrOffNoon MEMBER modelErrOffNoon)
    Q_PROPERTY(qint64 locusErrOffNoon MEMBER locusErrOffNoon)
    Q_PROPERTY(qint64 statusOffNoon MEMBER statusOffNoon)
    Q_PROPERTY(qint64 gmtOffNoon MEMBER gmtOffNoon)
    Q_PROPERTY(qint64 modelErrOnNoon MEMBER modelErrOnNoon)
    Q_PROPERTY(qint64 locusErrOnNoon MEMBER locusErrOnNoon)
    Q_PROPERTY(qint64 statusOnNoon MEMBER statusOnNoon)
    Q_PROPERTY(qint64 gmtOnNoon MEMBER gmtOnNoon)
    Q_PROPERTY(qint64 modelErrOff MEMBER modelErrOff)
    Q_PROPERTY(qint64 locusErrOff MEMBER locusErrOff)
    Q_PROPERTY(qint64 statusOff MEMBER statusOff)
    Q_PROPERTY(qint64 gmtOff MEMBER gmtOff)
    Q_PROPERTY(qint64 recordDate MEMBER recordDate)
    Q_PROPERTY(qint64 extra MEMBER extra)
    Q_PROPERTY(QString attendType MEMBER attendType)
    Q_PROPERTY(QString approveIdOn MEMBER approveIdOn)
    Q_PROPERTY(QString approveIdOff MEMBER approveIdOff)
    Q_PROPERTY(QString approveIdOnNoon MEMBER approveIdOnNoon)
    Q_PROPERTY(QString approveIdOffNoon MEMBER approveIdOffNoon)
    Q_PROPERTY(QVariantList praiseList MEMBER praiseList)
    Q_PROPERTY(QString px MEMBER px)
    Q_PROPERTY(QString py MEMBER py)
    Q_PROPERTY(QString addr MEMBER addr)
    Q_PROPERTY(QString timeStatus MEMBER timeStatus)
    Q_PROPERTY(QString attendTime MEMBER attendTime)
    Q_PROPERTY(QString locusStatus MEMBER locusStatus)
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(QVariantList appList MEMBER appList)
public:
    // Punch status 2: late for an on-duty kind, early for an off-duty one.
    static constexpr qint64 kStatusLateOrEarly = 2;
    // Place error 2: outside the rule's range.
    static constexpr qint64 kOutOfRange = 2;
    // Device error 2: a device new to the member.
    static constexpr qint64 kNewDevice = 2;
    // Extra 2: a day worked as overtime.
    static constexpr qint64 kOvertime = 2;

    qint64 modelErrOn = 0;
    qint64 locusErrOn = 0;
    qint64 statusOn = 0;
    qint64 gmtOn = 0;
    qint64 modelErrOffNoon = 0;
    qint64 locusErrOffNoon = 0;
    qint64 statusOffNoon = 0;
    qint64 gmtOffNoon = 0;
    qint64 modelErrOnNoon = 0;
    qint64 locusErrOnNoon = 0;
    qint64 statusOnNoon = 0;
    qint64 gmtOnNoon = 0;
    qint64 modelErrOff = 0;
    qint64 locusErrOff = 0;
    qint64 statusOff = 0;
    qint64 gmtOff = 0;
    qint64 recordDate = 0;
    qint64 extra = 0;
    QString attendType;
    QString approveIdOn;
    QString approveIdOff;
    QString approveIdOnNoon;
    QString approveIdOffNoon;
    QVariantList praiseList;
    QString px;
    QString py;
    QString addr;
    QString timeStatus;
    QString attendTime;
    QString locusStatus;
    QString type;
    QVariantList appList;

    // The approval id this record keeps for a punch kind (1 to 4); null for
    // another kind.
    QString approveIdOfKind(int kind) const;
};
