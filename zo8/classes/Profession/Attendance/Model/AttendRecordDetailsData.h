#pragma once

// One punch in flat form, as list rows show it, made from one of the four
// punch-detail records of a day.

#include "Core/Model/BaseData.h"

#include <QList>
#include <QVariantMap>
#include <memory>

class PelmoAddressModel;

class AttendRecordDetailsData : public BaseData {
    Q_GADGET
    QVR_MODEL(AttendRecordDetailsData)
    Q_PROPERTY(qint64 modelErr MEMBER modelErr)
    Q_PROPERTY(qint64 locusErr MEMBER locusErr)
    Q_PROPERTY(qint64 status MEMBER status)
    Q_PROPERTY(QString model MEMBER model)
    Q_PROPERTY(QString mrId MEMBER mrId)
    Q_PROPERTY(QString files MEMBER files)
    Q_PROPERTY(qint64 gmt MEMBER gmt)
    Q_PROPERTY(qint64 recordDate MEMBER recordDate)
    Q_PROPERTY(qint64 extra MEMBER extra)
    Q_PROPERTY(QString common MEMBER common)
    Q_PROPERTY(QString addr MEMBER addr)
    Q_PROPERTY(QString adName MEMBER adName)
    Q_PROPERTY(QString lId MEMBER lId)
    Q_PROPERTY(QString px MEMBER px)
    Q_PROPERTY(QString py MEMBER py)
    Q_PROPERTY(QString distance MEMBER distance)
    Q_PROPERTY(QString duration MEMBER duration)
    Q_PROPERTY(QString onOff MEMBER onOff)
    Q_PROPERTY(QString approveIdOn MEMBER approveIdOn)
    Q_PROPERTY(QString approveIdOff MEMBER approveIdOff)
    Q_PROPERTY(QString approveIdOnNoon MEMBER approveIdOnNoon)
    Q_PROPERTY(QString approveIdOffNoon MEMBER approveIdOffNoon)
    Q_PROPERTY(bool isSelected MEMBER isSelected)
    Q_PROPERTY(QString reason MEMBER reason)
public:
    qint64 modelErr = 0;
    qint64 locusErr = 0;
    qint64 status = 0;
    QString model;
    QString mrId;
    QString files;
    qint64 gmt = 0;
    qint64 recordDate = 0;
    qint64 extra = 0;
    QString common;
    QString addr;
    QString adName;
    QString lId;
    QString px;
    QString py;
    QString distance;
    QString duration;
    QString onOff;  // kind code "1" to "4"
    QString approveIdOn;
    QString approveIdOff;
    QString approveIdOnNoon;
    QString approveIdOffNoon;
    bool isSelected = false;
    QString reason;

    // Fills this punch from a punch-detail record of the day; any other
    // record changes nothing.
    void serializationField(const BaseData &record);
    // The punch place; null when addr is empty.
    std::shared_ptr<PelmoAddressModel> address() const;
    // "HH:mm" of gmt on the device clock; null for no punch.
    QString timeString() const;

    // The day's four punches in flat form, in the order on duty, off duty at
    // noon, on duty after noon, off duty, each with the reason of the last
    // approved handling whose id is that punch's approval id.
    static QList<std::shared_ptr<AttendRecordDetailsData>> punchesOfDay(const QVariantMap &day);
};
