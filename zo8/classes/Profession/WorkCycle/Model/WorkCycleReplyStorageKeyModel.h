#pragma once

// The key of one unsent work-circle reply: the base key, the post and the
// reply answered (null for an answer to the post itself).

#include "Core/Storage/PelmoBaseStorageKeyModel.h"

class WorkCycleReplyStorageKeyModel : public PelmoBaseStorageKeyModel {
public:
    WorkCycleReplyStorageKeyModel();
    WorkCycleReplyStorageKeyModel(const QString &msgId, const QString &replyId);

    QString msgId;
    QString replyId;

    QString formatKey() const override;
};
