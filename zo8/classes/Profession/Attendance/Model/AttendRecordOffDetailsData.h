#pragma once

// The off duty punch of a day in detail: the day's fields plus the note,
// place, device and photos of that punch, and the reason of its approved
// handling. Made from the same day dictionary as the other three kinds.

#include "AttendRecordData.h"

class AttendRecordOffDetailsData : public AttendRecordData {
    Q_GADGET
    QVR_MODEL(AttendRecordOffDetailsData)
    Q_PROPERTY(QString commOff MEMBER commOff)
    Q_PROPERTY(QString addrOff MEMBER addrOff)
    Q_PROPERTY(QString adNameOff MEMBER adNameOff)
    Q_PROPERTY(QString lIdOff MEMBER lIdOff)
    Q_PROPERTY(QString pxOff MEMBER pxOff)
    Q_PROPERTY(QString pyOff MEMBER pyOff)
    Q_PROPERTY(QString modelOff MEMBER modelOff)
    Q_PROPERTY(QString mrIdOff MEMBER mrIdOff)
    Q_PROPERTY(QString filesOff MEMBER filesOff)
    Q_PROPERTY(QString distanceOff MEMBER distanceOff)
    Q_PROPERTY(QString durationOff MEMBER durationOff)
    Q_PROPERTY(QString reason MEMBER reason)
public:
    static constexpr int kKind = 2;

    QString commOff;
    QString addrOff;
    QString adNameOff;
    QString lIdOff;
    QString pxOff;
    QString pyOff;
    QString modelOff;
    QString mrIdOff;
    QString filesOff;
    QString distanceOff;
    QString durationOff;
    QString reason;  // reason code of the approved handling
};
