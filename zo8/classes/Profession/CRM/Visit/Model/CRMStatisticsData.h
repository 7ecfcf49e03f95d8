#pragma once

// One set of CRM counts about one member's clients, as the server computed
// them: added, visited and closed yesterday, this week and this month, the
// clients in each business status and when the counts were made. Filled
// from answers by name (numbers arrive as their text); kept in memory by
// the screen that asked for it, never stored.

#include "Core/Model/BaseData.h"

#include <QStringList>

class CRMStatisticsData : public BaseData {
    Q_GADGET
    QVR_MODEL(CRMStatisticsData)
    Q_PROPERTY(QString countId MEMBER countId)
    Q_PROPERTY(QString dayAddcustomerCount MEMBER dayAddcustomerCount)
    Q_PROPERTY(QString dayAddcustomermsgCount MEMBER dayAddcustomermsgCount)
    Q_PROPERTY(QString dayMakeabargainCount MEMBER dayMakeabargainCount)
    Q_PROPERTY(QString weekAddcustomerCount MEMBER weekAddcustomerCount)
    Q_PROPERTY(QString weekAddcustomermsgCount MEMBER weekAddcustomermsgCount)
    Q_PROPERTY(QString weekMakeabargainCount MEMBER weekMakeabargainCount)
    Q_PROPERTY(QString monthAddcustomerCount MEMBER monthAddcustomerCount)
    Q_PROPERTY(QString monthAddcustomermsgCount MEMBER monthAddcustomermsgCount)
    Q_PROPERTY(QString monthMakeabargainCount MEMBER monthMakeabargainCount)
    Q_PROPERTY(QString firstvisitCount MEMBER firstvisitCount)
    Q_PROPERTY(QString intentionCount MEMBER intentionCount)
    Q_PROPERTY(QString offerpriceCcount MEMBER offerpriceCcount)
    Q_PROPERTY(QString makeabargainCount MEMBER makeabargainCount)
    Q_PROPERTY(QString postponeCount MEMBER postponeCount)
    Q_PROPERTY(QString reportDate MEMBER reportDate)
    Q_PROPERTY(QString oId MEMBER oId)
public:
    CRMStatisticsData();
    ~CRMStatisticsData() override;

    QString countId;
    QString dayAddcustomerCount;
    QString dayAddcustomermsgCount;
    QString dayMakeabargainCount;
    QString weekAddcustomerCount;
    QString weekAddcustomermsgCount;
    QString weekMakeabargainCount;
    QString monthAddcustomerCount;
    QString monthAddcustomermsgCount;
    QString monthMakeabargainCount;
    QString firstvisitCount;
    QString intentionCount;
    QString offerpriceCcount;
    QString makeabargainCount;
    QString postponeCount;
    QString reportDate;  // milliseconds as text
    QString oId;         // the member counted; set by the screen, not the answer

    static QStringList jsonKeys() { return {}; }

    // A count as shown: "999+" from 1000 on, otherwise the text as received.
    static QString countText(const QString &count);
};

using CRMStatisticsDataPtr = std::shared_ptr<CRMStatisticsData>;
