#pragma once

// A ranking (2130) or praise (2131) message read for the "考勤" list: the
// fields of the message's content by name. Rebuilt from the stored received
// messages each time the list reads them; the class's own table is created
// with the others but never written.

#include "Core/Model/BaseData.h"

#include <QString>
#include <memory>

class PelmoMsgReceivedModel;

class AttendRankMsgGroupData : public BaseData {
    Q_GADGET
    QVR_MODEL(AttendRankMsgGroupData)
    Q_PROPERTY(QString sendNo MEMBER sendNo)
    Q_PROPERTY(QString gmtOnDuty MEMBER gmtOnDuty)
    Q_PROPERTY(QString companyId MEMBER companyId)
    Q_PROPERTY(QString memberId MEMBER memberId)
    Q_PROPERTY(QString firstMemberId MEMBER firstMemberId)
    Q_PROPERTY(QString rank MEMBER rank)
    Q_PROPERTY(QString voiceType MEMBER voiceType)
    Q_PROPERTY(QString warn MEMBER warn)
    Q_PROPERTY(QString warnType MEMBER warnType)
    Q_PROPERTY(QString nName MEMBER nName)
    Q_PROPERTY(QString cDate MEMBER cDate)
    Q_PROPERTY(QString recordDate MEMBER recordDate)
public:
    QString sendNo;
    QString gmtOnDuty;
    QString companyId;
    QString memberId;
    QString firstMemberId;
    QString rank;
    QString voiceType;
    QString warn;
    QString warnType;
    QString nName;  // set in praise messages only
    QString cDate;
    QString recordDate;
    bool showTime = false;  // worked out by the list

    // A praise card when the praising colleague's name is there.
    bool isPraise() const { return !nName.isNull(); }

    // The record of a stored message's content, its company the content's
    // own "coId" (none when absent); null when the content is no JSON object.
    static std::shared_ptr<AttendRankMsgGroupData> fromMessage(const PelmoMsgReceivedModel &message);
    static std::shared_ptr<AttendRankMsgGroupData> fromContent(const QString &content);
};
