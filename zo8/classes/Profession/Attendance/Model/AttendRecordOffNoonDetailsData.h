#pragma once

// The off duty at noon punch of a day in detail: the day's fields plus the note,
// place, device and photos of that punch, and the reason of its approved
// handling. Made from the same day dictionary as the other three kinds.

#include "AttendRecordData.h"

class AttendRecordOffNoonDetailsData : public AttendRecordData {
    Q_GADGET
    QVR_MODEL(AttendRecordOffNoonDetailsData)
    Q_PROPERTY(QString commOffNoon MEMBER commOffNoon)
    Q_PROPERTY(QString addrOffNoon MEMBER addrOffNoon)
    Q_PROPERTY(QString adNameOffNoon MEMBER adNameOffNoon)
    Q_PROPERTY(QString lIdOffNoon MEMBER lIdOffNoon)
    Q_PROPERTY(QString pxOffNoon MEMBER pxOffNoon)
    Q_PROPERTY(QString pyOffNoon MEMBER pyOffNoon)
    Q_PROPERTY(QString modelOffNoon MEMBER modelOffNoon)
    Q_PROPERTY(QString mrIdOffNoon MEMBER mrIdOffNoon)
    Q_PROPERTY(QString filesOffNoon MEMBER filesOffNoon)
    Q_PROPERTY(QString distanceOffNoon MEMBER distanceOffNoon)
    Q_PROPERTY(QString durationOffNoon MEMBER durationOffNoon)
    Q_PROPERTY(QString reason MEMBER reason)
public:
    static constexpr int kKind = 4;

    QString commOffNoon;
    QString addrOffNoon;
    QString adNameOffNoon;
    QString lIdOffNoon;
    QString pxOffNoon;
    QString pyOffNoon;
    QString modelOffNoon;
    QString mrIdOffNoon;
    QString filesOffNoon;
    QString distanceOffNoon;
    QString durationOffNoon;
    QString reason;  // reason code of the approved handling
};
