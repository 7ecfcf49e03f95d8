#pragma once

// The on duty after the noon break punch of a day in detail: the day's fields plus the note,
// place, device and photos of that punch, and the reason of its approved
// handling. Made from the same day dictionary as the other three kinds.

#include "AttendRecordData.h"

class AttendRecordOnNoonDetailsData : public AttendRecordData {
    Q_GADGET
    QVR_MODEL(AttendRecordOnNoonDetailsData)
    Q_PROPERTY(QString commOnNoon MEMBER commOnNoon)
    Q_PROPERTY(QString addrOnNoon MEMBER addrOnNoon)
    Q_PROPERTY(QString adNameOnNoon MEMBER adNameOnNoon)
    Q_PROPERTY(QString lIdOnNoon MEMBER lIdOnNoon)
    Q_PROPERTY(QString pxOnNoon MEMBER pxOnNoon)
    Q_PROPERTY(QString pyOnNoon MEMBER pyOnNoon)
    Q_PROPERTY(QString modelOnNoon MEMBER modelOnNoon)
    Q_PROPERTY(QString mrIdOnNoon MEMBER mrIdOnNoon)
    Q_PROPERTY(QString filesOnNoon MEMBER filesOnNoon)
    Q_PROPERTY(QString distanceOnNoon MEMBER distanceOnNoon)
    Q_PROPERTY(QString durationOnNoon MEMBER durationOnNoon)
    Q_PROPERTY(QString reason MEMBER reason)
public:
    static constexpr int kKind = 3;

    QString commOnNoon;
    QString addrOnNoon;
    QString adNameOnNoon;
    QString lIdOnNoon;
    QString pxOnNoon;
    QString pyOnNoon;
    QString modelOnNoon;
    QString mrIdOnNoon;
    QString filesOnNoon;
    QString distanceOnNoon;
    QString durationOnNoon;
    QString reason;  // reason code of the approved handling
};
