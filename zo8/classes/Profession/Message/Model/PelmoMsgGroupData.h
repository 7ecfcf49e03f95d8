#pragma once

// One row of the conversation list: a chat with one person (dataType 1), a
// discussion (3) or a feature's summary row. Features create and refresh
// their row when they receive or publish something. Key: userMid, the
// partner (chat) or entityId, and dataType joined by "+".

#include "Core/Model/BaseData.h"

#include <QString>

class PelmoMsgGroupData : public BaseData {
    Q_GADGET
    QVR_MODEL(PelmoMsgGroupData)
    Q_PROPERTY(QString friendId MEMBER friendId)
    Q_PROPERTY(QString entityId MEMBER entityId)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(quint64 dataType MEMBER dataType)
    Q_PROPERTY(QString lastMessage MEMBER lastMessage)
    Q_PROPERTY(QString currentTime MEMBER currentTime)
    Q_PROPERTY(int unReadCount MEMBER unReadCount)
    Q_PROPERTY(bool fixed MEMBER fixed)
    Q_PROPERTY(qint64 sortIndex MEMBER sortIndex)
    Q_PROPERTY(bool shouldCalculateAgain MEMBER shouldCalculateAgain)
public:
    static constexpr quint64 kTypeChat = 1;

    QString friendId;
    QString entityId;
    QString title;
    quint64 dataType = 0;
    QString lastMessage;
    QString currentTime;
    int unReadCount = 0;
    bool fixed = false;
    qint64 sortIndex = 0;
    bool shouldCalculateAgain = false;
    // The mute record of the conversation; memory only.
    std::shared_ptr<BaseData> remindData;

    QString createPrimaryKey() const override;
};
