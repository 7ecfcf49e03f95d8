#pragma once

// Per-friend mute setting of one-to-one chat: remind 1 alerts on, 2 muted.

#include "Core/Model/BaseData.h"
#include "Profession/Message/Model/PelmoMsgRemindProtocol.h"

class ChatRemindData : public BaseData, public PelmoMsgRemindProtocol {
    Q_GADGET
    QVR_MODEL(ChatRemindData)
    Q_PROPERTY(qint64 remind MEMBER remind)
    Q_PROPERTY(QString friendId MEMBER friendId)
public:
    qint64 remind = 0;
    QString friendId;

    bool mute() const override { return remind == 2; }
    // userMid + coId + friendId.
    QString createPrimaryKey() const override;
};

// Draft key of the text typed for one friend.
#include "Core/Storage/PelmoBaseStorageKeyModel.h"

class TalkStorageKeyModel : public PelmoBaseStorageKeyModel {
public:
    explicit TalkStorageKeyModel(const QString &friendId = QString()) : friendId(friendId) { type = TypeChat; }
    QString friendId;
    QString formatKey() const override { return PelmoBaseStorageKeyModel::formatKey() + QLatin1Char('+') + friendId; }
};
