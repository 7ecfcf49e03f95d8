#pragma once

// A member's clock-in setting in one company: automatic clock-in, the four
// reminders with their minutes, and the ranking and praise switches. The
// server keeps it (1908 reads, 1907 saves); the device keeps one row per
// member and company. Switches are 1 on, 2 off.

#include "Core/Model/BaseData.h"

#include <memory>

class AttendSettingData : public BaseData {
    Q_GADGET
    QVR_MODEL(AttendSettingData)
    Q_PROPERTY(qint64 setId MEMBER setId)
    Q_PROPERTY(qint64 remindOn MEMBER remindOn)
    Q_PROPERTY(qint64 remindOffNoon MEMBER remindOffNoon)
    Q_PROPERTY(qint64 remindOnNoon MEMBER remindOnNoon)
    Q_PROPERTY(qint64 remindOff MEMBER remindOff)
    Q_PROPERTY(qint64 onTime MEMBER onTime)
    Q_PROPERTY(qint64 offTimeNoon MEMBER offTimeNoon)
    Q_PROPERTY(qint64 onTimeNoon MEMBER onTimeNoon)
    Q_PROPERTY(qint64 offTime MEMBER offTime)
    Q_PROPERTY(qint64 isAuto MEMBER isAuto)
    Q_PROPERTY(qint64 rankRemind MEMBER rankRemind)
    Q_PROPERTY(qint64 praiseRemind MEMBER praiseRemind)
public:
    static constexpr qint64 kOn = 1;
    static constexpr qint64 kOff = 2;

    qint64 setId = 0;
    qint64 remindOn = 0;
    qint64 remindOffNoon = 0;
    qint64 remindOnNoon = 0;
    qint64 remindOff = 0;
    // Minutes before an on-duty time or after an off-duty time.
    qint64 onTime = 0;
    qint64 offTimeNoon = 0;
    qint64 onTimeNoon = 0;
    qint64 offTime = 0;
    qint64 isAuto = 0;
    qint64 rankRemind = 0;
    qint64 praiseRemind = 0;

    // "mid+coId".
    QString createPrimaryKey() const override;

    // Makes the setting the login member's in the current company and
    // stores it: the row found for them is updated, else one is inserted.
    static bool storeForCurrentMember(const std::shared_ptr<AttendSettingData> &setting);
    // The login member's stored setting in the current company; null when none.
    static std::shared_ptr<AttendSettingData> currentMemberSetting();
};
