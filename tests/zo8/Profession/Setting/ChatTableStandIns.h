#pragma once

// Stand-ins of the chat tables that the chat feature brings later: only the
// owner and the conversation kind matter to the settings.

#include "Core/Model/BaseData.h"

class StandInTalkData : public BaseData {
    Q_GADGET
    QVR_MODEL(StandInTalkData)
    Q_PROPERTY(QString talkId MEMBER talkId)
public:
    QString talkId;
    QString getTableName() const override { return QStringLiteral("TalkData"); }
    QString createPrimaryKey() const override { return talkId; }
};

class StandInMsgGroupData : public BaseData {
    Q_GADGET
    QVR_MODEL(StandInMsgGroupData)
    Q_PROPERTY(QString groupId MEMBER groupId)
    Q_PROPERTY(qint64 dataType MEMBER dataType)
public:
    QString groupId;
    qint64 dataType = 0;
    QString getTableName() const override { return QStringLiteral("PelmoMsgGroupData"); }
    QString createPrimaryKey() const override { return groupId; }
};
