#pragma once

// The on duty punch of a day in detail: the day's fields plus the note,
// place, device and photos of that punch, and the reason of its approved
// handling. Made from the same day dictionary as the other three kinds.

#include "AttendRecordData.h"

class AttendRecordOnDetailsData : public AttendRecordData {
    Q_GADGET
    QVR_MODEL(AttendRecordOnDetailsData)
    Q_PROPERTY(QString commOn MEMBER commOn)
    Q_PROPERTY(QString addrOn MEMBER addrOn)
    Q_PROPERTY(QString adNameOn MEMBER adNameOn)
    Q_PROPERTY(QString lIdOn MEMBER lIdOn)
    Q_PROPERTY(QString pxOn MEMBER pxOn)
    Q_PROPERTY(QString pyOn MEMBER pyOn)
    Q_PROPERTY(QString modelOn MEMBER modelOn)
    Q_PROPERTY(QString mrIdOn MEMBER mrIdOn)
    Q_PROPERTY(QString filesOn MEMBER filesOn)
    Q_PROPERTY(QString distanceOn MEMBER distanceOn)
    Q_PROPERTY(QString durationOn MEMBER durationOn)
    Q_PROPERTY(QString reason MEMBER reason)
public:
    static constexpr int kKind = 1;

    QString commOn;
    QString addrOn;
    QString adNameOn;
    QString lIdOn;
    QString pxOn;
    QString pyOn;
    QString modelOn;
    QString mrIdOn;
    QString filesOn;
    QString distanceOn;
    QString durationOn;
    QString reason;  // reason code of the approved handling
};
