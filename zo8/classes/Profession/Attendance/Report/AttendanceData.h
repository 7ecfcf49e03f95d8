#pragma once

// One member's attendance totals for a month with his record of today, as
// the company report and the personal report receive them. The texts are
// kept as the server sent them; nothing is summed or converted here.

#include "Core/Model/BaseData.h"

#include <QString>
#include <QVariant>
#include <memory>

class AttendRecordData;

class AttendanceData : public BaseData {
    Q_GADGET
    QVR_MODEL(AttendanceData)
    Q_PROPERTY(QString all MEMBER all)
    Q_PROPERTY(QString leave MEMBER leave)
    Q_PROPERTY(QString normal MEMBER normal)
    Q_PROPERTY(QString abnormal MEMBER abnormal)
    Q_PROPERTY(QString outside MEMBER outside)
    Q_PROPERTY(QString early MEMBER early)
    Q_PROPERTY(QString late MEMBER late)
    Q_PROPERTY(QString noOn MEMBER noOn)
    Q_PROPERTY(QString dName MEMBER dName)
    Q_PROPERTY(QString should MEMBER should)
    Q_PROPERTY(QVariant todayRecord MEMBER todayRecord)
public:
    QString all;
    QString leave;
    QString normal;
    QString abnormal;
    QString outside;
    QString early;
    QString late;
    QString noOn;
    QString dName;
    QString should;
    // A JSON object or its text.
    QVariant todayRecord;

    // Today's record built afresh; null when todayRecord is missing or no
    // JSON object.
    std::shared_ptr<AttendRecordData> todayRecordList() const;
};
